/*
 * Checks how text is split into lines and tokens, whichever line ends it uses. Line reads consume
 * the line end, while token reads stop right after the token, so the two can be mixed as long as
 * the rest of the line is expected.
 */
#include "base/stream/TextReader.h"

#include "support/Errors.h"
#include "support/TemporaryFolder.h"

namespace tarn {
namespace {

TEST(TextReader, KnowsEveryLineEnd)
{
    // "\n\r" is one line end just as "\r\n" is, so "c" and "d" are neighbours, while "\r\r" is two
    // and leaves an empty line.
    TTarnTextReader reader("a\r\nb\n\nc\n\rd\r\re\r\n\r\nf");
    TTarnStringList lines;
    while (!reader.Eof())
        lines.emplace_back(reader.Readln());

    EXPECT_EQ(GlueStrings(lines, "|"), "a|b||c|d||e||f");
    EXPECT_EQ(reader.Readln(), "");
}

TEST(TextReader, FindsTheEndOfALongLineWhereverItLies)
{
    for (const size_t length : {255, 256, 257, 511, 1000})
        for (const std::string_view end : {"\n", "\r", "\r\n", ""}) {
            // Without a line end the text must stop after the "x"s, or "y" would count as part of
            // the line.
            const std::string next = end.empty() ? "" : "y\rz";
            const std::string text = std::string(length, 'x') + std::string(end) + next;
            std::string_view rest = text;
            EXPECT_EQ(TakeLine(rest).size(), length) << length << " " << end.size();
            EXPECT_EQ(rest, next) << length << " " << end.size();
        }
}

TEST(TextReader, TokensLeaveTheWhiteSpaceAfterThem)
{
    TTarnTextReader reader(" -17\t0.25\nx name here\nlast\n");
    EXPECT_EQ(reader.ReadInteger(), -17);
    EXPECT_EQ(reader.ReadSingle(), 0.25f);
    // The failed read still consumes its token "x", so the line goes on with " name here".
    EXPECT_THROW(reader.ReadInteger(), EConvertError);
    EXPECT_EQ(reader.Readln(), " name here");
    EXPECT_EQ(reader.Read(), "last");
    EXPECT_THROW(reader.ReadSingle(), EConvertError);
    // The line end after "last" is still unread.
    EXPECT_FALSE(reader.Eof());
}

TEST(TextReader, KeepsADownloadedTextAndSkipsItsByteOrderMark)
{
    const TTemporaryFolder folder;
    TTarnTextReader reader("");
    reader = TTarnTextReader::FromUrl(folder.Write("a.obj", "\xEF\xBB\xBFv 1"));
    EXPECT_EQ(reader.Read(), "v");
}

} // namespace
} // namespace tarn
