#include "base/xml/XMLDocument.h"

#include "base/stream/OutputStream.h"
#include "base/xml/PugiTree.h"
#include "base/xml/XMLEncoding.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tarn {
namespace {

/// Where the lines of a text end. Parsing in place overwrites line ends, so they are noted before.
class TLineIndex {
public:
    explicit TLineIndex(std::string_view text) : FIsLineEnd(text.size())
    {
        const char lineEnd = text.find('\n') == text.npos ? '\r' : '\n';
        for (size_t at = text.find(lineEnd); at != text.npos; at = text.find(lineEnd, at + 1))
            FIsLineEnd[at] = true;
    }

    /// Counted from 1.
    ptrdiff_t LineAt(ptrdiff_t offset) const
    {
        const auto end = FIsLineEnd.begin() + std::clamp<ptrdiff_t>(offset, 0, std::ssize(FIsLineEnd));
        return 1 + std::count(FIsLineEnd.begin(), end, true);
    }

private:
    std::vector<bool> FIsLineEnd;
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
    return TDOMElement(FTree->Root().internal_object());
}

TDOMElement TXMLDocument::CreateElement(std::string_view tagName)
{
    return TDOMElement(DetachedNodes(FTree->Document).internal_object()).CreateChild(tagName);
}

TDOMNode TXMLDocument::CreateComment(std::string_view text)
{
    return TDOMNode(AppendCharacterData(DetachedNodes(FTree->Document), pugi::node_comment, text).internal_object());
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
    return offset < 0 || !FTree->Lines ? 0 : FTree->Lines->LineAt(offset);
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

    TLineIndex index(tree.Source);
    if (const auto problem = ParseInPlace(tree.Document, tree.Source))
        throw EXMLReadError("Error when reading XML: {} at line {}", problem->Description,
                            index.LineAt(problem->Offset));
    if (lines == TXMLLines::Keep)
        tree.Lines = std::move(index);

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
