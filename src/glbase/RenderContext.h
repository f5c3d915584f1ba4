#pragma once

#include "base/Delegate.h"
#include "base/SaidOnce.h"
#include "glbase/GLName.h"
#include "glbase/RenderEnums.h"
#include "glbase/Scissor.h"
#include "math/Color.h"
#include "math/Matrix.h"
#include "math/Rectangle.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace tarn {

class TGLSLProgram;
class TVertexArrayObject;

/// The values are those of OpenGL.
enum class TDepthFunction : uint16_t {
    dfNever = 0x0200,
    dfLess,
    dfEqual,
    dfLessEqual,
    dfGreater,
    dfNotEqual,
    dfGreaterEqual,
    dfAlways
};

enum class TClearBuffer { cbColor, cbDepth, cbStencil };
using TClearBuffers = TEnumSet<TClearBuffer>;

enum class TBufferTarget { btArray, btElementArray };

struct TPolygonOffset {
    bool Enabled = false;
    float Scale = 0;
    float Bias = 0;

    bool operator==(const TPolygonOffset&) const = default;
};

/// The state of one OpenGL context. Only real changes reach OpenGL, and reading never does; so nothing else may change
/// this state. A new one matches a new OpenGL context, except that its viewport has yet to be set.
class TRenderContext {
public:
    TRenderContext();
    TRenderContext(const TRenderContext&) = delete;
    TRenderContext& operator=(const TRenderContext&) = delete;
    /// Clears RenderContext if it is this one.
    ~TRenderContext();

    void Clear(TClearBuffers buffers, const TTarnColor& color);
    /// Has Clear draw a rectangle for the colour, which unlike glClear obeys the stencil test.
    bool InternalClearColorsByDraw = false;
    /// The frame is drawn once, into an image, rather than shown on the screen again and again. Long draws are then
    /// split, so that a software rasterizer holds fewer triangles at a time, which would cost frames on the screen
    /// time.
    bool FrameForImage = false;

    bool ColorBufferHasAlpha() const;

    const TRectangle& Viewport() const { return FViewport; }
    void SetViewport(const TRectangle& viewport);
    /// Added to the viewport's position, but not to the scissors.
    const TVector2Integer& ViewportDelta() const { return FViewportDelta; }
    void SetViewportDelta(const TVector2Integer& delta);

    const TMatrix4& ProjectionMatrix() const { return FProjectionMatrix; }
    void SetProjectionMatrix(const TMatrix4& matrix);

    /// One scissor that the context keeps itself; enabling it again moves it.
    void ScissorEnable(const TRectangle& rect);
    void ScissorDisable();
    /// The intersection of the enabled scissors, if there are any.
    std::optional<TRectangle> FinalScissor() const { return FFinalScissor; }

    float LineWidth() const { return FLineWidth; }
    void SetLineWidth(float width);
    float PointSize() const { return FPointSize; }
    void SetPointSize(float size);
    /// A core profile draws every line solid.
    TLineType LineType() const { return FLineType; }
    void SetLineType(TLineType type);

    bool CullFace() const { return FCullFace; }
    void SetCullFace(bool enabled);
    bool FrontFaceCcw() const { return FFrontFaceCcw; }
    void SetFrontFaceCcw(bool counterClockwise);

    const TPolygonOffset& PolygonOffset() const { return FPolygonOffset; }
    void SetPolygonOffset(const TPolygonOffset& offset);
    void PolygonOffsetEnable(float scale, float bias) { SetPolygonOffset({true, scale, bias}); }
    void PolygonOffsetDisable() { SetPolygonOffset({}); }

    bool DepthTest() const { return FDepthTest; }
    void SetDepthTest(bool enabled);
    TDepthFunction DepthFunc() const { return FDepthFunc; }
    void SetDepthFunc(TDepthFunction function);
    TDepthRange DepthRange() const { return FDepthRange; }
    void SetDepthRange(TDepthRange range);
    bool DepthBufferUpdate() const { return FDepthBufferUpdate; }
    void SetDepthBufferUpdate(bool enabled);

    /// The channels that are written.
    TColorChannels ColorChannels() const { return FColorChannels; }
    void SetColorChannels(TColorChannels channels);

