#include "base/Parallel.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "support/Errors.h"
#include "support/Warnings.h"
#include "x3d/fields/VisitField.h"
#include "x3d/graph/Node.h"
#include "x3d/graph/NodesManager.h"
#include "x3d/io/Lexer.h"
#include "x3d/io/Reader.h"
#include "x3d/io/ValueParsing.h"
#include "x3d/io/ValueWriting.h"
#include "x3d/io/Writer.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace tarn {
namespace {

using enum TFieldType;
using enum TX3DEncoding;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr TX3DVersion Vrml1{1, 0};
constexpr TX3DVersion X3D{4, 0};

/// With "\n" for the line ends.
std::string Written(const TX3DField& field, TX3DEncoding encoding = xeClassic)
{
    TMemoryStream stream;
    TX3DWriter writer(stream, X3D, encoding);
    SaveToStreamValue(field, writer);
    return StringReplaceAll(stream.Contents(), "\r\n", "\n");
}

TX3DField& Read(TX3DField& field, std::string_view text, const TX3DReader& reader = {"", X3D})
{
    TX3DLexer lexer(text, reader.Version());
    ParseValue(field, lexer, reader);
    EXPECT_EQ(lexer.Token(), TX3DToken::vtEnd) << text;
    return field;
}

TNodeRef Node(std::string_view type, const TX3DVersion& version = X3D)
{
    return NodesManager().X3DTypeToClass(type, version)->Create();
}

TEST(ValueText, EveryKindOfValueIsWrittenAndReadAgain)
{
    const std::tuple<TFieldType, const char*, const char*, const char*> cases[] = {
        {SFBool, "true", "TRUE", "true"},
        {SFInt32, "0xFF0000FF", "-16776961", "-16776961"},
        {SFVec3f, "0.1 0.00002 1e20", "0.1 0.00002 1E20", nullptr},
        {SFColorRGBA, "1e38 -1e38 340282350000000000000000000000000000000 1e-50", "1E38 -1E38 3.4028235E38 0", nullptr},
        {SFVec3d, "0.1 0.30000000000000004 1.7976931348623157e308", "0.1 0.30000000000000004 1.7976931348623157E308",
         nullptr},
        {SFMatrix3f, "1 2 3 4 5 6 7 8 9", "1 2 3\n\t4 5 6\n\t7 8 9\n", nullptr},
        {SFImage, "2 1 3 0xff0000 65280", "2 1 3\n\t0xFF0000 0x00FF00 ", nullptr},
        {SFImage, "1 1 2 0x10ff", "1 1 2\n\t0x10FF ", nullptr},
        {SFImage, "0 0 7", "0 0 1", nullptr},
        {MFBool, "[TRUE FALSE]", "[\n\tTRUE,\n\tFALSE,\n]", "true false"},
        {MFFloat, "[]", "[]", ""},
        {MFTime, "2.5", "2.5", nullptr},
        {MFFloat, "[1,, 2 3,]", "[\n\t1, 2, 3,\n]", "1 2 3"},
        {MFInt32, "[0 -1 1]", "[\n\t0, -1, 1,\n]", "0 -1 1"},
        {MFRotation, "[0 1 0 2 1 0 0 3]", "[\n\t0 1 0 2,\n\t1 0 0 3,\n]", "0 1 0 2 1 0 0 3"},
        {MFMatrix3d, "[1 2 3 4 5 6 7 8 9]", "1 2 3\n4 5 6\n7 8 9", nullptr},
    };
    TCapturedWarnings warnings;
    for (const auto& [type, input, classic, xml] : cases) {
        const auto field = CreateField(type);
        EXPECT_EQ(Written(Read(*field, input)), classic);
        EXPECT_EQ(Written(*field, xeXML), xml ? xml : classic);
        EXPECT_EQ(Written(Read(*CreateField(type), classic)), classic);

        const auto fromXml = CreateField(type);
        ParseXMLAttribute(*fromXml, Written(*field, xeXML), {"", X3D});
        EXPECT_EQ(Written(*fromXml), classic);
    }
    EXPECT_THAT(warnings.Texts(), IsEmpty());
}

TEST(ValueText, ANumberOutOfRangeOfASingleValueTakesThatOfTheDefault)
{
    // Past a double, past a float in a float field, and the words of earlier writers: the number alone is lost, and
    // takes the default's, in either encoding, with the warning of every reader.
    const std::tuple<TFieldType, const char*, const char*, const char*, const char*> cases[] = {
        {SFVec3f, "1 2 3", "1e400 0 5", "1 0 5", "keeps its default"},
        {SFVec3f, "0 2 3", "1e400 0 5", "0 0 5", "is read as 0"},
        {SFFloat, "0.5", "-1e39", "0.5", "keeps its default"},
        {SFDouble, "0.5", "1e400", "0.5", "keeps its default"},
        {SFTime, "2", "-INF", "2", "keeps its default"},
        {SFRotation, "0 1 0 1", "0 0 1 NAN", "0 0 1 1", "keeps its default"},
        {SFMatrix3f, "1 0 0 0 1 0 0 0 1", "2 0 0 0 1e39 0 0 0 1", "2 0 0\n\t0 1 0\n\t0 0 1\n", "keeps its default"},
    };
    for (const auto& [type, defaultValue, outOfRange, read, fate] : cases) {
        const auto field = CreateField(type, "f");
        Read(*field, defaultValue).AssignDefaultValueFromValue();

        TCapturedWarnings warnings;
        EXPECT_EQ(Written(Read(*field, outOfRange)), read) << outOfRange;
        ParseXMLAttribute(*field, outOfRange, {"", X3D});
        EXPECT_EQ(Written(*field), read) << outOfRange;
        EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr(fate), HasSubstr(fate)));
        EXPECT_THAT(warnings.Texts(), testing::Each(testing::StartsWith("X3D: 1 number of the field \"f\" is ")));
    }

    // A double holds what a float cannot.
    TCapturedWarnings warnings;
    EXPECT_EQ(Written(Read(*CreateField(SFDouble), "-1e39")), "-1E39");
    EXPECT_THAT(warnings.Texts(), IsEmpty());
}

