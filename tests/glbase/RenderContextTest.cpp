/*
 * Draws shapes and clears through a render context, then reads pixels back or asks OpenGL for its
 * state. Drawing2D repeats its tests on each pipeline, while RenderState looks at the state cache
 * and its warnings. Viewport, scissor and line type persist in the context, so they carry over
 * from one step of a test to the next.
 */
#include "glbase/GLUtils.h"
#include "glbase/Primitives2D.h"
#include "support/OpenGL.h"
#include "support/Warnings.h"

#include <gmock/gmock.h>

#include <numbers>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr TVector4Byte WhitePixel{255, 255, 255, 255};

class Drawing2D : public TPipelinesTest {
protected:
    /// Also clears the picture for the next check.
    size_t TakeWhitePixels()
    {
        // Counting has to come before clearing. Pixels that are not exactly white are left out, so
        // a partly blended edge would lower the count.
        const size_t count = CountPixels(Context.Rect(), WhitePixel);
        RenderContext->Clear(TClearBuffer::cbColor, Black);
        return count;
    }
};
TEST_ON_ALL_PIPELINES(Drawing2D);

TEST_P(Drawing2D, ShapesCoverTheirPixels)
{
    DrawRectangle(TRectangle(3, 5, 10, 20), White);
    EXPECT_EQ(CountPixels({3, 5, 10, 20}, WhitePixel), 200u);
    EXPECT_EQ(TakeWhitePixels(), 200u);

    // Half coordinates put the lines on pixel centres, and the outline then covers 2 * (10 + 20) =
    // 60 pixels.
    DrawRectangleOutline({3.5f, 5.5f, 10, 20}, White);
    EXPECT_EQ(TakeWhitePixels(), 60u);

    // Radii 30 and 10 give an area of pi * 30 * 10, about 942. Pixel 60 lies 28.5 from the centre,
    // so it tells the horizontal radius from the vertical one.
    DrawCircle({32, 32}, 30, 10, White, 128);
    EXPECT_EQ(ReadPixel(60, 32), WhitePixel);
    EXPECT_NEAR(TakeWhitePixels(), std::numbers::pi * 300, 10);

    DrawCircleOutline({32.5f, 32.5f}, 10, 10, White, 1, 5);
    EXPECT_NEAR(TakeWhitePixels(), 40, 2);

    DrawPrimitive2D(TPrimitiveMode::pmPoints, std::array{TVector2(8, 8)}, White, {}, 1, 4);
    EXPECT_EQ(TakeWhitePixels(), 16u);

    DrawRectangle(TFloatRectangle(10, 10, -5, -5), White);
    DrawCircleOutline({32, 32}, 10, 10, White, 1, 0);
    EXPECT_EQ(TakeWhitePixels(), 0u);
}

TEST_P(Drawing2D, BlendsWhenTranslucentOrForced)
{
    // Red becomes 0.2 * 255 = 51 over black. The next call is opaque but forces blending, so green
    // is added; the last has the same factors without the force and overwrites.
    DrawRectangle(Context.Rect(), {1, 0, 0, 0.2f});
    EXPECT_EQ(ReadPixel(0, 0).RGB(), TVector3Byte(51, 0, 0));
    DrawRectangle(Context.Rect(), {0, 1, 0, 1},
                  {TBlendingSourceFactor::bsOne, TBlendingDestinationFactor::bdOne, true});
    EXPECT_EQ(ReadPixel(0, 0).RGB(), TVector3Byte(51, 255, 0));
    DrawRectangle(Context.Rect(), {0, 0, 1, 1}, {TBlendingSourceFactor::bsOne, TBlendingDestinationFactor::bdOne});
    EXPECT_EQ(ReadPixel(0, 0).RGB(), TVector3Byte(0, 0, 255));
}

TEST_P(Drawing2D, LinesAreDashedWhereTheProfileCan)
{
    // The core profile has no line stipple, so there the line stays solid with 64 pixels;
    // otherwise about half of them are drawn.
    RenderContext->SetLineType(TLineType::ltDashed);
    DrawPrimitive2D(TPrimitiveMode::pmLines, std::array{TVector2(0, 4.5f), TVector2(64, 4.5f)}, White);
    EXPECT_NEAR(TakeWhitePixels(), GLFeatures->CoreProfile ? 64 : 32, 1);
}

