#include "base/xml/XMLDocument.h"

#include "base/stream/OutputStream.h"
#include "base/text/ByteFlags.h"
#include "base/text/Unicode.h"
#include "base/xml/PugiTree.h"
#include "base/xml/XMLEncoding.h"
#include "base/xml/XMLReadMarks.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tarn {
namespace {

/// The UTF-8 length of the character that the reference at the start of `text` ("&lt;", "&#10;", "&#x1F600;")
/// stands for, and the reference's own length; none for what reading leaves as it is.
std::optional<std::pair<size_t, size_t>> ReferenceAt(std::string_view text)
{
    const size_t end = text.substr(0, 12).find(';');
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = text.substr(1, end - 1);
    if (name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot")
        return std::pair(size_t{1}, end + 1);
    if (name.size() < 2 || name[0] != '#')
        return std::nullopt;
    const bool hexadecimal = name[1] == 'x';
    const std::string_view digits = name.substr(hexadecimal ? 2 : 1);
    uint32_t code = 0;
    const auto [rest, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hexadecimal ? 16 : 10);
    if (digits.empty() || error != std::errc() || rest != digits.data() + digits.size())
        return std::nullopt;
    const size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    return std::pair(length, end + 1);
}

/// Where the lines of a text start, and, when asked, which of its bytes reading an attribute's value takes away: the
/// LF of a CR LF, and those of a reference beyond the character it stands for. Parsing in place overwrites both, so
/// they are noted before.
class TLineIndex {
public:
    TLineIndex(std::string_view text, bool noteTakenAway) : FLines(text)
    {
        if (!noteTakenAway)
            return;

        for (size_t at = text.find('\r'); at != text.npos; at = text.find('\r', at + 1))
            if (at + 1 < text.size() && text[at + 1] == '\n')
                TakeAway(at + 1, 1, text.size());
        for (size_t at = text.find('&'); at != text.npos; at = text.find('&', at + 1))
            if (const auto reference = ReferenceAt(text.substr(at)))
                TakeAway(at + reference->first, reference->second - reference->first, text.size());
        if (!FTakenAway.Empty())
            FTakenAway.Count();
    }

    TTextPosition PositionAt(ptrdiff_t offset) const
    {
        return FLines.PositionAt(static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
    }

    /// Where the byte stood that was `offset` bytes of an attribute's value after its first one, at `start`, before
    /// reading turned the value into what it is.
    TTextPosition ValuePosition(size_t start, size_t offset) const
    {
        size_t at = start + offset;
        // Each byte taken away within the value puts the one sought a byte further on.
        for (size_t counted = start; !FTakenAway.Empty() && counted < at;) {
            const size_t more = FTakenAway.CountBefore(at) - FTakenAway.CountBefore(counted);
            counted = at;
            at += more;
        }
        while (FTakenAway.Test(at))
            ++at;
        return FLines.PositionAt(at);
    }

private:
    void TakeAway(size_t at, size_t count, size_t size)
    {
        if (FTakenAway.Empty())
            FTakenAway = TByteFlags(size);
        for (size_t i = at; i < at + count && i < size; ++i)
            FTakenAway.Set(i);
    }

    TTextLines FLines;
    TByteFlags FTakenAway;
};

struct TParseProblem {
    std::string_view Description;
    ptrdiff_t Offset;
};

/// Looks for what pugixml accepts and we do not.
struct TStructureCheck : pugi::xml_tree_walker {
    std::optional<TParseProblem> Problem;
    int Roots = 0;

    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() != pugi::node_element)
            return true;

        if (depth() >= MaxXMLDepth)
            Problem = {"Elements are nested too deeply", node.offset_debug()};
        else if (depth() == 0 && ++Roots > 1)
            Problem = {"Only one root element is allowed", node.offset_debug()};
        return !Problem;
    }
};

std::optional<TParseProblem> ParseInPlace(pugi::xml_document& document, std::string& text)
{
    const pugi::xml_parse_result result = document.load_buffer_inplace(
        text.data(), text.size(), pugi::parse_default | pugi::parse_comments | pugi::parse_pi, pugi::encoding_utf8);
    if (!result)
        return TParseProblem{result.description(), result.offset};

    TStructureCheck check;
    document.traverse(check);
    return check.Problem;
}

/// Passes pugixml's output on, with our line ends.
class TStreamWriter : public pugi::xml_writer {
public:
    explicit TStreamWriter(TOutputStream& out) : FOut(out) {}

    void write(const void* data, size_t size) override
    {
        for (const char c : std::string_view(static_cast<const char*>(data), size)) {
            if (c == '\n' && FPrevious != '\r')
                FOut.Write(FileLineEnding);
            else
                FOut.Write(c);
            FPrevious = c;
        }
    }

private:
    TOutputStream& FOut;
    char FPrevious = 0;
};

} // namespace

