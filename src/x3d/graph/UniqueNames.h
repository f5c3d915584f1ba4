#pragma once

namespace tarn {

class TX3DNode;

/// Renames nodes until no two share a name, and names the unnamed ends of routes after their type. The first node in
/// pre-order keeps a name: the next "Box" becomes "Box_2", the next "Wheel_7" becomes "Wheel_8". IMPORT and EXPORT
/// statements keep their meaning.
///
/// Throws `EGraphTooDeep` when any path is longer than walks can follow.
void MakeNamesUnique(TX3DNode& root);

/// As `MakeNamesUnique`, for the file just read while files inline one another. A file that then holds no name, route,
/// import, export or anchor is remembered until `ForgetNamelessModels`, so that renaming the files around it, and
/// their copies of it, passes over it: a file inlined along thousands of paths is not walked again for each file that
/// holds it.
void MakeNamesUniqueInLoad(TX3DNode& root);

/// A copy of a model remembered as nameless is remembered so as well.
void NoteCopiedModel(const TX3DNode& original, TX3DNode& copy);

/// Ends what `MakeNamesUniqueInLoad` remembers, with the load of the outermost file.
void ForgetNamelessModels();

} // namespace tarn