TEST(ValueText, ANumberOutOfRangeInAListCostsThatNumberAlone)
{
    // Each is read as 0, with one warning for the field; the items and numbers around it are kept.
    const std::tuple<TFieldType, const char*, const char*, const char*> cases[] = {
        {MFVec3f, "[1 2 3, 0.25 0 INF, 7 8 9 1e39 0 0]", "1 2 3, 0.25 0 0, 7 8 9, 0 0 0", "2 numbers"},
        {MFFloat, "[1 NAN 99999999999999999999999999999999999999999 4]", "1 0 0 4", "2 numbers"},
        {MFRotation, "[0 1 0 -INF]", "0 1 0 0", "1 number"},
        {MFMatrix3f, "[1 0 0 0 1e39 0 0 0 1]", "1 0 0 0 0 0 0 0 1", "1 number"},
        {MFDouble, "[1 1e400 3]", "1 0 3", "1 number"},
    };
    for (const auto& [type, outOfRange, expected, count] : cases) {
        const auto classic = CreateField(type, "point");
        const auto xml = CreateField(type, "point");
        TCapturedWarnings warnings;
        Read(*classic, outOfRange);
        ParseXMLAttribute(*xml, SDeleteChars(outOfRange, TCharSet("[]")), {"", X3D});
        // The numbers alone, as either encoding writes them.
        const auto numbers = [](std::string_view text) {
            return GlueStrings(CreateTokens(text, TCharSet(" \t\r\n,\"")), " ");
        };
        for (const auto* field : {classic.get(), xml.get()})
            EXPECT_EQ(numbers(Written(*field, xeXML)), numbers(expected)) << outOfRange;
        EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr(std::string(count) + " of the field \"point\""),
                                                  HasSubstr(std::string(count) + " of the field \"point\"")))
            << outOfRange;
        EXPECT_THAT(warnings.Texts(), testing::Each(HasSubstr("read as 0")));
    }
}

