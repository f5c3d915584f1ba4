/*
 * Parses text with markup into lines whose pieces are either text or commands. One reader eats the
 * text from the front: at "<" or "&" it tries a tag or an entity, and whatever it does not
 * recognise becomes text. Commands are stored where their tags stand, without checking that they
 * pair up; that is left to TPrintState, which applies them.
 */
#include "fonts/richtext/Markup.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

using enum TTextCommand;

constexpr size_t NotFound = std::string_view::npos;

constexpr TReplacement Entities[] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""}};

constexpr std::pair<std::string_view, TTextCommand> SimpleTags[] = {
    {"<b>", tcBold},        {"</b>", tcBoldEnd},  {"<i>", tcItalic},       {"</i>", tcItalicEnd},
    {"</font>", tcFontEnd}, {"<small>", tcSmall}, {"</small>", tcSmallEnd}};

// "ff0000" gives a command; "fff" and "red" give none, which leaves the whole tag in the text.
std::optional<TTextPropertyCommand> ColorCommand(std::string_view hex)
{
    const bool allDigits = std::ranges::all_of(hex, [](char c) { return HexDigitValue(c).has_value(); });
    if (!allDigits || (hex.size() != 6 && hex.size() != 8))
        return std::nullopt;
    return TTextPropertyCommand{.Command = tcFontColor, .Color = HexToColor(hex)};
}

/// A percentage, a size from 1 to 7, or a signed step from the normal size.
std::optional<float> RelativeSize(std::string_view value)
{
    if (value.ends_with('%')) {
        // "150%" gives 1.5. Percentages are not held to the range of the sizes 1 to 7.
        const std::optional<double> percent = TryStrToFloatDot(SuffixRemove("%", value));
        return percent ? std::optional<float>(*percent / 100) : std::nullopt;
    }

    const std::optional<int32_t> number = TryStrToInt(value);
    if (!number)
        return std::nullopt;

    constexpr int64_t NormalSize = 3;
    // "+1" gives 3 + 1 = 4, "2" stays 2, "-5" gives -2 and is raised to 1. The sum is made in 64
    // bits, so that a step near the limit of int32_t cannot overflow.
    const int64_t htmlSize = std::clamp<int64_t>(SCharIs(value, 0, "+-") ? NormalSize + *number : *number, 1, 7);
    // Size 3 gives 1, size 2 gives 0.825, and size 4 gives 1 / 0.825, about 1.21.
    return std::pow(SmallerFontScale, NormalSize - htmlSize);
}

std::optional<TTextPropertyCommand> SizeCommand(std::string_view value)
{
    if (const std::optional<float> size = RelativeSize(value))
        return TTextPropertyCommand{.Command = tcFontSize, .RelativeSize = *size};
    return std::nullopt;
}

/// Each Read function takes its construct from the front of the text if it stands there, and tells whether it did.
class TMarkupReader {
public:
    TMarkupReader(std::vector<TTextLine>& lines, std::string_view text) : FLines(lines), FRest(text) {}

    void ReadAll()
    {
        // The other functions write to FLines.back(), so a line must exist first. It also gives an
        // empty text its one line.
        FLines.emplace_back();
        while (!FRest.empty())
            if (!(FRest[0] == '<' && ReadTag()) && !(FRest[0] == '&' && ReadEntity()))
                ReadText();
    }

private:
    // Changes FRest only on a match, so that callers can try one alternative after another.
    bool Skip(std::string_view prefix)
    {
        const bool found = IsPrefix(prefix, FRest, TCase::Ignore);
        if (found)
            FRest.remove_prefix(prefix.size());
        return found;
    }

    /// Text that follows text joins its piece, so that wrapping sees whole words.
    void AddText(std::string_view text)
    {
        // "a&amp;b" arrives in three calls and becomes the single piece "a&b". A command in
        // between starts a new piece.
        TTextLine& line = FLines.back();
        if (line.empty() || !std::holds_alternative<std::string>(line.back()))
            line.emplace_back(std::string());
        std::get<std::string>(line.back()) += text;
    }

    void ReadText()
    {
        // The search starts at 1 because a "<" or "&" at the front has already been refused as
        // markup. Taking it as text makes each round consume something, so ReadAll comes to an
        // end.
        const std::string_view text = FRest.substr(0, CharsPos("<&", FRest, 1));
        AddText(text);
        FRest.remove_prefix(text.size());
    }

    bool ReadEntity()
    {
        for (const auto& [entity, character] : Entities) {
            if (Skip(entity)) {
                // The character is not parsed again: "&amp;lt;" ends up as the text "&lt;".
                AddText(character);
                return true;
            }
        }
        return false;
    }

    bool ReadTag()
    {
        // A "</p>" is dropped, since the break was made by "<p>". Each reader leaves FRest alone
        // when it fails, so the next one sees the same text.
        return ReadLineBreak() || Skip("</p>") || ReadComment() || ReadSimpleTag() ||
               ReadFontTag("<font color=\"#", ColorCommand) || ReadFontTag("<font size=\"", SizeCommand);
    }

    bool ReadLineBreak()
    {
        // "a<br>b" gives two lines; "a<p>b" gives three, the middle one empty.
        const size_t newLines = Skip("<p>") ? 2 : Skip("<br>") || Skip("<br/>") || Skip("<br />") ? 1 : 0;
        FLines.resize(FLines.size() + newLines);
        return newLines > 0;
    }

    bool ReadComment()
    {
        constexpr std::string_view Start = "<!--", End = "-->";
        if (FNoCommentEnds || !FRest.starts_with(Start))
            return false;

        // The search begins after the opening, so the dashes of "<!-->" do not close it. If no end
        // is found here, none can follow a later start either, as FRest only loses characters from
        // its front.
        const size_t end = FRest.find(End, Start.size());
        FNoCommentEnds = end == NotFound;
        if (!FNoCommentEnds)
            FRest.remove_prefix(end + End.size());
        return !FNoCommentEnds;
    }

    bool ReadSimpleTag()
    {
        for (const auto& [tag, command] : SimpleTags) {
            if (Skip(tag)) {
                FLines.back().emplace_back(TTextPropertyCommand{command});
                return true;
            }
        }
        return false;
    }

    bool ReadFontTag(std::string_view start, std::optional<TTextPropertyCommand> (*parseValue)(std::string_view))
    {
        constexpr std::string_view End = "\">";
        // FRest is cut only after every check has passed, so a tag with a bad value remains text
        // as a whole.
        if (!IsPrefix(start, FRest, TCase::Ignore))
            return false;

        // The value runs to the next quote, and ">" must follow at once, so a tag with two
        // attributes is not accepted. In <font size="+1"> the value starts at 12 and the quote is
        // at 14, so 16 characters are removed.
        const size_t end = FRest.find('"', start.size());
        if (end == NotFound || !FRest.substr(end).starts_with(End))
            return false;

        const auto command = parseValue(FRest.substr(start.size(), end - start.size()));
        if (!command)
            return false;

        FLines.back().emplace_back(*command);
        FRest.remove_prefix(end + End.size());
        return true;
    }

    std::vector<TTextLine>& FLines;
    std::string_view FRest;
    /// Spares each further comment start a search to the end of the text.
    bool FNoCommentEnds = false;
};

} // namespace

void AddTextWithHtml(std::vector<TTextLine>& lines, std::string_view text)
{
    TMarkupReader(lines, text).ReadAll();
}

} // namespace tarn
