/*
 * Tests two JSON readers, the tree built by TJson and the read-only TJsonDocument, along with the
 * writer, the merge and the getters. Compact and ErrorPosition reduce a parse to one string or
 * number, so many cases fit in tables. The document tests at the end use the tree as their
 * reference: both readers must yield equal values, and the same position for the same bad text.
 */
#include "base/json/Json.h"

#include "base/json/JsonDocument.h"
#include "base/text/Strings.h"
#include "support/Errors.h"
#include "support/Warnings.h"

#include <cmath>

namespace tarn {
namespace {

using enum TJsonModeFlag;
using namespace std::string_view_literals;

std::string Compact(std::string_view text, TJsonModeFlags flags = {})
{
    // Parsing and writing again turns relaxed input into the standard form the tests compare.
    return TJson::Stringify(TJson::Parse(text, flags));
}

int64_t ErrorPosition(std::string_view text, TJsonModeFlags flags = {})
{
    try {
        TJson::Parse(text, flags);
    } catch (const EJsonSyntaxError& error) {
        return error.Position;
    }
    // Reported positions start at 1, so 0 can stand for a text that parsed.
    return 0;
}

TEST(Json, KeepsOrderRepeatedKeysAndNumbers)
{
    // Both members named "b" survive in their places. -1e999 overflows to minus infinity, which
    // JSON has no number for, so it is written as a string.
    EXPECT_EQ(Compact(R"( {"b": [1E+2, -0, 0.1, 1e300, -1e999, [], {}], "a": null, "b": {"c": [true, false]}} )"),
              R"({"b":[100,0,0.1,1e+300,"-Infinity",[],{}],"a":null,"b":{"c":[true,false]}})");
    // The writer drops the sign of -0, so the parsed value is examined directly.
    EXPECT_TRUE(std::signbit(TJson::Parse("-0").AsNumber()));
}

TEST(Json, ReportsThePositionOfAnError)
{
    // The position counts bytes and lies just past the offending character, or one past the end if
    // the text breaks off. In "[1,]" the bracket is byte 4, giving 5; a two-byte character or
    // UTF-16 unit is passed whole, and a byte order mark counts too.
    const std::pair<std::string_view, int> cases[] = {
        {"", 1},      {"  ", 3},    {"[1,]", 5},    {"[1 2]", 5},      {"[1,", 4},      {R"({"a":1,})", 9},
        {"01", 3},    {"-", 2},     {"1.", 3},      {".5", 2},         {"+1", 2},       {"1e", 3},
        {"[1] x", 6}, {"tru", 4},   {R"("\x")", 4}, {"\"a\tb\"", 4},   {R"("\u12)", 6}, {"\"abc", 5},
        {"{a:1}", 3}, {"[1]//", 5}, {"0x1F", 3},    {"[\xC3\xA9]", 4}, {"1\0"sv, 3},    {"\xFF\xFE[\0x\0]\0"sv, 7},
    };
    for (const auto& [text, position] : cases)
        EXPECT_EQ(ErrorPosition(text), position) << text;

