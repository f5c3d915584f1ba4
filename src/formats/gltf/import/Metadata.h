#pragma once

namespace tarn {

class TAbstractNode;
class TJsonItemObject;

/// Gives the node a metadata entry for each of the "extras" of a glTF object. What nests too deeply for that is kept
/// as JSON text.
void ReadMetadata(const TJsonItemObject& extras, TAbstractNode& node);

} // namespace tarn
