/*
 * Draws textures from the scene itself, and redraws them on request: flat views, cube maps and
 * shadow maps. Preparing settles size and sampling, takes storage from the renderer cache, then
 * attaches a framebuffer to it; the texture comes first, because the attachment uses its GL name.
 * A preparation that gives up early makes no framebuffer, and the updates test for one before they
 * draw. Flat textures and shadow maps share one drawing routine, which puts back the viewport and
 * projection, while cube maps go through a separate capture.
 */
#include "renderer/textures/GeneratedTextureResources.h"

#include "base/Guards.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "glbase/GLVersion.h"
#include "glbase/RenderContext.h"
#include "glbase/RenderOptions.h"
#include "glbase/framebuffer/RenderToTexture.h"
#include "glbase/textures/TextureSize.h"
#include "images/Image.h"
#include "renderer/CubeMapCapture.h"
#include "renderer/cache/RendererCache.h"
#include "renderer/textures/TextureCamera.h"
#include "renderer/textures/TextureSampling.h"
#include "x3d/nodes/cubemaptexturing/GeneratedCubeMapTextureNode.h"
#include "x3d/nodes/instantreality/RenderedTextureNode.h"
#include "x3d/nodes/lighting/AbstractPunctualLightNode.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"
#include "x3d/nodes/tarnengine/ViewpointMirrorNode.h"

#include <epoxy/gl.h>

