/*
 * Reads the first frame of a GIF file into an expanded image, and writes an image as a GIF of one
 * frame, both through giflib. Reading walks the records up to the first picture, picks up the
 * transparent index from the extensions before it, decodes that frame and then goes on with the
 * same handle to count the frames that follow. A damaged first frame raises an exception, while
 * damage met during the count only ends the count. Writing reduces the image to a palette, has
 * giflib fill a string and passes that string to the stream.
 */
#include "base/Guards.h"
#include "base/Log.h"
#include "base/stream/OutputStream.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/IndexedPicture.h"

#include <gif_lib.h>

namespace tarn {
namespace {

std::string ErrorText(int code)
{
    // GifErrorString returns null for a code it does not know, and a std::string must not be built
    // from null.
    const char* text = GifErrorString(code);
    return text ? text : "unknown error";
}

class TGifReader {
public:
    explicit TGifReader(std::string_view data) : FSize(data.size()), FRest(data) {}

    std::unique_ptr<TTarnImage> Read()
    {
        int error = 0;
        FGif = DGifOpen(this, Supply, &error);
        if (!FGif)
            throw EInvalidImageFormat(ErrorText(error));
        // Any exit from here on closes the handle. CheckResult can still read FGif->Error, since
        // its message is built before the stack unwinds.
        const TScopeExit close([this] { DGifCloseFile(FGif, nullptr); });

        for (GifRecordType record;;) {
            CheckResult(DGifGetRecordType(FGif, &record));
            if (record == IMAGE_DESC_RECORD_TYPE) {
                auto image = ReadFrame();
                // The image is complete by now, so a transparent index in a later extension no
                // longer affects it. DGifGetLine has consumed the frame's data to the end, which
                // leaves the handle at the next record.
                TellOfOtherFrames();
                return image;
            }
            if (record != EXTENSION_RECORD_TYPE)
                throw EInvalidImageFormat("there is no picture");
            ReadExtension();
        }
    }

private:
    static int Supply(GifFileType* gif, GifByteType* bytes, int size)
    {
        std::string_view& rest = static_cast<TGifReader*>(gif->UserData)->FRest;
        // At the end of the data this copies fewer bytes than asked for, or none, and giflib takes
        // the short count for a failed read.
        const size_t supplied = rest.copy(reinterpret_cast<char*>(bytes), size);
        rest.remove_prefix(supplied);
        return static_cast<int>(supplied);
    }

    void CheckResult(int result) const
    {
        if (result == GIF_ERROR)
            throw EInvalidImageFormat(ErrorText(FGif->Error));
    }

    void ReadExtension()
    {
        int code = 0;
        GifByteType* block = nullptr;
        CheckResult(DGifGetExtension(FGif, &code, &block));

        GraphicsControlBlock control;
        // The first byte of a block is its length, the content follows. A control block without
        // transparency sets the index back to NO_TRANSPARENT_COLOR, so the last one before the
        // frame decides.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            FTransparentIndex = control.TransparentColor;
        // The blocks must be drained up to the closing null, or the next DGifGetRecordType would
        // take extension data for a record.
        while (block)
            CheckResult(DGifGetExtensionNext(FGif, &block));
    }

    TPalette Palette() const
    {
        TPalette palette;
        // The frame's own colours go before those shared by the whole file. DGifGetImageDesc fills
        // in FGif->Image, so it has to run first.
        if (const ColorMapObject* map = FGif->Image.ColorMap ? FGif->Image.ColorMap : FGif->SColorMap)
            for (int i = 0; i < map->ColorCount; ++i)
                palette[i] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};
        if (FTransparentIndex != NO_TRANSPARENT_COLOR)
            palette[FTransparentIndex].A = 0;
        return palette;
    }

    /// The frame's rows in the order in which they are stored.
    static std::vector<int> RowOrder(const GifImageDesc& frame)
    {
        std::vector<int> rows;
        const auto addPass = [&](int first, int step) {
            for (int y = first; y < frame.Height; y += step)
                rows.push_back(y);
        };

        // An interlaced frame of 10 rows is stored as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        addPass(0, frame.Interlace ? 8 : 1);
        if (frame.Interlace)
            for (const int step : {8, 4, 2})
                addPass(step / 2, step);
        return rows;
    }

