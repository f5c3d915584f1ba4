#include "glbase/Primitives2D.h"

#include "base/Guards.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/time/FrameProfiler.h"
#include "glbase/GLBaseShaders.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLSLProgram.h"
#include "glbase/GLUtils.h"
#include "glbase/RenderContext.h"
#include "glbase/VertexArrayObject.h"

#include <epoxy/gl.h>

#include <numbers>

namespace tarn {
namespace {

/// What all primitives share in the shader pipeline.
struct TPrimitive2DResources {
    TPrimitive2DResources()
    {
        Program.Name = "DrawPrimitive2D";
        Program.AttachVertexShader(GLBaseShaders["Primitive2D.vert.glsl"]);
        Program.AttachFragmentShader(GLBaseShaders["SolidColor.frag.glsl"]);
        Program.Link();
        ViewportSize = Program.Uniform("viewport_size");
        Color = Program.Uniform("color");
        Vertex = Program.Attribute("vertex");
    }

    TGLSLProgram Program;
    TGLSLUniform ViewportSize;
    TGLSLUniform Color;
    TGLSLAttribute Vertex;
    TGLBuffer Vbo = TGLBuffer::Create();
    TVertexArrayObject Vao;
};

TPrimitive2DResources& Resources()
{
    auto& resources = Immortal<std::optional<TPrimitive2DResources>>();
    if (!resources || resources->Program.ProgramId() == 0)
        resources.emplace();
    return *resources;
}

void DrawWithShaders(GLenum mode, std::span<const TVector2> points, const TTarnColor& color)
{
    const TRectangle& viewport = RenderContext->Viewport();
    if (!RenderContext->InternalClearColorsByDraw && (viewport.Left != 0 || viewport.Bottom != 0))
        WritelnWarning(
            "Drawing DrawPrimitive2D (DrawRectangle etc.) when viewport (left,bottom) is not (0,0) is undefined now");

    TPrimitive2DResources& resources = Resources();
    resources.ViewportSize.SetValue(TVector2(viewport.Width, viewport.Height));
    resources.Color.SetValue(color);

    RenderContext->SetBoundBuffer(TBufferTarget::btArray, resources.Vbo);
    glBufferData(GL_ARRAY_BUFFER, points.size_bytes(), points.data(), GL_STREAM_DRAW);
    resources.Vertex.EnableArrayVector2(resources.Vao, sizeof(TVector2), 0);

    glDrawArrays(mode, 0, points.size());

    resources.Vertex.DisableArray();
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, 0);
}

void DrawWithFixedFunction(GLenum mode, std::span<const TVector2> points, const TTarnColor& color)
{
    glLoadIdentity();
    glColorv(color);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(TVector2), points.data());
    glDrawArrays(mode, 0, points.size());
    glDisableClientState(GL_VERTEX_ARRAY);
}

/// Clockwise from the top, and back to exactly the top. The points last until the next call.
std::vector<TVector2>& EllipseRim(const TVector2& center, float radiusX, float radiusY, uint32_t segments)
{
    static std::vector<TVector2> points;
    points.clear();
    for (uint32_t i = 0; i < segments; ++i) {
        const double angle = i * 2 * std::numbers::pi / segments;
        points.push_back(center + TVector2(std::sin(angle) * radiusX, std::cos(angle) * radiusY));
    }
    points.push_back(center + TVector2(0, radiusY));
    return points;
}

} // namespace

void DrawPrimitive2D(TPrimitiveMode mode, std::span<const TVector2> points, const TTarnColor& color,
                     const TPrimitiveBlending& blending, float lineWidth, float pointSize)
{
    FlushBatchedDraws();
    const TFrameMetricScope metric(TFrameMetric::fmDrawPrimitive2D);

    RenderContext->SetLineWidth(lineWidth);
    RenderContext->SetPointSize(pointSize);

    const bool blends = blending.Force || color.W < 1;
    if (blends)
        RenderContext->BlendingEnable(blending.Source, blending.Destination);
    const TScopeExit endBlending = [blends] {
        if (blends)
            RenderContext->BlendingDisable();
    };

    if (GLFeatures->EnableFixedFunction)
        DrawWithFixedFunction(PrimitiveModeToGL(mode), points, color);
    else
        DrawWithShaders(PrimitiveModeToGL(mode), points, color);
}

void DrawRectangle(const TFloatRectangle& rect, const TTarnColor& color, const TPrimitiveBlending& blending)
{
    if (!rect.IsEmpty())
        DrawPrimitive2D(TPrimitiveMode::pmTriangleFan, RectangleCorners(rect), color, blending);
}

void DrawRectangle(const TRectangle& rect, const TTarnColor& color, const TPrimitiveBlending& blending)
{
    DrawRectangle(FloatRectangle(rect), color, blending);
}

void DrawRectangleOutline(const TFloatRectangle& rect, const TTarnColor& color, float lineWidth,
                          const TPrimitiveBlending& blending)
{
    if (!rect.IsEmpty())
        DrawPrimitive2D(TPrimitiveMode::pmLineLoop, RectangleCorners(rect), color, blending, lineWidth);
}

void DrawCircle(const TVector2& center, float radiusX, float radiusY, const TTarnColor& color, uint32_t slices,
                const TPrimitiveBlending& blending)
{
    std::vector<TVector2>& fan = EllipseRim(center, radiusX, radiusY, slices);
    fan.insert(fan.begin(), center);
    DrawPrimitive2D(TPrimitiveMode::pmTriangleFan, fan, color, blending);
}

void DrawCircleOutline(const TVector2& center, float radiusX, float radiusY, const TTarnColor& color, float lineWidth,
                       uint32_t points, const TPrimitiveBlending& blending)
{
    if (points >= 2)
        DrawPrimitive2D(TPrimitiveMode::pmLineLoop, EllipseRim(center, radiusX, radiusY, points - 1), color, blending,
                        lineWidth);
}

} // namespace tarn
