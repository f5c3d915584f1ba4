/*
 * Runs TVideo and the cache of textures and videos on real files that the tests write into the
 * fixture's folder. Frames are plain pictures whose red tells their number, so the reds read back
 * show which frames a video holds and in what order. Movies pass through the Ffmpeg program, so
 * their colours are compared with a tolerance. The rate parser is fed program output as text, and
 * the cache tests count how often the cache reports that it is empty.
 */
#include "images/video/Video.h"

#include "base/stream/Base64.h"
#include "images/CompositeImage.h"
#include "images/ImageFilesFixture.h"
#include "images/cache/TextureImages.h"
#include "images/video/Ffmpeg.h"

namespace tarn {
namespace {

using testing::ElementsAre;

class Video : public TImageFilesFixture {
protected:
    /// The red of each frame is 20 times its number.
    TVideo LoadFrames(std::initializer_list<int> numbers) const
    {
        // Files of earlier calls in the same test stay in the folder, so a call adds to the
        // sequence that is already there.
        for (const int number : numbers)
            SavePlain(FormatDot("frame{:03}.png", number), TVector4Byte(number * 20, 0, 0, 255), 16);

        TVideo video;
        video.LoadFromFile(Folder.Path("frame@counter(3).png"));
        return video;
    }

    static std::vector<int> Reds(const TVideo& video)
    {
        std::vector<int> reds;
        for (int i = 0; i < video.Count(); ++i)
            reds.push_back(video.Items(i)->Bytes()[0]);
        return reds;
    }
};

TEST_F(Video, TimeChoosesTheFrame)
{
    struct TCase {
        double Time;
        int Once, OnceAndBack, Loop, LoopAndBack;
    };
    // Ten frames at one per second. Time 15 is past the end: played once it stays at 9, looped it
    // is 15 - 10 = 5, and on the way back it is 19 - 15 = 4. Time -2.5 rounds down to -3, which is
    // 7 in a cycle of 10 and 17 in one of 20, thus 19 - 17 = 2 going back.
    const TCase cases[] = {{-2.5, 0, 0, 7, 2}, {0, 0, 0, 0, 0},  {9.9, 9, 9, 9, 9},
                           {15, 9, 4, 5, 4},   {20, 9, 0, 0, 0}, {655360 + 3, 9, 0, 3, 3}};
    for (const TCase& test : cases) {
        const auto index = [&](bool loop, bool back) {
            return TVideo::FrameIndexFromTime(test.Time, 10, 1, loop, back);
        };
        // The extra parentheses keep the macro from taking the commas inside the braces as its
        // own.
        EXPECT_THAT((std::array{index(false, false), index(false, true), index(true, false), index(true, true)}),
                    ElementsAre(test.Once, test.OnceAndBack, test.Loop, test.LoopAndBack))
            << test.Time;
    }
}

TEST_F(Video, SequenceStartsAtZeroOrOneAndEndsAtTheFirstBadFrame)
{
    // With neither number 0 nor 1 present, the error names the file of number 1. The next call
    // finds 1, the 2 left from here, and stops at the missing 3, so 4 is not reached.
    EXPECT_ERROR(LoadFrames({2}), ECannotOpenFirstVideoFrame, "frame001.png");
    EXPECT_THAT(Reds(LoadFrames({1, 4})), ElementsAre(20, 40));

    Folder.Write("frame003.png", "damaged");
    EXPECT_THAT(Reds(LoadFrames({0})), ElementsAre(0, 20, 40));
}

TEST_F(Video, IsSavedAsNumberedImages)
{
    const TVideo video = LoadFrames({0, 1});
    const TTemporaryFolder output;
    video.SaveToFile(output.Path("a@counter(2).bmp"));
    video.SaveToFile(output.Path("b%d.png"));
    // A name without a counter has room for one image only. The list of names below also shows
    // that this call left no file.
    EXPECT_ERROR(video.SaveToFile(output.Path("c.png")), EError, "(it has 2 frames)");
    EXPECT_THAT(output.Names(), ElementsAre("a01.bmp", "a02.bmp", "b1.png", "b2.png"));
}

TEST_F(Video, IsMadeToLoopSeamlessly)
{
    TVideo mixed = LoadFrames({0, 1, 2, 3, 4});
    // Each frame is averaged with its mirror image in time: 0 with 80, 20 with 60, and 40 with
    // itself. The three frames left then have to be played forwards and backwards.
    mixed.MixWithSelfBackwards();
    EXPECT_THAT(Reds(mixed), ElementsAre(40, 40, 40));
    EXPECT_TRUE(mixed.TimeBackwards);

    // Writes nothing new and loads the same five frames again.
    TVideo faded = LoadFrames({});
    EXPECT_THROW(faded.FadeWithSelf(3), EInvalidFadeFrames);
    // The last two frames fade into the first two, which leaves 5 - 2 = 3: 60 alone, then 80 and
    // 20 in equal parts, which is 50, then the untouched 40, after which 60 follows again. A fade
    // of 3 would need six frames.
    faded.FadeWithSelf(2);
    EXPECT_THAT(Reds(faded), ElementsAre(60, 50, 40));
}

TEST_F(Video, GoesThroughAMovieFileOfAnyName)
{
    const std::string name = "-a \"b\" $(c); d.avi";
    LoadFrames({1, 2, 3}).SaveToFile(Folder.Path(name));

    for (const std::string& url :
         {Folder.Path(name), "data:video/x-msvideo;base64," + EncodeBase64(Folder.Read(name))}) {
        TVideo video;
        // A size of 0 keeps that side as it is in the movie: 16 x 16 becomes 8 x 16, without
        // regard to the proportions.
        video.LoadFromFile(url, 8, 0);
        EXPECT_THAT(Reds(video), testing::Pointwise(testing::FloatNear(6), {20, 40, 60}));
        EXPECT_EQ(video.ImageFromTime(1)->Dimensions(), TVector3Cardinal(8, 16, 1));

        video.Resize(0, 4);
        EXPECT_EQ(video.Items(2)->Dimensions(), TVector3Cardinal(8, 4, 1));
    }
}

TEST_F(Video, PlaysAMovieAtItsOwnRateAndKeepsItWhenSaved)
{
    TVideo frames = LoadFrames({1, 2, 3, 4, 5});
    for (const float rate : {10.0f, 30.0f}) {
        frames.FramesPerSecond = rate;
        frames.SaveToFile(Folder.Path("a.avi"));

        TVideo video;
        video.LoadFromFile(Folder.Path("a.avi"));
        EXPECT_EQ(video.FramesPerSecond, rate);
        EXPECT_EQ(video.Count(), 5);
        EXPECT_DOUBLE_EQ(video.TimeDuration(), 5 / double{rate});
    }
}

TEST_F(Video, PlaysAMovieOfAVaryingRateAsLongAsItLasts)
{
    // Frames of a tenth and of three tenths of a second in turn.
    std::string list;
    // The frames start at 0, 0.1, 0.4 and 0.5 and end at 0.8. The times asked for below are the
    // middles of these spans, so a video played at an evenly spread rate must still repeat the
    // long frames.
    for (const int number : {1, 2, 3, 4})
        list += FormatDot("file '{}'\nduration {}\n",
                          SavePlain(FormatDot("frame{}.png", number), TVector4Byte(number * 60, 0, 0, 255), 16),
                          number % 2 ? "0.1" : "0.3");
    FfmpegExecute(FfmpegExecutable(true), {"-f", "concat", "-safe", "0", "-i", Folder.Write("list.txt", list), "-vsync",
                                           "vfr", "-qscale", "1", Folder.Path("a.mp4")});

    TVideo video;
    video.LoadFromFile(Folder.Path("a.mp4"));
    EXPECT_NEAR(video.TimeDuration(), 0.8, 0.25);
    const auto redAt = [&](double time) { return video.ImageFromTime(time)->Bytes()[0]; };
    EXPECT_NEAR(redAt(0.05), 60, 10);
    EXPECT_NEAR(redAt(0.25), 120, 10);
    EXPECT_NEAR(redAt(0.45), 180, 10);
    EXPECT_NEAR(redAt(0.65), 240, 10);
}

TEST(FfmpegOutput, GivesTheRateAtWhichTheFramesWereWritten)
{
    // The text before the output section holds a rate of the input, 5.25, and a mapping line that
    // also starts with "Stream". Neither may be taken for the answer.
    const auto rate = [&](std::string_view streams) {
        return FfmpegOutputFrameRate("ffmpeg version 5\n  configuration: --enable-gpl\n"
                                     "Input #0, mov,mp4, from 'a.mp4':\n  Stream #0:0[0x1](und): Video: h264, "
                                     "yuv420p, 64x64, 5.25 fps, 25 tbr, 12800 tbn (default)\n"
                                     "Stream mapping:\n  Stream #0:0 -> #0:0 (h264 (native) -> png (native))\n"
                                     "Output #0, image2, to 'f%d.png':\n" +
                                     std::string(streams));
    };
    // A movie of a varying rate is written at the steady rate that the program guessed for it.
    EXPECT_EQ(rate("  Stream #0:0(und): Video: png, rgb24, 64x64, q=2-31, 200 kb/s, 25 fps, 25 tbn (default)\n"),
              25.0f);
    EXPECT_EQ(rate("  Stream #0:0: Audio: pcm_s16le\n  Stream #0:1: Video: png, rgb24, 16x16, 29.97 fps, 30k tbn\n"),
              29.97f);
    EXPECT_EQ(rate("  Stream #0:0: Video: png, rgb24, 16x16, 1k tbr, 1k tbn\n"), 1000.0f);
    EXPECT_EQ(rate("  Stream #0:0: Video: png, rgb24, 16x16, q=2-31\n"), std::nullopt);
    EXPECT_EQ(FfmpegOutputFrameRate("Input #0, avi:\n  Stream #0:0: Video: mpeg4, 10 fps\n"), std::nullopt);
}

TEST_F(Video, FramesThatWereNeverDecodedAreSavedAsDecodingWouldChangeThem)
{
    TRGBImage frame(16, 16);
    frame.FillRectangle(0, 0, 16, 7, {1, 0, 0, 1});
    for (const int number : {1, 2, 3})
        SaveImage(frame, Folder.Path(FormatDot("frame{}.png", number)));
    TVideo video;
    video.LoadFromFile(Folder.Path("frame@counter(1).png"));
    video.SaveToFile(Folder.Path("a.mp4"));

    for (const bool flip : {false, true}) {
        video.LoadFromFile(Folder.Path("a.mp4"), 0, 0, TResizeInterpolation::riBilinear,
                           flip ? TLoadImageOptions{TLoadImageOption::liFlipVertically} : TLoadImageOptions{});
        video.SaveToFile(Folder.Path("again.mp4"));
        video.LoadFromFile(Folder.Path("again.mp4"));
        // Rows count from the bottom. Rows 2 and 13 lie far enough from the edge of the red area
        // that compression does not blur it into them.
        const auto redAt = [&](uint32_t y) { return video.Items(2)->GetColors(8, y)[0]; };
        EXPECT_GT(redAt(flip ? 13 : 2), 0.8) << flip;
        EXPECT_LT(redAt(flip ? 2 : 13), 0.2) << flip;
    }
}

TEST_F(Video, FailureOfTheMovieProgramIsAnError)
{
    TVideo video;
    EXPECT_ERROR(video.LoadFromFile(Folder.Write("a.mp4", "no movie")), EFfmpegError, "Invalid data");
    EXPECT_FALSE(video.Loaded());
}

TEST_F(Video, FailedEncodingKeepsTheOldMovie)
{
    TVideo video = LoadFrames({1});
    EXPECT_THROW(video.SaveToFile(Folder.Path("missing/a.avi")), EFCreateError);

    // Too wide for MPEG-1, which the program finds out only after it has opened its output.
    video.Resize(4100, 16);
    // The file named exists already, and a failed encoding must leave its content alone.
    EXPECT_THROW(video.SaveToFile(Folder.Write("a.mpg", "old")), EFfmpegError);
    EXPECT_EQ(Folder.Read("a.mpg"), "old");
}

class TextureCaching : public TImageFilesFixture {
protected:
    TextureCaching() { Cache.OnEmpty = Bind<&TextureCaching::Emptied>(this); }

