/*
 * Turns a colour name, with or without a number at its end, into a colour. The name is split at
 * its first digit, the word is looked up in a sorted table, and the number then selects a grey
 * level or one of four shades. Words that are also web colours can differ from them: gray, green,
 * maroon and purple have their X11 values here.
 */
#include "images/codecs/ColorNames.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace tarn {
namespace {

// A row of the table. Rgb is the colour of the bare name, as 0xRRGGBB. The first shade can differ
// from it: "brown" is 0xA52A2A, but "brown1" is 0xFF4040. Zero in BrightestShade means that the
// name takes no shade number.
struct TNamedColor {
    std::string_view Name;
    uint32_t Rgb;
    /// The first of four numbered shades, for the names that have them.
    uint32_t BrightestShade = 0;
};

// clang-format off
/// Sorted by name.
constexpr TNamedColor Colors[] = {
    {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7, 0xFFEFDB}, {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4, 0x7FFFD4}, {"azure", 0xF0FFFF, 0xF0FFFF}, {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4, 0xFFE4C4}, {"black", 0x000000}, {"blanchedalmond", 0xFFEBCD}, {"blue", 0x0000FF, 0x0000FF},
    {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A, 0xFF4040}, {"burlywood", 0xDEB887, 0xFFD39B},
    {"cadetblue", 0x5F9EA0, 0x98F5FF}, {"chartreuse", 0x7FFF00, 0x7FFF00}, {"chocolate", 0xD2691E, 0xFF7F24},
    {"coral", 0xFF7F50, 0xFF7256}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC, 0xFFF8DC},
    {"crimson", 0xDC143C}, {"cyan", 0x00FFFF, 0x00FFFF}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B, 0xFFB90F}, {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B}, {"darkolivegreen", 0x556B2F, 0xCAFF70}, {"darkorange", 0xFF8C00, 0xFF7F00},
    {"darkorchid", 0x9932CC, 0xBF3EFF}, {"darkred", 0x8B0000}, {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F, 0xC1FFC1}, {"darkslateblue", 0x483D8B}, {"darkslategray", 0x2F4F4F, 0x97FFFF},
    {"darkturquoise", 0x00CED1}, {"darkviolet", 0x9400D3}, {"deeppink", 0xFF1493, 0xFF1493},
    {"deepskyblue", 0x00BFFF, 0x00BFFF}, {"dimgray", 0x696969}, {"dodgerblue", 0x1E90FF, 0x1E90FF},
    {"firebrick", 0xB22222, 0xFF3030}, {"floralwhite", 0xFFFAF0}, {"forestgreen", 0x228B22}, {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC}, {"ghostwhite", 0xF8F8FF}, {"gold", 0xFFD700, 0xFFD700}, {"goldenrod", 0xDAA520, 0xFFC125},
    {"gray", 0xBEBEBE}, {"green", 0x00FF00, 0x00FF00}, {"greenyellow", 0xADFF2F}, {"honeydew", 0xF0FFF0, 0xF0FFF0},
    {"hotpink", 0xFF69B4, 0xFF6EB4}, {"indianred", 0xCD5C5C, 0xFF6A6A}, {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0, 0xFFFFF0}, {"khaki", 0xF0E68C, 0xFFF68F}, {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5, 0xFFF0F5}, {"lawngreen", 0x7CFC00}, {"lemonchiffon", 0xFFFACD, 0xFFFACD},
    {"lightblue", 0xADD8E6, 0xBFEFFF}, {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF, 0xE0FFFF},
    {"lightgoldenrod", 0xEEDD82, 0xFFEC8B}, {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90}, {"lightpink", 0xFFB6C1, 0xFFAEB9}, {"lightsalmon", 0xFFA07A, 0xFFA07A},
    {"lightseagreen", 0x20B2AA}, {"lightskyblue", 0x87CEFA, 0xB0E2FF}, {"lightslateblue", 0x8470FF},
    {"lightslategray", 0x778899}, {"lightsteelblue", 0xB0C4DE, 0xCAE1FF}, {"lightyellow", 0xFFFFE0, 0xFFFFE0},
    {"lime", 0x00FF00}, {"limegreen", 0x32CD32}, {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF, 0xFF00FF},
    {"maroon", 0xB03060, 0xFF34B3}, {"mediumaquamarine", 0x66CDAA}, {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3, 0xE066FF}, {"mediumpurple", 0x9370DB, 0xAB82FF}, {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE}, {"mediumspringgreen", 0x00FA9A}, {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585}, {"midnightblue", 0x191970}, {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1, 0xFFE4E1}, {"moccasin", 0xFFE4B5}, {"navajowhite", 0xFFDEAD, 0xFFDEAD}, {"navy", 0x000080},
    {"navyblue", 0x000080}, {"oldlace", 0xFDF5E6}, {"olive", 0x808000}, {"olivedrab", 0x6B8E23, 0xC0FF3E},
    {"orange", 0xFFA500, 0xFFA500}, {"orangered", 0xFF4500, 0xFF4500}, {"orchid", 0xDA70D6, 0xFF83FA},
    {"palegoldenrod", 0xEEE8AA}, {"palegreen", 0x98FB98, 0x9AFF9A}, {"paleturquoise", 0xAFEEEE, 0xBBFFFF},
    {"palevioletred", 0xDB7093, 0xFF82AB}, {"papayawhip", 0xFFEFD5}, {"peachpuff", 0xFFDAB9, 0xFFDAB9},
    {"peru", 0xCD853F}, {"pink", 0xFFC0CB, 0xFFB5C5}, {"plum", 0xDDA0DD, 0xFFBBFF}, {"powderblue", 0xB0E0E6},
    {"purple", 0xA020F0, 0x9B30FF}, {"red", 0xFF0000, 0xFF0000}, {"rosybrown", 0xBC8F8F, 0xFFC1C1},
    {"royalblue", 0x4169E1, 0x4876FF}, {"saddlebrown", 0x8B4513}, {"salmon", 0xFA8072, 0xFF8C69},
    {"sandybrown", 0xF4A460}, {"seagreen", 0x2E8B57, 0x54FF9F}, {"seashell", 0xFFF5EE, 0xFFF5EE},
    {"sienna", 0xA0522D, 0xFF8247}, {"silver", 0xC0C0C0}, {"skyblue", 0x87CEEB, 0x87CEFF},
    {"slateblue", 0x6A5ACD, 0x836FFF}, {"slategray", 0x708090, 0xC6E2FF}, {"snow", 0xFFFAFA, 0xFFFAFA},
    {"springgreen", 0x00FF7F, 0x00FF7F}, {"steelblue", 0x4682B4, 0x63B8FF}, {"tan", 0xD2B48C, 0xFFA54F},
    {"teal", 0x008080}, {"thistle", 0xD8BFD8, 0xFFE1FF}, {"tomato", 0xFF6347, 0xFF6347},
    {"turquoise", 0x40E0D0, 0x00F5FF}, {"violet", 0xEE82EE}, {"violetred", 0xD02090, 0xFF3E96},
    {"wheat", 0xF5DEB3, 0xFFE7BA}, {"white", 0xFFFFFF}, {"whitesmoke", 0xF5F5F5}, {"yellow", 0xFFFF00, 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
};
// clang-format on

