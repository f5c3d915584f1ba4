/*
 * Checks the image codecs against ImageMagick in both directions, with one small picture as the
 * common source. Files that it converts are loaded here and compared with its own reading of them,
 * and files saved here are read back by both. Further tests build or alter file data byte by byte,
 * to reach warnings, rare variants, false sizes, cuts and random damage. Warnings are captured,
 * and taking them empties the list, so each check sees only what came since the last one.
 */
#include "images/codecs/Codecs.h"

#include "base/Scalar.h"
#include "base/WarningSource.h"
#include "base/os/FileStreams.h"
#include "base/stream/OutputStream.h"
#include "base/url/MimeTypes.h"
#include "images/GPUCompressedImage.h"
#include "images/ImageFilesFixture.h"
#include "images/ImageFormats.h"
#include "images/codecs/Png.h"
#include "support/Warnings.h"

#include <random>

namespace tarn {
namespace {

using namespace std::literals;
using enum TEncodedImageClass;

/// Odd sizes, smooth colours that differ in every corner, runs of equal pixels, and all kinds of alpha.
std::unique_ptr<TRGBAlphaImage> MakePicture()
{
    // A width of 13 fills no whole number of bytes at one bit per pixel, nor a multiple of four
    // bytes at three per pixel, so mistakes in row padding show. From x = 8 on the red stays at
    // 160, which gives run-length coders five equal pixels. Alpha is 0 for two columns, 200 for
    // two more and 255 for the rest.
    auto image = std::make_unique<TRGBAlphaImage>(13, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x)
            *image->PixelPtr(x, y) = TVector4Byte(std::min(x, 8) * 20, y * 20, 200 - y * 10,
                                                  x < 2   ? 0
                                                  : x < 4 ? 200
                                                          : 255);
    return image;
}

/// In steps of a byte. Colours that cannot be seen do not count.
float LargestDifference(const TTarnImage& a, const TTarnImage& b)
{
    // Beyond every tolerance used here, so pictures of unequal size fail without their pixels
    // being read.
    if (a.Dimensions() != b.Dimensions())
        return 1000;

    float largest = 0;
    for (uint32_t y = 0; y < a.Height(); ++y) {
        for (uint32_t x = 0; x < a.Width(); ++x) {
            const TTarnColor colorA = a.GetColors(x, y);
            const TTarnColor colorB = b.GetColors(x, y);
            // Where the first picture is fully transparent only alpha is compared. This makes the
            // order of the arguments matter: the first one decides which colours count.
            for (int i = colorA[3] == 0 ? 3 : 0; i < 4; ++i)
                largest = std::max(largest, std::abs(colorA[i] - colorB[i]) * 255);
        }
    }
    return largest;
}

// Source is set before the constructor's body runs, so the picture is on disk before a test
// starts.
class Codecs : public TImageFilesFixture {
protected:
    Codecs() { SaveImage(*MakePicture(), Source); }

    /// What ImageMagick sees in a file.
    std::unique_ptr<TTarnImage> Reference(const std::string& file, std::string_view options = {}) const
    {
        // The result goes through the PNG loader of this library, so that loader has to work for
        // the other comparisons to mean anything. Each call writes the same file name, which is
        // fine because the file is loaded at once.
        return LoadImage(Convert(file, std::string(options) + " -depth 8", "reference.png", "PNG32:"));
    }