TEST(ValueText, AnIntegerOutOfRangeNamesNothingInAFieldThatTheNodeTablesDeclareOfIndexes)
{
    const TCapturedWarnings warnings;
    const auto faces = MakeNode<TIndexedFaceSetNode>();
    Read(faces->FdCoordIndex, "[0 1 2 3000000000 -1]");
    EXPECT_THAT(faces->FdCoordIndex.Items(), ElementsAre(0, 1, 2, INT32_MAX, -1));
    // The name alone does not make a field one of indexes.
    const auto named = CreateField(MFInt32, "coordIndex");
    Read(*named, "[3000000000]");
    EXPECT_EQ(Written(*named), "-1");
}

TEST(ValueText, IntegersPastTheirRangeAreSaidOnceForTheFieldWithTheirCount)
{
    // Each costs only itself; a list of thousands of them is one warning, not one for each.
    std::string text = "0 1 2 -1";
    for (int i = 0; i < 3000; ++i)
        text += FormatDot(" {}", 100'000'000'000LL + i);
    const auto faces = MakeNode<TIndexedFaceSetNode>();
    const TCapturedWarnings warnings;
    Read(faces->FdCoordIndex, "[" + text + "]");
    ParseXMLAttribute(faces->FdCoordIndex, text, {"", X3D});
    EXPECT_EQ(faces->FdCoordIndex.Count(), 3004u);
    EXPECT_EQ(faces->FdCoordIndex.Items().back(), INT32_MAX);
    EXPECT_THAT(warnings.Texts(), ElementsAre("X3D: 3000 integers of the field \"coordIndex\" are past the range of 32 "
                                              "bits; they name nothing",
                                              "X3D: 3000 integers of the field \"coordIndex\" are past the range of 32 "
                                              "bits; they name nothing"));
}

TEST(ValueText, InfinitiesAndNaNsAreWrittenAsNumbers)
{
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    TCapturedWarnings warnings;
    const TSFVec3f vector({Infinity, -Infinity, NAN});
    const TMFDouble list({1, -std::numeric_limits<double>::infinity(), 2});
    for (const TX3DEncoding encoding : {xeClassic, xeXML}) {
        EXPECT_EQ(Written(vector, encoding), "3.4028235E38 -3.4028235E38 0");
        EXPECT_THAT(Written(list, encoding), HasSubstr("-1.7976931348623157E308"));
    }
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("holds an infinity or a NaN, for which X3D has no number"),
                                             HasSubstr("an infinity is written as the largest number of its sign"),
                                             HasSubstr("NaN"), HasSubstr("NaN")));

    // What is written reads back without a warning, as the largest number that the field holds.
    const auto read = CreateField(SFVec3f);
    Read(*read, "3.4028235E38 -3.4028235E38 0");
    EXPECT_EQ(read->As<TSFVec3f>()->Value(), TVector3(FLT_MAX, -FLT_MAX, 0));
    const auto readList = CreateField(MFDouble);
    ParseXMLAttribute(*readList, "1 -1.7976931348623157E308 2", {"", X3D});
    EXPECT_THAT(readList->As<TMFDouble>()->Items(), ElementsAre(1, -DBL_MAX, 2));
    EXPECT_THAT(warnings.Texts(), IsEmpty());
}

