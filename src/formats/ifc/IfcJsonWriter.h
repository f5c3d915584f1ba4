#pragma once

namespace tarn {

class TIfcFile;
class TOutputStream;

/// Writes the model as ifcJSON text, laid out as `TJson::StringifyPlain` lays out a tree, without building one. The
/// "data" array holds in full every object that wants a GlobalId, which is given one where it has none; inside them
/// such objects are references, and all others are written in full where they are used.
///
/// Throws EInvalidIfc, having written part of the text, when an object without a GlobalId is used twice.
void IfcJsonSave(TIfcFile& file, TOutputStream& out);

} // namespace tarn
