/*
 * Reads the first picture of a KTX file, with all of its levels, into a composite. The header
 * settles the byte order, the key/value pairs may give an orientation, and the format fields
 * choose either an entry of PixelLayouts or a texture compression. These results are kept in the
 * reader object and steer how each level is then read: row padding, row and slice order, widening
 * of 16-bit samples, swapping of red and blue. The steps share one forward-moving byte reader, so
 * their order is that of the file.
 */
#include "base/Log.h"
#include "base/text/Strings.h"
#include "images/composite/Ktx.h"
#include "images/composite/KtxHeader.h"

namespace tarn {
namespace {

using namespace ktx;

// The defaults, bottom row first and last slice not first, also hold for a file that states no
// orientation.
struct TOrientation {
    std::string_view Value;
    bool RowsTopToBottom = false;
    bool SlicesFrontToBack = false;
};

// Values are compared whole, so each accepted spelling needs its own entry. Without an R part the
// slices are treated as with R=o.
constexpr TOrientation Orientations[] = {
    {"S=r,T=d", true, false},  {"S=r,T=d,R=o", true, false},  {"S=r,T=d,R=i", true, true},
    {"S=r,T=u", false, false}, {"S=r,T=u,R=o", false, false}, {"S=r,T=u,R=i", false, true},
};

// Maps 0 to 0.0 and 65535 to 1.0. The image row takes twice the bytes of the file row, whose size
// must be even.
void WidenToFloats(std::string_view fileRow, uint8_t* imageRow)
{
    auto* sample = reinterpret_cast<float*>(imageRow);
    for (size_t offset = 0; offset < fileRow.size(); offset += sizeof(uint16_t))
        *sample++ = LoadValue<uint16_t>(&fileRow[offset]) / 65535.0f;
}

// Reached only when no entry of PixelLayouts matched. Compressed data has type and format 0, so
// anything else there is an uncompressed format that cannot be read; half floats are tested first
// to get a message of their own.
TTextureCompression CompressionOf(const TGLFormat& format)
{
    if (format.Type == gl::HalfFloat)
        throw EInvalidKTX("Cannot handle KTX with half-float (16-bit floats) data");
    if (format.Type != 0 || format.Format != 0)
        throw EInvalidKTX("Cannot read data from this KTX (uncompressed) format.\nDetails:\n  glType 0x{:04X}\n"
                          "  glTypeSize {}\n  glFormat 0x{:04X}\n  glInternalFormat 0x{:04X}\n"
                          "  glBaseInternalFormat 0x{:04X}",
                          format.Type, format.TypeSize, format.Format, format.InternalFormat,
                          format.BaseInternalFormat);
    if (format.BaseInternalFormat != gl::RGB && format.BaseInternalFormat != gl::RGBA)
        throw EInvalidKTX("Cannot read data from this KTX (compressed) format.\nDetails:\n  glTypeSize {}\n"
                          "  glInternalFormat 0x{:04X}\n  glBaseInternalFormat 0x{:04X}",
                          format.TypeSize, format.InternalFormat, format.BaseInternalFormat);

    const auto compression = OpenGLToTextureCompression(format.InternalFormat);
    if (!compression)
        throw EInvalidKTX("GPU compression 0x{:04X} not supported", format.InternalFormat);
    return *compression;
}

// Serves for a single Read, since the position in the data and the choices made from the header
// stay in its fields.
class TKTXReader {
public:
    explicit TKTXReader(std::string_view data) : FIn(data) {}

    void Read(TCompositeImage& composite);

private:
    void ReadHeader();
    void ReadKeyValues();
    void ReadOrientation(std::string_view value);
    void ChooseLayout();
    void ReadLevels(TCompositeImage& composite);

    TStoredRows Rows(uint32_t width) const;
    uint64_t ImageDataSize(const TImageSize& size) const;
    std::unique_ptr<TEncodedImage> ReadPixels(const TImageSize& size);
    std::unique_ptr<TEncodedImage> ReadBlocks(const TImageSize& size);