    // Unlike the byte position, the column is that of the character itself.
    EXPECT_ERROR(TJson::Parse("?"), EJsonSyntaxError, "Parser error at byte position 2 (line 1 column 1)");
    // A text in lines tells on which the error is.
    EXPECT_ERROR(TJson::Parse("{\"a\": [1,\r\n  2,\n  ]}"), EJsonSyntaxError,
                 "Parser error at byte position 20 (line 3 column 3)");
    // A lone carriage return ends a line, and the two-byte letter makes the byte position run
    // ahead of the characters.
    EXPECT_ERROR(TJson::Parse("{\"\xC3\xA9\":\r ]"), EJsonSyntaxError,
                 "Parser error at byte position 10 (line 2 column 2)");
    // A text with nothing but a comment gives an empty optional rather than an error.
    EXPECT_FALSE(TJson::ParseOptional(" // nothing", Comments));
}

TEST(Json, BoundsTheDepth)
{
    EXPECT_EQ(ErrorPosition(std::string(TJson::MaxDepth, '[') + std::string(TJson::MaxDepth, ']')), 0);
    // The first bracket past the limit is byte MaxDepth + 1 and the position lies after it. The
    // rest of the million is not descended into, which keeps the recursion bounded.
    EXPECT_EQ(ErrorPosition(std::string(1'000'000, '[')), TJson::MaxDepth + 2);
    // Said as such, in either reader.
    const std::string tooDeep = "{\"a\":" + std::string(TJson::MaxDepth, '[');
    // The object is one level itself, so the last of the MaxDepth brackets is the one too many. It
    // follows five bytes, so its column is MaxDepth + 5 and the position one more.
    const std::string message = FormatDot("Parser error at byte position {} (line 1 column {}): arrays and objects are "
                                          "nested too deeply, past {}",
                                          TJson::MaxDepth + 6, TJson::MaxDepth + 5, TJson::MaxDepth);
    EXPECT_ERROR(TJson::Parse(tooDeep), EJsonSyntaxError, message);
    EXPECT_ERROR(TJsonDocument::Parse(tooDeep), EJsonSyntaxError, message);
}

TEST(Json, SaysOnceEachMemberThatNoReaderTook)
{
    const TJsonItem document = TJson::Parse(R"({"name": "n", "skip": {"x": 1}, "bones": [
        {"name": "a", "shear": 1, "pose": {"x": 1, "z": 2}}, {"name": "b", "shear": 2, "icon": 3}], "table": {"k": {}}})");
    const TJsonItemObject& root = document.AsObject();
    root.StringOr("name", "");
    // A member named in Leave is accepted as unread, together with what it holds.
    root.Leave({"skip"});
    for (const TJsonItem& bone : *root.FindArray("bones")) {
        // The kind replaces the path in warnings, so the unread "shear" of both bones is reported
        // once with a count.
        bone.AsObject().SetKind("a bone");
        bone.AsObject().Leave({"icon"});
        bone.AsObject().StringOr("name", "");
        if (const TJsonItemObject* pose = bone.AsObject().FindObject("pose"))
            pose->NumberOr("x", 0);
    }
    // Walking a table takes each of its entries, and what they hold is looked into.
    for (const auto& [key, value] : *root.FindObject("table"))
        (void)value;

    // Starts catching just before the check, since reading has only set marks so far.
    const TCapturedWarnings warnings;
    WarnOfUntakenMembers("Test", document, "the file");
    EXPECT_THAT(warnings.Texts(), testing::ElementsAre("Test: \"shear\" of a bone is not read (2 times)",
                                                       "Test: \"z\" of \"pose\" of a bone is not read"));
    // The marks are no part of the value.
    EXPECT_EQ(document, TJson::Parse(TJson::Stringify(document)));
}

TEST(Json, EachFlagRelaxesTheGrammar)
{
    // Each row has a flag, a text that needs it, and the standard JSON expected. An unclosed
    // comment at the end is accepted, and -0X1.8 is -(1 + 8/16) = -1.5.
    const std::tuple<TJsonModeFlag, const char*, const char*> cases[] = {
        {UnquotedKeys, R"({1a_: 1, "b c": 2})", R"({"1a_":1,"b c":2})"},
        {Comments, "[1 /* two */ ,// x\n2] /* open", "[1,2]"},
        {ImplicitRootObject, R"("a": 1, "b": 2)", R"({"a":1,"b":2})"},
        {OptionalCommas, "[1 2, 3]", "[1,2,3]"},
        {EqualsForColon, R"({"a" = 1})", R"({"a":1})"},
        {MultilineStrings, "\"a\nb\"", R"("a\nb")"},
        {HexadecimalNumbers, "[0x1F, -0X1.8]", "[31,-1.5]"},
    };
    for (const auto& [flag, text, standard] : cases) {
        EXPECT_EQ(Compact(text, flag), standard);
        // Without its flag the same text must fail, or the row would prove nothing about the flag.
        EXPECT_NE(ErrorPosition(text), 0) << text;
    }

    const TJsonItem item = TJson::Parse(R"({"a": [1, 2], "b c": {"d": 3}})");
    const TJsonModeFlags all = {UnquotedKeys, ImplicitRootObject, OptionalCommas, EqualsForColon};
    // Quotes stay where a bare key would be misread, as with the space in "b c".
    EXPECT_EQ(TJson::Stringify(item, false, all), R"(a=[1 2] "b c"={d=3})");
    EXPECT_EQ(TJson::Parse(TJson::Stringify(item, true, all), all), item);
}

