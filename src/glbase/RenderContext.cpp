#include "glbase/RenderContext.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLSLProgram.h"
#include "glbase/GLUtils.h"
#include "glbase/Primitives2D.h"
#include "math/Projection.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

std::vector<TRenderContext*>& AllRenderContexts()
{
    return Immortal<std::vector<TRenderContext*>>();
}

bool UsesFixedFunction()
{
    return GLFeatures && GLFeatures->EnableFixedFunction;
}

} // namespace

TRenderContext::TRenderContext()
{
    AllRenderContexts().push_back(this);
}

TRenderContext::~TRenderContext()
{
    std::erase(AllRenderContexts(), this);
    if (IsCurrent())
        RenderContext = nullptr;

    // They go with their OpenGL context; to whichever is current now, their names may mean other objects.
    for (auto& [vao, name] : FVertexArrays)
        name.Release();
    for (TGLVertexArray& name : FAbandonedVertexArrays)
        name.Release();
}

bool TRenderContext::IsCurrent() const
{
    return RenderContext == this;
}

void TRenderContext::WarnIfNotCurrent() const
{
    if (!IsCurrent())
        WritelnWarning("RenderContext",
                       "Do not access TRenderContext properties and methods when this context is not the \"current\" "
                       "one. Always access the properties and methods through the RenderContext singleton to avoid "
                       "this warning.");
}

/// Stores the value, and tells whether OpenGL has to hear of it.
template <class T>
bool TRenderContext::Change(T& cached, const T& value)
{
    WarnIfNotCurrent();
    return std::exchange(cached, value) != value;
}

void TRenderContext::Clear(TClearBuffers buffers, const TTarnColor& color)
{
    using enum TClearBuffer;
    WarnIfNotCurrent();

    GLbitfield mask = 0;
    if (buffers.Contains(cbColor) && InternalClearColorsByDraw) {
        // Primitives are placed from the viewport's own corner.
        DrawRectangle(TRectangle(0, 0, FViewport.Width, FViewport.Height), color,
                      {TBlendingSourceFactor::bsOne, TBlendingDestinationFactor::bdZero});
    } else if (buffers.Contains(cbColor)) {
        if (std::exchange(FClearColor, color) != color)
            glClearColor(color.X, color.Y, color.Z, color.W);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (buffers.Contains(cbDepth))
        mask |= GL_DEPTH_BUFFER_BIT;
    if (buffers.Contains(cbStencil))
        mask |= GL_STENCIL_BUFFER_BIT;

    if (mask != 0)
        glClear(mask);
}

bool TRenderContext::ColorBufferHasAlpha() const
{
    return GLFeatures->AlphaBits > 0;
}

void TRenderContext::SetViewport(const TRectangle& viewport)
{
    if (!Change(FViewport, viewport))
        return;

    if (GLFeatures) {
        const TVector2Integer limit = GLFeatures->MaxViewportDimensions;
        if (int64_t{viewport.Width} > limit.X || int64_t{viewport.Height} > limit.Y)
            WritelnWarningOnce(FWarningViewportTooLargeDone,
                               FormatDot("Setting viewport to {}, which has dimensions larger than maximum allowed {}. "
                                         "(Further warnings of the same type will not be shown.)",
                                         viewport.ToString(), limit.ToString()));
    }
    ApplyViewport();
}

void TRenderContext::SetViewportDelta(const TVector2Integer& delta)
{
    if (Change(FViewportDelta, delta))
        ApplyViewport();
}

void TRenderContext::ApplyViewport() const
{
    const TRectangle rect = FViewport.Translate(FViewportDelta);
    glViewport(rect.Left, rect.Bottom, rect.Width, rect.Height);
}

void TRenderContext::SetProjectionMatrix(const TMatrix4& matrix)
{
    WarnIfNotCurrent();
    FProjectionMatrix = matrix;
    if (UsesFixedFunction()) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrix(matrix);
        glMatrixMode(GL_MODELVIEW);
    }
}

void TRenderContext::ScissorEnable(const TRectangle& rect)
{
    ScissorDisable();
    FGlobalScissor.Rect = rect;
    FGlobalScissor.SetEnabled(true);
}

