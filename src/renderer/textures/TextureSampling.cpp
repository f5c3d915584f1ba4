/*
 * Works out how a texture is filtered and wrapped from three layers: the texture's properties
 * node, the render options and the built-in defaults. Each layer settles what the one before it
 * left open, so the code starts from the last and works back. The wrap modes come from the
 * properties node if there is one, and otherwise from the repeat flags.
 */
#include "renderer/textures/TextureSampling.h"

#include "base/Lists.h"
#include "glbase/GLFeatures.h"
#include "glbase/RenderOptions.h"
#include "renderer/textures/TextureResource.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"

#include <epoxy/gl.h>

namespace tarn {

namespace {

using enum TAutoMinificationFilter;
using enum TAutoMagnificationFilter;

// Turns the automatic choices into concrete filters. The fallback is returned as it is, so it must
// be concrete already.
TMinificationFilter Resolved(TAutoMinificationFilter filter, TAutoMinificationFilter fallback)
{
    switch (filter) {
    case minDefault: return fallback;
    case minFastest: return minNearest;
    case minNicest: return minLinearMipmapLinear;
    default: return filter;
    }
}

TMagnificationFilter Resolved(TAutoMagnificationFilter filter, TAutoMagnificationFilter fallback)
{
    switch (filter) {
    case magDefault: return fallback;
    case magFastest: return magNearest;
    case magNicest: return magLinear;
    default: return filter;
    }
}

uint32_t BoundaryModeToGL(TBoundaryMode mode)
{
    switch (mode) {
    case TBoundaryMode::bmRepeat: return GL_REPEAT;
    case TBoundaryMode::bmMirroredRepeat: return GL_MIRRORED_REPEAT;
    // Takes in every mode without a case of its own, the unsupported CLAMP_TO_BOUNDARY among them.
    default: return GLFeatures->CLAMP_TO_EDGE;
    }
}

} // namespace

TTextureSampling TextureSampling(const TTexturePropertiesNode* properties, const TTarnRenderOptions& renderOptions,
                                 std::array<bool, 3> repeat)
{
    TTextureSampling sampling;
    TTextureFilter& filter = sampling.Filter;
    // These become the fallback for the properties below, so they must be resolved first. If the
    // properties say `minDefault` and the options `minFastest`, the result is `minNearest`; if
    // both say `minDefault`, it is the internal default.
    filter.Minification = Resolved(renderOptions.MinificationFilter(), InternalDefaultMinificationFilter);
    filter.Magnification = Resolved(renderOptions.MagnificationFilter(), InternalDefaultMagnificationFilter);

    // Anisotropy and the GUI flag keep the initial values of `TTextureSampling` here.
    if (!properties) {
        std::ranges::transform(repeat, sampling.Wrap.begin(),
                               [](bool repeats) { return repeats ? GL_REPEAT : GLFeatures->CLAMP_TO_EDGE; });
        return sampling;
    }

    filter.Minification = Resolved(properties->MinificationFilter(), filter.Minification);
    filter.Magnification = Resolved(properties->MagnificationFilter(), filter.Magnification);
    sampling.Anisotropy = properties->AnisotropicDegree();
    sampling.GUITexture = properties->GuiTexture();

    // In the order S, T, R, the same as `repeat`, since the position decides which element of
    // `Wrap` is set.
    const std::array modes = {properties->BoundaryModeS(), properties->BoundaryModeT(), properties->BoundaryModeR()};
    // One warning per call, however many of the axes ask for it.
    if (Contains(modes, TBoundaryMode::bmClampToBoundaryUnsupported))
        WritelnWarning("VRML/X3D", "Boundary mode CLAMP_TO_BOUNDARY is not supported. Behaves like CLAMP_TO_EDGE.");
    std::ranges::transform(modes, sampling.Wrap.begin(), BoundaryModeToGL);
    return sampling;
}

} // namespace tarn
