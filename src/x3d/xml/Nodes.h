#pragma once

#include "base/xml/DOMElement.h"
#include "x3d/io/NodeReading.h"

namespace tarn {

class TX3DField;

/// Reads the element of a node or of a prototype instance. Null after a bad USE that is only a warning.
TNodeRef ParseXMLNode(TDOMElement element, TBadUse badUse, TX3DReaderNames& reader);

/// Reads what a <field> or <fieldValue> element gives the field: its attribute "value", or else its child nodes.
void ParseXMLValue(TDOMElement element, TX3DField& field, TX3DReaderNames& reader);

} // namespace tarn