TEST(Json, ReadsEveryEncodingToUtf8)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\"\xC3\xA9\"", "é"},
        {"\"\xE9\"", "é"},
        {"\xEF\xBB\xBF\"\xC3\xA9\"", "é"},
        {"\xFF\xFE\"\0\x3D\xD8\x00\xDE\"\0"sv, "😀"},
        {"\xFE\xFF\0\"\xD8\x3D\0\""sv, "\uFFFD"},
        {"\xFF\xFE\0\0\"\0\0\0\x00\xF6\x01\0\"\0\0\0"sv, "😀"},
        {"\0\0\xFE\xFF\0\0\0\"\0\0\0\xE9\0\0\0\""sv, "é"},
        {R"("\ud83d\uDE00\ud83d\u0041\/\n")", "😀\uFFFDA/\n"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(TJson::Parse(bytes).AsString(), text);

    // A stated encoding overrides detection, so the two bytes become two characters.
    EXPECT_EQ(TJson::Parse("\"\xC3\xA9\"", {}, TJsonEncoding::Latin1).AsString(), "Ã©");
}

TEST(Json, QuotesToAsciiWithoutLoss)
{
    const std::string text = "a/\"\\\n\v~ş\uE000😀";
    EXPECT_EQ(TJson::StringQuote(text), R"("a/\"\\\n\u000b\u007e\u015f\ue000\ud83d\ude00")");
    EXPECT_EQ(TJson::Parse(TJson::StringQuote(text)).AsString(), text);
}

TEST(Json, HasTwoFormattedLayouts)
{
    TJsonItemObject object;
    TJsonItemArray& numbers = object.AddArray("a");
    object.AddObject("b");
    // Filled after "b" was added, so the reference from AddArray has to survive a further
    // insertion.
    numbers = {1, 2};

    // This layout puts closing brackets at the depth of the contents and splits an empty object
    // over two lines; the plain one below does neither.
    EXPECT_EQ(StringReplaceAll(TJson::Stringify(object, true), "\r\n", "|"),
              R"({|  "a": [|    1,|    2|    ],|  "b": {|    }|  })");
    EXPECT_EQ(StringReplaceAll(TJson::StringifyPlain(object), "\r\n", "|"),
              R"({|  "a": [|    1,|    2|  ],|  "b": {}|})");
}

TEST(JsonItem, GettersAreLenientOrStrict)
{
    const TJsonItem root = TJson::Parse(R"({"n": -2.75, "s": "12", "t": "abc", "f": "FALSE", "z": null, "n": 1})");
    const TJsonItemObject& object = root.AsObject();

    // Of two members named "n" the first is found, and -2.75 is cut towards zero.
    EXPECT_EQ(TJson::GetInt64(object.GetProperty("n"), 7), -2);
    EXPECT_EQ(TJson::GetString(object.GetProperty("n"), ""), "-2.75");
    EXPECT_EQ(TJson::GetNumber(object.GetProperty("s"), 7), 12);
    // Unreadable text, null and a key differing in case all give the default.
    for (const char* key : {"t", "z", "N"})
        EXPECT_EQ(TJson::GetNumber(object.GetProperty(key), 7), 7) << key;
    EXPECT_FALSE(TJson::GetBoolean(object.GetProperty("f"), true));
    // Text other than a spelling of false counts as true, so "abc" overrides the default here.
    EXPECT_TRUE(TJson::GetBoolean(object.GetProperty("t"), false));

    // The Or getters do not convert: the string "12" is no number to NumberOr, although GetNumber
    // accepted it above.
    EXPECT_EQ(object.NumberOr("s", 7), 7);
    EXPECT_EQ(object.StringOr("s", ""), "12");
    EXPECT_FALSE(object.FindArray("n"));
    EXPECT_ERROR(object.RequiredProperty("s").AsNumber(), EJsonError, "Expected a number in JSON, but got a string");
    EXPECT_ERROR(object.RequiredProperty("z").ToString(), EJsonError, "Cannot convert null");
    EXPECT_ERROR(object.RequiredProperty("x"), EJsonError, "Unknown object member: \"x\"");
}

TEST(JsonItem, MergesIntoADeepCopy)
{
    const TJsonItem original = TJson::Parse(R"({"x":"s","y":{"w":null,"v":1},"l":[1]})");
    const TJsonItem other = TJson::Parse(R"({"x":1,"y":{"z":true,"v":2},"l":[2]})");

    TJsonItem merged = original;
    merged.Merge(other);
    // The string under "x" resists the number, objects merge member by member, and arrays are
    // joined.
    EXPECT_EQ(TJson::Stringify(merged), R"({"x":"s","y":{"w":null,"v":2,"z":true},"l":[1,2]})");

    // Starting again from original works only if the first merge left it untouched, nested objects
    // included.
    merged = original;
    merged.Merge(other, TJsonMergeFlag::ForceObjectPropertyValueDestinationType);
    merged.AsObject().Delete("y");
    // With the flag the incoming type wins, so "x" is now 1.
    EXPECT_EQ(TJson::Stringify(merged), R"({"x":1,"l":[1,2]})");

    // The target is an object, and a bare number cannot be merged into it.
    EXPECT_ERROR(merged.Merge(1), EJsonMergeError, "Incompatible data type");
}

