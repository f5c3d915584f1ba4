/*
 * Loads images into OpenGL textures, renders into textures, and reads sizes and pixels back to
 * check them. Many checks go through the texture bound at that moment, so binding comes before
 * loading or measuring. Sizes are chosen so that scaling, mipmap levels or video frames can be
 * told apart by width alone.
 */
#include "base/Guards.h"
#include "glbase/RenderUnlitMesh.h"
#include "glbase/framebuffer/RenderToTexture.h"
#include "glbase/textures/GLVideo.h"
#include "glbase/textures/LoadTexture.h"
#include "glbase/textures/TextureContents.h"
#include "glbase/textures/TextureMemoryProfiler.h"
#include "images/CompositeImage.h"
#include "images/GPUCompressedImage.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "images/video/Video.h"
#include "support/Errors.h"
#include "support/OpenGL.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

#include <numeric>

namespace tarn {
namespace {

constexpr TTextureFilter Mipmapped = {TMinificationFilter::minLinearMipmapLinear};
constexpr TTextureWrap2D Repeat = {GL_REPEAT, GL_REPEAT};

// Asks the texture bound to the target, so a test binds first; for a cube map the target is one of
// its sides. A level that was not stored gives 0.
int LevelWidth(GLenum target, int level)
{
    GLint width = 0;
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

class Textures : public TPipelinesTest {};
TEST_ON_ALL_PIPELINES(Textures);

TEST_P(Textures, OnlyGuiTexturesKeepTheirSize)
{
    const TScopedValue profiling(TextureMemoryProfiler().Enabled, true);
    TRGBImage image(3, 2), read(3, 2);
    std::iota(image.Bytes().begin(), image.Bytes().end(), 1);

    // Rows of 9 bytes are no multiple of OpenGL's default alignment of 4, so unaligned rows are
    // covered both ways. The texture dies with this statement and is therefore missing from the
    // summary below.
    SaveTextureContents(read, LoadGLTexture(image, Mipmapped, Repeat, nullptr, true));
    EXPECT_TRUE(read.IsEqual(image));

    // Scaled to 4 x 2, the three levels take 24 + 6 + 3 = 33 bytes.
    const TGLTexture scaled = LoadGLTexture(image, Mipmapped, Repeat);
    EXPECT_EQ(TextureMemoryProfiler().Summary(),
              "Texture memory used: 33 B (33 bytes in 1 textures)\n"
              "  1.00 -  (size 33 : format TRGBImage, dimensions 4 x 2 x 1, mipmaps: True)\n");
}

TEST_P(Textures, MipmapsOfAFileFollowTheResizedBase)
{
    TCompositeImage composite;
    // The sizes are 100, 50, 25, 12, 6, 3 and 1. As the base grows to 128, level 1 must be 64
    // wide, and the file's 50 cannot go in as it is.
    for (uint32_t size = 100; size > 0; size /= 2)
        composite.Images.push_back(std::make_unique<TRGBImage>(size, size));
    composite.Mipmaps = true;
    composite.MipmapsCount = composite.Images.size();

    const TGLTexture texture = LoadGLTexture(*composite.Images[0], Mipmapped, Repeat, &composite);
    for (int level = 0; level < 7; ++level)
        EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, level), 128 >> level);
}

TEST_P(Textures, CubeSidesBecomeEqualSquaresAndVolumesMustFit)
{
    const TRGBImage wide(100, 60), small(8, 8);
    const TGLTexture cube = TGLTexture::Create(), volume = TGLTexture::Create();
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glTextureCubeMap(cube, {&wide, &small, &small, &small, &small, &small}, nullptr, true);
    // The largest side, 100, becomes 128 and the small sides grow to match, so level 1 is 64 wide.
    EXPECT_EQ(LevelWidth(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 1), 64);

    glBindTexture(GL_TEXTURE_3D, volume);
    // A depth of 3 is refused and not scaled, unlike the sizes of the 2D images above.
    EXPECT_ERROR(glTextureImage3D(volume, TRGBImage(4, 4, 3), Mipmapped), ETextureLoadError, "4 x 4 x 3");
    glTextureImage3D(volume, TRGBImage(4, 4, 2), Mipmapped);
    EXPECT_EQ(LevelWidth(GL_TEXTURE_3D, 1), 2);
}

TEST_P(Textures, CubeSidesOfDifferentClassesAreStoredAlike)
{
    const auto filled = [](TTarnImageClass imageClass) {
        auto image = CreateImage(imageClass, 1, 1);
        image->SetColors(0, 0, 0, White);
        return image;
    };
    const TGLTexture cube = TGLTexture::Create();
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);

    for (int first = 0; first < 8; ++first) {
        // Visits the 28 unordered pairs of the eight classes. glGetError clears the error it
        // returns, so a failure is blamed on its own pair.
        for (int second = 0; second < first; ++second) {
            const auto odd = filled(TTarnImageClass(first)), usual = filled(TTarnImageClass(second));
            const TTarnImage* rest = usual.get();
            glTextureCubeMap(cube, {odd.get(), rest, rest, rest, rest, rest}, nullptr, true);

            // Generating mipmaps is an error for a cube that cannot be sampled.
            EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR}) << odd->ClassName() << " among " << rest->ClassName();
        }
    }
}

