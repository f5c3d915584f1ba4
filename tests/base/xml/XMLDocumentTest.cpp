#include "base/xml/XMLDocument.h"

#include "base/stream/OutputStream.h"
#include "base/url/Download.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"

namespace tarn {
namespace {

using namespace std::string_literals;

std::string Written(const TXMLDocument& document)
{
    TMemoryStream out;
    WriteXMLFile(document, out);
    return out.TakeContents();
}

/// Each byte of the text as a code of `size` bytes.
std::string Widened(std::string_view text, size_t size, bool bigEndian)
{
    std::string wide;
    for (const char c : text)
        wide += bigEndian ? std::string(size - 1, 0) + c : c + std::string(size - 1, 0);
    return wide;
}

TEST(XMLDocument, ReadsEveryEncodingAsUtf8)
{
    const std::string latin = "<a v='\xE7'/>";
    const std::pair<std::string, std::string> cases[] = {
        {"<a v='ç'/>", "ç"},
        {"\xEF\xBB\xBF<a v='ç'/>", "ç"},
        {"<?xml version='1.0' encoding='UTF-16'?><a v='ç'/>", "ç"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?>" + latin, "ç"},
        {"<?xml version='1.0' encoding = \"windows-1254\"?><a v='\xF0\xFD'/>", "ğı"},
        {"\xFF\xFE" + Widened(latin, 2, false), "ç"},
        {"\xFE\xFF" + Widened(latin, 2, true), "ç"},
        {Widened(latin, 2, false), "ç"},
        {Widened(latin, 4, true), "ç"},
        {Widened("<a v='", 2, false) + "\x00\xD8"s + Widened("x'/>", 2, false), "\uFFFDx"},
    };
    for (const auto& [bytes, value] : cases)
        EXPECT_EQ(ReadXMLFile(bytes).DocumentElement().AttributeString("v"), value) << bytes;
}

TEST(XMLDocument, MalformedFileIsReportedWithItsLine)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "line 1"},
        {"<a\r\nb='1\r\n2'>\r\nx\r\n</c>", "line 5"},
        {"<a>\r<b>\r</a>", "line 3"},
        {"<a/>\n<b/>", "root element is allowed at line 2"},
        {Widened("<a>\n\n<b c=1/></a>", 2, false), "line 3"},
    };
    for (const auto& [bytes, message] : cases) {
        const std::string& text = bytes;
        EXPECT_ERROR(ReadXMLFile(text), EXMLReadError, message);
    }
}

TEST(XMLDocument, TellsTheLineOfAnElementThatWasRead)
{
    // Parsing in place rewrites line ends within texts and attributes, and escapes.
    const std::string text = "<a>\r\n<b v='1\r\n2'>&amp;\r\n\r\n</b>\r\n<c\r\n/></a>";
    const TXMLDocument forgetting = ReadXMLFile(text);
    EXPECT_EQ(forgetting.LineOf(forgetting.DocumentElement()), 0);

    TXMLDocument document = ReadXMLFile(text, TXMLLines::Keep);
    const TDOMElement a = document.DocumentElement();
    EXPECT_EQ(document.LineOf(a), 1);
    EXPECT_EQ(document.LineOf(*a.TryChild("b")), 2);
    EXPECT_EQ(document.LineOf(*a.TryChild("c")), 6);
    EXPECT_EQ(document.LineOf(document.CreateElement("d")), 0);
}

TEST(XMLDocument, TellsWhereAByteOfAnAttributeStoodInTheText)
{
    // Reading makes a space of each line end, and a character of each reference.
    const std::string text = "<a v='1\r\n2\r\n3'>\r\n<b w=\"&lt;&#x1F600;x\" u='&unknown; y'/></a>";
    TXMLDocument document = ReadXMLFile(text, TXMLLines::Keep);
    const TDOMElement a = document.DocumentElement();
    const TDOMElement b = *a.TryChild("b");
    const std::tuple<std::string_view, size_t, TTextPosition> cases[] = {
        {a.AttributeString("v"), 0, {0, 6}},   {a.AttributeString("v"), 2, {1, 0}},
        {a.AttributeString("v"), 4, {2, 0}},   {b.AttributeString("w"), 5, {3, 19}},
        {b.AttributeString("u"), 10, {3, 35}},
    };
    for (const auto& [value, offset, position] : cases)
        EXPECT_EQ(document.SourcePosition(value, offset), position) << value << " " << offset;

    // A byte order mark, which no editor shows, is no character of the first line.
    const TXMLDocument marked = ReadXMLFile("\xEF\xBB\xBF<a v='1'/>", TXMLLines::Keep);
    EXPECT_EQ(marked.SourcePosition(marked.DocumentElement().AttributeString("v"), 0), (TTextPosition{0, 6}));

    EXPECT_EQ(ReadXMLFile(text).SourcePosition(a.AttributeString("v"), 0), std::nullopt);
    EXPECT_EQ(document.SourcePosition(std::string_view("1 2 3"), 0), std::nullopt);
}

