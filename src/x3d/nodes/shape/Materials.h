#pragma once

#include "x3d/nodes/shape/MaterialNodeFields.h"
#include "x3d/nodes/shape/PhysicalMaterialNodeFields.h"
#include "x3d/nodes/shape/TwoSidedMaterialNodeFields.h"
#include "x3d/nodes/shape/UnlitMaterialNodeFields.h"

namespace tarn {

class TMaterialNode : public TMaterialNodeFields {
public:
    float Opacity() const { return 1 - Transparency(); }
    /// The exponent of the highlight, from 0 to 128.
    float ShininessExp() const;

    /// Whether lights have no effect on the material.
    bool PureEmissive() const;
    void ForcePureEmissive();

private:
    std::unique_ptr<TMaterialInfo> CreateMaterialInfo() override;
};

/// Both sides are drawn with the values of the front.
class TTwoSidedMaterialNode : public TTwoSidedMaterialNodeFields {
private:
    std::unique_ptr<TMaterialInfo> CreateMaterialInfo() override;
};

class TPhysicalMaterialNode : public TPhysicalMaterialNodeFields {
private:
    std::unique_ptr<TMaterialInfo> CreateMaterialInfo() override;
};

class TUnlitMaterialNode : public TUnlitMaterialNodeFields {
private:
    std::unique_ptr<TMaterialInfo> CreateMaterialInfo() override;
};

} // namespace tarn
