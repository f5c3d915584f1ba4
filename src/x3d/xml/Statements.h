#pragma once

#include "base/xml/DOMElement.h"

#include <memory>

// The elements of the XML encoding that are not nodes.

namespace tarn {

class TX3DFieldOrEvent;
class TX3DNode;
class TX3DReaderNames;
class TX3DRootNode;

/// Reads the children of <Scene>, which are at the top level of the file, or of <ProtoBody>.
void ParseXMLRootStatements(TDOMElement element, TX3DRootNode& root, bool topLevel, TX3DReaderNames& reader);

/// Reads a prototype, ROUTE, IMPORT or EXPORT into `parent`; false for any other element.
bool ParseXMLStatement(TDOMElement element, TX3DNode& parent, int position, TX3DReaderNames& reader);

/// Reads a <field> element; null, with a warning, for one of a type that this program does not know.
std::unique_ptr<TX3DFieldOrEvent> ParseXMLDeclaration(TDOMElement element, bool withValue, TX3DReaderNames& reader);

} // namespace tarn