constexpr double ShadeBrightness[] = {1, 0.932, 0.804, 0.548};

// Scales each channel by a brightness from 0 to 1; more could overflow the byte.
TRgba Scaled(uint32_t rgb, double brightness)
{
    // Adding 0.499 rounds to the nearest value but sends an exact half down: 255 * 0.5 = 127.5
    // becomes 127, not 128. At brightness 1 each channel comes out unchanged.
    const auto channel = [&](int shift) { return static_cast<uint8_t>((rgb >> shift & 255) * brightness + 0.499); };
    return {channel(16), channel(8), channel(0)};
}

} // namespace

std::optional<TRgba> NamedColor(std::string_view name)
{
    // A name without digits is one word up to its end.
    const size_t wordEnd = std::min(CharsPos(DecimalDigits, name), name.size());
    // The table spells only "gray", so this makes "darkslategrey" and "grey50" work as well.
    const std::string word = StringReplaceAll(name.substr(0, wordEnd), "grey", "gray");
    // The binary search relies on the order of the table: a row out of place could make names
    // impossible to find. The comparison is exact, so "Red" and "light gray" do not match.
    const auto color = std::ranges::lower_bound(Colors, word, {}, &TNamedColor::Name);
    // The search gives the first name that is not less than the word, which may be another name or
    // the end of the table.
    if (color == std::end(Colors) || color->Name != word)
        return std::nullopt;
    if (wordEnd == name.size())
        return Scaled(color->Rgb, 1);

    // Text that is no number becomes -1, which fails both range checks below and so gives no
    // colour.
    const int number = TryStrToInt(name.substr(wordEnd)).value_or(-1);
    // For gray the number is a percentage of white, so "gray0" is black and "gray100" is white,
    // while plain "gray" is 0xBEBEBE. "gray3" is thus a very dark grey: 255 * 0.03 = 7.65, which
    // rounds to 8.
    if (word == "gray" && number >= 0 && number <= 100)
        return Scaled(0xFFFFFF, number / 100.0);
    // Shades count from 1, the array from 0. "red2" takes 0xFF0000 at 0.932: 255 * 0.932 = 237.66,
    // so its red is 238. "red5" and "red0" are out of range, and "beige1" has no shades, so they
    // give nothing.
    if (color->BrightestShade != 0 && number >= 1 && number <= 4)
        return Scaled(color->BrightestShade, ShadeBrightness[number - 1]);
    return std::nullopt;
}

} // namespace tarn