struct TXMLDocument::TTree {
    /// The text that was read; the nodes point into it.
    std::string Source;
    /// Kept only when asked for.
    std::optional<TLineIndex> Lines;
    TXMLReadMarks Marks;
    pugi::xml_document Document;

    void AddPlaceForDetachedNodes() { Allocated(Document.prepend_child(pugi::node_element)); }

    pugi::xml_node Root() const
    {
        pugi::xml_node node = DetachedNodes(Document).next_sibling();
        while (node && node.type() != pugi::node_element)
            node = node.next_sibling();
        return node;
    }
};

TXMLDocument::TXMLDocument() : FTree(std::make_unique<TTree>())
{
    FTree->AddPlaceForDetachedNodes();
}

TXMLDocument::TXMLDocument(TXMLDocument&&) noexcept = default;
TXMLDocument& TXMLDocument::operator=(TXMLDocument&&) noexcept = default;
TXMLDocument::~TXMLDocument() = default;

bool TXMLDocument::HasDocumentElement() const
{
    return !FTree->Root().empty();
}

TDOMElement TXMLDocument::DocumentElement() const
{
    if (!HasDocumentElement())
        throw EDOMNotFound("EDOMNotFound in Document.DocumentElement");
    const TDOMElement root(FTree->Root().internal_object(), &FTree->Marks);
    root.MarkRead();
    return root;
}

TDOMElement TXMLDocument::CreateElement(std::string_view tagName)
{
    return TDOMElement(DetachedNodes(FTree->Document).internal_object(), &FTree->Marks).CreateChild(tagName);
}

TDOMNode TXMLDocument::CreateComment(std::string_view text)
{
    return TDOMNode(AppendCharacterData(DetachedNodes(FTree->Document), pugi::node_comment, text).internal_object(),
                    &FTree->Marks);
}

void TXMLDocument::AppendChild(TDOMNode child)
{
    const bool isElement = child.NodeType() == TDOMNodeType::Element;
    if (isElement && HasDocumentElement())
        throw EError("An XML document can have only one root element");
    if (!isElement && child.NodeType() != TDOMNodeType::Comment)
        throw EDOMHierarchyRequest("TDOMDocument.AppendChild accepts only TDOMElement, but given {}", child.NodeName());
    if (!FTree->Document.append_move(Unwrap(child)))
        throw EDOMHierarchyRequest("EDOMHierarchyRequest in Document.AppendChild");
}

ptrdiff_t TXMLDocument::LineOf(TDOMNode node) const
{
    const ptrdiff_t offset = Unwrap(node).offset_debug();
    return offset < 0 || !FTree->Lines ? 0 : static_cast<ptrdiff_t>(FTree->Lines->PositionAt(offset).ShownLine());
}

std::optional<TTextPosition> TXMLDocument::SourcePosition(std::string_view value, size_t offset) const
{
    const std::string& source = FTree->Source;
    // The values of a document that was read lie within its text, where parsing in place left them.
    if (!FTree->Lines || value.data() < source.data() || value.data() > source.data() + source.size() ||
        offset > value.size())
        return std::nullopt;
    return FTree->Lines->ValuePosition(static_cast<size_t>(value.data() - source.data()), offset);
}

void TXMLDocument::ReplaceDocumentElement(TDOMElement element)
{
    const pugi::xml_node oldRoot = Unwrap(DocumentElement());
    if (!FTree->Document.insert_move_before(Unwrap(element), oldRoot))
        throw EDOMHierarchyRequest("EDOMHierarchyRequest in Document.ReplaceDocumentElement");
    DetachedNodes(oldRoot).append_move(oldRoot);
}

TXMLDocument ReadXMLFile(std::string bytes, TXMLLines lines)
{
    TXMLDocument document;
    TXMLDocument::TTree& tree = *document.FTree;
    tree.Source = XMLToUtf8(std::move(bytes));
    // Parsing would pass over it too; gone before, it is no character of the first line, as no editor shows it.
    if (tree.Source.starts_with(Utf8ByteOrderMark))
        tree.Source.erase(0, Utf8ByteOrderMark.size());

    TLineIndex index(tree.Source, lines == TXMLLines::Keep);
    if (const auto problem = ParseInPlace(tree.Document, tree.Source))
        throw EXMLReadError("Error when reading XML: {} at line {}", problem->Description,
                            index.PositionAt(problem->Offset).ShownLine());
    if (lines == TXMLLines::Keep)
        tree.Lines = std::move(index);
    tree.Marks = TXMLReadMarks(tree.Source);

    tree.AddPlaceForDetachedNodes();
    return document;
}

void WriteXMLFile(const TXMLDocument& document, TOutputStream& out)
{
    out.Writeln(R"(<?xml version="1.0" encoding="utf-8"?>)");

    TStreamWriter writer(out);
    for (auto node = DetachedNodes(document.FTree->Document).next_sibling(); node; node = node.next_sibling())
        node.print(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
}

} // namespace tarn
