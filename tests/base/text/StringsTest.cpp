/*
 * Runs the text helpers on short literal inputs and compares exact results, from wildcards and
 * splitting to line breaking, counters in names and UTF-8. The tests share no state, so each can
 * be read and run alone; where one call takes many inputs, a loop walks a table of cases. Letters
 * such as ğ, which take two bytes, show where lengths and positions count characters.
 */
#include "base/text/Strings.h"

#include "base/text/NameCounter.h"
#include "base/text/Paths.h"
#include "base/text/StringMap.h"
#include "base/text/UnicodeCharSet.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;

TEST(Strings, WildcardsMatchTheWholeText)
{
    const struct {
        const char* Text;
        const char* Pattern;
        bool Matches;
    } cases[] = {
        {"a.png", "*.png", true}, {"a.png.bak", "*.png", false}, {"BoxLid", "Box", false}, {"aXpng", "*.png", false},
        {"a+(b", "a+(b", true},   {"ağa", "a?a", true},          {"abab", "*ab", true},    {"", "**", true},
        {"", "?", false},         {"A.PNG", "*.png", false},
    };
    for (const auto& [text, pattern, matches] : cases)
        EXPECT_EQ(IsWild(text, pattern, TCase::Sensitive), matches) << text << " against " << pattern;

    EXPECT_TRUE(IsWild("A.PNG", "*.png", TCase::Ignore));
    // The text holds no "b", so it can't match. A matcher that tried every way to share 2000
    // letters among the stars would practically never finish.
    EXPECT_FALSE(IsWild(std::string(2000, 'a'), "*a*a*a*a*a*a*a*a*a*b", TCase::Sensitive));
}

TEST(Strings, Splitting)
{
    // Each delimiter separates two pieces, so three commas give four pieces and an empty text
    // gives one empty piece. CreateTokens instead takes a run of white space as one gap and yields
    // no empty tokens.
    EXPECT_THAT(SplitString("a,,b,", ','), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(SplitString("", ','), ElementsAre(""));
    EXPECT_THAT(CreateTokens("  ab\t\ncd"), ElementsAre("ab", "cd"));
    EXPECT_EQ(GlueStrings(SplitString(",a,", ','), "--"), "--a--");

    TTarnStringList lines;
    // "\r\n" ends one line but "\r\r" ends two, hence the empty line between "b" and "c".
    AddMultiLine(lines, "a\r\nb\r\rc\n");
    AddMultiLine(lines, "");
    EXPECT_THAT(lines, ElementsAre("a", "b", "", "c", ""));
}

TEST(Strings, PrefixAndSuffixMayNotOverlap)
{
    // "aba" starts with "ab" and ends with "ba", but both would need the same "b", so the text
    // comes back whole.
    EXPECT_EQ(PrefixSuffixRemove("ab", "ba", "aba"), "aba");
    EXPECT_EQ(PrefixSuffixRemove("ab", "ba", "ABxBA", TCase::Ignore), "x");
    EXPECT_FALSE(IsSuffix("long", "ng"));
}

TEST(Strings, ReplacingNeverLooksAtInsertedText)
{
    // The "b" made from "a" is not turned into "x"; only the "b" of the source is. An empty
    // pattern matches nothing.
    EXPECT_EQ(SReplacePatterns("abc", {{"a", "b"}, {"b", "x"}, {"", "!"}}), "bxc");
    EXPECT_EQ(StringReplaceAll("AbaB", "a", "aa", TCase::Ignore), "aabaaB");
}

TEST(Strings, Cleaning)
{
    EXPECT_EQ(SCompressWhiteSpace("a \t\r\n b"), "a b");
    EXPECT_EQ(SReadableForm("a\rı"), "a#13#305");
    EXPECT_EQ(TrimEndingNewline("a\n\r\n"), "a\n");
    EXPECT_EQ(Trim("\t ğ \n"), "ğ");
    EXPECT_EQ(Trim("  "), "");
}

TEST(Strings, BreakLineCountsCharacters)
{
    // "aaa bb" is exactly 6 characters, so the break takes the place of the space after it.
    // Without white space, the next case cuts after 3 characters, and the line end already there
    // stays but also gets the indent.
    EXPECT_EQ(BreakLine("aaa bb cccc", 6, WhiteSpaces, "\n", ">"), "aaa bb\n>cccc");
    EXPECT_EQ(BreakLine("ğğğğğ\r\nb", 3, WhiteSpaces, "\n", ">"), "ğğğ\n>ğğ\r\n>b");
}

TEST(Strings, NameCounters)
{
    const struct {
        const char* Pattern;
        bool OldSyntax;
        const char* Name;
        unsigned Replacements;
    } cases[] = {
        {"f@counter(4)-@counter(1)%d", true, "f0012-12%d", 2},
        {"@counter()@counter(x)@counter(3", false, "@counter()@counter(x)@counter(3", 0},
        {"img%d.png", false, "img%d.png", 0},
        {"a%4d%%b%x%2%d%", true, "a0012%b%x%2%d%", 1},
    };
    // The number in @counter(n) is a least width: 12 becomes 0012 for 4 and stays 12 for 1. Once
    // @counter was replaced, %d is left as it is, even with the old syntax on.
    for (const auto& [pattern, oldSyntax, name, replacements] : cases) {
        const TCountedName result = FormatNameCounter(pattern, 12, oldSyntax);
        EXPECT_EQ(result.Name, name);
        EXPECT_EQ(result.ReplacementsDone, replacements) << pattern;
    }
    EXPECT_FALSE(HasNameCounter("img%d.png", true));
    EXPECT_LT(FormatNameCounter("@counter(2000000000)", 1).Name.size(), 1000u);
}

TEST(Strings, ADotInAFolderIsNoExtension)
{
    EXPECT_EQ(DeleteFileExt("/a.b/c"), "/a.b/c");
    EXPECT_EQ(ExtractOnlyFilename("/a.b/c.x3d.gz"), "c.x3d");
}

TEST(Strings, PutPreserveKeepsADifferentValue)
{
    TStringStringMap map{{"k", "a"}};
    // The first call moves the differing "a" to "k-previous". The second finds "b" already there
    // and must change nothing, or the saved "a" would be lost.
    PutPreserve(map, "k", "b");
    PutPreserve(map, "k", "b");
    EXPECT_EQ(map, (TStringStringMap{{"k", "b"}, {"k-previous", "a"}}));
}

TEST(Unicode, WalksByCharacters)
{
    // The five characters take 1, 2, 3, 4 and 1 bytes. StringCopy counts from zero, so position 2
    // is the euro sign.
    const std::string text = "Aı€😀B";
    EXPECT_EQ(Utf8ToCodePoints(text), U"Aı€😀B");
    EXPECT_EQ(CodePointsToUtf8(U"Aı€😀B"), text);
    EXPECT_EQ(StringLength(text), 5u);
    EXPECT_EQ(StringCopy(text, 2, 2), "€😀");
    EXPECT_EQ(StringCopy(text, 9, 2), "");

    TUnicodeCharSet set;
    set.Add("ıaıb");
    EXPECT_EQ(set.ToString(), "ıab");
}

TEST(Unicode, BadBytesAreLatin1)
{
    // Cut short, too long a form, a surrogate, beyond the last character, a lone continuation.
    for (const std::string_view text : {"\xE2\x82", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        EXPECT_FALSE(IsValidUtf8(text));
        EXPECT_EQ(StringLength(text), text.size());
    }
    EXPECT_EQ(Utf8ToCodePoints("\xE9t\xE9"), U"été");
}

} // namespace
} // namespace tarn