    const std::string Source = Folder.Path("source.png");
};

// Options and Coder shape the file that ImageMagick writes, and Class is what loading it must
// give. ReferenceOptions apply only when the file is converted back for comparison, for example to
// turn CMYK into sRGB.
struct TForeignFile {
    const char* Extension;
    const char* Options;
    TEncodedImageClass Class;
    const char* Coder = "";
    const char* ReferenceOptions = "";
};

// Rows with the same extension differ in what the decoder has to handle: interlacing, palettes,
// run lengths, bit depth or the order of rows. Samples of 16 bits are expected as float classes,
// and palettes as RGBAlpha even when the alpha is off.
const TForeignFile ForeignFiles[] = {
    {"png", "-interlace PNG", RGBAlpha, "PNG8:"},
    {"png", "-alpha off -monochrome", Grayscale},
    {"png", "-colorspace Gray -define png:color-type=4", GrayscaleAlpha},
    {"png", "-interlace PNG", RGBAlphaFloat, "PNG64:"},
    {"bmp", "", RGBAlpha},
    {"bmp", "-alpha off -type TrueColor", RGB, "BMP3:"},
    {"bmp", "-alpha off -type Palette -compress RLE", RGBAlpha, "BMP3:"},
    {"bmp", "-alpha off -colors 12 -compress None", RGBAlpha, "BMP2:"},
    {"bmp", "-alpha off -monochrome", RGBAlpha},
    {"bmp", "-alpha off -define bmp:subtype=RGB565", RGBAlpha},
    {"jpg", "", RGB},
    {"jpg", "-interlace JPEG", RGB},
    {"jpg", "-colorspace Gray", Grayscale},
    {"jpg", "-alpha off -colorspace CMYK", RGB, "", "-colorspace sRGB"},
    {"gif", "", RGBAlpha},
    {"gif", "-alpha off -interlace GIF", RGBAlpha},
    {"tga", "", RGBAlpha, "", "-auto-orient"},
    {"tga", "-alpha off -type TrueColor -compress RLE -orient TopLeft", RGB, "", "-auto-orient"},
    {"tga", "-alpha off -type Palette", RGBAlpha, "", "-auto-orient"},
    {"tga", "-alpha off -colorspace Gray -compress RLE", Grayscale, "", "-auto-orient"},
    {"xpm", "", RGBAlpha},
    {"xpm", "-alpha off -colorspace Gray", RGBAlpha},
    {"psd", "-alpha off -type TrueColor -compress RLE", RGB},
    {"psd", "-alpha off -type TrueColor -depth 16", RGBFloat},
    {"psd", "-alpha off -colorspace Gray", Grayscale},
    {"psd", "-alpha off -colorspace CMYK", RGB, "", "-colorspace sRGB"},
    {"psd", "-channel A -threshold 50% +channel -type TrueColorAlpha", RGBAlpha},
    {"pcx", "-alpha off -type TrueColor", RGB},
    {"pcx", "-alpha off -type Palette", RGBAlpha},
    {"ppm", "", RGB},
    {"ppm", "-compress None -depth 4", RGB},
    {"ppm", "-depth 16", RGBFloat},
    {"pgm", "", Grayscale},
    {"pbm", "", Grayscale},
    {"pbm", "-compress None", Grayscale},
    {"hdr", "-alpha off", RGBFloat, "", "-set colorspace sRGB"}};

TEST_F(Codecs, ReadWhatAnotherProgramWrites)
{
    for (const TForeignFile& foreign : ForeignFiles) {
        SCOPED_TRACE(foreign.Extension + " "s + foreign.Options);
        // Rows of one extension share a file name, so each conversion replaces the file of the row
        // before.
        const std::string file = Convert(Source, foreign.Options, "foreign."s + foreign.Extension, foreign.Coder);

        const auto image = LoadImage(file);
        EXPECT_EQ(image->ClassName(), ImageClassName(foreign.Class));
        // The index picks the first image where a file holds several. A limit of 1.5 lets the two
        // programs round a byte differently by one step, but not by two.
        EXPECT_LT(LargestDifference(*image, *Reference(file + "[0]", foreign.ReferenceOptions)), 1.5);

        // Where the header tells the channels, they are those of the image loaded.
        const auto detect = ImageFormatInfo(*MimeTypeToImageFormat(UriMimeType(file))).DetectClass;
        const auto detected = detect(ReadFileBytes(file));
        // The spaces keep an extension from being found across two neighbours in the list. The
        // formats not listed must report no class at all, not a guess.
        const bool told = std::string_view("png jpg gif xpm ppm pgm pbm").find(foreign.Extension) != std::string::npos;
        EXPECT_EQ(detected.has_value(), told);
        if (detected) {
            // Compares the number of channels and not the class itself, so a difference between
            // byte and float samples does not matter here.
            EXPECT_EQ(ImageClassComponentsCount(*detected), image->ColorComponentsCount());
        }
    }
}

/// The file that each warning is about.
class TWarningSources {
public:
    std::vector<std::string> Sources;

private:
    // The source is read while the warning is being reported, which is when it tells the file
    // concerned.
    void Add(std::string_view, std::string_view) { Sources.push_back(WarningSource()); }

