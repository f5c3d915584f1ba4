#pragma once

#include "base/text/TextPosition.h"
#include "base/xml/DOMElement.h"

#include <memory>
#include <optional>

namespace tarn {

class TOutputStream;

struct EXMLReadError : EError {
    using EError::EError;
};

/// A file whose elements nest deeper is refused, so that readers may walk a document by recursion.
constexpr int MaxXMLDepth = 2000;

/// Whether a document that is read keeps where its lines begin, which takes a bit for each byte of the text.
enum class TXMLLines { Forget, Keep };

/// Owns a tree of XML nodes. Moving the document keeps its nodes valid.
class TXMLDocument {
public:
    /// Without a root element.
    TXMLDocument();
    TXMLDocument(TXMLDocument&&) noexcept;
    TXMLDocument& operator=(TXMLDocument&&) noexcept;
    ~TXMLDocument();

    bool HasDocumentElement() const;
    /// The root element, which a document that was read always has. Raises EDOMNotFound.
    TDOMElement DocumentElement() const;

    /// A new node is attached nowhere until it is appended.
    TDOMElement CreateElement(std::string_view tagName);
    TDOMNode CreateComment(std::string_view text);

    /// Adds a comment or the root element at the end of the document. Raises for a second root, and for other nodes.
    void AppendChild(TDOMNode child);
    /// The line on which the node begins in the text that was read, as messages show it, from 1; 0 for a node that was
    /// made later, and for all when the lines were not kept.
    ptrdiff_t LineOf(TDOMNode node) const;
    /// Where the byte at `offset` of an attribute's value, as the document gives it, stood in the text that was read;
    /// none when the lines were not kept, or the value lies elsewhere. Line ends and references within the value count
    /// as they were written.
    std::optional<TTextPosition> SourcePosition(std::string_view value, size_t offset) const;

    /// Puts another element of this document in the place of the root, which stays valid, attached nowhere.
    void ReplaceDocumentElement(TDOMElement element);

private:
    friend TXMLDocument ReadXMLFile(std::string bytes, TXMLLines lines);
    friend void WriteXMLFile(const TXMLDocument& document, TOutputStream& out);
    struct TTree;

    std::unique_ptr<TTree> FTree;
};

/// Parses the bytes where they lie, so move them in. They are UTF-8, UTF-16, UTF-32, or in an ISO 8859 or Windows
/// code page that the declaration names; all texts come out as UTF-8. A DTD is skipped, and nothing is fetched.
/// Raises EXMLReadError, which tells the line.
TXMLDocument ReadXMLFile(std::string bytes, TXMLLines lines = TXMLLines::Forget);

/// Writes indented UTF-8. The caller closes the stream.
void WriteXMLFile(const TXMLDocument& document, TOutputStream& out);

/// Downloads and parses; an EXMLReadError names the file.
TXMLDocument UrlReadXML(std::string_view url);

/// Saves the document, and tells the file monitor.
void UrlWriteXML(const TXMLDocument& document, std::string_view url);

} // namespace tarn
