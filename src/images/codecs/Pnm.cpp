/*
 * Reads the PNM formats P1 to P6 and writes P5 and P6. TPnmReader parses the header, then fills
 * the image from the top row down, with byte samples or, for a largest value above 255, floats.
 * IsPnm has to accept the data before a reader is made, because the constructor looks at the
 * second byte without a length check. DecodePnm returns the first picture and parses what follows
 * only to count further ones.
 */
#include "base/Log.h"
#include "base/Scalar.h"
#include "base/stream/ByteReader.h"
#include "base/stream/OutputStream.h"
#include "base/text/Strings.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Raster.h"

namespace tarn {
namespace {

constexpr TCharSet Separators = WhiteSpaces + "\v\f";

class TPnmReader {
public:
    // The digit after the P settles the layout: 1 to 3 are text and 4 to 6 binary, each in the
    // order bitmap, gray, RGB. So '5' means binary samples with one channel.
    explicit TPnmReader(std::string_view data)
        : FIn(data), FIsText(data[1] <= '3'), FIsBitmap(data[1] == '1' || data[1] == '4'),
          FChannels(data[1] == '3' || data[1] == '6' ? 3 : 1)
    {}

    std::unique_ptr<TTarnImage> Read()
    {
        FIn.Skip(2);
        const int64_t width = ReadNumber();
        const int64_t height = ReadNumber();
        // A packed bitmap holds 8 pixels in a byte; in the other formats a pixel takes at least
        // one byte.
        CheckClaimedSize(width, height, FIn.Size(), FIsBitmap ? 8 : 1);
        // Bitmaps have no largest value in their header, so reading one would swallow pixel data.
        FMaxValue = FIsBitmap ? 1 : ReadNumber();
        if (FMaxValue < 1 || FMaxValue > 0xFFFF)
            throw EInvalidImageFormat("the largest sample value {} is not valid", FMaxValue);
        // Exactly one separator ends the header. Skipping more could eat binary samples that
        // happen to equal white space.
        FIn.Skip(1);

        const size_t rowSamples = width * FChannels;
        auto image = (IsWide() ? NewFloatImage : NewByteImage)(FChannels, width, height);
        for (uint32_t y = 0; y < height; ++y) {
            if (FIsBitmap)
                ReadBitmapRow({RowFromTop(*image, y), rowSamples});
            else if (IsWide())
                ReadWideRow({RowFromTop<float>(*image, y), rowSamples});
            else
                ReadByteRow({RowFromTop(*image, y), rowSamples});
        }
        return image;
    }

    /// What follows the picture.
    std::string_view Rest() const { return FIn.Rest(); }

private:
    bool IsWide() const { return FMaxValue > 255; }

    void SkipSeparators()
    {
        // Comments and blank space may alternate, so this repeats until the next byte starts
        // neither.
        for (;;) {
            FIn.ReadUpto(~Separators);
            if (!FIn.Rest().starts_with('#'))
                return;
            FIn.ReadUpto("\r\n");
        }
    }

    int64_t ReadNumber()
    {
        SkipSeparators();
        std::string_view rest = FIn.Rest();
        const auto number = ConsumeInteger(rest);
        if (!number || *number < 0)
            throw EInvalidImageFormat("a number is expected at byte {}", FIn.Position());
        // ConsumeInteger shortens the local view, and the difference in length is how far the
        // reader has to move.
        FIn.Skip(FIn.Remaining() - rest.size());
        return *number;
    }

    // Samples above the largest value are clamped, so with a maximum of 100 a stored 120 counts as
    // 100 and scales to full brightness.
    int64_t ReadSample()
    {
        if (FIsText)
            return std::min(ReadNumber(), FMaxValue);
        return std::min<int64_t>(IsWide() ? FIn.ReadBE<uint16_t>() : FIn.Read<uint8_t>(), FMaxValue);
    }

    /// A set bit is ink, so black.
    void ReadBitmapRow(std::span<uint8_t> row)
    {
        if (FIsText) {
            for (uint8_t& sample : row) {
                SkipSeparators();
                // Digits of a text bitmap may stand together, as in "0110", so one character is
                // read instead of a number.
                sample = FIn.Read<char>() == '0' ? 255 : 0;
            }
            return;
        }

        // Each row starts on a fresh byte: 10 pixels take 2 bytes, and the last 6 bits are
        // padding.
        const std::string_view bits = FIn.ReadBytes(DivRoundUp(row.size(), 8));
        for (size_t x = 0; x < row.size(); ++x)
            row[x] = PackedSample(bits, x, 1) ? 0 : 255;
    }

    void ReadWideRow(std::span<float> row)
    {
        for (float& sample : row)
            sample = static_cast<float>(ReadSample()) / FMaxValue;
    }

    void ReadByteRow(std::span<uint8_t> row)
    {
        // Binary samples that already span 0 to 255 are copied as they are; the rest need parsing
        // or scaling.
        if (!FIsText && FMaxValue == 255)
            std::memcpy(row.data(), FIn.ReadBytes(row.size()).data(), row.size());
        else
            for (uint8_t& sample : row)
                sample = ScaleToByte(ReadSample(), FMaxValue);
    }

    TByteReader FIn;
    bool FIsText;
    bool FIsBitmap;
    int FChannels;
    int64_t FMaxValue = 0;
};

} // namespace

bool IsPnm(std::string_view data)
{
    return data.starts_with('P') && SCharIs(data, 1, TCharSet::Range('1', '6')) && SCharIs(data, 2, Separators + '#');
}

std::unique_ptr<TTarnImage> DecodePnm(std::string_view data)
{
    TPnmReader reader(data);
    auto image = reader.Read();

    // A file of binary samples may hold more pictures, one after the other; the first is shown.
    int pictures = 1;
    for (std::string_view rest = reader.Rest();; ++pictures) {
        // With nothing but white space left, the search gives npos, which min turns into the full
        // length, leaving an empty view.
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t\r\n\v\f"), rest.size()));
        if (!IsPnm(rest) || rest[1] <= '3')
            break;
        TPnmReader next(rest);
        // Damage in a later picture only ends the count; the first picture is still returned.
        try {
            next.Read();
        } catch (const EError&) {
            break;
        }
        rest = next.Rest();
    }
    if (pictures > 1)
        WritelnWarning("PNM", "The file holds {} pictures: only the first is shown", pictures);
    return image;
}

void EncodePnm(const TTarnImage& image, TOutputStream& stream)
{
    const bool isGray = image.ColorComponentsCount() < 3;
    const bool isWide = HasFloatSamples(image);
    stream.Write(FormatDot("P{}\n{} {}\n{}\n", isGray ? 5 : 6, image.Width(), image.Height(), isWide ? 65535 : 255));

    for (uint32_t y = 0; y < image.Height(); ++y) {
        if (isWide) {
            const std::vector<float> rgb = FloatRgbRowFromTop(image, y);
            // The row has three floats per pixel even for gray, so gray steps by 3 and takes the
            // first. Swapping before a little-endian write puts the high byte first, as PNM
            // requires.
            for (size_t i = 0; i < rgb.size(); i += isGray ? 3 : 1)
                stream.WriteLE(SwapEndian(Round<uint16_t>(rgb[i] * 65535.0)));
        } else {
            for (const TRgba pixel : RgbaRowFromTop(image, y))
                stream.Write(BytesOf(std::array{pixel.R, pixel.G, pixel.B}).substr(0, isGray ? 1 : 3));
        }
    }
}

} // namespace tarn