    // Declared after Sources, so the list exists before the first warning can arrive and outlives
    // the subscription.
    TSubscription FSubscription = ApplicationProperties().OnWarning.Subscribe(Bind<&TWarningSources::Add>(this));
};

TEST_F(Codecs, AnAnimationShowsItsFirstFrameAndSaysHowManyItHas)
{
    // Each clone copies the last image so far, so the second frame is the negative and the third
    // is that negative upside down. All three differ, and showing the wrong one would exceed the
    // limit.
    const std::string animation = Convert(Source, "( +clone -negate ) ( +clone -flip ) -loop 0", "animation.gif");
    const std::string still = Convert(Source, "", "still.gif");

    TCapturedWarnings warnings;
    const TWarningSources sources;
    EXPECT_LT(LargestDifference(*LoadImage(animation), *Reference(animation + "[0]")), 1.5);
    EXPECT_THAT(warnings.Take(), testing::ElementsAre("GIF: The animation has 3 frames: only the first is shown"));
    EXPECT_THAT(sources.Sources, testing::ElementsAre(animation));

    LoadImage(still);
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());

    // A damaged later frame does not keep the first from showing.
    const std::string data = ReadFileBytes(animation);
    // The 20 bytes are lost from the end, in the last frame. The test leaves the number in the
    // warning open, as it only asks that the first frame appears and that a warning is given.
    const std::string cut = data.substr(0, data.size() - 20);
    EXPECT_EQ(LoadImage(cut, "image/gif")->Width(), 13u);
    EXPECT_THAT(warnings.Take(), testing::ElementsAre(testing::HasSubstr("only the first is shown")));
}

/// A PNG chunk of the given type and data, with its length and check sum.
std::string PngChunk(std::string_view type, std::string_view data)
{
    // The check sum covers the type and the data but not the length.
    std::string chunk = std::string(type) + std::string(data);
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : chunk) {
        // The cast matters where char is signed: a byte of 128 or more would otherwise be widened
        // with ones and change the upper bits of the sum.
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    const auto bigEndian = [](uint32_t value) {
        return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    };
    // The length counts the data alone, without the type or the sum. Eight bytes of data thus give
    // 0, 0, 0, 8 in front.
    return bigEndian(uint32_t(data.size())) + chunk + bigEndian(~crc);
}

TEST_F(Codecs, AnAnimatedPngShowsItsStillPictureAndSaysHowManyFramesItHas)
{
    const std::string still = ReadFileBytes(Source);
    // After the signature and the header chunk.
    const auto animated = [&](uint32_t frames) {
        // The number of frames with its high byte first, then four zero bytes for the number of
        // plays, which means without end.
        const std::string control = {
            char(frames >> 24), char(frames >> 16), char(frames >> 8), char(frames), 0, 0, 0, 0};
        // The signature takes 8 bytes and the header chunk 4 + 4 + 13 + 4 = 25, so 33 is the first
        // place after both. The chunk has to come before the pixel data to count.
        return std::string(still).insert(33, PngChunk("acTL", control));
    };

    TCapturedWarnings warnings;
    // The file claims five frames but holds none besides the still picture, so the number in the
    // warning comes from the control chunk.
    EXPECT_LT(LargestDifference(*LoadImage(animated(5), "image/png"), *LoadImage(Source)), 0.5);
    EXPECT_THAT(warnings.Take(),
                testing::ElementsAre("PNG: The animation has 5 frames: only the still picture is shown"));
    LoadImage(animated(1), "image/png");
    LoadImage(still, "image/png");
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
}

TEST_F(Codecs, APnmOfSeveralPicturesShowsTheFirstAndSaysHowManyItHolds)
{
    const auto samples = [](std::string_view data) {
        const auto image = LoadImage(data, "image/x-portable-graymap");
        return std::vector<int>(image->Bytes().begin(), image->Bytes().end());
    };
    TCapturedWarnings warnings;
    // The second picture follows a line break and the third follows directly. The third also has
    // three samples per pixel, so counting has to work out the length of each picture from its own
    // header.
    EXPECT_THAT(samples("P5 2 1 255\n\1\2\nP5 1 1 255\n\3P6 1 1 255\n\4\5\6"sv), testing::ElementsAre(1, 2));
    EXPECT_THAT(warnings.Take(), testing::ElementsAre("PNM: The file holds 3 pictures: only the first is shown"));

    // What follows that is no whole picture is left alone, as before.
    EXPECT_THAT(samples("P5 2 1 255\n\1\2\n"sv), testing::ElementsAre(1, 2));
    // The second header promises 9 x 9 = 81 bytes and one is there, so it does not count and there
    // is no warning.
    EXPECT_THAT(samples("P5 2 1 255\n\1\2P5 9 9 255\n\3"sv), testing::ElementsAre(1, 2));
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
}

TEST_F(Codecs, AJpegThatACameraWantsTurnedIsShownAsStoredAndSaysSo)
{
    const std::string stored = ReadFileBytes(Convert(Source, "", "a.jpg"));
    // A segment after the start marker, of one tag in either byte order.
    const auto tagged = [&](uint16_t orientation, bool bigEndian) {
        std::string tiff = bigEndian ? "MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01__\0\0"s
                                     : "II\x2A\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0__\0\0"s;
        // Fills the two underscores with the orientation. For 6 the bytes are 0, 6 with the high
        // byte first and 6, 0 with the low byte first.
        tiff[18] = char(bigEndian ? 0 : orientation);
        tiff[19] = char(bigEndian ? orientation : 0);
        // The segment is 6 + 22 = 28 bytes long, and its length field counts itself too, which
        // makes 30. One byte holds that, so the high byte can be a fixed 0.
        const std::string segment = "Exif\0\0"s + tiff;
        return std::string(stored).insert(2, "\xFF\xE1"s + char(0) + char(segment.size() + 2) + segment);
    };

    TCapturedWarnings warnings;
    for (const bool bigEndian : {false, true}) {
        const auto image = LoadImage(tagged(6, bigEndian), "image/jpeg");
        // A picture turned by this orientation would be 11 x 13 instead of 13 x 11 and fail on its
        // size alone.
        EXPECT_LT(LargestDifference(*image, *LoadImage(stored, "image/jpeg")), 0.5);
        EXPECT_THAT(warnings.Take(), testing::ElementsAre("JPEG: The camera asks for the picture to be turned or "
                                                          "mirrored (orientation 6): it is shown as stored"));
    }
    LoadImage(tagged(1, false), "image/jpeg");
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
}

TEST_F(Codecs, AnotherProgramReadsWhatTheyWrite)
{
    struct TCase {
        const char* Extension;
        TImageClasses Classes;
        float Tolerance = 0.5;
    };
    // Each row lists the classes that the format is asked to store within its tolerance. JPEG
    // loses detail and gets 25. The picture has 9 reds times 11 greens, 99 colours in all, so
    // without alpha it fits the 256 of a GIF palette.
    const TCase cases[] = {{"png", ByteImageClasses},
                           {"bmp", ByteImageClasses + RGBAlphaFloat},
                           {"tga", ByteImageClasses},
                           {"jpg", {Grayscale, RGB}, 25},
                           {"gif", {Grayscale, RGB}},
                           {"xpm", {Grayscale, RGB}},
                           {"pnm", {Grayscale, RGB, GrayscaleFloat, RGBFloat}, 1},
                           {"hdr", {RGB, GrayscaleFloat, RGBFloat}, 2}};

    for (const TCase& test : cases) {
        for (const auto imageClass :
             {Grayscale, GrayscaleAlpha, RGB, RGBAlpha, GrayscaleFloat, RGBFloat, RGBAlphaFloat}) {
            if (!test.Classes.Contains(imageClass))
                continue;
            SCOPED_TRACE(FormatDot("{} {}", test.Extension, ImageClassName(imageClass)));

            const auto image = CreateImage(imageClass);
            // Brings the picture into the class under test, so the comparisons below measure the
            // loss in the file and not the loss in this step.
            image->Assign(*MakePicture());
            const std::string file = Folder.Path("ours."s + test.Extension);
            SaveImage(*image, file);

            EXPECT_LT(LargestDifference(*image, *LoadImage(file)), test.Tolerance);
            // The reference is rounded to whole bytes, which can add half a step to the
            // difference, hence the extra 0.6. The option sets the colour space without converting
            // the samples.
            EXPECT_LT(LargestDifference(*image, *Reference(file, "-set colorspace sRGB")), test.Tolerance + 0.6);
        }
    }
}

TEST_F(Codecs, PaletteFormatsKeepTransparencyAndApproximateManyColors)
{
    const auto image = MakePicture()->MakeResized(100, 100);
    for (const auto& [name, tolerance] : {std::pair("a.gif", 10.0), std::pair("a.xpm", 0.5)}) {
        SaveImage(*image, Folder.Path(name));
        const auto loaded = LoadImage(Folder.Path(name));

        EXPECT_EQ(loaded->GetColors(0, 0)[3], 0) << name;
        // Once enlarged, the columns from 40 on come from the opaque part, as alpha is full from 4
        // / 13 of the width, near column 31. The soft edge of the transparency, which a palette
        // cannot keep, stays out of the comparison.
        EXPECT_LT(LargestDifference(*image->MakeExtracted(40, 0, 60, 100), *loaded->MakeExtracted(40, 0, 60, 100)),
                  tolerance);
    }
}

TEST_F(Codecs, S3tcIsSavedAsPixels)
{
    for (const std::string compression : {"dxt1", "dxt5"}) {
        // S3TC stores blocks of 4 x 4 pixels, and 16 x 8 is made of whole blocks. The exclamation
        // mark forces this size without keeping the proportions.
        const std::string file = Convert(Source, "-resize 16x8! -define dds:compression=" + compression, "a.dds");
        SaveImage(*LoadEncodedImage(file), Folder.Path("a.tga"));
        EXPECT_LT(LargestDifference(*LoadImage(Folder.Path("a.tga")), *Reference(file)), 2.5) << compression;
    }
}

TEST_F(Codecs, CutFilesAreRefusedButJpegOnesShowWhatTheyHoldAndDamagedOnesDoNoHarm)
{
    TCapturedWarnings warnings;
    // Seeded the same way in each run, so a failing round can be repeated.
    std::minstd_rand random;
    for (const TForeignFile& foreign : ForeignFiles) {
        SCOPED_TRACE(foreign.Extension + " "s + foreign.Options);
        const std::string file = Convert(Source, foreign.Options, "foreign."s + foreign.Extension, foreign.Coder);
        const std::string data = ReadFileBytes(file);
        const std::string mimeType = UriMimeType(file);

        // Some formats keep a palette at the end: cutting into it is as bad as cutting into the pixels. A JPEG holds
        // its picture from the top down, or coarse to fine, and one cut within its last scan shows what it holds, as
        // other programs show it.
        warnings.Take();
        if (foreign.Extension == "jpg"s) {
            // After the header of the last scan, and before the end marker.
            const size_t scan = data.rfind("\xFF\xDA");
            // The length after the marker has its high byte first and counts its own two bytes, so
            // adding it to the place of the length gives the first byte of coded data.
            const size_t scanData = scan + 2 + (uint8_t(data[scan + 2]) << 8 | uint8_t(data[scan + 3]));
            // One cut falls halfway through the coded data, the other takes the end marker and one
            // more byte.
            for (const size_t cut : {scanData + (data.size() - 2 - scanData) / 2, data.size() - 3}) {
                EXPECT_EQ(LoadImage(data.substr(0, cut), mimeType)->Width(), LoadImage(data, mimeType)->Width());
                EXPECT_THAT(warnings.Take(), testing::ElementsAre(testing::HasSubstr("ends before the picture does")))
                    << cut;
            }
            continue;
        }
        // The second cut takes 24 bytes at most, and only a quarter of a small file: 32 bytes are
        // cut to 24, which does not reach far back into the header.
        for (const size_t cut : {data.size() / 2, data.size() - std::min<size_t>(data.size() / 4, 24)})
            EXPECT_THROW(LoadImage(data.substr(0, cut), mimeType), EError) << cut;

        for (int round = 0; round < 200; ++round) {
            std::string damaged = data;
            // Changes one byte among the first 70, where headers are, and one anywhere. Left to
            // chance alone, large files would seldom have their header hit.
            for (const size_t range : {std::min<size_t>(data.size(), 70), data.size()})
                damaged[random() % range] = static_cast<char>(random());
            // Loading may succeed or fail with one of these two errors. Another exception leaves
            // the loop and fails the test.
            try {
                LoadImage(damaged, mimeType);
            } catch (const EImageLoadError&) {
            } catch (const EReadError&) {
            }
        }
    }
}

TEST_F(Codecs, SizesThatTheDataCannotHoldAreRefused)
{
    // The first text claims 60000 x 60000 pixels of three bytes, more than ten thousand million
    // bytes, and has three. Such a claim has to be refused from the length of the data, before
    // memory is taken for the pixels.
    const std::string lies[] = {"P6 60000 60000 255 abc",
                                "#?RADIANCE\n\n-Y 60000 +X 60000\nabcd",
                                "/* XPM */ \"60000 60000 1 1\", \"a c red\", \"a\"",
                                "GIF89a\xFF\xFF\xFF\xFF\0\0\0,\0\0\0\0\1\0\1\0\0\2\2\x44\1\0;"s,
                                "\0\0\x0A\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF\x20\0abcde"s,
                                "8BPS\0\1\0\0\0\0\0\0\0\3\0\1\0\0\0\1\0\0\0\x08\0\3"s,
                                "BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\0\0\1\0\0\0\1\0\1\0\x08\0\1\0\0\0"s};
    for (const std::string& data : lies)
        EXPECT_ERROR(LoadImage(data, "image/bmp"), EInvalidImageFormat, "bytes cannot hold");

    std::string jpeg = ReadFileBytes(Convert(Source, "", "a.jpg"));
    // The marker, the segment length and the sample precision take 2 + 2 + 1 = 5 bytes. The four
    // after them are the height and the width, and 0xEA60 is 60000.
    jpeg.replace(jpeg.find("\xFF\xC0") + 5, 4, "\xEA\x60\xEA\x60");
    EXPECT_ERROR(LoadImage(jpeg, "image/jpeg"), EInvalidImageFormat, "cannot hold 60000 x 60000");

    const std::string png =
        "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x02\0\0\0\x0F\xB0\xE2\x15\0\0\0\1IDAT"s;
    EXPECT_ERROR(LoadImage(png, "image/png"), EInvalidPNG, "cannot hold 60000 x 60000");
}

TEST_F(Codecs, ReadVariantsThatFewProgramsWrite)
{
    // Asking for RGB gives three numbers per pixel whatever the file stores, so the expected lists
    // read alike.
    const auto pixels = [](std::string_view data) {
        const auto image = LoadImage(data, "image/bmp", RGB);
        return std::vector<int>(image->Bytes().begin(), image->Bytes().end());
    };

    // Bottom row first, and each row from the right.
    EXPECT_THAT(pixels("\0\0\3\0\0\0\0\0\0\0\0\0\2\0\2\0\x08\x10\1\2\3\4"sv),
                testing::ElementsAre(2, 2, 2, 1, 1, 1, 4, 4, 4, 3, 3, 3));
    // The quoted word inside the comment is no data. The first colour has a space as its key and a
    // name of two words, which ends at the next key letter. The third has only a grey entry, which
    // is used in place of a colour.
    EXPECT_THAT(
        pixels("/* XPM */ /* \"no\" */ \"3 1 3 1\", \"  c Light Blue m white\", \"a s x c red3\", \"b g grey40\","
               "\" ab\""),
        testing::ElementsAre(173, 216, 230, 205, 0, 0, 102, 102, 102));
    // A fourth byte that is zero everywhere is padding, unless the header counts it as alpha.
    for (const auto& [alphaBits, alpha] : {std::pair('\0', 255), std::pair('\x08', 0)}) {
        // The last byte of the header carries the number of alpha bits. The pixel 4, 5, 6, 0 is
        // stored as blue, green, red and alpha, so it loads as 6, 5, 4 with an alpha of 255 or 0.
        const std::string tga = "\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\x20"s + alphaBits + "\1\2\3\0\4\5\6\0"s;
        const auto image = LoadImage(tga, "image/x-tga");
        EXPECT_THAT(image->Bytes().last(4), testing::ElementsAre(6, 5, 4, alpha));
    }
    // Runs of 4 bits.
    EXPECT_THAT(pixels("BM\0\0\0\0\0\0\0\0\x3E\0\0\0\x28\0\0\0\3\0\0\0\1\0\0\0\1\0\4\0\2\0\0\0"s +
                       std::string(20, '\0') + "\3\2\1\0\6\5\4\0\3\x10\0\1"s),
                testing::ElementsAre(4, 5, 6, 1, 2, 3, 4, 5, 6));
}

TEST_F(Codecs, JpegWithoutItsEndMarkerLoads)
{
    const std::string data = ReadFileBytes(Convert(Source, "", "a.jpg"));
    EXPECT_TRUE(LoadImage(data.substr(0, data.size() - 2), "image/jpeg")->IsEqual(*LoadImage(data, "image/jpeg")));
}

TEST_F(Codecs, PngIsDecodedIntoAnyAllowedClass)
{
    const std::pair<const char*, const char*> variants[] = {
        {"", "PNG8:"},
        {"-alpha off", "PNG24:"},
        {"", "PNG64:"},
        {"-alpha off -monochrome", ""},
        {"-alpha off -colorspace Gray -depth 16 -define png:bit-depth=16", ""}};
    for (const auto& [options, coder] : variants) {
        const std::string file = Convert(Source, options, "a.png", coder);
        // The corner is opaque in the source, so classes without alpha lose nothing there and must
        // report an alpha of 1.
        const TTarnColor corner = LoadImage(file)->GetColors(12, 10);

        for (const auto imageClass : {Grayscale, GrayscaleAlpha, RGB, RGBAlpha, RGBFloat}) {
            SCOPED_TRACE(FormatDot("{} {} {}", options, coder, ImageClassName(imageClass)));
            const auto image = LoadImage(file, imageClass);
            ASSERT_EQ(image->Class(), imageClass);
            // This compares green. The corner has red 160, green 200 and blue 100, so its grey
            // value lies somewhat below the green, and the classes with fewer than three
            // components need the wider limit.
            EXPECT_NEAR(image->GetColors(12, 10)[1], corner[1], image->ColorComponentsCount() < 3 ? 0.1 : 0.005);
            EXPECT_EQ(image->GetColors(12, 10)[3], 1);
        }
    }
}

TEST_F(Codecs, PngTransparencyChunkBecomesAlphaAndBackgroundReplacesIt)
{
    // Colour type 0 is grey without an alpha channel, so the transparency can only be in a chunk
    // of its own. The class detected has to include alpha all the same.
    const std::string keyed = Convert("xc:gray50", "-transparent gray50 -define png:color-type=0", "keyed.png");
    EXPECT_EQ(InternalDetectClassPNG(ReadFileBytes(keyed)), GrayscaleAlpha);
    EXPECT_EQ(LoadImage(keyed)->GetColors(0, 0)[3], 0);

    const std::string onRed = Convert(Source, "-background red", "red.png", "PNG32:");
    // RGB cannot keep the transparency of this pixel, so it takes the background colour stored in
    // the file and not the colour hidden under the alpha.
    EXPECT_EQ(LoadImage(onRed, RGB)->GetColors(0, 0), TTarnColor(1, 0, 0, 1));

    EXPECT_EQ(InternalDetectClassPNG(ReadFileBytes(Convert(Source, "-alpha off", "a.png", "PNG24:"))), RGB);
    EXPECT_EQ(InternalDetectClassPNG(ReadFileBytes(Convert(Source, "", "a.png", "PNG8:"))), RGBAlpha);
    EXPECT_EQ(InternalDetectClassPNG("GIF89a"), std::nullopt);
}

TEST_F(Codecs, PngFallbackAgreesWithLibpng)
{
    const auto picture = MakePicture();
    TMemoryStream stream;
    // Each half of the fallback is paired with the other implementation. Encoding and decoding
    // with the fallback alone would miss a mistake made the same way in both.
    EncodePngFallback(*picture, stream);
    EXPECT_TRUE(LoadImage(stream.TakeContents(), "image/png")->IsEqual(*picture));

    SavePNG_LibPng(*picture, stream, true);
    EXPECT_TRUE(DecodePngFallback(stream.Contents())->IsEqual(*picture));

    const std::string wide = Convert(Source, "", "wide.png", "PNG64:");
    EXPECT_TRUE(DecodePngFallback(ReadFileBytes(wide))->IsEqual(*LoadImage(wide)));
}

} // namespace
} // namespace tarn