/// The tree that holds what the document holds.
TJsonItem AsItem(TJsonValueView value)
{
    switch (value.ItemType()) {
    case TJsonItemType::Null: return {};
    case TJsonItemType::Boolean_: return value.AsBoolean();
    case TJsonItemType::Number: return value.AsNumber();
    case TJsonItemType::String_: return value.AsString();
    case TJsonItemType::Array_: {
        TJsonItemArray items;
        for (const TJsonValueView item : value.AsArray())
            items.push_back(AsItem(item));
        return items;
    }
    case TJsonItemType::Object_: {
        TJsonItemObject object;
        // Repeated keys must be added twice and in order, or the comparison with the parsed tree
        // would fail for texts holding two "b" members.
        for (const auto& [key, member] : value.AsObject())
            object.Add(key, AsItem(member));
        return object;
    }
    }
    return {};
}

TEST(JsonDocument, ReadsWhatTheTreeReads)
{
    const std::pair<std::string_view, TJsonModeFlags> cases[] = {
        {R"( {"b": [1E+2, -0, "x\u00e9\"", [], {}], "a": null, "b": {"c": [true, false, [[1], {"d": {}}]]}} )", {}},
        {"7", {}},
        {"\xFF\xFE[\0\"\0\xE9\0\"\0]\0"sv, {}},
        {R"({a = 1 b = "x" /* c */} // d)", {UnquotedKeys, OptionalCommas, EqualsForColon, Comments}},
        {R"("a": [0x1F], "a": 2)", {ImplicitRootObject, HexadecimalNumbers}},
    };
    for (const auto& [text, flags] : cases)
        EXPECT_EQ(AsItem(TJsonDocument::Parse(text, flags).Root()), TJson::Parse(text, flags)) << text;

    // Kept in a variable because the list below holds just a view of it.
    const std::string tooDeep(TJson::MaxDepth + 1, '[');
    for (const std::string_view text : {""sv, "[1,]"sv, R"({"a":1,})"sv, "[1] x"sv, R"("\u12)"sv, "{a:1}"sv,
                                        "\xFF\xFE[\0x\0]\0"sv, std::string_view(tooDeep)}) {
        // Stays 0 if nothing is thrown, matching what ErrorPosition returns for a good text.
        int64_t position = 0;
        try {
            TJsonDocument::Parse(text);
        } catch (const EJsonSyntaxError& error) {
            position = error.Position;
        }
        EXPECT_EQ(position, ErrorPosition(text)) << text;
    }
}

TEST(JsonDocument, GettersAreThoseOfTheTree)
{
    const TJsonDocument document = TJsonDocument::Parse(R"({"n": -2.75, "s": "12", "a": [1, "2"], "n": 1})");
    const TJsonObjectView object = document.Root().AsObject();

    // As in the tree, the first of the repeated keys is found and its fraction dropped.
    EXPECT_EQ(object.GetProperty("n")->ToInt64(), -2);
    EXPECT_EQ(object.GetProperty("n")->ToString(), "-2.75");
    EXPECT_EQ(object.GetProperty("s")->ToNumber(), 12);
    EXPECT_FALSE(object.GetProperty("N"));
    // The conversions above accept "12" as a number, but the Or getter falls back to 7.
    EXPECT_EQ(object.NumberOr("s", 7), 7);
    EXPECT_EQ(object.StringOr("s", ""), "12");
    EXPECT_EQ(object.Int64Or("n", 0), -2);
    EXPECT_FALSE(object.FindArray("n"));
    ASSERT_TRUE(object.FindArray("a"));
    EXPECT_EQ(object.FindArray("a")->size(), 2u);
    EXPECT_EQ((*object.FindArray("a"))[1].AsString(), "2");
    EXPECT_ERROR(object.GetProperty("s")->AsNumber(), EJsonError, "Expected a number in JSON, but got a string");
    EXPECT_ERROR(object.GetProperty("a")->ToString(), EJsonError, "Cannot convert an array in JSON to a string");
}

} // namespace
} // namespace tarn