TEST(XMLDocument, NestingIsBounded)
{
    const auto nested = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += "<a>";
            close += "</a>";
        }
        return open + close;
    };
    EXPECT_NO_THROW(ReadXMLFile(nested(MaxXMLDepth)));
    EXPECT_ERROR(ReadXMLFile(nested(MaxXMLDepth + 1)), EXMLReadError, "nested too deeply");
}

TEST(XMLDocument, ExternalEntitiesAreNotFetched)
{
    const auto document = ReadXMLFile("<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;&lt;&#x41;</a>");
    EXPECT_EQ(document.DocumentElement().TextData(), "&e;<A");
}

TEST(XMLDocument, LargeValuesStayWhereTheyWereRead)
{
    const std::string numbers(100'000, '1');
    std::string bytes = "<a v='" + numbers + "'>" + numbers + "</a>";
    const char* start = bytes.data();

    const auto document = ReadXMLFile(std::move(bytes));
    EXPECT_EQ(document.DocumentElement().AttributeString("v").data() - start, 6);
    EXPECT_EQ(document.DocumentElement().TextData().data() - start, 100'008);
}

TEST(XMLDocument, WritesWhatItReadsBack)
{
    TXMLDocument document;
    document.AppendChild(document.CreateComment("one\ntwo"));
    document.AppendChild(document.CreateElement("root"));
    document.CreateElement("neverAttached");
    const TDOMElement item = document.DocumentElement().CreateChild("item");
    item.AttributeSet("text", "<ş>\n\"&");
    item.SetTextContent("a<b");

    const std::string text = Written(document);
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!--one\r\ntwo-->\r\n<root>\r\n"
                    "  <item text=\"&lt;ş>&#10;&quot;&amp;\">a&lt;b</item>\r\n</root>\r\n");
    EXPECT_EQ(Written(ReadXMLFile(text)), text);
}

TEST(XMLDocument, NodesMoveAndOutliveTheirRemoval)
{
    TXMLDocument document = ReadXMLFile("<r><a><x k='1'/></a><b/></r>");
    const TDOMElement root = document.DocumentElement();
    const TDOMElement a = root.Child("a"), b = root.Child("b"), x = a.Child("x");

    b.AppendChild(x);
    EXPECT_FALSE(a.FirstChild());
    EXPECT_EQ(x.ParentNode(), b);
    EXPECT_ERROR(a.RemoveChild(x), EDOMNotFound, "Node.RemoveChild");
    EXPECT_THROW(x.AppendChild(root), EDOMHierarchyRequest);
    EXPECT_ERROR(document.AppendChild(x), EError, "only one root");

    b.RemoveChild(x);
    EXPECT_FALSE(x.ParentNode());
    EXPECT_FALSE(root.ParentNode());
    document.ReplaceDocumentElement(x);
    EXPECT_THAT(Written(document), testing::EndsWith("?>\r\n<x k=\"1\" />\r\n"));
}

TEST(XMLDocument, FilesByUrl)
{
    const TTemporaryFolder folder;
    UrlWriteXML(ReadXMLFile("<a u='b c.png'/>"), folder.Path("a.xml"));
    EXPECT_EQ(UrlReadXML(folder.Path("a.xml")).DocumentElement().AttributeUrl("u", "file:///d/a.xml"),
              "file:///d/b%20c.png");

    EXPECT_ERROR(UrlReadXML(folder.Write("bad.xml", "<a>")), EXMLReadError, "bad.xml\")");
    EXPECT_THROW(UrlWriteXML(ReadXMLFile("<a/>"), folder.Path("a.x3d.gz")), EError);
    EXPECT_THAT(folder.Names(), testing::ElementsAre("a.xml", "bad.xml"));
}

} // namespace
} // namespace tarn
