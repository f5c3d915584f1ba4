#pragma once

#include "x3d/nodes/core/X3DUnknownNodeFields.h"

namespace tarn {

/// Stands for a node whose type a reader did not know. It has no fields: what the file said in its body is lost.
class TX3DUnknownNode : public TX3DUnknownNodeFields {
public:
    static TNodePtr<TX3DUnknownNode> CreateUnknown(std::string_view name, std::string_view baseUrl,
                                                   std::string_view typeName);

    explicit TX3DUnknownNode(std::string_view typeName) : FTypeName(typeName) {}

    std::string_view X3DType() const override { return FTypeName; }
    TNodeRef DeepCopyCreate() const override { return CreateUnknown(X3DName(), BaseUrl(), FTypeName); }

private:
    std::string FTypeName;
};

} // namespace tarn
