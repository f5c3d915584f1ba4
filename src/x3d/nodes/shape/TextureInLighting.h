#pragma once

#include "x3d/Version.h"

namespace tarn {

/// What the texture of an Appearance stands for in the lighting of its Material, in place of multiplying it.
struct TTextureReplaces {
    bool DiffuseColor = false;
    /// The alpha of the texture alone is the opacity.
    bool Transparency = false;

    bool Any() const { return DiffuseColor || Transparency; }
};

/// VRML 97 and X3D 3 let a texture of colour (RGB or RGBA) take the place of the Material's diffuse colour, and one
/// with alpha (intensity and alpha, or RGBA) that of its transparency; a texture of intensity multiplies the diffuse
/// colour. X3D 4 multiplies the colours and the opacities in every case. `components` counts those of the texture's
/// image, 1 to 4.
constexpr TTextureReplaces TextureReplaces(const TX3DVersion& version, int components)
{
    if (version.Major < 2 || version.Major >= 4)
        return {};
    return {components >= 3, components == 2 || components == 4};
}

} // namespace tarn
