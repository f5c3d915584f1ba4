/*
 * Captures what a control and its children draw in a texture, then sends that picture through a
 * chain of shader programs. Render decides for the frame whether the textures are used, and stores
 * the effect count and the depth need. RenderOverChildren must follow it in the same frame, as it
 * relies on those values to end the capture and run the passes. FSource is what a pass reads and
 * FDestination what it writes, and the two swap between passes. Effect nodes live in a private
 * world that the first added node brings into being.
 */
#include "viewport/ScreenEffects.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLSLProgram.h"
#include "glbase/RenderContext.h"
#include "glbase/VertexArrayObject.h"
#include "glbase/drawable/DrawableImage.h"
#include "glbase/framebuffer/RenderToTexture.h"
#include "glbase/textures/TextureMemoryProfiler.h"
#include "glbase/textures/TextureSize.h"
#include "renderer/RootTransform.h"
#include "renderer/Scene.h"
#include "renderer/pipeline/Renderer.h"
#include "transform/render/PrepareParams.h"
#include "x3d/graph/RootNode.h"

#include <epoxy/gl.h>

#include <array>

namespace tarn {
namespace {

struct TQuadVertex {
    TVector2 Position;
    TVector2 TexCoord;
};

/// In clip space, drawn as a fan.
constexpr std::array<TQuadVertex, 4> ScreenQuad = {{
    {{-1, -1}, {0, 0}},
    {{1, -1}, {1, 0}},
    {{1, 1}, {1, 1}},
    {{-1, 1}, {0, 1}},
}};

} // namespace

/// What prepares the shapes of the effects' scene, which has neither lights nor fog of a world.
struct TTarnScreenEffects::TPreparing {
    TRenderer Renderer;
    // Points at the member above, so an instance must stay at one address; FPreparing holds it
    // behind a unique_ptr.
    TPrepareParams Params{.RendererToPrepareShapes = &Renderer};
};

const TComponentClass& TTarnScreenEffects::StaticClass()
{
    using T = TTarnScreenEffects;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::ScreenEffectsTimeScale>("ScreenEffectsTimeScale").WithDefault(1),
        Property<&T::ScreenEffectsEnable>("ScreenEffectsEnable").WithDefault(true),
    });
    return description;
}

TTarnScreenEffects::TTarnScreenEffects()
{
    ApplicationProperties().OnGLContextCloseObject.Add(Bind<&TTarnScreenEffects::ContextClosing>(this));
}

TTarnScreenEffects::~TTarnScreenEffects()
{
    ApplicationProperties().OnGLContextCloseObject.Remove(Bind<&TTarnScreenEffects::ContextClosing>(this));
}

// Runs once, from the first AddScreenEffect. The scene, its root, the world and FPreparing are set
// together, so elsewhere a test of FScene or FRoot stands for all of them.
void TTarnScreenEffects::CreateScene()
{
    FScene = &Create<TTarnScene>();
    FScene->SetName("ScreenEffectsScene");
    FScene->Load(MakeNode<TX3DRootNode>());
    FScene->SetProcessEvents(true);
    FRoot = FScene->RootNode();

    // The effects have a time, events and a camera of their own, outside any viewport's world.
    FWorld = &Create<TTarnRootTransform>();
    FWorld->Add(*FScene);
    TTarnCamera& camera = Create<TTarnCamera>(TTarnCamera::TGizmoUse::Never);
    FWorld->Add(camera);
    FWorld->SetMainCamera(&camera);
    FPreparing = std::make_unique<TPreparing>();
}

void TTarnScreenEffects::AddScreenEffect(TAbstractChildNode& node)
{
    if (!FScene)
        CreateScene();
    FRoot->AddChildren(TNodeRef(&node));
    FScene->InternalCameraChanged();
}

void TTarnScreenEffects::RemoveScreenEffect(TAbstractChildNode& node)
{
    if (FRoot)
        FRoot->RemoveChildren(&node);
}