TEST(ValueText, StringsAreEscapedAndAlwaysWellFormed)
{
    const std::string text = "<a&'\"\\\t\x01\xE9ş";
    EXPECT_EQ(Written(TSFString(text)), "\"<a&'\\\"\\\\\t\x01éş\"");
    EXPECT_EQ(Written(TSFString(text), xeXML), "\"&lt;a&amp;&apos;&quot;\\&#x9;\uFFFDéş\"");
    EXPECT_EQ(Written(TMFString({"\"\\", "\r\n\t"}), xeXML), R"('"\&quot;\\" "&#xD;&#xA;&#x9;"')");
    EXPECT_EQ(Written(TMFString(std::vector<std::string>{"a", "b"})), "[\n\t\"a\",\n\t\"b\",\n]");
}

TEST(ValueText, OnlyShortListsAreIndented)
{
    EXPECT_THAT(Written(TMFVec2f(std::vector<TVector2>(10))), testing::EndsWith("\n\t0 0,\n]"));
    EXPECT_THAT(Written(TMFVec2f(std::vector<TVector2>(11))), testing::Not(HasSubstr("\t")));
    EXPECT_EQ(Written(Read(Node("IndexedFaceSet")->Field("coordIndex"), "[0 1 2 -1 3 4 5]")),
              "[\n\t0, 1, 2, -1,\n\t3, 4, 5,\n]");
}

TEST(ValueText, LargeListsKeepTheirOrder)
{
    std::string text = "[\n";
    for (int i = 0; i < 400'000; ++i)
        text += std::to_string(i) + ", -1,\n";
    text += "]";
    EXPECT_TRUE(Written(Read(Node("IndexedFaceSet")->Field("coordIndex"), text)) == text);
}

TEST(ValueText, LargeListsAreTheSameOnAnyNumberOfThreads)
{
    // Many chunks of text, and more than a few for each core, so that the chunks are made ahead of the one written.
    std::vector<TVector3> points(400'000);
    std::vector<int32_t> indexes(points.size());
    std::string xmlPoints, xmlIndexes;
    for (size_t i = 0; i < points.size(); ++i) {
        points[i] = {i * 0.37f, -static_cast<float>(i), 1.0f / (i + 1)};
        indexes[i] = i % 4 == 3 ? -1 : static_cast<int32_t>(i * 7919);
        for (int axis = 0; axis < 3; ++axis) {
            char text[MaxFloatTextSize];
            xmlPoints.append(text, WriteShortestFloatDot(text, points[i][axis])) += ' ';
        }
        xmlIndexes += std::to_string(indexes[i]) + " ";
    }
    xmlPoints.pop_back();
    xmlIndexes.pop_back();

    TMFVec3f pointField(points);
    const auto faces = Node("IndexedFaceSet");
    TX3DField& indexField = faces->Field("coordIndex");
    indexField.As<TMFInt32>()->SetValue(indexes);
    std::vector<std::string> texts;
    for (const size_t threads : {1, 64}) {
        const TThreadLimit limit(threads);
        texts.push_back(Written(pointField, xeXML) + Written(indexField, xeXML) + Written(indexField));
    }
    EXPECT_TRUE(texts[0] == xmlPoints + xmlIndexes + texts[0].substr(xmlPoints.size() + xmlIndexes.size()));
    EXPECT_TRUE(texts[1] == texts[0]);
}

TEST(ValueText, LongListsOfIntegersReadEveryKindOfToken)
{
    // The plain numbers after the first thousand are read in bulk; the others as always.
    std::string plain;
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 1500; ++i) {
        plain += std::to_string(i % 7 == 0 ? -i : i) + (i % 5 == 0 ? ",\n" : " ");
        expected.push_back(i % 7 == 0 ? -i : i);
    }
    const std::string tail =
        "1234567890 -0 0x10 7#note\n8,9 2147483647 -2147483648 3000000000 -12 -123456789012345678901234567890 3";
    for (const int32_t value : {1234567890, 0, 16, 7, 8, 9, 2147483647, INT32_MIN, -1, -12, -1, 3})
        expected.push_back(value);

    TCapturedWarnings warnings;
    TMFInt32 classic, xml, cut;
    Read(classic, "[" + plain + tail + "]");
    ParseXMLAttribute(xml, plain + tail, {"", X3D});
    EXPECT_TRUE(classic.Items() == expected);
    EXPECT_TRUE(xml.Items() == expected);
    // Said once for each list, with their count.
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("2 integers of the field \"\" are past the range of 32 bits; "
                                                       "they are read as -1"),
                                             HasSubstr("2 integers of the field \"\" are past the range of 32 bits; "
                                                       "they are read as -1")));

    ParseXMLAttribute(cut, plain + "5 1.5 6", {"", X3D});
    expected.resize(1500);
    expected.push_back(5);
    EXPECT_TRUE(cut.Items() == expected);
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("Expected integer, got float 1.5")));

    // A token that does not read loses the number before it, in a short list as in a long one.
    for (const size_t length : {1000, 2000}) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += std::to_string(i) + " ";
        TMFInt32 broken;
        ParseXMLAttribute(broken, text + "--1", {"", X3D});
        EXPECT_EQ(broken.Count(), length - 1);
    }
    EXPECT_THAT(warnings.Take(),
                ElementsAre(HasSubstr("\"-\" is an invalid integer"), HasSubstr("\"-\" is an invalid integer")));
}

