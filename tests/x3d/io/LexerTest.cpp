#include "x3d/io/Lexer.h"

#include "base/text/Numbers.h"
#include "support/Errors.h"
#include "support/Warnings.h"

#include <random>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string Tokens(std::string_view text, int majorVersion)
{
    std::string tokens;
    for (TX3DLexer lexer(text, {majorVersion, 0}); lexer.Token() != TX3DToken::vtEnd; lexer.NextToken()) {
        const bool isName = lexer.Token() == TX3DToken::vtName;
        tokens = SAppendPart(tokens, "; ", isName ? std::string(lexer.TokenName()) : lexer.DescribeToken());
    }
    return tokens;
}

TEST(Lexer, SignatureTellsTheVersion)
{
    const std::pair<const char*, TX3DVersion> cases[] = {
        {"#Inventor V1.0 ascii\n", {0, 0}},
        {"#VRML V1.0 ASCII by hand\r", {1, 0}},
        {"#vrml v2.0 utf8\n", {2, 0}},
        {"#VRML Draft #2 V2.0 utf8\n", {2, 0}},
        {"\xEF\xBB\xBF#X3D  V3.12 utf8 comment\r\n", {3, 12}},
    };
    for (const auto& [file, version] : cases)
        EXPECT_EQ(TX3DLexer(file).Version(), version) << file;
}

TEST(Lexer, RefusesBadSignatures)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "Unexpected end of file on the signature line"},
        {"#VRML V2.0 utf8", "Unexpected end of file on the 1st line"},
        {"#VRML V2.0 UTF8\n", "only utf8 encoding supported"},
        {"#VRML V1.0 utf8\n", "must have \"ascii\" encoding"},
        {"#Inventor V2.1 ascii \n", "version \"V2.1 ascii\", but"},
        {"#x3d v3.0 utf8\n", "Expected \"V\" and version number"},
        {"#X3D V.0 utf8\n", "Incorrect major version number"},
        {"#X3D V3 utf8\n", "Expected \".\" between"},
        {"#X3D V2.0 utf8\n", "should be >= 3"},
        {"<X3D>\n", "unrecognized signature"},
    };
    for (const auto& each : cases)
        EXPECT_ERROR(TX3DLexer{each.first}, EX3DLexerError, each.second);
    EXPECT_THROW(TX3DLexer("\x1F\x8B\x08"), EGzipCompressed);
    // What is wrong with the signature is on its line, not on the next.
    for (const char* file : {"#VRML V2.0 UTF8\nGroup {}\n", "#Inventor V2.1 ascii\r\n\r\n", "<X3D>\n"})
        EXPECT_ERROR(TX3DLexer{file}, EX3DLexerError, "Error at line 1 column ");
}

TEST(Lexer, TokensDependOnTheVersion)
{
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "a,b (c|d) PROTO .5", R"x(a; ","; b; "("; c; "|"; d; ")"; PROTO; float 0.5)x"},
        {2, "a,b c:d(e) true eventIn inputOnly", R"(a; b; c:d(e); true; keyword "eventIn"; inputOnly)"},
        {3, "c:2 true eventIn inputOnly", R"(c; ":"; integer 2; keyword "TRUE"; eventIn; keyword "inputOnly")"},
        {3, "A.set_x A.5 abc#note\rş-1 .", R"(A; "."; set_x; A; float 0.5; abc; ş-1; ".")"},
        {3, "0x1F -0x10 0X1F 00x1F +7", "integer 31; integer -16; integer 0; X1F; integer 0; x1F; integer 7"},
        {3, "1e5 2.5E-3 -.5 1. 1-2", "float 100000; float 0.0025; float -0.5; float 1; integer 1; integer -2"},
        {3, "9223372036854775807 10000000000000000000 -INF", "integer 9223372036854775807; float 1E19; float -INF"},
        {3, R"("" "a\"b\\" "#,"{)", R"(string ""; string "a"b\"; string "#,"; "{")"},
    };
    for (const auto& [version, text, tokens] : cases)
        EXPECT_EQ(Tokens(text, version), tokens);
}

TEST(Lexer, RoundsNumbersAsTheLibraryDoes)
{
    std::mt19937_64 random(1);
    for (int i = 0; i < 20000; ++i) {
        std::string text = std::to_string(random() >> random() % 64);
        text.insert(random() % (text.size() + 1), ".");
        ASSERT_EQ(TX3DLexer(text, {3, 0}).TokenFloat(), StrToFloatDot(text)) << text;
    }
}

TEST(Lexer, ErrorsTellWhereTheyAre)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a\r\n b '", "Error at line 2 column 5: Illegal character in stream : ' (#39)"},
        // A CR alone ends a line too, and a column counts characters.
        {"a\r\"\xC3\xA9\" '", "Error at line 2 column 6: Illegal character"},
        {"\"open", "in the middle of string token"},
        {"\"open\\", "in the middle of string token"},
        {"1e", "in the middle of real constant"},
        {"1e+ ", "invalid float"},
        {"- 1", "Trying to treat \"-\" as 64-bit integer failed"},
        {"0x", "no digits"},
    };
    for (const auto& each : cases)
        EXPECT_ERROR(Tokens(each.first, 3), EX3DLexerError, each.second);
}

TEST(Lexer, KeepsAnUnknownEscapeWithAWarning)
{
    TCapturedWarnings warnings;
    EXPECT_EQ(Tokens(R"("c:\dir")", 2), R"(string "c:\dir")");
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr(R"(Invalid sequence in a string: "\d")")));
}

TEST(Lexer, ForcedNamesAndStringsTakeAnyCharacter)
{
    TX3DLexer lexer("DEF 1st.a#b{ a/b.png \"c d\"", {1, 0});
    lexer.NextTokenForceVTName();
    EXPECT_EQ(lexer.TokenName(), "1st.a#b");
    EXPECT_EQ(lexer.NextToken(), TX3DToken::vtOpenCurlyBracket);
    lexer.NextTokenForceVTString();
    EXPECT_EQ(lexer.TokenString(), "a/b.png");
    lexer.NextTokenForceVTString();
    EXPECT_EQ(lexer.TokenString(), "c d");
    EXPECT_ERROR(lexer.NextTokenForceVTName(), EX3DParserError, "Expected name, got end of stream");
}

} // namespace
} // namespace tarn
