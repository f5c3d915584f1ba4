/*
 * Checks the way between files and images: filters and MIME types pick a format, loading converts,
 * resizes or decompresses as the caller asks, and errors name the URL. The fixture registers the
 * formats and gives a test its own folder, in which small files are written by hand. Load
 * listeners and the decompressor are shared by the whole program, so a test that sets them must
 * also take them back.
 */
#include "base/Guards.h"
#include "base/url/MimeTypes.h"
#include "images/GPUCompressedImage.h"
#include "images/ImageFilesFixture.h"
#include "images/ImageFormats.h"

namespace tarn {
namespace {

using enum TEncodedImageClass;
using ImageFiles = TImageFilesFixture;

TEST(FileFilters, AreReadFromText)
{
    // Names and patterns alternate, and a star before a name marks the default. The last name has
    // no patterns and is dropped, which leaves three filters.
    const TFileFilterList list("All images|*.png;*.jpg|*PNG|*.png|All files|*|No patterns");
    ASSERT_EQ(list.Filters.size(), 3u);
    EXPECT_EQ(list.Filters[list.DefaultFilter].Name, "PNG");
    EXPECT_EQ(list.AllExtensions(), "*.png;*.jpg;*.png");

    EXPECT_TRUE(list.Matches("file:///a/photo.JPG#anchor"));
    // Only the file name's extension counts, not the folder's. The `*` of \"All files\" does not
    // make it match either.
    EXPECT_FALSE(list.Matches("file:///a.png/photo.bmp"));

    // The index counts from 1. Passing false leaves out the filters that cover everything, so PNG
    // moves from place 2 to 1.
    EXPECT_EQ(list.DialogFilters(true).FilterIndex, 2);
    EXPECT_EQ(list.DialogFilters(false).Filter, "PNG|*.png|");
    EXPECT_EQ(list.DialogFilters(false).FilterIndex, 1);
    // The default itself is left out here, so the index falls back to the first filter.
    EXPECT_EQ(TFileFilterList::DialogFiltersFromString("A|*.a|B|*.b|*All files|*", false).FilterIndex, 1);
}

TEST_F(ImageFiles, TableGivesMimeTypesAndFilters)
{
    EXPECT_EQ(UriMimeType("a.TPIC"), "image/x-targa");
    EXPECT_EQ(MimeTypeToImageFormat("image/x-pgm"), TImageFormat::ifPNM);
    EXPECT_EQ(MimeTypeToImageFormat("image/vnd.radiance"), TImageFormat::ifRGBE);
    EXPECT_TRUE(IsImageMimeType("image/astc"));
    EXPECT_FALSE(IsImageMimeType("image/astc", TImageUse::Save));

    // The list already holds an extension that is about to be added. It must not appear twice, or
    // the count would exceed the 18 patterns checked below.
    TTarnStringList extensions = {".jpg"};
    AddImageExtensions(extensions, TImageUse::Save);
    EXPECT_EQ(extensions.size(), 18u);

    EXPECT_EQ(LoadImage_FileFilters().Filters[1].Patterns.size(), 21u);
    EXPECT_EQ(SaveImage_FileFilters().Filters[1].Patterns.size(), 18u);
    EXPECT_EQ(SaveImage_FileFilters().Filters[4].Name, "JPEG image (*.jpg, *.jpeg, *.jpe)");
}

TEST_F(ImageFiles, ImageIsConvertedFlippedAndResizedAsAsked)
{
    const std::string file = Folder.Write("a.pgm", "P2 1 2 255 10 20");
    // The order of the allowed classes is no preference: in both of these calls the gray file
    // becomes the class with more channels.
    EXPECT_EQ(LoadImage(file, {RGB, RGBAlpha})->Class(), RGBAlpha);
    EXPECT_EQ(LoadImage(file, {GrayscaleFloat, RGBFloat})->Class(), RGBFloat);
    // A size of 0 keeps the file's own, here the height 2.
    EXPECT_EQ(LoadImage(file, {}, 3, 0)->Dimensions(), TVector3Cardinal(3, 2, 1));
    // The file lists its top row first, but images store the bottom row first, so 20 leads unless
    // a flip is asked for.
    EXPECT_EQ(LoadEncodedImage(file)->Bytes()[0], 20);
    EXPECT_EQ(LoadEncodedImage(file, {}, TLoadImageOption::liFlipVertically)->Bytes()[0], 10);

    // A maximum of 1000 does not fit in a byte, so the file loads as floats, and these are not
    // turned into byte classes here.
    EXPECT_ERROR(LoadImage("P2 1 1 1000 5", "image/x-pgm", {RGB, RGBAlpha}), EUnableToLoadImage,
                 "we got TGrayscaleFloatImage, but we want required class [TRGBImage, TRGBAlphaImage]");
}

TEST_F(ImageFiles, CompressedImageIsDecompressedOnlyWhenNotAllowed)
{
    const std::string file = Folder.Path("a.dds");
    SaveImage(TGPUCompressedImage(4, 4, 1, TTextureCompression::tcDxt5), file);
    EXPECT_EQ(LoadEncodedImage(file)->Class(), GPUCompressed);
    EXPECT_ERROR(LoadImage(file), EImageLoadError, "a.dds\" is compressed for GPU");
    EXPECT_THROW(LoadImage(file, RGB), ECannotDecompressTexture);

    // The object must live to the end of the test, since its scope bounds the time the
    // decompressor is set. The function returns RGB with alpha, so the RGB result below shows that
    // conversion follows decompression.
    const TScopedValue decompressor(DecompressTexture,
                                    [](const TGPUCompressedImage&) { return CreateImage(RGBAlpha, 4, 4); });
    EXPECT_EQ(LoadImage(file, RGB)->Class(), RGB);
}

TEST_F(ImageFiles, LoadErrorsKeepTheirClassAndNameTheUrl)
{
    // The extension alone rules this file out.
    EXPECT_ERROR(LoadImage(Folder.Write("a.txt", "")), EImageFormatNotSupported,
                 "a.txt\": Unrecognized image MIME type: \"text/plain\"");
    // The signature breaks off after 4 of its 8 bytes, which is a read error. The next file is
    // long enough but wrong, which is a format error.
    EXPECT_ERROR(LoadImage(Folder.Write("a.png", "\x89PNG")), EReadError, "Cannot load image \"");
    EXPECT_ERROR(LoadImage(Folder.Write("b.png", "not a picture")), EInvalidImageFormat,
                 "b.png\": PNG error Not a PNG");
    EXPECT_ERROR(LoadImage(Folder.Write("a.jpg", "")), EImageLoadError, "unknown or unsupported format");
}

TEST_F(ImageFiles, PngUnderAnotherExtensionLoads)
{
    SavePlain("a.png", {1, 2, 3, 4});
    // The name says JPEG, but the content decides, and the alpha channel survives.
    EXPECT_EQ(LoadImage(Folder.Write("a.jpg", Folder.Read("a.png")))->Class(), RGBAlpha);
}

TEST_F(ImageFiles, RefusedSaveLeavesTheOldFile)
{
    const auto expectRefusal = [&](const TEncodedImage& image, const char* name, const char* message) {
        // The old content is written first, as an argument of the save. It can only survive if
        // nothing is written to the file until encoding has succeeded.
        EXPECT_ERROR(SaveImage(image, Folder.Write(name, "old")), EImageSaveError, message);
        EXPECT_EQ(Folder.Read(name), "old");
    };

    expectRefusal(TRGBImage(1, 1), "a.psd", "Unknown image MIME type \"image/photoshop\"");
    expectRefusal(TRGBFloatImage(1, 1), "a.png", "Saving to PNG image class TRGBFloatImage not possible");
    expectRefusal(TGrayscaleAlphaFloatImage(1, 1), "a.bmp", "with format TGrayscaleAlphaFloatImage");
    expectRefusal(TGPUCompressedImage(4, 4, 1, TTextureCompression::tcETC1), "a.tga", "GPU compression ETC1");
    // GIF and JPEG store sizes in 16 bits, so a width above 65535 cannot be saved.
    expectRefusal(TRGBImage(70000, 1), "a.gif", "too large");
    expectRefusal(TRGBImage(70000, 1), "a.jpg", "to file format jpg");
    expectRefusal(TRGBImage(), "a.xpm", "to file format xpm");
}

TEST_F(ImageFiles, ListenersRewriteTheUrlInTurn)
{
    const std::string file = SavePlain("a.png.png", {});
    const TLoadImageEvent listener = [](std::string& url) { url += ".png"; };

    // Registered twice, the listener runs twice and turns \"a\" into \"a.png.png\". One removal
    // takes away one registration.
    AddLoadImageListener(listener);
    AddLoadImageListener(listener);
    EXPECT_EQ(LoadImage(Folder.Path("a"))->Url(), file);
    RemoveLoadImageListener(listener);
    EXPECT_EQ(ProcessImageUrl("a"), "a.png");
    // The list outlives the test, so the second registration must go too.
    RemoveLoadImageListener(listener);
}

} // namespace
} // namespace tarn