template <class TItem>
struct TScalarOf {
    using T = typename TItem::TScalar;
};

template <class TItem>
requires std::is_arithmetic_v<TItem>
struct TScalarOf<TItem> {
    using T = TItem;
};

/// A list of numbers read token by token, as ParseFloat or, for integers, as a single value would be: the bits of the
/// numbers, without the item in which an error stands, the warnings and the error.
struct TTokenReading {
    std::vector<uint32_t> Bits;
    std::vector<std::string> Warnings;
    std::string Error;
};

template <class TScalar>
TTokenReading ReadByTokens(std::string_view text, size_t perItem, bool bracketed)
{
    TX3DLexer lexer(text, X3D);
    TTokenReading reading;
    size_t pastRange = 0;
    try {
        if (bracketed)
            lexer.NextToken();
        while (lexer.Token() != (bracketed ? TX3DToken::vtCloseSqBracket : TX3DToken::vtEnd)) {
            for (size_t i = 0; i < perItem; ++i) {
                if constexpr (std::is_same_v<TScalar, int32_t>) {
                    lexer.CheckTokenIs(TX3DToken::vtInteger);
                    int32_t value = static_cast<int32_t>(lexer.TokenInteger());
                    if (!std::in_range<int32_t>(lexer.TokenInteger())) {
                        ++pastRange;
                        value = -1;
                    }
                    // As for a single value, a bad token after the number loses it.
                    lexer.NextToken();
                    reading.Bits.push_back(std::bit_cast<uint32_t>(value));
                } else {
                    reading.Bits.push_back(std::bit_cast<uint32_t>(static_cast<float>(ParseFloat(lexer))));
                }
            }
        }
    } catch (const EX3DClassicReadError& e) {
        reading.Error = e.Message();
        reading.Bits.resize(reading.Bits.size() / perItem * perItem);
    }
    // A number out of range costs only itself, which is read as 0 or -1, with a warning for the field.
    if (pastRange != 0)
        reading.Warnings.push_back(pastRange == 1 ? "integer of the field \"\" is past the range of 32 bits"
                                                  : "integers of the field \"\" are past the range of 32 bits");
    if constexpr (std::is_same_v<TScalar, float>) {
        bool zeroed = false;
        for (uint32_t& bits : reading.Bits)
            if (!std::isfinite(std::bit_cast<float>(bits))) {
                bits = 0;
                zeroed = true;
            }
        if (zeroed)
            reading.Warnings.push_back("read as 0");
    }
    return reading;
}

template <class TField>
std::vector<uint32_t> Bits(const TField& field)
{
    using TItem = typename TField::TItem;
    static_assert(sizeof(TItem) % sizeof(uint32_t) == 0);
    std::vector<uint32_t> bits(field.Items().size() * sizeof(TItem) / sizeof(uint32_t));
    if (!bits.empty())
        std::memcpy(bits.data(), field.Items().data(), bits.size() * sizeof(uint32_t));
    return bits;
}

MATCHER_P(HasEachSubstr, parts, "")
{
    return arg.size() == parts.size() && std::ranges::equal(arg, parts, [](const auto& text, const auto& part) {
               return text.find(part) != text.npos;
           });
}

/// Reads the text as an XML attribute and, in brackets, as a classic value, on one thread and on many.
template <class TField>
void ExpectSameAsByTokens(std::string_view text, size_t perItem)
{
    using TScalar = typename TScalarOf<typename TField::TItem>::T;
    const std::string bracketed = "[" + std::string(text) + "]";
    const TTokenReading xmlTokens = ReadByTokens<TScalar>(text, perItem, false);
    const TTokenReading classicTokens = ReadByTokens<TScalar>(bracketed, perItem, true);

    for (const size_t threads : {1, 64}) {
        const TThreadLimit limit(threads);
        TCapturedWarnings warnings;
        TField xml;
        ParseXMLAttribute(xml, text, {"", X3D});
        EXPECT_TRUE(Bits(xml) == xmlTokens.Bits) << threads << " threads, " << Bits(xml).size() << " of "
                                                 << xmlTokens.Bits.size() << ": " << text.substr(text.size() - 60);
        std::vector<std::string> xmlWarnings = xmlTokens.Warnings;
        if (!xmlTokens.Error.empty())
            xmlWarnings.push_back(xmlTokens.Error);
        EXPECT_THAT(warnings.Take(), HasEachSubstr(xmlWarnings)) << threads;

        TField classic;
        std::string classicError;
        try {
            TX3DLexer lexer(bracketed, X3D);
            ParseValue(classic, lexer, {"", X3D});
        } catch (const EX3DClassicReadError& e) {
            classicError = e.Message();
        }
        EXPECT_EQ(classicError, classicTokens.Error) << threads;
        EXPECT_TRUE(Bits(classic) == classicTokens.Bits)
            << threads << " threads, " << Bits(classic).size() << " of " << classicTokens.Bits.size() << ": "
            << text.substr(text.size() - 60);
        EXPECT_THAT(warnings.Take(), HasEachSubstr(classicTokens.Warnings)) << threads;
    }
}

