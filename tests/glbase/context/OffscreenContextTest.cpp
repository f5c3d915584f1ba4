/*
 * Opens real offscreen OpenGL contexts and checks the buffers they get, the errors they raise,
 * their resizing and the fate of GL objects when contexts change. GL calls act on the current
 * context, while the engine keeps its own state for it behind the global RenderContext, so a test
 * that switches contexts has to switch both. Drawing is judged by reading pixels back.
 */
#include "glbase/GLUtils.h"
#include "glbase/Primitives2D.h"
#include "glbase/VertexArrayObject.h"
#include "support/Errors.h"
#include "support/OpenGL.h"

namespace tarn {
namespace {

constexpr TVector4Byte WhitePixel{255, 255, 255, 255};
constexpr auto Automatic = TGLRequestCapabilities::rcAutomatic;

TEST(ContextRequirements, AreDescribedAndChecked)
{
    TGLContextRequirements requirements{.StencilBits = 0, .MultiSampling = 4};
    requirements.SetColorBits(16);
    EXPECT_EQ(requirements.RequestedBufferAttributes(),
              "double buffered, with RGB colors bits (5, 6, 5) (total 16 color bits), with 24-bits sized depth buffer, "
              "with multisampling (4 samples)");

    requirements.CheckRequestedBufferAttributes("It", 0, 24, 0, 4);
    EXPECT_ERROR(requirements.CheckRequestedBufferAttributes("It", 0, 23, 0, 4), EGLContextNotPossible,
                 "depth buffer 23-bits sized but at least 24");
    EXPECT_ERROR(requirements.CheckRequestedBufferAttributes("It", 0, 24, 0, 2), EGLContextNotPossible, "2 samples");
}

TEST(OffscreenContext, HasTheBuffersAskedFor)
{
    {
        TTestContext context(8, 8, Automatic, {.MultiSampling = 4});
        EXPECT_EQ(GLFeatures->CurrentMultiSampling, 4u);
        EXPECT_EQ(GLFeatures->RedBits, 8);
        // The right edge cuts pixel 4 in half, so about two of its four samples turn white: 255 *
        // 2 / 4 is near 128.
        DrawRectangle(TFloatRectangle(0, 0, 4.5f, 8), White);
        EXPECT_NEAR(ReadPixel(4, 4).X, 128, 2);
        EXPECT_EQ(glGetInteger(GL_READ_FRAMEBUFFER_BINDING), 0);
    }
    TTestContext context(8, 8, Automatic, {.DepthBits = 0, .StencilBits = 0});
    EXPECT_EQ(GLFeatures->StencilBits, 0);
    EXPECT_FALSE(GLFeatures->ShadowVolumesPossible);
    EXPECT_FALSE(RenderContext->ColorBufferHasAlpha());
}

TEST(OffscreenContext, RefusesTheImpossibleAndCanBeTriedAgain)
{
    TOffscreenContext context(8, 8);
    EXPECT_ERROR(context.Initialize({.MultiSampling = 1000}), EGLContextNotPossible, "(1000 samples)) not found");
    // A refused Initialize must not be counted, and the same object has to remain usable for the
    // second attempt below.
    EXPECT_EQ(TGLContext::InitializedContextsCount(), 0u);

    context.Initialize({});
    EXPECT_EQ(TGLContext::SharedContext(), &context);
}

TEST(OffscreenContext, WithoutADriverSaysWhatToInstall)
{
    // The threadsafe style runs the test program anew for the child, so the variable is set before
    // that process has opened a driver.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto open = [] {
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent", true);
        try {
            TOffscreenContext(8, 8).Initialize({});
        } catch (const EGLContextNotPossible& error) {
            fputs(error.what(), stderr);
            _exit(1);
        }
    };
    EXPECT_EXIT(open(), testing::ExitedWithCode(1), "Install .*libegl-mesa0");
}

TEST(OffscreenContext, ResizesAndReadsBack)
{
    TTestContext context(8, 8);
    context.Surface.Resize(5000, 20);
    // The failed resize must keep the 5000 x 20 surface, which is where the 100000 white pixels
    // below come from.
    EXPECT_THROW(context.Surface.Resize(100000, 20), EGLContextNotPossible);

    RenderContext->SetViewport(context.Rect());
    DrawRectangle(context.Rect(), White);
    glReadBuffer(GL_BACK);
    EXPECT_EQ(CountPixels(context.Rect(), WhitePixel), 100000u);
}

TEST(OffscreenContext, SharesObjectsButNotVertexArrays)
{
    TTestContext first;
    DrawRectangle(first.Rect(), White);
    std::optional<TVertexArrayObject> vao(std::in_place);
    RenderContext->SetCurrentVao(&*vao);
    const GLuint vaoName = vao->InternalHandle(first.State);
    {
        TOffscreenContext second(8, 8);
        TRenderContext state;
        second.Initialize({});
        second.MakeCurrent();
        RenderContext = &state;
        state.SetViewport({0, 0, 8, 8});
        DrawRectangle(state.Viewport(), White);
        EXPECT_EQ(ReadPixel(7, 7), WhitePixel);
        // Vertex arrays belong to one context. This one is dropped while the second context is
        // current, so its deletion has to wait for the first; deleting at once would address a
        // name in the wrong context.
        vao.reset();
    }

    first.Surface.MakeCurrent();
    RenderContext = &first.State;
    EXPECT_EQ(RenderContext->CurrentVao(), nullptr);
    DrawRectangle(first.Rect(), Black);
    EXPECT_EQ(CountPixels(first.Rect(), WhitePixel), 0u);
    EXPECT_FALSE(glIsVertexArray(vaoName));
}

TEST(GLName, DeletesItsOwnObjectAndNoneOfALaterContext)
{
    const auto makeTexture = [] {
        TGLTexture texture = TGLTexture::Create();
        // glIsTexture accepts a generated name once it has been bound.
        glBindTexture(GL_TEXTURE_2D, texture);
        return texture;
    };

    TGLTexture old;
    {
        TTestContext context;
        old = makeTexture();
    }
    EXPECT_EQ(old.Get(), 0u);

    TTestContext context;
    TGLTexture texture = makeTexture();
    const GLuint name = texture;
    // The context of this handle is gone and its former number may be in use again, so Reset must
    // delete nothing.
    old.Reset();
    EXPECT_TRUE(glIsTexture(name));
    texture = {};
    EXPECT_FALSE(glIsTexture(name));
}

} // namespace
} // namespace tarn