void TRenderContext::ScissorDisable()
{
    WarnIfNotCurrent();
    FGlobalScissor.SetEnabled(false);
}

void TRenderContext::AddScissor(const TScissor& scissor)
{
    FEnabledScissors.push_back(&scissor);
    UpdateScissors();
}

void TRenderContext::Forget(const TScissor& scissor)
{
    for (TRenderContext* context : AllRenderContexts())
        if (std::erase(context->FEnabledScissors, &scissor) && context->IsCurrent())
            context->UpdateScissors();
}

void TRenderContext::UpdateScissors()
{
    FlushBatchedDraws();

    FFinalScissor.reset();
    for (const TScissor* scissor : FEnabledScissors)
        FFinalScissor = FFinalScissor ? *FFinalScissor * scissor->Rect : scissor->Rect;

    if (FFinalScissor)
        glScissor(FFinalScissor->Left, FFinalScissor->Bottom, FFinalScissor->Width, FFinalScissor->Height);
    GLSetEnabled(GL_SCISSOR_TEST, FFinalScissor.has_value());
}

void TRenderContext::SetLineWidth(float width)
{
    if (Change(FLineWidth, width))
        glLineWidth(width);
}

void TRenderContext::SetPointSize(float size)
{
    if (Change(FPointSize, size))
        glPointSize(size);
}

void TRenderContext::SetLineType(TLineType type)
{
    if (std::exchange(FLineType, type) == type || GLFeatures->CoreProfile)
        return;

    constexpr GLushort Patterns[] = {0xFFFF, 0x00FF, 0xCCCC, 0xFFCC, 0xFCCC};
    glLineStipple(1, Patterns[static_cast<size_t>(type)]);
    GLSetEnabled(GL_LINE_STIPPLE, type != TLineType::ltSolid);
}

void TRenderContext::SetCullFace(bool enabled)
{
    if (Change(FCullFace, enabled))
        GLSetEnabled(GL_CULL_FACE, enabled);
}

void TRenderContext::SetFrontFaceCcw(bool counterClockwise)
{
    if (Change(FFrontFaceCcw, counterClockwise))
        glFrontFace(counterClockwise ? GL_CCW : GL_CW);
}

void TRenderContext::SetPolygonOffset(const TPolygonOffset& offset)
{
    if (std::exchange(FPolygonOffset, offset) == offset)
        return;

    for (const GLenum capability : {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT})
        GLSetEnabled(capability, offset.Enabled);
    if (offset.Enabled)
        glPolygonOffset(offset.Scale, offset.Bias);
}

void TRenderContext::SetDepthTest(bool enabled)
{
    if (Change(FDepthTest, enabled))
        GLSetEnabled(GL_DEPTH_TEST, enabled);
}

void TRenderContext::SetDepthFunc(TDepthFunction function)
{
    if (Change(FDepthFunc, function))
        glDepthFunc(static_cast<GLenum>(function));
}

void TRenderContext::SetDepthRange(TDepthRange range)
{
    constexpr double Boundary = 0.1;
    if (Change(FDepthRange, range))
        glDepthRange(range == TDepthRange::drFar ? Boundary : 0, range == TDepthRange::drNear ? Boundary : 1);
}

void TRenderContext::SetDepthBufferUpdate(bool enabled)
{
    if (Change(FDepthBufferUpdate, enabled))
        glDepthMask(enabled);
}

void TRenderContext::SetColorChannels(TColorChannels channels)
{
    using enum TColorChannel;
    if (Change(FColorChannels, channels))
        glColorMask(channels.Contains(Red), channels.Contains(Green), channels.Contains(Blue),
                    channels.Contains(Alpha));
}

void TRenderContext::BlendingEnable(TBlendingSourceFactor source, TBlendingDestinationFactor destination)
{
    if (!std::exchange(FBlendingEnabled, true))
        glEnable(GL_BLEND);

    if (source != FBlendingSourceFactor || destination != FBlendingDestinationFactor) {
        FBlendingSourceFactor = source;
        FBlendingDestinationFactor = destination;
        GLBlendFunction(source, destination);
    }
}

