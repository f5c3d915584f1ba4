/*
 * Checks reading and writing of DDS and KTX on tiny files built byte by byte. In each of the two
 * format namespaces, File fills a default header, lets the caller's words replace parts of it and
 * appends pixel data; Loaded then picks the reader, and helpers turn the result into plain
 * samples. Images are held bottom row first while DDS stores the top row first, so expected DDS
 * samples look reversed. The last tests start from images instead and go through saving, partly
 * with real files.
 */
#include "images/CompositeImage.h"

#include "SmallImages.h"
#include "base/stream/OutputStream.h"
#include "images/GPUCompressedImage.h"
#include "images/Register.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

#include <map>

namespace tarn {
namespace {

using namespace std::string_literals;
using enum TCubeMapSide;
using enum TEncodedImageClass;

/// Words of a header, by their offset in the file.
using TWords = std::map<size_t, uint32_t>;

// Changes its own copy of the file. Words are written in the machine's byte order, which has to be
// little-endian to suit these headers. Offsets are not checked, so four bytes must exist at each.
std::string Patched(std::string file, const TWords& words)
{
    for (const auto& [offset, word] : words)
        std::memcpy(&file[offset], &word, sizeof(word));
    return file;
}

std::string Saved(const TEncodedImage& image, std::string_view mimeType)
{
    TMemoryStream stream;
    SaveComposite(image, stream, mimeType);
    return stream.TakeContents();
}

// Whatever does not begin with DDS goes to the KTX reader, so a damaged KTX identifier still
// reaches the check meant for it.
TCompositeImage Loaded(std::string_view file)
{
    TCompositeImage composite;
    composite.LoadFromStream(file, "", file.starts_with("DDS") ? DDSMimeType : KTXMimeType);
    return composite;
}

std::vector<TSamples> AllSamples(const TCompositeImage& composite)
{
    std::vector<TSamples> samples;
    for (const auto& image : composite.Images)
        samples.push_back(SamplesOf(*image));
    return samples;
}

TSamples FirstSamples(std::string_view file)
{
    return AllSamples(Loaded(file)).front();
}

namespace dds {

// Offsets count from the start of the file, including the four letters before the header.
enum TField { Flags = 8, Height = 12, Width = 16, Pitch = 20, Depth = 24, Levels = 28, Kind = 80, FourCC = 84 };
enum TMoreFields { Bits = 88, Red = 92, Green = 96, Blue = 100, Alpha = 104, Caps = 108, Caps2 = 112 };

/// A file of one 8-bit gray pixel, but for the given words.
std::string File(TWords words, const std::string& data)
{
    // insert leaves existing keys alone, so the caller's words win over these defaults.
    words.insert(
        {{4, 124}, {Flags, 0x82100F}, {Height, 1}, {Width, 1}, {76, 32}, {Kind, 0x20000}, {Bits, 8}, {Red, 0xFF}});
    words.insert({Caps, words.contains(Levels) ? 0x400008 : 8});
    return Patched("DDS " + std::string(124, '\0'), words) + data;
}

TEST(Dds, ReadsPixelFormats)
{
    // Masks apply to a little-endian word: bytes 1 2 3 4 make 0x04030201, so mask 0xFF0000 gives
    // red 3. Without an alpha mask the fourth byte is dropped. The 16-bit gray 0x0201 is 513 of
    // 65535, about 2 of 255. A pixel with alpha alone gets white as its gray.
    const struct {
        TWords Words;
        std::string Data;
        TSamples Samples;
    } cases[] = {
        {{{Kind, 0x41}, {Bits, 32}, {Red, 0xFF0000}, {Green, 0xFF00}, {Blue, 0xFF}, {Alpha, 0xFF000000}},
         "\1\2\3\4",
         {3, 2, 1, 4}},
        {{{Kind, 0x40}, {Bits, 32}, {Red, 0xFF0000}, {Green, 0xFF00}, {Blue, 0xFF}}, "\1\2\3\4", {3, 2, 1}},
        {{{Width, 3}, {Kind, 0x40}, {Bits, 16}, {Red, 0xF800}, {Green, 0x07E0}, {Blue, 0x1F}},
         "\x00\x08\x1F\x10\xFF\xFF"s,
         {15, 0, 0, 16, 0, 255, 255, 255, 255}},
        {{{Kind, 0x20000}, {Bits, 16}, {Red, 0xFFFF}}, "\1\2", {2}},
        {{{Kind, 0x1}, {Red, 0}, {Alpha, 0xFF}}, "\7", {255, 7}},
        {{{Kind, 0x4}, {FourCC, LoadValue<uint32_t>("DX10")}},
         "\x1C" + std::string(19, '\0') + "\1\2\3\4",
         {1, 2, 3, 4}},
    };
    for (const auto& [words, data, samples] : cases)
        EXPECT_EQ(FirstSamples(File(words, data)), samples);
}

TEST(Dds, TakesTheFirstPictureOfAnArrayAndSaysSo)
{
    TCapturedWarnings warnings;
    // The format, a 2D texture, no flags, two pictures.
    const std::string extended = "\x1C\0\0\0\3\0\0\0\0\0\0\0\2\0\0\0\0\0\0\0"s;
    const auto composite =
        Loaded(File({{Kind, 0x4}, {FourCC, LoadValue<uint32_t>("DX10")}}, extended + "\1\2\3\4\5\6\7\x08"));
    EXPECT_EQ(AllSamples(composite), (std::vector<TSamples>{{1, 2, 3, 4}}));
    EXPECT_THAT(warnings.Texts(),
                testing::ElementsAre("DDS: The file is an array of 2 pictures: only the first is shown"));
}

TEST(Dds, OnlyTheFirstLevelHasPaddedRows)
{
    // Pitch 2 leaves one byte of padding after each of the four rows of the first level. The next
    // levels, 1 x 2 and 1 x 1, are packed tight; applying the same pitch to them would run past
    // the 11 bytes.
    const auto composite = Loaded(File({{Height, 4}, {Pitch, 2}, {Levels, 3}}, "\1-\2-\3-\4-\5\6\7"));
    EXPECT_EQ(AllSamples(composite), (std::vector<TSamples>{{4, 3, 2, 1}, {6, 5}, {7}}));
}

TEST(Dds, FindsTheSidesOfAPartialCubeMap)
{
    // A side takes 2 + 1 bytes for its two levels, so the second side is 4, 5 and then 6. The bit
    // 0x2000 is read as csPositiveY, in keeping with the exchange of Y sides that saving shows.
    const auto composite = Loaded(File({{Width, 2}, {Levels, 2}, {Caps2, 0x200 | 0x400 | 0x2000}}, "\1\2\3\4\5\6"));
    EXPECT_EQ(composite.CubeMapSides, (TCubeMapSides{csPositiveX, csPositiveY}));
    EXPECT_EQ(SamplesOf(composite.CubeMapImage(csPositiveY, 1)), TSamples{6});
    EXPECT_THROW(composite.CubeMapImage(csNegativeX), EListError);
    EXPECT_THROW(composite.CubeMapImage(csPositiveX, 2), EListError);
}

TEST(Dds, SkipsTheIgnoredMipmapsOfEachSide)
{
    TCapturedWarnings warnings;
    // Width 3 makes the reader ignore the mipmaps, yet the level 1 byte after each side must still
    // be passed over, or the second side would start at the dash.
    const auto composite = Loaded(File({{Width, 3}, {Levels, 2}, {Caps2, 0x200 | 0x400 | 0x800}}, "\1\2\3-\4\5\6-"));
    EXPECT_EQ(AllSamples(composite), (std::vector<TSamples>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_THAT(warnings.Texts(), testing::ElementsAre(testing::HasSubstr("not a power of 2: 3 x 1")));
}

TEST(Dds, FlattensAVolume)
{
    // Level 0 has two slices of two pixels, and level 1 is halved to a single pixel. Flattening
    // makes each slice a picture of its own, level by level.
    auto composite = Loaded(File({{Width, 2}, {Depth, 2}, {Levels, 2}, {Caps2, 0x200000}}, "\1\2\3\4\5"));
    composite.Flatten3d();
    EXPECT_EQ(AllSamples(composite), (std::vector<TSamples>{{1, 2}, {3, 4}, {5}}));
}

TEST(Dds, AsOnePictureACubeMapOrVolumeGivesItsFirstAndSaysSo)
{
    TCapturedWarnings warnings;
    const auto volume = LoadComposite(File({{Width, 2}, {Depth, 2}, {Caps2, 0x200000}}, "\1\2\3\4"), DDSMimeType);
    EXPECT_EQ(SamplesOf(*volume), (TSamples{1, 2, 3, 4}));
    const auto cube = LoadComposite(File({{Caps2, 0x200 | 0xFC00}}, "\1\2\3\4\5\6"), DDSMimeType);
    EXPECT_EQ(SamplesOf(*cube), TSamples{1});
    EXPECT_THAT(warnings.Texts(), testing::ElementsAre("DDS: The file is a volume of 2 slices: only the first is shown",
                                                       "DDS: The file is a cube map: only its first side is shown"));
}

TEST(Dds, RefusesBadFiles)
{
    // The files have just two bytes of pixels. Some sizes would wrap to 0 and let them pass: 65536
    // * 65536 is 2^32, and 2^30 * 2^30 * 16 is 2^64. A width of 0 must not hide the huge level
    // count.
    const std::pair<TWords, const char*> cases[] = {
        {{{4, 100}}, "Wrong DDS file: DDS header size incorrect"},
        {{{Levels, 0}}, "mipmap count is zero"},
        {{{Levels, 0xFFFFFFFF}, {Width, 0}}, "Mipmap count is larger"},
        {{{Width, 3}}, "Read error: "},
        {{{Width, 65536}, {Height, 65536}}, "Read error: "},
        {{{Width, 1u << 30}, {Height, 1u << 30}, {Depth, 16}, {Caps2, 0x200000}}, "Read error: "},
        {{{Width, 65536}, {Height, 65536}, {Kind, 4}, {FourCC, LoadValue<uint32_t>("DXT5")}}, "Read error: "},
        {{{Kind, 4}, {FourCC, LoadValue<uint32_t>("ATI2")}}, "FourCC is \"ATI2\""},
        {{{Bits, 64}}, "RGBitCount is 64"},
    };
    for (const auto& bad : cases)
        EXPECT_ERROR(Loaded(File(bad.first, "ab")), EInvalidDDS, bad.second);
}

TEST(Dds, ACubeMapSurvivesSaving)
{
    TCompositeImage cube;
    cube.Width = cube.Height = 1;
    cube.CompositeType = TCompositeType::ctCubeMap;
    cube.CubeMapSides = AllCubeMapSides;
    std::array<std::unique_ptr<TEncodedImage>, CubeMapSidesCount> sides;
    for (int i = 0; i < CubeMapSidesCount; ++i)
        sides[i] = ImageOf<TGrayscaleImage>(1, {'0' + i});
    cube.AddCubeMapImages(std::move(sides));

    TMemoryStream stream;
    cube.SaveToStream(stream, DDSMimeType);
    // Sides 2 and 3 trade places in the file and trade back on loading, so csNegativeY yields 3
    // again.
    EXPECT_EQ(stream.Contents().substr(128), "013245");
    EXPECT_EQ(SamplesOf(Loaded(stream.Contents()).CubeMapImage(csNegativeY)), TSamples{'3'});
}

} // namespace dds

namespace ktx {

enum TField { Type = 16, TypeSize = 20, Format = 24, Internal = 28, Base = 32, Width = 36, Height = 40, Depth = 44 };
enum TMoreFields { Elements = 48, Faces = 52, Levels = 56, KeysSize = 60 };

// Fills the place of the size stored before each level. It is zero here and the files still load,
// so the reader does not depend on it.
const std::string LevelStart(4, '\0');

/// A file of one 8-bit gray pixel, but for the given words.
std::string File(TWords words, const std::string& data, const std::string& keyAndValue = "")
{
    // A pair is its size, its text, then zeros up to a multiple of 4: "other" takes 4 + 5 = 9
    // bytes and grows to 12.
    std::string keys = Patched("size", {{0, keyAndValue.size()}}) + keyAndValue;
    keys.resize((keys.size() + 3) / 4 * 4);

    words.insert({{12, 0x04030201},
                  {Type, 0x1401},
                  {TypeSize, 1},
                  {Format, 0x1909},
                  {Internal, 0x8040},
                  {Width, 1},
                  {Levels, 1},
                  {KeysSize, keys.size()}});
    // Has to follow the defaults, or words[Format] could create an entry of 0. A Base given by the
    // caller is kept.
    words.insert({Base, words[Format]});
    return Patched("\xABKTX 11\xBB\r\n\x1A\n" + std::string(52, '\0'), words) + keys + LevelStart + data;
}

TEST(Ktx, HeedsTheOrientation)
{
    // Rows are one byte padded to four. They run bottom up unless told otherwise: T=d swaps the
    // rows within each slice, giving 2, 1, 4, 3, and R=i swaps the slices. Letter case is ignored
    // in the key but not in the value, so T=D warns and falls back to the default.
    const auto read = [](const std::string& keyAndValue) {
        return FirstSamples(File({{Height, 2}, {Depth, 2}}, "\1---\2---\3---\4---", keyAndValue));
    };
    TCapturedWarnings warnings;
    EXPECT_EQ(read("other"), (TSamples{1, 2, 3, 4}));
    EXPECT_EQ(read("ktxORIENTATION\0S=r,T=d\0"s), (TSamples{2, 1, 4, 3}));
    EXPECT_EQ(read("KTXorientation\0S=r,T=u,R=i"s), (TSamples{3, 4, 1, 2}));
    EXPECT_EQ(read("KTXorientation\0S=r,T=D"s), (TSamples{1, 2, 3, 4}));
    EXPECT_THAT(warnings.Texts(), testing::ElementsAre("KTX: Unrecognized KTX orientation \"S=r,T=D\""));
}

TEST(Ktx, ConvertsLayouts)
{
    EXPECT_EQ(FirstSamples(File({{Format, 0x80E1}, {Internal, 0x80E1}}, "\1\2\3\4")), (TSamples{3, 2, 1, 4}));

    // Each row is one 16-bit value padded to four bytes. 0x3333 is 13107, a fifth of 65535, hence
    // 0.2.
    const auto wide = Loaded(File({{Type, 0x1403}, {TypeSize, 2}, {Format, 0x1903}, {Internal, 0x822A}, {Height, 2}},
                                  "\xFF\xFF--\x33\x33--"));
    EXPECT_THAT(dynamic_cast<TGrayscaleFloatImage&>(*wide.Images[0]).Pixels(), testing::ElementsAre(1.0f, 0.2f));

    std::string bigEndian = File({}, "\7---", "key");
    // Turns the header words from offset 12 on and the key's size at 64. The pixel is a single
    // byte and the level size is zero, so neither needs turning.
    for (size_t offset = 12; offset <= 64; offset += 4)
        std::reverse(&bigEndian[offset], &bigEndian[offset + 4]);
    EXPECT_EQ(FirstSamples(bigEndian), TSamples{7});
}

TEST(Ktx, TakesTheFirstArrayElementOrFaceOfEachLevelAndSaysSo)
{
    // Both levels hold two pictures of four bytes. The second must be skipped in level 0 too, or
    // level 1 would be read from the wrong place. Array elements and faces share this layout.
    const std::string levels = "\1\2--\3\4--" + LevelStart + "\5---\6---";
    TCapturedWarnings warnings;
    EXPECT_EQ(AllSamples(Loaded(File({{Width, 2}, {Levels, 2}, {Elements, 2}}, levels))),
              (std::vector<TSamples>{{1, 2}, {5}}));
    EXPECT_EQ(AllSamples(Loaded(File({{Width, 2}, {Levels, 2}, {Faces, 2}}, levels))),
              (std::vector<TSamples>{{1, 2}, {5}}));
    EXPECT_THAT(warnings.Texts(),
                testing::ElementsAre("KTX: The file is an array of 2 pictures: only the first is shown",
                                     "KTX: The file is a cube map of 2 faces: only the first (+X) is "
                                     "shown"));
}

TEST(Ktx, RefusesBadFiles)
{
    // Huge sizes and counts must end in an error even though only four bytes of pixels follow.
    // That includes width 0, where the pictures themselves take no bytes.
    const std::pair<TWords, const char*> cases[] = {
        {{{4, 0}}, "Invalid KTX file header"},
        {{{12, 0}}, "Invalid KTX endianess"},
        {{{KeysSize, 0xFFFFFFFF}}, "Read error: "},
        {{{Width, 65536}, {Height, 65536}}, "Read error: "},
        {{{Levels, 0xFFFFFFFF}}, "Read error: "},
        {{{Width, 0}, {Elements, 0xFFFFFFFF}}, "Read error: "},
        {{{Type, 0x140B}}, "half-float"},
        {{{Internal, 0xAB}}, "glInternalFormat 0x00AB"},
        {{{Type, 0}, {Format, 0}, {Base, 0x1907}, {Internal, 0x9274}}, "GPU compression 0x9274 not supported"},
    };
    for (const auto& bad : cases)
        EXPECT_ERROR(Loaded(File(bad.first, "abcd")), EInvalidKTX, bad.second);
    // The key block has 8 bytes: 4 of size, 3 of key and 1 of padding. A claimed size of 5 would
    // end at byte 9, outside the block though still inside the file.
    EXPECT_ERROR(Loaded(Patched(File({}, "abcd", "key"), {{64, 5}})), EInvalidKTX, "Read error: ");
}

} // namespace ktx

TEST(CompositeImage, EachFormatHasItsRowOrder)
{
    const auto image = Numbered(CreateImage(RGB, 3, 2));
    const std::string bottom(BytesOf(image->Bytes().first(9)));
    const std::string top(BytesOf(image->Bytes().last(9)));

    // A row is 3 * 3 = 9 bytes. DDS gets the top row first without padding; KTX gets the bottom
    // row first, rows padded to 12, and their total, 2 * 12 = 0x18, in front.
    EXPECT_EQ(Saved(*image, DDSMimeType).substr(128), top + bottom);
    EXPECT_EQ(Saved(*image, KTXMimeType).substr(92), "\x18\0\0\0"s + bottom + "\0\0\0"s + top + "\0\0\0"s);
}

TEST(CompositeImage, EveryClassSurvivesSaving)
{
    const auto check = [](const TEncodedImage& image, std::string_view mimeType) {
        const auto loaded = LoadComposite(Saved(image, mimeType), mimeType);
        EXPECT_EQ(loaded->Class(), image.Class());
        EXPECT_EQ(loaded->Dimensions(), image.Dimensions());
        EXPECT_EQ(SamplesOf(*loaded), SamplesOf(image)) << image.ClassName() << " as " << mimeType;
    };
    for (int components = 1; components <= 4; ++components) {
        // An odd width makes row padding matter. Volumes and float classes are checked with KTX
        // alone.
        check(*Numbered(CreateImage(ByteImageClass(components), 3, 2)), DDSMimeType);
        check(*Numbered(CreateImage(ByteImageClass(components), 3, 2, 2)), KTXMimeType);
        check(*Numbered(CreateImage(FloatImageClass(components), 3, 1)), KTXMimeType);
    }
    for (const std::string_view mimeType : {DDSMimeType, KTXMimeType})
        check(*Numbered(std::make_unique<TGPUCompressedImage>(8, 8, 1, TTextureCompression::tcDxt5)), mimeType);
}

TEST(CompositeImage, ARefusedSaveKeepsTheOldFile)
{
    RegisterImages();
    const TTemporaryFolder folder;
    const auto expectRefused = [&](std::unique_ptr<TEncodedImage> image, const char* name, const char* message) {
        TCompositeImage composite;
        composite.Images.push_back(std::move(image));
        // The refusal has to come before the file is opened for writing, which would empty it.
        EXPECT_ERROR(composite.SaveToFile(folder.Write(name, "old")), EError, message);
        EXPECT_EQ(folder.Read(name), "old");
    };
    expectRefused(CreateImage(RGB, 1, 1), "a.png", "Cannot recognize composite image MIME type: image/png");
    expectRefused(CreateImage(RGBFloat, 1, 1), "a.dds", "Unable to save image class TRGBFloatImage to DDS image");
    expectRefused(std::make_unique<TGPUCompressedImage>(4, 4, 1, TTextureCompression::tcETC1), "a.dds",
                  "Cannot save to DDS with compression ETC1");
}

TEST(CompositeImage, SavesAndLoadsByUrl)
{
    RegisterImages();
    const TTemporaryFolder folder;
    const std::string url = folder.Path("a.ktx");
    EXPECT_TRUE(TCompositeImage::MatchesUrl(url));

    TCompositeImage composite;
    composite.Images.push_back(ImageOf<TGrayscaleImage>(1, {1, 2}));
    composite.SaveToFile(url);
    // The composite still holds the image it saved, so loading must replace it. The flip then
    // swaps the two rows.
    composite.LoadFromFile(url, TLoadImageOption::liFlipVertically);
    EXPECT_EQ(AllSamples(composite), (std::vector<TSamples>{{2, 1}}));
}

} // namespace
} // namespace tarn