namespace tarn {

namespace {

// Fills the storage until the first update, so a texture that was never drawn stands out as
// magenta.
constexpr TVector4Byte NotRenderedColor = {255, 0, 255, 255};
/// For a cube map that the driver will never render.
constexpr TVector4Byte NeutralColor = {237, 237, 237, 255};
constexpr TViewVectors DefaultView = {{0, 0, 10}, {0, 0, -1}, {0, 1, 0}};

std::unique_ptr<TRGBImage> InitialImage(const TX3DNode& node, uint32_t width, uint32_t height,
                                        const TVector4Byte& color)
{
    auto image = std::make_unique<TRGBImage>(width, height);
    image->SetUrl("generated:/" + node.NiceName());
    image->Clear(color);
    return image;
}

/// Drops the mipmaps from the filter when they cannot be generated. Returns whether it still needs them.
bool KeepMipmapsIfPossible(TTextureFilter& filter, const TX3DNode& node)
{
    // The filter is changed only where generation is lacking, and the warning appears only if
    // DisableMipmaps returns true.
    if (!HasGenerateMipmap() && filter.DisableMipmaps())
        WritelnWarning("VRML/X3D", "OpenGL(ES) doesn't have glGenerateMipmap, so you cannot use mipmaps for {}",
                       node.X3DType());
    return filter.NeedsMipmaps();
}

std::pair<uint32_t, uint32_t> RenderedTextureSize(const TRenderedTextureNode& node, bool guiTexture)
{
    // A missing entry counts as 128 and a negative one as 0, so that the conversion to unsigned
    // cannot turn -5 into a huge width. A node with the single entry 64 gives 64 x 128.
    const auto dimension = [&](size_t index) -> uint32_t {
        return index < node.FdDimensions.Count() ? std::max(node.FdDimensions.Items()[index], 0) : 128;
    };
    const uint32_t width = dimension(0);
    const uint32_t height = dimension(1);

    const auto sizing = guiTexture ? TTextureSizing::tsAny : TTextureSizing::tsScalablePowerOf2;
    if (IsTextureSized(width, height, sizing))
        return {width, height};

    const std::pair corrected = {ResizeToTextureSize(width, sizing), ResizeToTextureSize(height, sizing)};
    WritelnWarning("VRML/X3D",
                   "Rendered texture size {} x {} is incorrect (texture size must be a power of two, > 0 and <= "
                   "GL_MAX_TEXTURE_SIZE = {}), corrected to {} x {}",
                   width, height, GLFeatures->MaxTextureSize, corrected.first, corrected.second);
    return corrected;
}

uint32_t CubeMapSize(const TGeneratedCubeMapTextureNode& node)
{
    // A negative size becomes 0 before the unsigned conversion, while the warning below still
    // prints the node's own number.
    const uint32_t size = std::max(node.Size(), 0);
    if (IsCubeMapTextureSized(size))
        return size;

    const uint32_t corrected = ResizeToCubeMapTextureSize(size);
    WritelnWarning("VRML/X3D",
                   "Cube map texture size {} is incorrect (cube map texture size must be a power of two, > 0 and <= "
                   "GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB = {}), corrected to {}",
                   node.Size(), GLFeatures->MaxCubeMapTextureSize, corrected);
    return corrected;
}

TViewVectors ViewpointView(const TAbstractViewpointNode* viewpoint, const TAbstractViewpointNode* currentViewpoint,
                           const std::optional<TViewVectors>& cameraView)
{
    // The camera may have moved away from the current viewpoint, so its actual view wins over the
    // one stored in the node. Two null pointers also compare equal, which lets a scene without a
    // viewpoint use the camera view as well.
    if (viewpoint == currentViewpoint && cameraView)
        return *cameraView;
    return viewpoint ? TViewVectors(viewpoint->GetView()) : DefaultView;
}

} // namespace

TGeneratedTextureResource::TGeneratedTextureResource(TTextureType type) : TTextureResource(type) {}

TGeneratedTextureResource::~TGeneratedTextureResource() = default;

void TGeneratedTextureResource::Unprepare()
{
    // The texture is attached to the framebuffer, so the framebuffer goes before the base class
    // lets go of the texture.
    FRenderToTexture.reset();
    TTextureResource::Unprepare();
}

// The texture must exist by now, as GLName supplies the one to attach. Callers can still set
// properties of the framebuffer between this call and GLContextOpen.
void TGeneratedTextureResource::CreateFramebuffer(uint32_t width, uint32_t height, uint32_t target)
{
    FRenderToTexture = std::make_unique<TGLRenderToTexture>(width, height);
    FRenderToTexture->SetTexture(GLName(), target);
}

void TGeneratedTextureResource::RenderInto(TRenderFromViewFunction render, TRenderTarget target,
                                           const TViewVectors& view, const TMatrix4& projection)
{
    TRenderingCamera camera;
    camera.Target = target;
    camera.FromViewVectors(view, projection);

    {
        FRenderToTexture->RenderBegin();
        // The old viewport and projection are captured before the lines below replace them. The
        // guard puts them back and ends the rendering even if the callback throws; otherwise later
        // drawing would go on with the size and projection of the texture.
        const TScopeExit restore = [this, viewport = RenderContext->Viewport(),
                                    savedProjection = RenderContext->ProjectionMatrix()] {
            RenderContext->SetProjectionMatrix(savedProjection);
            RenderContext->SetViewport(viewport);
            FRenderToTexture->RenderEnd();
        };
        RenderContext->SetViewport({0, 0, FRenderToTexture->Width(), FRenderToTexture->Height()});
        RenderContext->SetProjectionMatrix(projection);
        render(camera);
    }

    // The smaller levels are made from the finished image, hence after the block above has ended
    // the rendering.
    if (FNeedsMipmaps)
        FRenderToTexture->GenerateMipmap();
}

void TRenderedTextureResource::PrepareCore(const TTarnRenderOptions& renderOptions)
{
    TTextureSampling sampling = TextureSampling2D(FNode, renderOptions);
    FNeedsMipmaps = KeepMipmapsIfPossible(sampling.Filter, FNode);
    const auto [width, height] = RenderedTextureSize(FNode, sampling.GUITexture);

    if (FNode.FdDepthMap.Count() > 0 && FNode.FdDepthMap.Items()[0])
        return WritelnWarning("VRML/X3D", "RenderedTexture with depthMap = TRUE is no longer supported. For shadow "
                                          "maps, use dedicated Tarn nodes.");

    FTexture =
        RendererCache().Textures.Image(*InitialImage(FNode, width, height, NotRenderedColor), {}, sampling, nullptr);
    CreateFramebuffer(width, height, GL_TEXTURE_2D);
    FRenderToTexture->GLContextOpen();
}

void TRenderedTextureResource::Update(TRenderFromViewFunction render, float projectionNear, float projectionFar,
                                      TAbstractViewpointNode* currentViewpoint,
                                      const std::optional<TViewVectors>& cameraView,
                                      TX3DRendererShape& shapeForViewpointMirror)
{
    if (!FRenderToTexture)
        return;

    // Stays empty when the node has no mirror viewpoint or MirrorCamera yields no camera; an
    // ordinary viewpoint is used then.
    std::optional<TTextureCamera> camera;
    if (const auto* mirror = NodeCast<TViewpointMirrorNode>(FNode.FdViewpoint.Value()))
        camera = MirrorCamera(shapeForViewpointMirror, cameraView, mirror->DistanceFromShape(), projectionFar);

    if (!camera) {
        const auto* own = NodeCast<TAbstractViewpointNode>(FNode.FdViewpoint.Value());
        const TAbstractViewpointNode* viewpoint = own ? own : currentViewpoint;
        camera = {ViewpointView(viewpoint, currentViewpoint, cameraView),
                  ViewpointProjection(viewpoint, FRenderToTexture->Width(), FRenderToTexture->Height(), projectionNear,
                                      projectionFar)};
    }

    // A route may lead from these events to a change that frees this resource.
    const TNodePtr<TRenderedTextureNode> node = &FNode;
    node->EventProjection.Send(camera->Projection);
    node->EventViewing.Send(camera->View.Matrix());
    node->EventRendering.Send(true);

    // Looks the resource up afresh, since the one running this method may be gone, replaced or
    // unprepared. From the events on, no member is touched: the node is held by a local reference,
    // and the camera was worked out beforehand and lives on the stack.
    auto* resource = static_cast<TRenderedTextureResource*>(TTextureResources::Get(node.Get()));
    if (resource && resource->FRenderToTexture)
        resource->RenderInto(render, TRenderTarget::rfRenderedTexture, camera->View, camera->Projection);
    // Sent even when nothing was drawn, so that receivers of the true above also get a false.
    node->EventRendering.Send(false);
}

void TGeneratedCubeMapTextureResource::PrepareCore(const TTarnRenderOptions& renderOptions)
{
    if (!CheckCubeMapsSupported(FNode))
        return;

    TTextureSampling sampling = TextureSampling(FNode.TextureProperties(), renderOptions);
    FNeedsMipmaps = KeepMipmapsIfPossible(sampling.Filter, FNode);
    const uint32_t size = CubeMapSize(FNode);

    // Where the driver is marked as buggy, Update leaves at once and this fill is what remains
    // visible, hence the plain grey.
    const auto image =
        InitialImage(FNode, size, size, GLVersion->BuggyGenerateCubeMap ? NeutralColor : NotRenderedColor);
    TCubeMapSideImages sides;
    // The sides all point at one image, which has to live until CubeMap returns.
    sides.fill(image.get());
    FTexture = RendererCache().Textures.CubeMap(sides, sampling, nullptr);

    CreateFramebuffer(size, size, GL_TEXTURE_CUBE_MAP_POSITIVE_X);
    // A framebuffer attaches a single face, whereas glGenerateMipmap takes the cube as a whole, so
    // both targets are given.
    FRenderToTexture->CompleteTextureTarget = GL_TEXTURE_CUBE_MAP;
    FRenderToTexture->GLContextOpen();
    if (FNeedsMipmaps && GLVersion->VendorType == TGLVendorType::gvNvidia)
        FRenderToTexture->GenerateMipmap();
}

void TGeneratedCubeMapTextureResource::Update(TRenderFromViewFunction render, float projectionNear, float projectionFar,
                                              const TVector3& cubeMiddle)
{
    if (!FRenderToTexture || GLVersion->BuggyGenerateCubeMap)
        return;

    // Each side needs a view of its own, so the capture is handed the framebuffer in place of a
    // single RenderInto. Mipmaps wait until it returns, because they are built from the finished
    // faces.
    GLCaptureCubeMapTexture(GLName(), FRenderToTexture->Width(), cubeMiddle, render, projectionNear, projectionFar,
                            *FRenderToTexture);
    if (FNeedsMipmaps)
        FRenderToTexture->GenerateMipmap();
}

bool TGeneratedShadowMapResource::ClassVarianceShadowMaps(const TTarnRenderOptions& renderOptions)
{
    return renderOptions.ShadowSampling() == TShadowSampling::ssVarianceShadowMaps && GLFeatures->Shaders &&
           GLFeatures->TextureFloat;
}

void TGeneratedShadowMapResource::PrepareCore(const TTarnRenderOptions& renderOptions)
{
    if (GLFeatures->EnableFixedFunction)
        return;

    // Kept in the object because Update must pick a render target that matches the storage and
    // buffer chosen here, even if the options change in between.
    FVarianceShadowMaps = ClassVarianceShadowMaps(renderOptions);
    const auto text = [](bool value) { return value ? "True" : "False"; };
    WritelnLog("Shadows",
               "Variance Shadow Maps used: {} (Reasons: RenderOptions.Shadow sampling = {}, GLSL support = {}, "
               "texture_float support = {})",
               text(FVarianceShadowMaps), ShadowSamplingName(renderOptions.ShadowSampling()), text(GLFeatures->Shaders),
               text(GLFeatures->TextureFloat));

    if (FNode.CompareMode() != TShadowMapCompareMode::smCompareRLEqual)
        WritelnWarning("VRML/X3D", "Only GeneratedShadowMap.compareMode = \"COMPARE_R_LEQUAL\" is supported, as it is "
                                   "the only value that makes sense for shadow maps");
    // Variance maps are sampled as float colors and need no depth comparison, so the feature is
    // demanded for plain depth maps alone.
    if (!FVarianceShadowMaps && !GLFeatures->TextureDepthCompare)
        return WritelnWarning("VRML/X3D", "Shadow maps not supported. OpenGL(ES) doesn't support shadow samplers with "
                                          "comparison (TextureDepthCompare), cannot use GeneratedShadowMap nodes.");

    TTextureSampling sampling;
    sampling.Wrap.fill(GLFeatures->CLAMP_TO_EDGE);
    // Plain depth maps get no mipmaps and keep the default filter; variance maps hold values that
    // can be averaged into smaller levels.
    FNeedsMipmaps = FVarianceShadowMaps && HasGenerateMipmap();
    if (FNeedsMipmaps)
        sampling.Filter.Minification = TMinificationFilter::minLinearMipmapLinear;

    // Clamping in 64 bits keeps negative sizes from wrapping to large unsigned ones: -1 and 0 give
    // 1, and with a limit of 4096 a size of 10000 gives 4096.
    const uint32_t size = std::clamp<int64_t>(FNode.Size(), 1, GLFeatures->MaxTextureSize);
    TTextureCache& textures = RendererCache().Textures;
    FTexture = FVarianceShadowMaps ? textures.Float(size, sampling) : textures.Depth(size, sampling);

    CreateFramebuffer(size, size, GL_TEXTURE_2D);
    // The buffer has to match the storage taken above: float texture with color, depth texture
    // with depth. It is set before the framebuffer is opened.
    FRenderToTexture->Buffer =
        FVarianceShadowMaps ? TGLRenderToTextureBuffer::tbColor : TGLRenderToTextureBuffer::tbDepth;
    FRenderToTexture->Stencil = false;
    FRenderToTexture->GLContextOpen();
}

void TGeneratedShadowMapResource::Update(TRenderFromViewFunction render, const TAbstractPunctualLightNode& light)
{
    if (!FRenderToTexture)
        return;

    // Keeps a lit surface from shading itself.
    const TScopeExit restore = [offset = RenderContext->PolygonOffset()] { RenderContext->SetPolygonOffset(offset); };
    // Set only after the old offset has been captured, so that the offset of this node does not
    // carry over into later drawing.
    RenderContext->PolygonOffsetEnable(FNode.Scale(), FNode.Bias());

    const auto target = FVarianceShadowMaps ? TRenderTarget::rtVarianceShadowMap : TRenderTarget::rtShadowMap;
    RenderInto(render, target, light.GetView(), light.ProjectionMatrix());
}

bool TGeneratedShadowMapResource::Enable(const TAbstractSingleTextureNode&, uint32_t textureUnit, TShader&,
                                         const TTextureEnv&)
{
    // A failed bind returns before the warning, so the message that is given once is not used up.
    if (!Bind(textureUnit))
        return false;

    WritelnWarningOnce(
        FCannotEnableWarningDone,
        "Not supported anymore: GeneratedShadowMap placed directly within Appearance.textures of a "
        "shadow receiver. Use instead Appearance.receiveShadows or light.shadows to activate shadow maps.");
    return true;
}

} // namespace tarn
