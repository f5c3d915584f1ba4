#pragma once

#include "glbase/RenderEnums.h"

#include <array>
#include <cstdint>

// How a texture is sampled. The functions change the texture that is bound to `target`.

namespace tarn {

/// Only the values that name a filter outright: not the default, the fastest or the nicest.
using TMinificationFilter = TAutoMinificationFilter;
using TMagnificationFilter = TAutoMagnificationFilter;

struct TTextureFilter {
    TMinificationFilter Minification = TMinificationFilter::minLinear;
    TMagnificationFilter Magnification = TMagnificationFilter::magLinear;

    bool NeedsMipmaps() const
    {
        return Minification >= TMinificationFilter::minNearestMipmapNearest &&
               Minification <= TMinificationFilter::minLinearMipmapLinear;
    }

    /// Falls back to minLinear. False when there was no need to.
    bool DisableMipmaps();

    bool operator==(const TTextureFilter&) const = default;
};

constexpr TTextureFilter TextureFilter(TMinificationFilter minification, TMagnificationFilter magnification)
{
    return {minification, magnification};
}

/// The wrap modes of OpenGL for S, T and R.
using TTextureWrap2D = std::array<uint32_t, 2>;
using TTextureWrap3D = std::array<uint32_t, 3>;

void SetTextureFilter(uint32_t target, const TTextureFilter& filter);
void SetTextureWrap(uint32_t target, const TTextureWrap2D& wrap);
void SetTextureWrap(uint32_t target, const TTextureWrap3D& wrap);

/// As much of it as the context allows.
void TexParameterMaxAnisotropy(uint32_t target, float anisotropy);

bool TargetIsCubeMapSide(uint32_t target);

} // namespace tarn