TEST_P(Drawing2D, ClearingByDrawingFillsAViewportAnywhere)
{
    TCapturedWarnings warnings;
    RenderContext->SetViewport({10, 20, 30, 8});
    RenderContext->SetViewportDelta({2, 3});
    OrthoProjection({0, 0, 30, 8});
    RenderContext->InternalClearColorsByDraw = true;
    RenderContext->Clear(TClearBuffer::cbColor, White);

    // The delta moves the viewport to (10 + 2, 20 + 3), and the same count over the whole picture
    // shows that nothing was drawn outside it.
    EXPECT_EQ(CountPixels({12, 23, 30, 8}, WhitePixel), 240u);
    EXPECT_EQ(TakeWhitePixels(), 240u);
    EXPECT_THAT(warnings.Take(), ElementsAre());
}

TEST_P(Drawing2D, ScissorsIntersect)
{
    RenderContext->ScissorEnable({0, 0, 1, 1});
    // Replaces the previous rectangle instead of intersecting with it.
    RenderContext->ScissorEnable({0, 0, 40, 40});
    {
        TScissor inner;
        inner.Rect = {30, 20, 30, 30};
        inner.SetEnabled(true);
        // Enabling twice must register it once, as a leftover entry would still limit drawing
        // after inner is gone. The intersection spans x 30 to 40 and y 20 to 40.
        inner.SetEnabled(true);
        EXPECT_EQ(RenderContext->FinalScissor(), TRectangle(30, 20, 10, 20));
        RenderContext->Clear(TClearBuffer::cbColor, White);
        RenderContext->ScissorDisable();
        EXPECT_EQ(RenderContext->FinalScissor(), inner.Rect);
    }
    EXPECT_FALSE(RenderContext->FinalScissor());
    EXPECT_EQ(CountPixels({30, 20, 10, 20}, WhitePixel), 200u);
    EXPECT_EQ(TakeWhitePixels(), 200u);
    EXPECT_EQ(TakeWhitePixels(), 0u);
}

using RenderState = TOpenGLTest;

TEST_F(RenderState, OnlyChangesReachOpenGL)
{
    TRenderContext& state = Context.State;
    state.SetDepthFunc(TDepthFunction::dfGreaterEqual);
    state.SetDepthRange(TDepthRange::drFar);
    state.PolygonOffsetEnable(2, 3);
    state.BlendingEnable(TBlendingSourceFactor::bsSrcAlphaSaturate, TBlendingDestinationFactor::bdConstantAlpha);
    EXPECT_EQ(glGetInteger(GL_DEPTH_FUNC), GL_GEQUAL);
    EXPECT_EQ(glGetFloat2(GL_DEPTH_RANGE), TVector2(0.1f, 1));
    EXPECT_EQ(glGetFloat(GL_POLYGON_OFFSET_UNITS), 3);
    EXPECT_EQ(glGetInteger(GL_BLEND_SRC), GL_SRC_ALPHA_SATURATE);
    EXPECT_EQ(glGetInteger(GL_BLEND_DST), GL_CONSTANT_ALPHA);

    state.SetColorChannels({TColorChannel::Green});
    state.Clear(TClearBuffer::cbColor, White);
    EXPECT_EQ(ReadPixel(0, 0), TVector4Byte(0, 255, 0, 255));

    // Changes the function behind the cache's back. The next call asks for the value the cache
    // already holds, so it is skipped and GL_NEVER stays.
    glDepthFunc(GL_NEVER);
    state.SetDepthFunc(TDepthFunction::dfGreaterEqual);
    EXPECT_EQ(glGetInteger(GL_DEPTH_FUNC), GL_NEVER);
}

TEST_F(RenderState, WarnsOfMisuse)
{
    TCapturedWarnings warnings;
    // The two oversized viewports, one by width and one by height, give a single warning between
    // them.
    RenderContext->SetViewport({0, 0, 1000000, 1});
    RenderContext->SetViewport({0, 0, 1, 1000000});
    RenderContext->SetViewport({1, 0, 8, 8});
    DrawRectangle(Context.Rect(), White);
    TRenderContext().SetCullFace(true);
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("larger than maximum"), HasSubstr("is not (0,0)"),
                                             HasSubstr("not the \"current\" one")));
}

} // namespace
} // namespace tarn