// With two effects from nodes and one from a descendant the count is 3. With ScreenEffectsEnable
// off it is 0, which sends Render down its direct path.
size_t TTarnScreenEffects::ScreenEffectsCount()
{
    if (!ScreenEffectsEnable)
        return 0;
    return (FScene ? FScene->InternalScreenEffectsCount() : 0) + InternalExtraScreenEffectsCount();
}

bool TTarnScreenEffects::ScreenEffectsNeedDepth()
{
    return ScreenEffectsEnable &&
           ((FScene && FScene->InternalScreenEffectsNeedDepth()) || InternalExtraScreenEffectsNeedDepth());
}

TGLSLProgram& TTarnScreenEffects::ScreenEffect(size_t index)
{
    // One index runs over both sources: with two node effects, index 1 is a node's and index 2
    // becomes extra index 0. The range is not tested here, so callers keep below
    // ScreenEffectsCount.
    const size_t own = FScene ? FScene->InternalScreenEffectsCount() : 0;
    return index < own ? FScene->InternalScreenEffects(index) : InternalExtraGetScreenEffects(index - own);
}

TGLSLProgram& TTarnScreenEffects::InternalExtraGetScreenEffects(size_t)
{
    throw EInternalError("Override InternalExtraGetScreenEffects if you override InternalExtraScreenEffectsCount. In "
                         "TTarnScreenEffects, InternalExtraScreenEffectsCount returns zero, so "
                         "InternalExtraGetScreenEffects should never be called");
}

void TTarnScreenEffects::Update(float secondsPassed, bool& handleInput)
{
    TTarnUserInterface::Update(secondsPassed, handleInput);
    // While the effects are off their time stands still, and it goes on from there later.
    if (FScene && ScreenEffectsEnable)
        FWorld->Update(secondsPassed * ScreenEffectsTimeScale);
}

void TTarnScreenEffects::PrepareResources()
{
    if (FScene)
        FScene->PrepareResources(TPrepareResourcesOption::prScreenEffects, FPreparing->Params);
}

void TTarnScreenEffects::BeforeRender()
{
    TTarnUserInterface::BeforeRender();
    PrepareResources();
}

void TTarnScreenEffects::Render()
{
    TTarnUserInterface::Render();
    // Images still waiting in the batch were meant for the current target, so they must go out
    // before the target may change.
    TDrawableImage::BatchingFlush();

    // Kept for the whole frame, since RenderOverChildren must run the number of passes that was
    // prepared for here.
    FCountForFrame = ScreenEffectsCount();
    FRenderScreenEffects = FCountForFrame != 0;
    if (FRenderScreenEffects) {
        const TRectangle rect = RenderRect().Round();
        FRenderScreenEffects = !GLFeatures->EnableFixedFunction && GLFeatures->UseMultiTexturing &&
                               IsTextureSized(rect.Width, rect.Height, TTextureSizing::tsAny);
        if (FRenderScreenEffects) {
            FNeedDepthForFrame = ScreenEffectsNeedDepth();
            if (FNeedDepthForFrame && !GLFeatures->TextureDepth)
                FRenderScreenEffects = false;
        }
        if (FRenderScreenEffects)
            BeginRenderToTexture(rect);
    }
    RenderWithoutScreenEffects();
}

void TTarnScreenEffects::BeginRenderToTexture(const TRectangle& rect)
{
    // A resize from 800x600 to 801x600, or a change in the need for depth, rebuilds everything;
    // otherwise the textures serve frame after frame.
    if (!FDestination || !FSource || bool(FDepth) != FNeedDepthForFrame || !FRenderToTexture ||
        FTextureWidth != rect.Width || FTextureHeight != rect.Height)
        CreateTextures(rect);

    RenderContext->SetViewport(rect);
    // Drawing code goes on using screen coordinates. For a control at left 100, bottom 50, the
    // shift of (-100, -50) brings its corner to the texture's origin.
    RenderContext->SetViewportDelta({-rect.Left, -rect.Bottom});
    FRenderToTexture->SetTexture(FDestination, FTarget);
    FRenderToTexture->RenderBegin();
}