    void Emptied() { ++TimesEmptied; }

    TTexturesVideosCache Cache;
    int TimesEmptied = 0;
};

TEST_F(TextureCaching, SharesByUrlAndOptionsUntilTheLastReference)
{
    const std::string file = SavePlain("a.png", {0, 0, 0, 128});
    TTextureReference first = Cache.TextureImage_IncReference(file);
    TTextureReference second = Cache.TextureImage_IncReference(file);
    TTextureReference flipped = Cache.TextureImage_IncReference(file, TLoadImageOption::liFlipVertically);
    std::array videos = {Cache.Video_IncReference(file), Cache.Video_IncReference(file)};
    EXPECT_EQ(first.Image, second.Image);
    EXPECT_NE(first.Image, flipped.Image);
    EXPECT_EQ(videos[0].Video, videos[1].Video);
    EXPECT_EQ(second.AlphaChannel, TAlphaChannel::acBlending);
    EXPECT_EQ(videos[1].AlphaChannel, TAlphaChannel::acBlending);

    Cache.TextureImage_DecReference(first);
    EXPECT_EQ(second.Image->Width(), 2u);
    // The second reference still holds this image, and releasing the first one twice must not use
    // it up.
    EXPECT_ERROR(Cache.TextureImage_DecReference(first), EInternalError, "no reference found");

    Cache.TextureImage_DecReference(second);
    Cache.TextureImage_DecReference(flipped);
    Cache.Video_DecReference(videos[0]);
    // The textures are all gone, but one video reference is left, and both kinds count.
    EXPECT_EQ(TimesEmptied, 0);
    Cache.Video_DecReference(videos[1]);
    EXPECT_EQ(TimesEmptied, 1);
}

TEST_F(TextureCaching, KeepsTheCompositeButNoFailure)
{
    EXPECT_THROW(Cache.TextureImage_IncReference(Folder.Write("a.dds", "DDS ")), EImageLoadError);
    EXPECT_TRUE(Cache.Empty());

    // The same name as the failed load: had the failure been kept, this would not get the new
    // file.
    const TTextureReference texture = Cache.TextureImage_IncReference(SavePlain("a.dds", {}));
    ASSERT_TRUE(texture.Composite);
    // The image belongs to the composite, so it is usable only as long as the composite lives.
    EXPECT_EQ(texture.Image, texture.Composite->Images[0].get());
}

} // namespace
} // namespace tarn