    TByteReader FIn;
    THeader FHeader{};
    std::endian FByteOrder = std::endian::little;
    TOrientation FOrientation;
    /// Null for compressed data.
    const TPixelLayout* FLayout = nullptr;
    TTextureCompression FCompression{};
};

void TKTXReader::Read(TCompositeImage& composite)
{
    ReadHeader();
    composite.Width = FHeader.PixelWidth;
    // Height and depth are 0 in the header for textures with fewer dimensions; as 1 they still
    // give a picture with pixels.
    composite.Height = std::max(FHeader.PixelHeight, 1u);
    composite.Depth = std::max(FHeader.PixelDepth, 1u);
    ReadKeyValues();

    if (FHeader.NumberOfMipmapLevels == 0)
        WritelnWarning(
            "TODO: Not supported KTX numberOfMipmapLevels = 0 (indicates we should generate mipmaps at KTX loading)");
    composite.MipmapsCount = std::max(FHeader.NumberOfMipmapLevels, 1u);
    // Unusable mipmaps clear this flag only: ReadLevels goes by MipmapsCount and still appends
    // every level.
    composite.Mipmaps = composite.MipmapsCount > 1 && CheckMipmapsUsable("KTX", composite.Width, composite.Height);

    // Must come before ReadLevels, which takes a null FLayout to mean that FCompression is set.
    ChooseLayout();
    ReadLevels(composite);
}

void TKTXReader::ReadHeader()
{
    const std::string_view identifier = FIn.ReadBytes(Identifier.size());
    auto words = FIn.Read<std::array<uint32_t, sizeof(THeader) / sizeof(uint32_t)>>();
    if (identifier != Identifier)
        throw EInvalidKTX("Invalid KTX file header");

    if (words.front() == SwapEndian(NativeEndianness)) {
        FByteOrder = std::endian::big;
        // The endianness word is swapped along with the others, so the check below it accepts both
        // byte orders and fails on any other value.
        for (uint32_t& word : words)
            word = SwapEndian(word);
    }
    FHeader = std::bit_cast<THeader>(words);

    if (FHeader.Endianness != NativeEndianness)
        throw EInvalidKTX("Invalid KTX endianess");
    if (FByteOrder == std::endian::big && FHeader.GL.TypeSize > 1)
        WritelnWarning(
            "We need to swap for endianess the texture data (GlTypeSize > 1) but this is not implemented yet.");
}

void TKTXReader::ReadKeyValues()
{
    // The pairs get a reader of their own, so a wrong length inside them cannot run into the image
    // data.
    TByteReader pairs = FIn.ReadPart(FHeader.BytesOfKeyValueData);
    while (!pairs.AtEnd()) {
        const std::string_view pair = pairs.ReadBytes(pairs.Read<uint32_t>(FByteOrder));
        // The length word does not count the padding. A key "KTXorientation" and the value
        // "S=r,T=d", each with its null, make 23 bytes and 1 of padding. The limit lets the last
        // pair go without it.
        pairs.Skip(std::min<uint64_t>(PaddingAfter(pair.size()), pairs.Remaining()));

        const std::string_view key = pair.substr(0, pair.find('\0'));
        // A pair without a null is all key. Its key size plus one would lie past the end, where
        // substr throws, so the start is held at the end and the value is empty.
        std::string_view value = pair.substr(std::min(key.size() + 1, pair.size()));
        // The closing null would keep the value from equal entries in Orientations.
        if (value.ends_with('\0'))
            value.remove_suffix(1);
        if (SameText(key, OrientationKey))
            ReadOrientation(value);
    }
}

void TKTXReader::ReadOrientation(std::string_view value)
{
    const auto known = std::find_if(std::begin(Orientations), std::end(Orientations),
                                    [&](const TOrientation& orientation) { return orientation.Value == value; });
    // An unknown value leaves the orientation as it was, and reading goes on.
    if (known != std::end(Orientations))
        FOrientation = *known;
    else
        WritelnWarning("KTX", "Unrecognized KTX orientation \"{}\"", value);

    const auto text = [](bool flag) { return flag ? "True" : "False"; };
    WritelnLog("KTX", "Got KTX orientation \"{}\". RowsTopToBottom: {}, SlicesFrontToBack: {}.", value,
               text(FOrientation.RowsTopToBottom), text(FOrientation.SlicesFrontToBack));
}

void TKTXReader::ChooseLayout()
{
    // No two entries expand to the same five fields, so at most one matches. The pointer refers to
    // the constant table and stays valid.
    for (const TPixelLayout& layout : PixelLayouts)
        if (layout.GL() == FHeader.GL)
            FLayout = &layout;
    if (!FLayout)
        FCompression = CompressionOf(FHeader.GL);
}

void TKTXReader::ReadLevels(TCompositeImage& composite)
{
    // A level holds every element of an array and every face of a cube map. The picture here is the first of them
    // at each level, so that the levels stay the mipmaps of one picture; the user is told of the others.
    const uint32_t faces = std::max(FHeader.NumberOfFaces, 1u);
    const uint32_t elements = std::max(FHeader.NumberOfArrayElements, 1u);
    // Widened first, because the product of two 32-bit counts may not fit in 32 bits.
    const uint64_t stored = uint64_t{faces} * elements;
    constexpr uint64_t taken = 1;
    // Each level has at least its size word, so a huge level count in a short file fails here,
    // before any image is made.
    FIn.Require(composite.MipmapsCount, sizeof(uint32_t));

    TImageSize size(composite.Width, composite.Height, composite.Depth);
    for (uint32_t level = 0; level < composite.MipmapsCount; ++level, size = NextMipmapSize(size)) {
        // The level begins with its size, which follows from the header too.
        FIn.Skip(sizeof(uint32_t));

        // Images without pixels take no bytes, so only this bounds their number.
        const uint64_t imageSize = ImageDataSize(size);
        FIn.Require(stored - taken, std::max<uint64_t>(imageSize, 1));
        for (uint64_t i = 0; i < taken; ++i)
            composite.Images.push_back(FLayout ? ReadPixels(size) : ReadBlocks(size));
        // For a cube map of 6 faces with 4x4 RGBA pixels, 5 images of 64 bytes are passed over.
        // After the last level nothing more is read, so there is no need to move on.
        if (level + 1 < composite.MipmapsCount)
            FIn.Skip((stored - taken) * imageSize);
    }

    if (faces > 1)
        WritelnWarning("KTX", "The file is a cube map of {} faces: only the first (+X) is shown", faces);
    if (elements > 1)
        WritelnWarning("KTX", "The file is an array of {} pictures: only the first is shown", elements);
}

// Needs FLayout. The size is that of a row in the file, not in memory: 5 RGB pixels take 15 bytes
// and 1 of padding with 8-bit samples, 30 and 2 with 16-bit ones.
TStoredRows TKTXReader::Rows(uint32_t width) const
{
    const uint64_t rowSize = uint64_t{width} * ImageClassComponentsCount(FLayout->Class) * FLayout->SampleSize();
    return {rowSize, PaddingAfter(rowSize), FOrientation.RowsTopToBottom, FOrientation.SlicesFrontToBack};
}

// Uses the same rows as ReadPixels, so the distance skipped for an unread picture equals what
// reading it would have consumed.
uint64_t TKTXReader::ImageDataSize(const TImageSize& size) const
{
    return FLayout ? Rows(size.X).DataSize(size) : StoredBlocksSize(FCompression, size);
}

std::unique_ptr<TEncodedImage> TKTXReader::ReadPixels(const TImageSize& size)
{
    const TStoredRows rows = Rows(size.X);
    // This branch can return without looking at the channel order, as the BGR and BGRA layouts all
    // have 8-bit samples.
    if (FLayout->Type == gl::UnsignedShort) {
        auto image = ReadStoredRows(FIn, FLayout->Class, size, rows, WidenToFloats);
        LogSpeed(*image, "SLOW (needs to convert 16-bit to 32-bit float)");
        return image;
    }

    auto image = ReadStoredRows(FIn, FLayout->Class, size, rows);
    const bool asInMemory = rows.Padding == 0 && !rows.TopRowFirst && !rows.LastSliceFirst;
    LogSpeed(*image, asInMemory ? "FAST" : "SLOW (needs to invert rows, slices, or has padding)");

    // The table gives these formats the classes RGB and RGBAlpha, so the bytes are first read as
    // they lie and then put in order.
    if (FLayout->Format == gl::BGR || FLayout->Format == gl::BGRA) {
        SwapRedAndBlue(*image);
        LogSpeed(*image, "SLOWDOWN (needs to swap red<->blue)");
    }
    return image;
}

std::unique_ptr<TEncodedImage> TKTXReader::ReadBlocks(const TImageSize& size)
{
    auto image = ReadStoredBlocks(FIn, FCompression, size);
    LogSpeed(*image, "FAST");

    // Images are kept with the bottom row first, so blocks stored from the top are turned over
    // after reading.
    if (FOrientation.RowsTopToBottom) {
        image->FlipVertical();
        LogSpeed(*image, "SLOWDOWN (needs to vertically flip)");
    }
    return image;
}

} // namespace

// Images are appended as they are read, so after an error the composite may already hold the first
// levels.
void ReadKTX(std::string_view data, TCompositeImage& composite)
{
    WithFormatErrors<EInvalidKTX>("Invalid KTX file: ", [&] { TKTXReader(data).Read(composite); });
}

} // namespace tarn