void TTarnScreenEffects::CreateTextures(const TRectangle& rect)
{
    // Must come before FTarget is chosen, as it resets that to 0.
    FreeTextures();
    const uint32_t samples = GLFeatures->CurrentMultiSampling;
    FTarget = samples > 1 && GLFeatures->FBOMultiSampling ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    FTextureWidth = rect.Width;
    FTextureHeight = rect.Height;

    const bool packedDepth = GLFeatures->ShadowVolumesPossible && GLFeatures->PackedDepthStencil;
    const auto createTexture = [&](bool depth) {
        TGLTexture texture = TGLTexture::Create();
        glBindTexture(FTarget, texture);
        const GLenum internalFormat = !depth ? GL_RGB8 : packedDepth ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT;
        if (FTarget == GL_TEXTURE_2D_MULTISAMPLE) {
            glTexImage2DMultisample(FTarget, samples, internalFormat, FTextureWidth, FTextureHeight, GL_TRUE);
        } else {
            // Multisample textures have no filter or wrap state, so only plain ones get it.
            // Nearest is enough because the textures have the pixel size of the control.
            glTexParameteri(FTarget, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(FTarget, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(FTarget, GL_TEXTURE_WRAP_S, GLFeatures->CLAMP_TO_EDGE);
            glTexParameteri(FTarget, GL_TEXTURE_WRAP_T, GLFeatures->CLAMP_TO_EDGE);
            const GLenum format = !depth ? GL_RGB : packedDepth ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT;
            const GLenum type = !depth ? GL_UNSIGNED_BYTE : packedDepth ? GL_UNSIGNED_INT_24_8 : GL_UNSIGNED_BYTE;
            glTexImage2D(FTarget, 0, internalFormat, FTextureWidth, FTextureHeight, 0, format, type, nullptr);
        }
        // A size for the statistics: 800x600 counts as 1,440,000 bytes of RGB or 1,920,000 of
        // depth. Widening to 64 bits first keeps the product from overflowing.
        TextureMemoryProfiler().Allocate(texture, "screen-contents", depth ? "depth" : "RGB",
                                         int64_t{FTextureWidth} * FTextureHeight * (depth ? 4 : 3), false,
                                         FTextureWidth, FTextureHeight, 1);
        return texture;
    };
    FDestination = createTexture(false);
    FSource = createTexture(false);
    if (FNeedDepthForFrame)
        FDepth = createTexture(true);

    FRenderToTexture = std::make_unique<TGLRenderToTexture>(FTextureWidth, FTextureHeight);
    FRenderToTexture->SetTexture(FDestination, FTarget);
    FRenderToTexture->CompleteTextureTarget = FTarget;
    FRenderToTexture->MultiSampling = samples;
    if (FNeedDepthForFrame) {
        FRenderToTexture->Buffer = TGLRenderToTextureBuffer::tbColorAndDepth;
        FRenderToTexture->DepthTexture = FDepth;
        FRenderToTexture->DepthTextureTarget = FTarget;
    } else {
        FRenderToTexture->Buffer = TGLRenderToTextureBuffer::tbColor;
    }
    FRenderToTexture->Stencil = GLFeatures->ShadowVolumesPossible;
    FRenderToTexture->GLContextOpen();
    WritelnLog("Screen effects", "Created texture for screen effects, with size {} x {}, with depth texture: {}",
               FTextureWidth, FTextureHeight, FNeedDepthForFrame ? "True" : "False");
}

void TTarnScreenEffects::FreeTextures()
{
    // The render target goes before the textures attached to it. The stored size stays, but the
    // empty handles make BeginRenderToTexture build everything again.
    FRenderToTexture.reset();
    FDestination = {};
    FSource = {};
    FDepth = {};
    FTarget = 0;
}

void TTarnScreenEffects::RenderOverChildren()
{
    TTarnUserInterface::RenderOverChildren();
    if (!FRenderScreenEffects)
        return;

    const TRectangle rect = RenderRect().Round();
    FRenderToTexture->RenderEnd();
    // The finished picture of the control and its children becomes the input of the first effect.
    std::swap(FDestination, FSource);

    const TRectangle textureRect{0, 0, rect.Width, rect.Height};
    RenderContext->SetProjectionMatrix(OrthoProjection(FloatRectangle(textureRect)));
    RenderContext->SetViewportDelta({0, 0});
    RenderContext->SetViewport(textureRect);
    // Each effect reads what the one before it drew; only the last draws onto the screen.
    for (size_t i = 0; i + 1 < FCountForFrame; ++i) {
        // With three effects, 0 and 1 pass through here and 2 draws after the loop; with one, the
        // loop does not run. The swap at the end gives the next effect this one's result.
        FRenderToTexture->SetTexture(FDestination, FTarget);
        FRenderToTexture->RenderBegin();
        RenderEffect(ScreenEffect(i));
        FRenderToTexture->RenderEnd();
        std::swap(FDestination, FSource);
    }
    RenderContext->SetViewportDelta({0, 0});
    // Back from texture coordinates to the control's place on the screen, which the last quad
    // fills.
    RenderContext->SetViewport(rect);
    RenderEffect(ScreenEffect(FCountForFrame - 1));
}

void TTarnScreenEffects::RenderEffect(TGLSLProgram& program)
{
    // Made on first use, when a GL context is sure to be current, and shared by all effects until
    // GLContextClose drops it.
    if (!FQuadBuffer) {
        FQuadBuffer = TGLBuffer::Create();
        RenderContext->SetBoundBuffer(TBufferTarget::btArray, FQuadBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(ScreenQuad), ScreenQuad.data(), GL_STATIC_DRAW);
        FQuadArray = std::make_unique<TVertexArrayObject>();
    }
    RenderContext->SetCurrentProgram(&program);
    RenderContext->SetCurrentVao(FQuadArray.get());
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, FQuadBuffer);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(FTarget, FSource);
    // Unit 0 holds the picture and unit 1, if needed, the depth. SetupUniforms is told how many
    // units are taken, so that an effect's own textures can go after them.
    uint32_t boundUnits = 1;
    if (FNeedDepthForFrame) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(FTarget, FDepth);
        glActiveTexture(GL_TEXTURE0);
        boundUnits = 2;
    }
    program.SetUniform("screen", 0);
    if (FNeedDepthForFrame)
        program.SetUniform("screen_depth", 1);
    program.SetUniform("screen_width", int(FTextureWidth));
    program.SetUniform("screen_height", int(FTextureHeight));
    program.SetupUniforms(boundUnits);

    // Looked up for each program, since locations may differ between programs. Both are disabled
    // again after the draw because the next effect uses the same vertex array.
    TGLSLAttribute vertex = program.Attribute("vertex");
    TGLSLAttribute texCoord = program.Attribute("tex_coord");
    vertex.EnableArrayVector2(*FQuadArray, sizeof(TQuadVertex), offsetof(TQuadVertex, Position));
    texCoord.EnableArrayVector2(*FQuadArray, sizeof(TQuadVertex), offsetof(TQuadVertex, TexCoord));
    glDrawArrays(GL_TRIANGLE_FAN, 0, ScreenQuad.size());
    vertex.DisableArray();
    texCoord.DisableArray();
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, 0);
}

void TTarnScreenEffects::GLContextClose()
{
    FreeTextures();
    FQuadBuffer = {};
    FQuadArray.reset();
    TTarnUserInterface::GLContextClose();
}

// Reached through the application-wide event, apart from the control's own GLContextClose, which
// leaves the scene alone.
void TTarnScreenEffects::ContextClosing()
{
    if (FScene)
        FScene->GLContextClose();
}

} // namespace tarn