    void BlendingEnable(TBlendingSourceFactor source, TBlendingDestinationFactor destination);
    void BlendingDisable();

    /// These reach OpenGL only in the fixed-function pipeline.
    const TTarnColorRGB& GlobalAmbient() const { return FGlobalAmbient; }
    void SetGlobalAmbient(const TTarnColorRGB& color);
    bool FixedFunctionLighting() const { return FFixedFunctionLighting; }
    void SetFixedFunctionLighting(bool enabled);
    void FixedFunctionAlphaTestEnable(float cutoff = 0.5f);
    void FixedFunctionAlphaTestDisable();

    /// Either may be null, and becomes so when the object is destroyed.
    TGLSLProgram* CurrentProgram() const { return FCurrentProgram; }
    void SetCurrentProgram(TGLSLProgram* program);
    const TVertexArrayObject* CurrentVao() const { return FCurrentVao; }
    void SetCurrentVao(const TVertexArrayObject* vao);

    /// Not cached, since the element array belongs to the vertex array object.
    void SetBoundBuffer(TBufferTarget target, uint32_t buffer);

private:
    friend TGLSLProgram;
    friend TScissor;
    friend TVertexArrayObject;

    /// These withdraw an object from every render context.
    static void Forget(const TGLSLProgram& program);
    static void Forget(const TVertexArrayObject& vao);
    static void Forget(const TScissor& scissor);

    bool IsCurrent() const;
    void WarnIfNotCurrent() const;
    template <class T>
    bool Change(T& cached, const T& value);

    void ApplyViewport() const;
    void AddScissor(const TScissor& scissor);
    void UpdateScissors();
    uint32_t VertexArrayName(const TVertexArrayObject& vao);

    TTarnColor FClearColor;
    TRectangle FViewport;
    TVector2Integer FViewportDelta;
    TSaidOnce FWarningViewportTooLargeDone;
    TMatrix4 FProjectionMatrix = TMatrix4::Identity();

    std::vector<const TScissor*> FEnabledScissors;
    std::optional<TRectangle> FFinalScissor;
    TScissor FGlobalScissor;

    float FLineWidth = 1;
    float FPointSize = 1;
    TLineType FLineType = TLineType::ltSolid;
    bool FCullFace = false;
    bool FFrontFaceCcw = true;
    TPolygonOffset FPolygonOffset;

    bool FDepthTest = false;
    TDepthFunction FDepthFunc = TDepthFunction::dfLess;
    TDepthRange FDepthRange = TDepthRange::drFull;
    bool FDepthBufferUpdate = true;

    TColorChannels FColorChannels = AllColorChannels;
    bool FBlendingEnabled = false;
    TBlendingSourceFactor FBlendingSourceFactor = TBlendingSourceFactor::bsOne;
    TBlendingDestinationFactor FBlendingDestinationFactor = TBlendingDestinationFactor::bdZero;

    TTarnColorRGB FGlobalAmbient{0.2f, 0.2f, 0.2f};
    bool FFixedFunctionLighting = false;
    bool FFixedFunctionAlphaTest = false;
    /// No real cutoff, so that the first one is always sent.
    float FFixedFunctionAlphaCutoff = -1;

    TGLSLProgram* FCurrentProgram = nullptr;
    const TVertexArrayObject* FCurrentVao = nullptr;
    std::unordered_map<const TVertexArrayObject*, TGLVertexArray> FVertexArrays;
    /// Those whose owner went while another context was current; only this context can delete them.
    std::vector<TGLVertexArray> FAbandonedVertexArrays;
};

/// The render context of the current OpenGL context: whoever switches the one switches the other.
inline TRenderContext* RenderContext = nullptr;

/// These make the matrix the projection of RenderContext, and return it.
TMatrix4 PerspectiveProjection(float fieldOfViewYDeg, float aspectRatio, float zNear, float zFar);
TMatrix4 OrthoProjection(const TFloatRectangle& dimensions, float zNear = -1, float zFar = 1);

/// Set by whoever holds 2D draws back to batch them. Called before a scissor changes or a primitive is drawn.
inline TSimpleNotifyEvent OnFlushBatchedDraws;

inline void FlushBatchedDraws()
{
    if (OnFlushBatchedDraws)
        OnFlushBatchedDraws();
}

} // namespace tarn
