#pragma once

namespace tarn {

class TX3DNode;

/// Renames nodes until no two share a name, and names the unnamed ends of routes after their type. The first node in
/// pre-order keeps a name: the next "Box" becomes "Box_2", the next "Wheel_7" becomes "Wheel_8". IMPORT and EXPORT
/// statements keep their meaning.
///
/// Throws `EGraphTooDeep` when any path is longer than walks can follow.
void MakeNamesUnique(TX3DNode& root);

} // namespace tarn
