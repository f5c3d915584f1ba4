#pragma once

#include "base/ApplicationProperties.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLInformation.h"
#include "glbase/RenderContext.h"
#include "glbase/ResolvedColors.h"
#include "glbase/context/OffscreenContext.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

// For the tests of glbase and of the layers above it, which draw with the real driver.

namespace tarn {

/// Opens a context as a window would, with a viewport and a 2D projection over all of it, cleared to black. Closing it
/// fails the test if an OpenGL error is pending.
class TTestContext {
public:
    explicit TTestContext(uint32_t width = 64, uint32_t height = 64,
                          TGLRequestCapabilities capabilities = TGLRequestCapabilities::rcAutomatic,
                          const TGLContextRequirements& requirements = {.AlphaBits = 8})
        : Surface(width, height)
    {
        TGLFeatures::SetRequestCapabilities(capabilities);
        Surface.Initialize(requirements);
        Surface.MakeCurrent();
        RenderContext = &State;
        GLInformationInitialize();
        ApplicationProperties().GLContextEarlyOpen();
        ApplicationProperties().GLContextOpen();

        State.SetViewport(Rect());
        OrthoProjection(FloatRectangle(Rect()));
        State.Clear({TClearBuffer::cbColor, TClearBuffer::cbDepth, TClearBuffer::cbStencil}, Black);
    }

    ~TTestContext()
    {
        ApplicationProperties().GLContextClose();
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        TGLFeatures::SetRequestCapabilities(TGLRequestCapabilities::rcAutomatic);
    }

    TRectangle Rect() const { return {0, 0, Surface.Width(), Surface.Height()}; }

    TOffscreenContext Surface;
    TRenderContext State;
};

/// RGBA of the bound framebuffer, in rows from the bottom.
inline std::vector<TVector4Byte> ReadPixels(const TRectangle& rect)
{
    std::vector<TVector4Byte> pixels(size_t{rect.Width} * rect.Height);
    const TResolvedColors resolved(rect);
    glReadPixels(rect.Left, rect.Bottom, rect.Width, rect.Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

inline TVector4Byte ReadPixel(int x, int y)
{
    return ReadPixels({x, y, 1, 1})[0];
}

/// How many pixels of the rectangle have exactly that colour.
inline size_t CountPixels(const TRectangle& rect, const TVector4Byte& color)
{
    return std::ranges::count(ReadPixels(rect), color);
}

/// Each test has a context of 64 x 64 pixels.
class TOpenGLTest : public testing::Test {
protected:
    TTestContext Context;
};

/// The same, but each TEST_P runs with shaders, with fixed function and in a core profile.
class TPipelinesTest : public testing::TestWithParam<TGLRequestCapabilities> {
protected:
    TTestContext Context{64, 64, GetParam()};
};

inline std::string PipelineName(const testing::TestParamInfo<TGLRequestCapabilities>& test)
{
    constexpr const char* Names[] = {"Automatic", "FixedFunction", "Modern"};
    return Names[static_cast<size_t>(test.param)];
}

#define TEST_ON_ALL_PIPELINES(suite)                                                                                   \
    INSTANTIATE_TEST_SUITE_P(, suite,                                                                                  \
                             testing::Values(TGLRequestCapabilities::rcAutomatic,                                      \
                                             TGLRequestCapabilities::rcForceFixedFunction,                             \
                                             TGLRequestCapabilities::rcForceModern),                                   \
                             PipelineName)

} // namespace tarn
