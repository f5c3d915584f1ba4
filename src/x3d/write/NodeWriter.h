#pragma once

#include <string_view>

namespace tarn {

class TX3DField;
class TX3DNode;
class TX3DWriterNames;

/// Writes the node as a statement, on lines of its own; a root, as the statements that it holds. A node that has a name
/// is written in full once and as USE afterwards, and an instance of a prototype as the call that made it.
void SaveToStream(TX3DNode& node, TX3DWriterNames& writer);

/// Writes a value of any type, without its name or a line end: in the classic encoding on the line that is begun, in
/// XML as the quoted text of an attribute or as whole elements.
void WriteFieldValue(const TX3DField& field, TX3DWriterNames& writer);

/// The same inside an XML element that names the field already, <field> or <fieldValue>: its nodes have no
/// containerField there.
void WriteFieldElementValue(const TX3DField& field, TX3DWriterNames& writer);

} // namespace tarn