TEST(ValueText, LongListsOfFloatsReadEveryKindOfToken)
{
    // The plain numbers after the first thousand items are read in bulk; the others as always.
    std::string plain;
    for (int i = 0; i < 3 * 1500; ++i)
        plain += std::to_string(i % 7 == 0 ? -i : i) + "." + std::to_string(i % 1000) + (i % 3 == 2 ? ",\n" : " ");
    const char* const tails[] = {
        "1.5 -2.25 .5 5. -.5 -0 -0.0 1e-3 2E+2 +4 0x10 7#note\n8,9 12345678901234567 1.000000000000001 3",
        "0.1 0.2 # a comment at the end\n",
        "1 NAN 3 -INF 5 6",
        "1.5 2.5 3.5 4.5 oops",
        "1.5 2.5 3.5 4.5 5.5 6.5 '",
        "1.5 2.5 3.5 4.5 5.5 '",
        "1.5 2.5 3.5 1.2.5 6",
        "1.5 2.5 3.5 1e",
    };
    for (const char* const tail : tails) {
        ExpectSameAsByTokens<TMFVec3f>(plain + tail, 3);
        ExpectSameAsByTokens<TMFFloat>(plain + tail, 1);
    }
}

TEST(ValueText, LongListsReadOnAllCoresAsTokenByToken)
{
    // Over a megabyte of a list is read in pieces on all cores, cut at the first white space from every 64 KB of the
    // text on. Words of seven bytes and a separator, from the second byte on, put a cut just after word 8192 m - 1.
    constexpr size_t Words = 150'000;
    constexpr size_t Edge = 8192 * 10;
    const auto word = [](bool integers, size_t i) {
        const std::string digits = std::to_string(1'000'000 + i * 7919 % 9'000'000);
        const std::string sign = i % 7 == 0 ? "-" : "";
        if (integers)
            return (sign.empty() ? digits.substr(0, 1) : sign) + digits.substr(1);
        return sign + digits.substr(sign.size(), 1) + "." + digits.substr(sign.size() + 2);
    };
    const auto list = [&](bool integers) {
        std::string text = " ";
        for (size_t i = 0; i < Words; ++i)
            text.append(word(integers, i)).push_back(" ,\n"[i % 3]);
        text.pop_back();
        return text;
    };
    const auto replaced = [](std::string text, size_t at, std::string_view replacement, bool ofSeparator = false) {
        return text.replace(1 + 8 * at + (ofSeparator ? 7 : 0), ofSeparator ? 1 : 7, replacement);
    };

    const std::pair<size_t, const char*> cases[] = {
        {Edge - 1, "0x10"},
        {Edge, "0x10"},
        {Edge - 1, "12345678901"},
        {Edge, "0001234567890"},
        {Edge - 1, "7#x ]\n8"},
        {Edge, "#x ] y\n"},
        {Edge - 1, "1e3"},
        {Edge, "1.000000000000001"},
        {Edge - 1, "1.5"},
        {Edge, "NAN"},
        {Edge, "oops"},
        {Words - 1, "'"},
        {Edge + 3, "-"},
        {Words / 2, "1234.5e-2"},
    };
    for (const bool integers : {true, false}) {
        const auto expect = [&](const std::string& text) {
            if (integers)
                ExpectSameAsByTokens<TMFInt32>(text, 1);
            else
                ExpectSameAsByTokens<TMFVec3f>(text, 3);
        };
        const std::string plain = list(integers);
        expect(plain);
        for (const auto& [at, replacement] : cases)
            expect(replaced(plain, at, replacement));
        // A separator at the cut that is missing or is a comment.
        expect(replaced(plain, Edge - 1, "", true));
        expect(replaced(plain, Edge - 1, "#c ] x\n", true));
    }
}