    std::unique_ptr<TTarnImage> ReadFrame()
    {
        // A code of 12 bits stands for 4096 pixels at most.
        constexpr int MaxPixelsPerByte = 2731;

        CheckResult(DGifGetImageDesc(FGif));
        const GifImageDesc& frame = FGif->Image;
        // A frame may reach past the screen that the file declares: 80 columns from Left 40 on a
        // screen of 100 make the image 120 wide, so each row has room for the frame.
        const int width = std::max(FGif->SWidth, frame.Left + frame.Width);
        const int height = std::max(FGif->SHeight, frame.Top + frame.Height);
        // 4096 pixels from 1.5 bytes are 2730.7 per byte, rounded up to 2731. Both checks come
        // before the memory for the pixels is taken.
        CheckClaimedSize(frame.Width, frame.Height, FSize, MaxPixelsPerByte);
        CheckClaimedSize(width, height, FSize, MaxPixelsPerByte);

        auto image = NewExpandedImage("Index8", width, height);
        const TPalette palette = Palette();
        std::vector<GifPixelType> indexes(frame.Width);
        for (const int y : RowOrder(frame)) {
            CheckResult(DGifGetLine(FGif, indexes.data(), frame.Width));
            std::ranges::transform(indexes, RowFromTop<TRgba>(*image, frame.Top + y) + frame.Left,
                                   [&](uint8_t index) { return palette[index]; });
        }
        return image;
    }

    /// An animation shows here as its first frame: the user is told how much more the file holds.
    void TellOfOtherFrames()
    {
        int frames = 1;
        try {
            for (GifRecordType record; DGifGetRecordType(FGif, &record) == GIF_OK && record != TERMINATE_RECORD_TYPE;) {
                if (record == EXTENSION_RECORD_TYPE) {
                    ReadExtension();
                    continue;
                }
                if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(FGif) == GIF_ERROR)
                    break;
                // Counted before its data is read, so a frame that breaks off within its pixels is
                // still in the number.
                ++frames;
                int codeSize = 0;
                GifByteType* block = nullptr;
                CheckResult(DGifGetCode(FGif, &codeSize, &block));
                while (block)
                    CheckResult(DGifGetCodeNext(FGif, &block));
            }
        } catch (const EInvalidImageFormat&) {
            // A damaged frame after the first ends the count: the first is shown all the same.
        }
        if (frames > 1)
            WritelnWarning("GIF", "The animation has {} frames: only the first is shown", frames);
    }

    size_t FSize;
    std::string_view FRest;
    GifFileType* FGif = nullptr;
    int FTransparentIndex = NO_TRANSPARENT_COLOR;
};

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int size)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), size);
    return size;
}

void WritePicture(TIndexedPicture& picture, int width, int height, std::string& bytes)
{
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendBytes, &error);
    if (!gif)
        throw EImageSaveError(ErrorText(error));
    const TScopeExit close([&] { EGifCloseFile(gif, nullptr); });
    const auto checkResult = [&](int result) {
        if (result == GIF_ERROR)
            throw EImageSaveError(ErrorText(gif->Error));
    };

    GifColorType colors[256];
    std::ranges::transform(picture.Palette, colors, [](TRgba color) {
        return GifColorType{color.R, color.G, color.B};
    });
    const ColorMapObject map{.ColorCount = 256, .BitsPerPixel = 8, .Colors = colors};
    // The version goes out with the screen descriptor, so it has to be set before that. The
    // control extension for transparency belongs to GIF89.
    EGifSetGifVersion(gif, true);
    checkResult(EGifPutScreenDesc(gif, width, height, 8, 0, &map));

    if (picture.TransparentIndex) {
        // The control block applies to the picture after it, so it precedes the image descriptor.
        const GraphicsControlBlock control{.TransparentColor = *picture.TransparentIndex};
        GifByteType block[4];
        checkResult(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, EGifGCBToExtension(&control, block), block));
    }

    checkResult(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr));
    // The offset is computed in size_t: 65535 rows of 65535 pixels exceed the range of int.
    for (int y = 0; y < height; ++y)
        checkResult(EGifPutLine(gif, &picture.Indexes[size_t(y) * width], width));
}

} // namespace

bool IsGif(std::string_view data)
{
    return data.starts_with("GIF8");
}

std::unique_ptr<TTarnImage> DecodeGif(std::string_view data)
{
    return TGifReader(data).Read();
}

void EncodeGif(const TTarnImage& image, TOutputStream& stream)
{
    CheckSaveSize(image, 0xFFFF, "GIF");
    TIndexedPicture picture = ToIndexed(image);

    // Closing writes the last byte, from a destructor, where a failing stream could not raise.
    std::string bytes;
    WritePicture(picture, image.Width(), image.Height(), bytes);
    // Reached only when the whole picture has been encoded: a failure in giflib leaves the stream
    // untouched.
    stream.Write(bytes);
}

} // namespace tarn
