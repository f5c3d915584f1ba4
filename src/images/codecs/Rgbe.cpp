/*
 * Converts Radiance pictures to float RGB images and back. The decoder reads the text header,
 * checks the size, then takes the rows in file order through one reused buffer, mirrors them if
 * the header says so, and scales the mantissas to floats. Each row shows by its first four bytes
 * whether it is packed channel by channel or made of whole pixels. The encoder writes whole pixels
 * only, without repeats.
 */
#include "base/stream/ByteReader.h"
#include "base/stream/OutputStream.h"
#include "base/text/Strings.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/Raster.h"

#include <cmath>

namespace tarn {
namespace {

/// Three mantissas and the exponent that they share.
using TRgbe = std::array<uint8_t, 4>;

constexpr int ExponentBias = 128;

struct TResolution {
    int64_t Width;
    int64_t Height;
    bool BottomUp;
    bool RightToLeft;
};

std::string_view ReadLine(TByteReader& in)
{
    const std::string_view line = in.ReadUpto('\n');
    in.Skip(1);
    return Trim(line);
}

TResolution ReadHeader(TByteReader& in)
{
    // An empty line ends the variables. The \"#?\" line passes through the same loop, and a file
    // without a FORMAT line is accepted.
    for (std::string_view line; !(line = ReadLine(in)).empty();)
        if (line.starts_with("FORMAT=") && !line.ends_with("32-bit_rle_rgbe"))
            throw EInvalidImageFormat("\"{}\" is not supported", SReadableForm(line));

    const std::string_view line = ReadLine(in);
    const auto words = CreateTokens(line);
    // The Y axis has to come first, since rows are read as horizontal lines: \"-Y 480 +X 640\" is
    // 640 wide, 480 high, from the top down and from left to right.
    if (words.size() != 4 || words[0].substr(1) != "Y" || words[2].substr(1) != "X")
        throw EInvalidImageFormat("the resolution \"{}\" is not supported", SReadableForm(line.substr(0, 40)));
    // A side that is not a number becomes 0, which CheckClaimedSize then refuses.
    return {TryStrToInt64(words[3]).value_or(0), TryStrToInt64(words[1]).value_or(0), words[0] == "+Y",
            words[2] == "-X"};
}

// Must be called before the pixels are stored: `room` is what is left of the row, and the writes
// after it are not checked again.
void CheckRunLength(size_t count, size_t room)
{
    if (count == 0 || count > room)
        throw EInvalidImageFormat("a run of {} pixels does not fit its row", count);
}

void ReadPackedChannel(TByteReader& in, std::span<TRgbe> row, int channel)
{
    for (size_t x = 0; x < row.size();) {
        // Codes above 128 repeat one value, so 130 stands for two copies of the next byte. Codes
        // up to 128 announce that many separate values.
        const auto code = in.Read<uint8_t>();
        const bool isRun = code > 128;
        const size_t count = isRun ? code - 128 : code;
        CheckRunLength(count, row.size() - x);

        const std::string_view values = in.ReadBytes(isRun ? 1 : count);
        for (size_t i = 0; i < count; ++i)
            row[x++][channel] = values[isRun ? 0 : i];
    }
}

/// Whole pixels, among which (1, 1, 1, N) repeats the one before; such counts in a row are the digits of one number.
void ReadPlainRow(TByteReader& in, std::span<TRgbe> row)
{
    // The lowest digit comes first: (1, 1, 1, 4) followed by (1, 1, 1, 1) repeats a pixel 4 and
    // then 1 << 8 = 256 times.
    int shift = 0;
    for (size_t x = 0; x < row.size();) {
        const auto pixel = in.Read<TRgbe>();
        // The first pixel of a row has none before it to repeat, so there even (1, 1, 1, N) is a
        // colour.
        if (x == 0 || pixel[0] != 1 || pixel[1] != 1 || pixel[2] != 1) {
            row[x++] = pixel;
            shift = 0;
            continue;
        }

        // A zero is a valid digit that adds no pixels but still moves the shift on, hence no
        // length check for it.
        const size_t count = size_t{pixel[3]} << shift;
        if (count > 0)
            CheckRunLength(count, row.size() - x);
        std::fill_n(row.begin() + x, count, row[x - 1]);
        x += count;
        // The cap keeps the shift below the width of a 64-bit size_t, however many zero digits
        // follow each other.
        shift = std::min(shift + 8, 32);
    }
}

void ReadRow(TByteReader& in, std::span<TRgbe> row)
{
    // For a row of 640 pixels the mark is 2, 2, 2, 128. It is only peeked at, because without it
    // these bytes are already the first pixel. Widths from 0x8000 up are read as plain rows.
    const TRgbe packedMark = {2, 2, uint8_t(row.size() >> 8), uint8_t(row.size())};
    if (row.size() >= 0x8000 || !in.Rest().starts_with(BytesOf(packedMark))) {
        ReadPlainRow(in, row);
        return;
    }

    in.Skip(sizeof(packedMark));
    for (int channel = 0; channel < 4; ++channel)
        ReadPackedChannel(in, row, channel);
}

// Infinity and other huge values are cut to 1e38, whose exponent of 127 gives the largest exponent
// byte, 255.
TRgbe ToRgbe(const float* rgb)
{
    // The comparison also turns NaN into 0.
    const auto storable = [](float value) { return value > 0 ? std::min(value, 1e38f) : 0.0f; };
    const float red = storable(rgb[0]);
    const float green = storable(rgb[1]);
    const float blue = storable(rgb[2]);

    const float brightest = std::max({red, green, blue});
    if (brightest < 1e-32f)
        return {};

    int exponent = 0;
    // The brightest value is brought to 128..255: (1, 0.5, 0.25) has exponent 1 and scale 128, and
    // is stored as 128, 64, 32, 129. Having one mantissa of at least 128, such a pixel is never
    // mistaken for a repeat or for the mark of a packed row.
    std::frexp(brightest, &exponent);
    const float scale = std::ldexp(256.0f, -exponent);
    return {uint8_t(red * scale), uint8_t(green * scale), uint8_t(blue * scale), uint8_t(exponent + ExponentBias)};
}

} // namespace

bool IsRgbe(std::string_view data)
{
    return data.starts_with("#?");
}

std::unique_ptr<TTarnImage> DecodeRgbe(std::string_view data)
{
    TByteReader in(data);
    const TResolution size = ReadHeader(in);
    CheckClaimedSize(size.Width, size.Height, data.size(), 64);

    auto image = NewFloatImage(3, size.Width, size.Height);
    std::vector<TRgbe> row(size.Width);
    for (uint32_t y = 0; y < size.Height; ++y) {
        ReadRow(in, row);
        // Mirrored only once the row is complete, as repeats refer to the pixel before them in
        // file order.
        if (size.RightToLeft)
            std::ranges::reverse(row);

        float* samples = RowFromTop<float>(*image, size.BottomUp ? size.Height - 1 - y : y);
        for (const TRgbe& pixel : row) {
            // Exponent byte 0 means black. The extra 8 treats the mantissas as parts of 256: byte
            // 129 gives 2^-7, which turns 128 back into 1.
            const float scale = pixel[3] == 0 ? 0 : std::ldexp(1.0f, pixel[3] - ExponentBias - 8);
            for (int i = 0; i < 3; ++i)
                *samples++ = pixel[i] * scale;
        }
    }
    return image;
}

void EncodeRgbe(const TTarnImage& image, TOutputStream& stream)
{
    stream.Write(FormatDot("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y {} +X {}\n", image.Height(), image.Width()));
    for (uint32_t y = 0; y < image.Height(); ++y) {
        const std::vector<float> rgb = FloatRgbRowFromTop(image, y);
        for (size_t i = 0; i < rgb.size(); i += 3)
            stream.WriteLE(ToRgbe(&rgb[i]));
    }
}

} // namespace tarn
