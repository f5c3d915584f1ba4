#pragma once

#include "x3d/graph/MaterialInfo.h"
#include "x3d/nodes/instantreality/CommonSurfaceShaderNodeFields.h"

namespace tarn {

/// A material in the guise of a shader. In an appearance it takes the place of the material.
class TCommonSurfaceShaderNode : public TCommonSurfaceShaderNodeFields {
public:
    /// Lives as long as the node.
    TPhongMaterialInfo& MaterialInfo();

    float Transparency() const { return 1 - AlphaFactor(); }
    void SetTransparency(float transparency) { SetAlphaFactor(1 - transparency); }
    /// The exponent of the highlight, from 0 to 128.
    float ShininessFactorExp() { return MaterialInfo().ShininessExp(); }

private:
    std::unique_ptr<TPhongMaterialInfo> FMaterialInfo;
};

} // namespace tarn