TEST_P(Textures, AnOldContextGetsMipmapsFromTheProcessorAndCopiesWhatWasRendered)
{
    // Has to come before the texture and the target, whose behavior depends on it. Being declared
    // first, it is also restored after both are destroyed.
    const TScopedValue noFramebuffers(GLFeatures->Framebuffer, false);
    const TCapturedWarnings warnings;
    TRGBImage image(8, 2);
    const TGLTexture texture = LoadGLTexture(image, Mipmapped, Repeat);
    EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 3), 1);
    EXPECT_EQ(warnings.Texts().size(), 1u);

    TGLRenderToTexture target(8, 2);
    target.SetTexture(texture, GL_TEXTURE_2D);
    target.GLContextOpen();
    target.RenderBegin();
    RenderContext->Clear(TClearBuffer::cbColor, White);
    target.RenderEnd();

    SaveTextureContents(image, texture);
    EXPECT_TRUE(image.IsClear({255, 255, 255, 255}));
}

TEST_P(Textures, DepthsGoIntoATexture)
{
    const TGLTexture color = LoadGLTexture(TRGBImage(4, 4), {}, Repeat);
    const TGLTexture depth = TGLTexture::Create();
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, 4, 4, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);

    using enum TGLRenderToTextureBuffer;
    // Both rounds write the same depth texture, so the second clears to 102 and not 51: a value
    // left over from the first cannot satisfy it.
    for (const auto& [buffer, level] : {std::pair(tbDepth, 51), {tbColorAndDepth, 102}}) {
        TGLRenderToTexture target(4, 4);
        target.Buffer = buffer;
        target.Stencil = false;
        target.DepthTexture = depth;
        target.SetTexture(buffer == tbDepth ? depth.Get() : color.Get(), GL_TEXTURE_2D);
        target.GLContextOpen();

        target.RenderBegin();
        glClearDepth(level / 255.0);
        RenderContext->Clear(TClearBuffer::cbDepth, Black);
        EXPECT_EQ(*SaveScreenDepth_NoFlush({0, 0, 3, 3})->PixelPtr(2, 2), level);
        target.RenderEnd();

        uint8_t stored[16] = {};
        // Reads whatever is bound to GL_TEXTURE_2D, so it counts on the depth texture being bound
        // after RenderEnd.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, stored);
        EXPECT_EQ(stored[15], level);
    }
}

TEST_P(Textures, AVideoHasATextureForEachFrame)
{
    RegisterImages();
    const TTemporaryFolder folder;
    for (uint32_t frame = 0; frame < 3; ++frame)
        SaveImage(TRGBImage(1 << frame, 1), folder.Path(FormatDot("frame{}.png", frame)));

    TVideo video;
    EXPECT_THROW(TGLVideo{video}, ECheckFailed);
    video.LoadFromFile(folder.Path("frame@counter(1).png"));
    video.FramesPerSecond = 10;
    video.TimeLoop = true;

    const TGLVideo3D textures(video, Mipmapped, 4, Repeat, false);
    // The frames are 1, 2 and 4 pixels wide. At 10 frames a second, 0.25 falls in frame 2, and
    // 0.35 in frame 3, which loops to frame 0.
    for (const auto& [time, width] : {std::pair(0.25, 4), {0.35, 1}}) {
        glBindTexture(GL_TEXTURE_2D, textures.GLTextureFromTime(time));
        EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 0), width);
    }
}

TEST_P(Textures, TheDriverDecompressesEveryLayer)
{
    TGPUCompressedImage image(4, 4, 2, TTextureCompression::tcDxt1_RGB);
    // A DXT1 block has 8 bytes, so byte 9 is the high byte of the first color of layer 1. That
    // color becomes 0xF800, full red in 5-6-5 bits, and the zero indexes pick it for the whole
    // block.
    image.Bytes()[9] = 0xF8;
    EXPECT_EQ(image.Decompress()->GetColors(3, 3, 1), TTarnColor(1, 0, 0, 1));

    const TGPUCompressedImage foreign(8, 8, 1, TTextureCompression::tcPvrtc1_4bpp_RGB);
    EXPECT_ERROR(foreign.Decompress(), ECannotDecompressTexture, "does not support the necessary extensions");
}

TEST_P(Textures, AMeshLandsInTheOuterTargetOnceTheInnerHasEnded)
{
    TGLRenderToTexture outer(8, 8), inner(8, 8);
    outer.MultiSampling = 4;
    for (TGLRenderToTexture* target : {&outer, &inner}) {
        target->Buffer = TGLRenderToTextureBuffer::tbNone;
        target->GLContextOpen();
        target->RenderBegin();
        RenderContext->Clear(TClearBuffer::cbColor, Black);
    }
    // Inner was begun inside outer, so its end must bring back outer and not the screen.
    inner.RenderEnd();

    TTarnRenderUnlitMesh mesh(true);
    // Vertices 1 to 3 form a triangle covering the whole square from -1 to 1. Ignoring the indexes
    // would draw 0, 1, 2 and leave part of the target black.
    mesh.SetVertexes(std::vector<TVector4>{{0, 0, 0, 1}, {-1, -1, 0, 1}, {3, -1, 0, 1}, {-1, 3, 0, 1}}, false);
    mesh.SetIndexes(std::vector<uint16_t>{1, 2, 3});
    mesh.Render(TPrimitiveMode::pmTriangles);
    EXPECT_TRUE(outer.SaveScreen(TTarnImageClass::RGB, {0, 0, 7, 7})->IsClear({255, 255, 255, 255}));
    outer.RenderEnd();

    EXPECT_TRUE(inner.SaveScreen(TTarnImageClass::RGB, {0, 0, 8, 8})->IsClear({0, 0, 0, 255}));
    EXPECT_TRUE(SaveScreen_NoFlush(Context.Rect(), TColorBuffer::cbBack)->IsClear({0, 0, 0, 255}));

    TGLRenderToTexture withoutTexture(0, 0);
    EXPECT_ERROR(withoutTexture.GLContextOpen(), EFramebufferInvalid, "INCOMPLETE");
}

} // namespace
} // namespace tarn
