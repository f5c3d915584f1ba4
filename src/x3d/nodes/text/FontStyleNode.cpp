/*
 * Turns the words of the family and justify fields into enumerators and back, and picks the font
 * that the node's fields lead to. Words are matched by their position in tables that mirror the
 * enumerations, so a table and its enumeration must change together. Words that are not known
 * cause a warning and are passed over or replaced by a default.
 */
#include "x3d/nodes/text/FontStyleNode.h"

#include "base/Log.h"
#include "base/text/Strings.h"
#include "fonts/Font.h"
#include "x3d/nodes/text/DefaultFonts.h"

#include <algorithm>

namespace tarn {

namespace {

using enum TX3DFontStyle;

// In the order of the enumerations.
constexpr std::string_view FamilyWords[] = {"SERIF", "SANS", "TYPEWRITER"};
constexpr std::string_view JustifyWords[] = {"FIRST", "BEGIN", "MIDDLE", "END"};
// The empty entry keeps the positions in step with the table above, so that "LEFT" at 1 is
// `fjBegin`. It is never matched, because `StringToJustify` returns early for an empty word.
constexpr std::string_view Vrml1JustifyWords[] = {"", "LEFT", "CENTER", "RIGHT"};

template <class TEnum>
std::optional<TEnum> FromWord(std::span<const std::string_view> words, std::string_view word)
{
    // The position found is the enumerator's value: "MIDDLE" is at 2, which is `fjMiddle`.
    const auto found = std::ranges::find(words, word);
    return found == words.end() ? std::nullopt : std::optional(static_cast<TEnum>(found - words.begin()));
}

std::string JustifyWord(TX3DFontJustify justify)
{
    return std::string(JustifyWords[static_cast<size_t>(justify)]);
}

} // namespace

TX3DFontFamily TFontStyleNode::Family() const
{
    for (const std::string& word : FdFamily.Items()) {
        // Compared exactly, unlike the justify words: "Serif" gives a warning and is skipped.
        if (const auto family = FromWord<TX3DFontFamily>(FamilyWords, word))
            return *family;
        WritelnWarning("VRML/X3D", "Font family \"{}\" not supported", word);
    }
    return TX3DFontFamily::ffSerif;
}

void TFontStyleNode::SetFamily(TX3DFontFamily family)
{
    FdFamily.Send(std::vector{std::string(FamilyWords[static_cast<size_t>(family)])});
}

bool TFontStyleNode::Bold() const
{
    return Style() == fsBold || Style() == fsBoldItalic;
}

bool TFontStyleNode::Italic() const
{
    return Style() == fsItalic || Style() == fsBoldItalic;
}

void TFontStyleNode::SetBoldItalic(bool bold, bool italic)
{
    // Both flags share one field, so `SetBold` and `SetItalic` pass the present value of the other
    // flag to keep it.
    if (bold)
        SetStyle(italic ? fsBoldItalic : fsBold);
    else
        SetStyle(italic ? fsItalic : fsPlain);
}

TX3DFontJustify TFontStyleNode::JustifyItem(size_t index, TX3DFontJustify fallback) const
{
    return index < FdJustify.Count() ? StringToJustify(FdJustify.Items()[index], fallback) : fallback;
}

void TFontStyleNode::SetJustifyItems(TX3DFontJustify major, TX3DFontJustify minor)
{
    // Writes both items even when one changes. On an empty field, `SetJustify(fjEnd)` gives "END",
    // "FIRST".
    FdJustify.Send(std::vector{JustifyWord(major), JustifyWord(minor)});
}

TX3DFontJustify TFontStyleNode::StringToJustify(std::string_view word, TX3DFontJustify fallback) const
{
    if (word.empty())
        return fallback;

    const std::string upper = UpperCase(word);
    // The case is compared first, so a word that is already uppercase does not use up the warning.
    if (upper != word && FWarnedJustifyCase.First())
        WritelnWarning("VRML/X3D", "Font justify value \"{}\" should be specified in uppercase", word);

    if (const auto justify = FromWord<TX3DFontJustify>(JustifyWords, upper))
        return *justify;

    if (const auto justify = FromWord<TX3DFontJustify>(Vrml1JustifyWords, upper)) {
        if (FWarnedJustifyObsolete.First())
            WritelnWarning("VRML/X3D", "Font justify \"{}\" should not be used in VRML >= 2.0, use \"{}\" instead",
                           upper, JustifyWord(*justify));
        return *justify;
    }

    if (FWarnedJustifyUnknown.First())
        WritelnWarning("VRML/X3D", "Font justify \"{}\" not supported", word);
    return fallback;
}

TTarnFont* TFontStyleNode::CustomFont() const
{
    return FCustomFont;
}

void TFontStyleNode::SetCustomFont(TTarnFont* font)
{
    FCustomFont = font;
}

TTarnFont& TFontStyleNode::Font() const
{
    // Asked at every call, so the result can change when the custom font is loaded or unloaded,
    // without a new `SetCustomFont`.
    if (FCustomFont && FCustomFont->FontLoaded())
        return *FCustomFont;
    return GetDefaultFont(Family(), Bold(), Italic());
}

} // namespace tarn
