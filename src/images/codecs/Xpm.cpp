/*
 * Reads and writes XPM pictures, in which string literals hold first the sizes, then one
 * definition per colour, then one string of colour codes per row. The decoder takes the literals
 * strictly in that order and looks each code up in a map. The encoder goes over the pixels twice:
 * once to number the colours, once to write their codes. When writing, alpha is reduced to clear
 * or opaque.
 */
#include "base/Lists.h"
#include "base/stream/ByteReader.h"
#include "base/stream/OutputStream.h"
#include "base/text/StringMap.h"
#include "images/codecs/Codecs.h"
#include "images/codecs/ColorNames.h"
#include "images/codecs/Raster.h"

namespace tarn {
namespace {

constexpr TRgba Transparent = {0, 0, 0, 0};

/// The file is C source; only its string literals count.
std::string_view ReadLiteral(TByteReader& in)
{
    for (;;) {
        // Stops at a quote or a slash, whichever comes first, so that quotes inside comments are
        // not taken for literals. A slash that opens no comment is passed over.
        in.ReadUpto("\"/");
        if (in.Read<char>() == '"')
            break;
        if (in.Rest().starts_with('*')) {
            // Of a comment without its end, this skips more than there is, and raises.
            in.Skip(in.Rest().find("*/", 1));
            in.Skip(2);
        }
    }

    const std::string_view text = in.ReadUpto('"');
    in.Skip(1);
    return text;
}

/// Each channel has one to four digits.
std::optional<TRgba> HexColor(std::string_view digits)
{
    // \"F00\" has one digit per channel, each scaled from 0..15; with four digits the range is
    // 0..65535.
    const size_t channelDigits = digits.size() / 3;
    if (digits.size() % 3 != 0 || channelDigits < 1 || channelDigits > 4 ||
        !std::ranges::all_of(digits, [](char c) { return HexDigitValue(c).has_value(); }))
        return std::nullopt;

    const auto channel = [&](int i) {
        return ScaleToByte(StrHexToInt(digits.substr(i * channelDigits, channelDigits)), (1 << 4 * channelDigits) - 1);
    };
    return TRgba{channel(0), channel(1), channel(2)};
}

/// A definition gives colours for several kinds of display, as in "m white c light blue"; the richest one is taken.
TRgba DefinedColor(std::string_view definition)
{
    constexpr std::string_view KeysByRichness[] = {"c", "g", "g4", "m", "s"};

    // Words are joined without blanks under the last key seen: \"m white c light blue\" gives
    // \"white\" for m and \"lightblue\" for c. Words before any key count as c.
    std::array<std::string, std::size(KeysByRichness)> values;
    size_t current = 0;
    for (const std::string_view word : CreateTokens(definition)) {
        if (const auto key = IndexOf(KeysByRichness, word))
            current = *key;
        else
            values[current] += LowerCase(word);
    }

    // The values are in the order of the keys, so the first that is not empty is the richest.
    const auto value = std::ranges::find_if_not(values, &std::string::empty);
    const std::string name = value == values.end() ? "" : *value;
    if (name == "none")
        return Transparent;
    if (const auto color = name.starts_with('#') ? HexColor(name.substr(1)) : NamedColor(name))
        return *color;
    throw EInvalidImageFormat("the colour \"{}\" is not known", SReadableForm(name));
}

std::string_view ReadCode(std::string_view& text, size_t codeLength)
{
    // Codes are cut by length, not at blanks, because a blank may be part of a code. The caller's
    // text moves on to what follows.
    const std::string_view code = TByteReader(text).ReadBytes(codeLength);
    text.remove_prefix(codeLength);
    return code;
}

/// One number for each colour that the format can tell apart.
uint32_t ColorKey(TRgba pixel)
{
    // Every pixel with alpha below 128 gets the same key, whatever its colour; the rest lose their
    // alpha and become opaque.
    return std::bit_cast<uint32_t>(pixel.A < 128 ? Transparent : TRgba{pixel.R, pixel.G, pixel.B});
}

// 64 letters, without quote or backslash, so that codes need no escapes in a C literal.
constexpr std::string_view CodeLetters = ".#+@$%&=-;0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQR";

void WriteCode(TOutputStream& stream, size_t index, int codeLength)
{
    // The index is written in base 64, lowest digit first: 70 with two letters is 6 and then 1,
    // \"&#\". Definitions and rows both use this function, so their codes agree.
    for (int i = 0; i < codeLength; ++i, index /= CodeLetters.size())
        stream.Write(CodeLetters[index % CodeLetters.size()]);
}

} // namespace

bool IsXpm(std::string_view data)
{
    return TrimLeft(data).starts_with("/* XPM */");
}

std::unique_ptr<TTarnImage> DecodeXpm(std::string_view data)
{
    TByteReader in(data);
    std::string_view header = ReadLiteral(in);
    // A missing or unreadable number becomes 0, which the checks below refuse.
    const auto nextValue = [&] { return TryStrToInt(NextToken(header)).value_or(0); };
    const int width = nextValue();
    const int height = nextValue();
    const int colorCount = nextValue();
    const int codeLength = nextValue();
    // Each pixel takes at least one letter, so a byte cannot stand for more than one pixel.
    CheckClaimedSize(width, height, data.size(), 1);
    if (colorCount <= 0 || codeLength <= 0)
        throw EInvalidImageFormat("there are no colours");

    // The keys are views into `data`, not copies. A code that is defined twice keeps its last
    // colour.
    std::unordered_map<std::string_view, TRgba> colors;
    for (int i = 0; i < colorCount; ++i) {
        std::string_view line = ReadLiteral(in);
        const std::string_view code = ReadCode(line, codeLength);
        colors[code] = DefinedColor(line);
    }

    auto image = NewByteImage(4, width, height);
    for (int y = 0; y < height; ++y) {
        std::string_view line = ReadLiteral(in);
        for (TRgba& pixel : std::span(RowFromTop<TRgba>(*image, y), width)) {
            const auto color = colors.find(ReadCode(line, codeLength));
            if (color == colors.end())
                throw EInvalidImageFormat("row {} uses a colour that is not defined", y);
            pixel = color->second;
        }
    }
    return image;
}

void EncodeXpm(const TTarnImage& image, TOutputStream& stream)
{
    std::vector<TRgba> colors;
    // Maps a colour key to its place in `colors`. Only a key that is new adds a colour, so places
    // follow the order of first appearance.
    std::unordered_map<uint32_t, size_t> indexes;
    for (uint32_t y = 0; y < image.Height(); ++y)
        for (const TRgba pixel : RgbaRowFromTop(image, y))
            if (indexes.try_emplace(ColorKey(pixel), colors.size()).second)
                colors.push_back(std::bit_cast<TRgba>(ColorKey(pixel)));

    int codeLength = 1;
    // Finds the shortest length with enough codes: 64 colours need one letter, 65 need two.
    for (size_t codes = CodeLetters.size(); codes < colors.size(); codes *= CodeLetters.size())
        ++codeLength;

    stream.Write(FormatDot("/* XPM */\nstatic const char *image[] = {{\n\"{} {} {} {}\"", image.Width(), image.Height(),
                           colors.size(), codeLength));
    for (size_t i = 0; i < colors.size(); ++i) {
        const TRgba color = colors[i];
        // The comma goes before each literal after the header, so none trails after the last.
        stream.Write(",\n\"");
        WriteCode(stream, i, codeLength);
        stream.Write(color.A == 0 ? " c None\"" : FormatDot(" c #{:02X}{:02X}{:02X}\"", color.R, color.G, color.B));
    }

    for (uint32_t y = 0; y < image.Height(); ++y) {
        stream.Write(",\n\"");
        for (const TRgba pixel : RgbaRowFromTop(image, y))
            WriteCode(stream, indexes[ColorKey(pixel)], codeLength);
        stream.Write('"');
    }
    stream.Write("\n};\n");
}

} // namespace tarn
