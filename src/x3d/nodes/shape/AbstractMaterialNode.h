#pragma once

#include "x3d/graph/MaterialInfo.h"
#include "x3d/nodes/shape/AbstractMaterialNodeFields.h"

namespace tarn {

class TAbstractMaterialNode : public TAbstractMaterialNodeFields {
public:
    /// Made at the first call, and lives as long as the node.
    TMaterialInfo& MaterialInfo()
    {
        if (!FMaterialInfo)
            FMaterialInfo = CreateMaterialInfo();
        return *FMaterialInfo;
    }

private:
    virtual std::unique_ptr<TMaterialInfo> CreateMaterialInfo() = 0;

    std::unique_ptr<TMaterialInfo> FMaterialInfo;
};

} // namespace tarn