TEST(ValueText, AListThatForgetsTheTextItPassedReadsTheSameAndTellsTheSameLines)
{
    std::string text;
    for (int32_t i = 0; i < 1'500'000; ++i)
        text += std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : " ");
    text += "-1 \n  oops 5";

    TCapturedWarnings warnings;
    std::vector<std::vector<int32_t>> items;
    for (const auto& [forgets, threads] : {std::pair{false, 64}, {true, 64}, {true, 1}}) {
        const TThreadLimit limit(threads);
        TX3DReader reader("", X3D);
        reader.ForgetsReadText = forgets;
        std::string copy = text;
        TMFInt32 field;
        ParseXMLAttribute(field, copy, reader);
        items.push_back(field.Items());
    }
    EXPECT_EQ(items[0].size(), 1'500'001u);
    EXPECT_TRUE(items[1] == items[0]);
    EXPECT_TRUE(items[2] == items[0]);
    const std::vector<std::string> texts = warnings.Take();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_THAT(texts[0], HasSubstr("line 1000002 column 7"));
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(texts[2], texts[0]);
}

TEST(ValueText, BadValuesAreErrors)
{
    const std::tuple<TFieldType, const char*, const char*> cases[] = {
        {SFBool, "2", "Expected boolean constant (TRUE, FALSE), got integer 2"},
        {SFInt32, "1.5", "Expected integer, got float 1.5"},
        {SFVec3f, "1 2 }", "Expected float number, got \"}\""},
        {MFString, "[word]", "Expected string, got identifier (unquoted in X3D file) \"word\""},
        {MFFloat, "[1 2", "got end of stream"},
        {SFImage, "1 1 5 255", "Invalid components count for SFImage : is 5"},
        {SFImage, "4294967295 4294967295 4 0", "Not enough data"},
    };
    for (const auto& each : cases)
        EXPECT_ERROR(Read(*CreateField(get<0>(each)), get<1>(each)), EX3DParserError, get<2>(each));

    TMFFloat list;
    EXPECT_EQ(Read(list, "[1, 2, 3,]", {"", Vrml1}).ValueCount(), 3u);
    EXPECT_ERROR(Read(list, "[1 2]", {"", Vrml1}), EX3DParserError, "Expected \",\"");
}

TEST(ValueText, DoubtfulValuesAreWarnings)
{
    TCapturedWarnings warnings;
    EXPECT_EQ(Written(Read(*CreateField(SFBool), "1", {"", Vrml1})), "TRUE");
    EXPECT_EQ(Written(Read(*CreateField(SFBool), "1")), "TRUE");
    EXPECT_EQ(Written(Read(*CreateField(SFInt32), "3000000000")), "-1");
    EXPECT_EQ(Written(Read(*CreateField(SFImage), "1 1 1 -1")), "1 1 1\n\t0xFF ");
    // Past 64 bits too, a pixel keeps its low bits and the image goes on.
    EXPECT_EQ(Written(Read(*CreateField(SFImage), "2 1 3 99999999999999999999 0x10")), "2 1 3\n\t0x0FFFFF 0x000010 ");
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("cannot express boolean values as 0"),
                                              HasSubstr("1 integer of the field \"\" is past the range of 32 bits, "
                                                        "and is read as -1"),
                                              HasSubstr("1 integer of the field \"\" is past the range of an "
                                                        "unsigned 32-bit integer, and keeps its low 32 bits"),
                                              HasSubstr("1 integer of the field \"\" is past the range of an "
                                                        "unsigned 32-bit integer, and keeps its low 32 bits")));
}

