#pragma once

#include "images/CubeMapSide.h"
#include "transform/render/RenderingCamera.h"

#include <array>
#include <memory>

// Renders the world from one point, once for each side of a cube. The callback draws into the bound framebuffer, with
// the projection and the viewport that it finds. Both are as before when these return.

namespace tarn {

class TCompositeImage;
class TGLRenderToTexture;
class TTarnImage;

using TCubeMapRenderCallback = TRenderFromViewFunction;

/// In the order of `TCubeMapSide`, all of one size.
using TCubeMapImages = std::array<std::unique_ptr<TTarnImage>, CubeMapSidesCount>;

/// Fills the images.
void GLCaptureCubeMapImages(const TCubeMapImages& images, const TVector3& capturePoint, TCubeMapRenderCallback render,
                            float projectionNear, float projectionFar);

/// Six RGB images, without mipmaps.
std::unique_ptr<TCompositeImage> GLCaptureCubeMapComposite(uint32_t size, const TVector3& capturePoint,
                                                           TCubeMapRenderCallback render, float projectionNear,
                                                           float projectionFar);

/// `renderToTexture` must be open, with a colour buffer of `size` × `size`.
void GLCaptureCubeMapTexture(uint32_t texture, uint32_t size, const TVector3& capturePoint,
                             TCubeMapRenderCallback render, float projectionNear, float projectionFar,
                             TGLRenderToTexture& renderToTexture);

} // namespace tarn
