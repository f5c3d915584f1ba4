/*
 * Draws the surroundings of a point six times, through a square 90 degree camera turned to each
 * side of a cube, and delivers the result as images, as one composite or in a cube map texture.
 * CaptureSides holds the shared loop: it binds the target, sets the viewport, runs a function for
 * the side and unbinds. The entry points differ in what that function does around the caller's
 * callback: the image path reads the pixels back after drawing, the texture path attaches a face
 * before it.
 */
#include "renderer/CubeMapCapture.h"

#include "base/FunctionRef.h"
#include "base/Guards.h"
#include "glbase/RenderContext.h"
#include "glbase/framebuffer/RenderToTexture.h"
#include "images/CompositeImage.h"
#include "images/Image.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

struct TSideView {
    TVector3 Direction;
    TVector3 Up;
};

// The position in this table is the side's index, used both for the image array and as an offset
// from GL_TEXTURE_CUBE_MAP_POSITIVE_X. The rows must therefore stay in OpenGL's order: +X, -X, +Y,
// -Y, +Z, -Z.
constexpr std::array<TSideView, CubeMapSidesCount> SideViews = {{
    {{1, 0, 0}, {0, -1, 0}},
    {{-1, 0, 0}, {0, -1, 0}},
    {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}},
    {{0, 0, 1}, {0, -1, 0}},
    {{0, 0, -1}, {0, -1, 0}},
}};

/// `renderSide` is called with the target bound, and is given the index and the camera of the side.
void CaptureSides(TGLRenderToTexture& target, const TRectangle& viewport, const TVector3& capturePoint,
                  float projectionNear, float projectionFar, TFunctionRef<void(size_t, TRenderingCamera&)> renderSide)
{
    // The old values are captured here, before the loop changes them, and are put back also when a
    // side throws.
    const TScopeExit restore([projection = RenderContext->ProjectionMatrix(), saved = RenderContext->Viewport()] {
        RenderContext->SetProjectionMatrix(projection);
        RenderContext->SetViewport(saved);
    });
    // With 90 degrees and an aspect of 1, each view covers exactly one face, so neighbouring views
    // meet at the edges of the cube.
    const TMatrix4 projection = PerspectiveProjection(90, 1, projectionNear, projectionFar);

    for (size_t side = 0; side < SideViews.size(); ++side) {
        TRenderingCamera camera;
        camera.Target = TRenderTarget::rtCubeMapEnvironment;
        camera.FromViewVectors({capturePoint, SideViews[side].Direction, SideViews[side].Up}, projection);

        target.RenderBegin();
        try {
            RenderContext->SetViewport(viewport);
            renderSide(side, camera);
        } catch (...) {
            // A begun target must be ended on this path too, or it would stay bound while the
            // exception travels on.
            target.RenderEnd();
            throw;
        }
        // The argument is true for sides 0 to 4 and false for side 5, after which no other side
        // follows.
        target.RenderEnd(side + 1 < SideViews.size());
    }
}

} // namespace

void GLCaptureCubeMapImages(const TCubeMapImages& images, const TVector3& capturePoint, TCubeMapRenderCallback render,
                            float projectionNear, float projectionFar)
{
    // The first image sets the size for all six, so the array must already be filled with images
    // of equal size.
    TGLRenderToTexture target(images[0]->Width(), images[0]->Height());
    target.Buffer = TGLRenderToTextureBuffer::tbNone;
    target.GLContextOpen();

    CaptureSides(target, {0, 0, target.Width(), target.Height()}, capturePoint, projectionNear, projectionFar,
                 [&](size_t side, TRenderingCamera& camera) {
                     render(camera);
                     // The pixels are read here, while the target is still bound, because the next
                     // side draws into the same buffer.
                     SaveScreen_NoFlush(*images[side], 0, 0, target.ColorBuffer());
                 });
}

std::unique_ptr<TCompositeImage> GLCaptureCubeMapComposite(uint32_t size, const TVector3& capturePoint,
                                                           TCubeMapRenderCallback render, float projectionNear,
                                                           float projectionFar)
{
    TCubeMapImages images;
    for (auto& image : images)
        image = std::make_unique<TRGBImage>(size, size);
    GLCaptureCubeMapImages(images, capturePoint, render, projectionNear, projectionFar);

    auto composite = std::make_unique<TCompositeImage>();
    composite->Width = composite->Height = size;
    composite->Depth = 1;
    composite->CompositeType = TCompositeType::ctCubeMap;
    composite->CubeMapSides = AllCubeMapSides;

    std::array<std::unique_ptr<TEncodedImage>, CubeMapSidesCount> sides;
    // The composite takes the images as encoded ones, so ownership moves through a second array of
    // the base type; `images` holds nulls afterwards.
    std::move(images.begin(), images.end(), sides.begin());
    composite->AddCubeMapImages(std::move(sides));
    return composite;
}

void GLCaptureCubeMapTexture(uint32_t texture, uint32_t size, const TVector3& capturePoint,
                             TCubeMapRenderCallback render, float projectionNear, float projectionFar,
                             TGLRenderToTexture& renderToTexture)
{
    // This setting stays on the caller's object after the return.
    renderToTexture.CompleteTextureTarget = GL_TEXTURE_CUBE_MAP;
    CaptureSides(renderToTexture, {0, 0, size, size}, capturePoint, projectionNear, projectionFar,
                 [&](size_t side, TRenderingCamera& camera) {
                     // The face has to be attached before the callback draws. The six face
                     // constants of OpenGL are consecutive, so side 2 selects the +Y face.
                     renderToTexture.SetTexture(texture, GL_TEXTURE_CUBE_MAP_POSITIVE_X + side);
                     render(camera);
                 });
}

} // namespace tarn