void TRenderContext::BlendingDisable()
{
    if (std::exchange(FBlendingEnabled, false))
        glDisable(GL_BLEND);
}

void TRenderContext::SetGlobalAmbient(const TTarnColorRGB& color)
{
    if (Change(FGlobalAmbient, color) && UsesFixedFunction())
        glLightModelv(GL_LIGHT_MODEL_AMBIENT, Vector4(color, 1.0f));
}

void TRenderContext::SetFixedFunctionLighting(bool enabled)
{
    if (std::exchange(FFixedFunctionLighting, enabled) != enabled && UsesFixedFunction())
        GLSetEnabled(GL_LIGHTING, enabled);
}

void TRenderContext::FixedFunctionAlphaTestEnable(float cutoff)
{
    if (!UsesFixedFunction())
        return;

    if (!std::exchange(FFixedFunctionAlphaTest, true))
        glEnable(GL_ALPHA_TEST);
    if (std::exchange(FFixedFunctionAlphaCutoff, cutoff) != cutoff)
        glAlphaFunc(GL_GEQUAL, cutoff);
}

void TRenderContext::FixedFunctionAlphaTestDisable()
{
    if (std::exchange(FFixedFunctionAlphaTest, false))
        glDisable(GL_ALPHA_TEST);
}

void TRenderContext::SetCurrentProgram(TGLSLProgram* program)
{
    if (std::exchange(FCurrentProgram, program) == program)
        return;

    if (program && program->ProgramId() == 0)
        WritelnWarning("Trying to use a GLSL shader after the OpenGL context for which it was prepared closed; you "
                       "have to create new TGLSLProgram instance");
    if (GLFeatures && GLFeatures->Shaders)
        glUseProgram(program ? program->ProgramId() : 0);
}

void TRenderContext::Forget(const TGLSLProgram& program)
{
    if (RenderContext && RenderContext->FCurrentProgram == &program)
        RenderContext->SetCurrentProgram(nullptr);

    for (TRenderContext* context : AllRenderContexts())
        if (context->FCurrentProgram == &program)
            context->FCurrentProgram = nullptr;
}

void TRenderContext::SetCurrentVao(const TVertexArrayObject* vao)
{
    if (std::exchange(FCurrentVao, vao) != vao && GLFeatures->VertexArrayObject)
        glBindVertexArray(vao ? VertexArrayName(*vao) : 0);
}

uint32_t TRenderContext::VertexArrayName(const TVertexArrayObject& vao)
{
    if (!GLFeatures->VertexArrayObject)
        return 0;

    FAbandonedVertexArrays.clear();
    TGLVertexArray& name = FVertexArrays[&vao];
    if (!name)
        name = TGLVertexArray::Create();
    return name;
}

void TRenderContext::Forget(const TVertexArrayObject& vao)
{
    for (TRenderContext* context : AllRenderContexts()) {
        if (context->FCurrentVao == &vao)
            context->FCurrentVao = nullptr;

        auto entry = context->FVertexArrays.extract(&vao);
        if (entry && !context->IsCurrent())
            context->FAbandonedVertexArrays.push_back(std::move(entry.mapped()));
    }
}

void TRenderContext::SetBoundBuffer(TBufferTarget target, uint32_t buffer)
{
    glBindBuffer(target == TBufferTarget::btArray ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER, buffer);
}

TMatrix4 PerspectiveProjection(float fieldOfViewYDeg, float aspectRatio, float zNear, float zFar)
{
    RenderContext->SetProjectionMatrix(PerspectiveProjectionMatrixDeg(fieldOfViewYDeg, aspectRatio, zNear, zFar));
    return RenderContext->ProjectionMatrix();
}

TMatrix4 OrthoProjection(const TFloatRectangle& dimensions, float zNear, float zFar)
{
    RenderContext->SetProjectionMatrix(OrthoProjectionMatrix(dimensions, zNear, zFar));
    return RenderContext->ProjectionMatrix();
}

} // namespace tarn
