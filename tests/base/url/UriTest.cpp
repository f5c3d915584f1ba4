#include "base/url/Uri.h"

#include "base/url/DataUri.h"
#include "base/url/MimeTypes.h"
#include "support/Errors.h"
#include "support/Warnings.h"

#include <filesystem>

namespace tarn {
namespace {

using namespace testing;

struct TCaseRow {
    std::string_view Given;
    std::string_view Expected;
};

template <class TFunction>
void ExpectRows(TFunction function, std::initializer_list<TCaseRow> rows)
{
    for (const TCaseRow& row : rows)
        EXPECT_EQ(function(row.Given), row.Expected) << row.Given;
}

TEST(Uri, SplitsIntoPartsAndJoinsAgain)
{
    const std::string text = "scheme://user:word@host:8080/a/b%20b/c.x3d?x=1#view";
    const TURI uri = ParseURI(text);
    EXPECT_THAT(uri, FieldsAre("scheme", "user", "word", "host", 8080, "/a/b b/", "c.x3d", "x=1", "view", true));
    EXPECT_EQ(EncodeURI(uri), text);

    EXPECT_THAT(ParseURI("a/b/..", "HTTP", 80), FieldsAre("http", "", "", "", 80, "a/b/..", "", "", "", false));
    EXPECT_EQ(EncodeURI(ParseURI("FILE:///x.wrl")), "file:///x.wrl");
    EXPECT_THROW(ParseURI("http://host:99999999999/"), EConvertError);
}

TEST(Uri, Escapes)
{
    EXPECT_EQ(UrlEncode("a b/ä#?\xFF.x3d"), "a%20b/%C3%A4%23%3F%FF.x3d");
    ExpectRows(UrlDecode, {{"%C3%a4%41c%FF", "äAc\xFF"}, {"100%.png", "100%.png"}, {"%zz%4", "%zz%4"}, {"%41", "A"}});
}

TEST(Uri, RemovesDotSegments)
{
    ExpectRows(RemoveDotSegments, {{"/a/b/./c", "/a/b/c"},
                                   {"/a/b/c/..", "/a/b/"},
                                   {"/a/b/.", "/a/b/"},
                                   {"/a/b/../../c", "/c"},
                                   {"/../a", "/a"},
                                   {"a/b/../c", "a/c"},
                                   {"a/../c", "c"},
                                   {"//a/..b/", "//a/..b/"}});
}

TEST(Uri, Combines)
{
    ExpectRows([](std::string_view relative) { return CombineUri("file:///a/b/c.x3d?old#old", relative); },
               {{"../t x.png", "file:///a/t%20x.png"},
                {"100%.png", "file:///a/b/100%25.png"},
                {"d/e%20.png", "file:///a/b/d/e%20.png"},
                {"/x.png", "file:///x.png"},
                {"12:30.png", "file:///a/b/12:30.png"},
                {"C:\\t.png", "C:\\t.png"},
                {"#v", "file:///a/b/c.x3d?old#v"},
                {"?q=1", "file:///a/b/c.x3d?q=1"},
                {"..", "file:///a/"},
                {" other:/y z", " other:/y z"}});

    ExpectRows([](std::string_view base) { return CombineUri(base, "t.png?key=a%26b&c=d"); },
               {{"/m #1/a.x3d", "file:///m%20%231/t.png?key=a%26b&c=d"},
                {"/m/at 12:30.x3d", "file:///m/t.png?key=a%26b&c=d"},
                {"http://u@host:81", "http://u@host:81/t.png?key=a%26b&c=d"}});

    EXPECT_EQ(CombineUri("https://u:p@one/a/", "//two/b"), "https://two/b");
    EXPECT_EQ(ResolveRelativeURI("/dir/base.x3d", "x.png"), std::nullopt);
}

TEST(Uri, WarnsOfAnUnparsableUrlAndGoesOn)
{
    TCapturedWarnings warnings;
    EXPECT_EQ(CombineUri("file://h:99999999999/a", "b"), "b");
    EXPECT_EQ(UriToFilenameSafe("file://h:99999999999/a"), "");
    EXPECT_EQ(UriDisplay("file://h:99999999999/a", true), "a");
    EXPECT_THAT(warnings.Texts(), AllOf(SizeIs(3), Each(StartsWith("URL: Error when parsing U"))));
}

TEST(Uri, FindsTheProtocol)
{
    ExpectRows(UriProtocol, {{"c:\\dir\\a.x3d", ""},
                             {" \n ECMAScript: x", "ecmascript"},
                             {"tarn-data:/a", "tarn-data"},
                             {"1x:y", ""},
                             {"a b:c", ""},
                             {"dir/a:b", ""},
                             {"", ""}});
    ExpectRows(UriDeleteProtocol, {{" ab: x:y", " x:y"}, {"c:x", "c:x"}});
    EXPECT_TRUE(IsAbsoluteURI("c:\\dir"));
    EXPECT_FALSE(IsAbsoluteURI("dir/a:b"));
}

TEST(Uri, ConvertsFileNames)
{
    const std::string here = "file://" + UrlEncode(std::filesystem::current_path().string());
    ExpectRows(FilenameToUriSafe,
               {{"/a b/./x/../c#\xFE", "file:///a%20b/c%23%FE"}, {"", here + "/"}, {"d/", here + "/d/"}});
    ExpectRows(RelativeFilenameToUriSafe, {{"t\\a b.png", "t/a%20b.png"}, {"/t/a", "file:///t/a"}});
    ExpectRows(UriToFilenameSafe, {{"FILE:///a%20b/c%23%FE#anchor", "/a b/c#\xFE"},
                                   {"a%20b#c", "a%20b#c"},
                                   {"file:///a.txt%00.png", ""},
                                   {"http://host/a", ""}});
}

TEST(Uri, ReadsAnchors)
{
    ExpectRows(UriGetAnchor, {{"a.x3d#one#two", "two"}, {"a.x3d", ""}, {"data:text/plain,a#b", ""}});

    TCapturedWarnings warnings;
    EXPECT_THAT(UriGetSettingsFromAnchor("m#name:a:b,,flag"),
                UnorderedElementsAre(Pair("name", "a:b"), Pair("flag", "")));
    EXPECT_THAT(warnings.Texts(), ElementsAre("Empty setting (flag) in anchor of \"m#name:a:b,,flag\""));
    EXPECT_THROW(UriGetSettingsFromAnchor("m#a:1,a:2"), EListError);
}

TEST(Uri, Displays)
{
    ExpectRows([](std::string_view url) { return UriDisplay(url); },
               {{"data:image/png;base64,AAAA", "data:image/png;base64,..."},
                {" line1\nline2", "line1..."},
                {"http://me:secret@host:81/a@b", "http://me:***@host:81/a@b"},
                {"http://host:81/a@b", "http://host:81/a@b"}});
    ExpectRows(UriCaption, {{" file:///dir/a%20b.x3d ", "a b.x3d"}, {"/dir/", "file:///dir/"}, {"", ""}});
}

TEST(Uri, ChangesNamesAndExtensions)
{
    ExpectRows([](std::string_view url) { return ChangeUriExt(url, ".png"); },
               {{"a/b.c/d#x", "a/b.c/d.png#x"}, {"a.b.c", "a.b.png"}, {".a", ".a.png"}, {"d\\.a", "d\\.a.png"}});
    ExpectRows(ExtractUriName, {{"a/b#c/d", "b"}, {"b", "b"}});
    ExpectRows(ExtractUriPath, {{"a/b#c/d", "a/"}, {"b", "b"}});
    ExpectRows(UriIncludeSlash, {{"a\\", "a/"}, {"a", "a/"}, {"", ""}});
}

TEST(MimeTypes, FollowTheProtocolAndTheExtension)
{
    ExpectRows(
        [](std::string_view url) {
            const TMimeType type = UriMimeTypeInfo(url);
            return type.Name + (type.Gzipped ? " gzipped" : "");
        },
        {{"a.X3DZ", "model/x3d+xml gzipped"},
         {"a.x3d.gz", "model/x3d+xml gzipped"},
         {"a.other.gz", "application/gzip gzipped"},
         {"http://host/a.glb?v=1.txt#x.txt", "model/gltf-binary"},
         {"a.md3#skin:red", "application/x-md3"},
         {"part #2.stl", "model/stl"},
         {"d/.gitignore", "text/plain"},
         {"d.obj/a", ""},
         {"data:image/png;base64,", "image/png"},
         {"javascript:a.x3d", "application/javascript"}});
}

TEST(DataUri, ParsesAndWarns)
{
    const struct {
        std::string_view Uri;
        std::string_view MimeType;
        std::string_view Bytes;
        std::string Warning;
    } cases[] = {
        {"data:,a%20b", "text/plain", "a%20b", ""},
        {" DATA:a/b;Charset=UTF-8;base64,SG Vs\r\nbG8=", "a/b", "Hello", ""},
        {"data:image/png;BASE64,AAAA", "image/png", "AAAA", "Invalid part \"BASE64\""},
        {"data:a/b text", "a/b", "text", "Header terminated by space"},
    };
    TCapturedWarnings warnings;
    for (const auto& row : cases) {
        const TDataURI data = ParseDataURI(row.Uri).value();
        EXPECT_EQ(data.MimeType, row.MimeType);
        EXPECT_EQ(data.Bytes(), row.Bytes);
        EXPECT_THAT(warnings.Take(), Conditional(row.Warning.empty(), IsEmpty(), ElementsAre(HasSubstr(row.Warning))));
    }

    EXPECT_FALSE(ParseDataURI("data:image/png;base64"));
    EXPECT_THAT(warnings.Take(), ElementsAre("Data URI: Unexpected end (expected \",\")"));
}

TEST(DataUri, CarriesBytesOfAnyLength)
{
    EXPECT_EQ(StreamToDataUri("abcd", "a/b"), "data:a/b;base64,YWJjZA==");
    EXPECT_EQ(StreamToDataUri(std::string(57, '\0'), ""), "data:;base64," + std::string(76, 'A'));
    EXPECT_EQ(StreamToDataUri(std::string(59, '\xFF'), ""), "data:;base64," + std::string(76, '/') + "\r\n//8=");

    for (std::string bytes; bytes.size() < 260; bytes += static_cast<char>(bytes.size() * 7))
        ASSERT_EQ(ParseDataURI(StreamToDataUri(bytes, "a/b"))->Bytes(), bytes);
}

} // namespace
} // namespace tarn
