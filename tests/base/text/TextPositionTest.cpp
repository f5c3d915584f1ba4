/*
 * Checks that a position, a line and a character in it both counted from zero, comes out the same
 * from three routes: TextPositionAt on the whole text, TTextLines built once and asked many times,
 * and TTextCounter fed piece by piece. The first test fixes the rules with a table, and the second
 * takes TextPositionAt as the reference for the other two.
 */
#include "base/text/TextPosition.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

TEST(TextPosition, CountsLinesAsTheyAreReadAndCharactersAsCodePoints)
{
    const struct {
        std::string_view Text;
        TTextPosition End;
    } cases[] = {
        {"", {0, 0}},
        {"ab", {0, 2}},
        {"a\nb", {1, 1}},
        {"a\r\nb", {1, 1}},
        {"a\rb", {1, 1}},
        {"a\n\rb", {1, 1}},
        {"a\r\rb", {2, 1}},
        {"a\n\nb", {2, 1}},
        {"a\r\n\rb", {2, 1}},
        {"a\n", {1, 0}},
        {"a\r", {1, 0}},
        {"x\n\xC3\xA9\xE2\x82\xAC=", {1, 3}},
        // A byte that is not UTF-8 is a character of its own.
        {"\xFF-", {0, 2}},
    };
    for (const auto& [text, end] : cases)
        EXPECT_EQ(TextPositionAt(text, text.size()), end) << testing::PrintToString(std::string(text));
}

TEST(TextPosition, GivesTheSameWhereverTheTextIsCutIntoPiecesOrAskedAgainAfterItWasOverwritten)
{
    for (const std::string_view text :
         {"ab\r\ncd\n\re\r\rf\n\xC3\xA9g\r", "\n\r\n\r\r\n\n", "a\r\n\nb", "\xE2\x82\xAC\r\n\xE2\x82\xAC"}) {
        std::string overwritten(text);
        const TTextLines lines(overwritten);
        // Filling the text with "x" shows any lookup that still reads the caller's buffer, since
        // its line ends and multi-byte characters are gone.
        overwritten.assign(overwritten.size(), 'x');

        for (size_t offset = 0; offset <= text.size(); ++offset) {
            const TTextPosition expected = TextPositionAt(text, offset);
            EXPECT_EQ(lines.PositionAt(offset), expected) << offset;
            // Three pieces, so that one may be the second byte of a line end alone.
            for (size_t cut = 0; cut <= offset; ++cut)
                for (size_t second = cut; second <= offset; ++second) {
                    TTextCounter counter;
                    counter.Count(text.substr(0, cut));
                    counter.Count(text.substr(cut, second - cut));
                    counter.Count(text.substr(second, offset - second));
                    EXPECT_EQ(counter.Position(), expected) << offset << " cut at " << cut << " and " << second;
                }
        }
        // An offset beyond the end gives the position of the end.
        EXPECT_EQ(lines.PositionAt(text.size() + 10), TextPositionAt(text, text.size()));
    }
}

} // namespace
} // namespace tarn
