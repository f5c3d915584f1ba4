#pragma once

#include "x3d/graph/MaterialInfo.h"
#include "x3d/nodes/vrml1/MaterialNode_1Fields.h"

namespace tarn {

/// A list of materials, from which geometry picks by index. A field that is too short repeats its last item.
class TMaterialNode_1 : public TMaterialNode_1Fields {
public:
    TMaterialNode_1();
    ~TMaterialNode_1() override;

    /// Lives as long as the node. Any index is safe: one outside the list gives the nearest material. Its setters
    /// replace the whole field.
    TPhongMaterialInfo& MaterialInfo(int64_t index);
    /// The length of the longest field; at least 1.
    size_t MaterialCount() const;

    /// Whether all colours but the emissive one are empty lists, which is how a file asks for no lighting.
    bool PureEmissive() const;
    void ForcePureEmissive();

private:
    struct TInfos;

    std::unique_ptr<TInfos> FInfos;
};

} // namespace tarn
