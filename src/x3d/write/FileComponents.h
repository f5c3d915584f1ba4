#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tarn {

struct TNodeClass;
class TX3DNode;
class TX3DRootNode;

/// What the head of an X3D file declares, so that a browser knows every node of the file.
struct TFileComponents {
    std::string Profile;
    /// The level of each component beyond those of the profile.
    std::map<std::string, int> Components;
};

/// Whether a component of X3D 4 holds the nodes of the class, under the name that X3D 4 gives them.
bool IsStandardNodeClass(const TNodeClass& nodeClass);

/// The profile and components of `header`, or `profile` when the header names none, with a component added, or its
/// level raised, for each node of `graph` that they do not hold. Nodes that no component of the standard holds (those
/// of the engine, and unknown ones) need none.
TFileComponents ComponentsToDeclare(const TX3DRootNode& header, TX3DNode& graph, std::string_view profile);

} // namespace tarn