TEST(ValueText, BadAttributesKeepWhatCanBeKept)
{
    const std::tuple<TFieldType, const char*, const char*, const char*> cases[] = {
        {MFVec2f, "1 2, 3", "1 2", "Error when reading field \"f\" value"},
        {SFFloat, "'", "0", "Illegal character"},
        {SFImage, "2 1 1 0x10 oops", "2 1 1\n\t0x10 0x00 ", "Expected integer"},
        {SFString, "\"abc\"", "\"abc\"", "found extra quotes"},
        {MFString, "my wood.png", "\"my wood.png\"", "Possibly missing double quotes"},
    };
    TCapturedWarnings warnings;
    for (const auto& [type, attribute, value, warning] : cases) {
        const auto field = CreateField(type, "f");
        ParseXMLAttribute(*field, attribute, {"", X3D});
        EXPECT_EQ(Written(*field), value);
        EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr(warning)));
    }
}

TEST(ValueText, TheAngleUnitScalesOnlyAngles)
{
    TCapturedWarnings warnings;
    TX3DReader reader("", {3, 2});
    reader.UnitConversion("angle", 0.5);
    reader.UnitConversion("Angle", 7);
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("< 3.3"), HasSubstr("< 3.3"), HasSubstr("\"Angle\" unknown")));

    EXPECT_EQ(Written(Read(*CreateField(MFRotation), "0 2 0 2", reader)), "0 2 0 1");
    EXPECT_EQ(Written(Read(Node("IndexedFaceSet")->Field("creaseAngle"), "2", reader)), "1");
    EXPECT_EQ(Written(Read(Node("Background")->Field("skyAngle"), "[2]", reader)), "1");
    EXPECT_EQ(Written(Read(Node("Sphere")->Field("radius"), "2", reader)), "2");

    // The cone of a spot light is an angle to the standard, and so to the author of the file.
    const TNodeRef spot = Node("SpotLight");
    EXPECT_EQ(Written(Read(spot->Field("cutOffAngle"), "0.5", reader)), "0.25");
    EXPECT_EQ(Written(Read(spot->Field("beamWidth"), "0.5", reader)), "0.25");
    EXPECT_EQ(Written(Read(spot->Field("projectionAngle"), "2", reader)), "1");

    // An angle that the unit takes past the range of a float is out of range as one written so.
    reader.UnitConversion("angle", 1e30);
    warnings.Take();
    const TNodeRef transform = Node("Transform");
    for (const auto& [field, text, read] :
         {std::tuple<TX3DField*, const char*, const char*>(&transform->Field("rotation"), "0 1 0 1e10", "0 1 0 0"),
          {&spot->Field("cutOffAngle"), "1e10", "0.7853982"}}) {
        EXPECT_EQ(Written(Read(*field, text, reader)), read) << text;
        ParseXMLAttribute(*field, text, reader);
        EXPECT_EQ(Written(*field), read) << text;
    }
    EXPECT_EQ(warnings.Texts().size(), 4u);
    EXPECT_THAT(warnings.Texts(), testing::Each(HasSubstr("is infinite or not a number")));
}

TEST(ValueText, WordsOfVrml1)
{
    const TX3DReader reader("", Vrml1);
    const TNodeRef cylinder = Node("Cylinder", Vrml1);
    TX3DField& parts = cylinder->Field("parts");
    EXPECT_EQ(Written(Read(parts, "(TOP | NONE | SIDES)", reader)), "(SIDES|TOP)");
    EXPECT_EQ(Written(Read(parts, "ALL", reader)), "ALL");
    EXPECT_EQ(Written(Read(parts, "NONE", reader)), "NONE");
    EXPECT_ERROR(Read(parts, "sides", reader), EX3DParserError, "Expected bit mask constant");
    EXPECT_EQ(Written(Read(Node("FontStyle", Vrml1)->Field("style"), "(BOLD|ITALIC)", reader)), "(BOLD|ITALIC)");

    const TNodeRef hints = Node("ShapeHints", Vrml1);
    EXPECT_EQ(Written(Read(hints->Field("vertexOrdering"), "CLOCKWISE", reader)), "CLOCKWISE");
    EXPECT_ERROR(Read(hints->Field("vertexOrdering"), "clockwise", reader), EX3DParserError,
                 "Expected enumerated type constant");
}

} // namespace
} // namespace tarn
