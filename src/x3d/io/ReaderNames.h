#pragma once

#include "x3d/graph/NameScopes.h"
#include "x3d/io/Reader.h"

namespace tarn {

/// The whole state of reading one file, or the body of one prototype, in either encoding.
class TX3DReaderNames : public TX3DReader, public TNameScopes {
public:
    TX3DReaderNames(std::string_view baseUrl, const TX3DVersion& version) : TX3DReader(baseUrl, version) {}

    /// For the body of a prototype: the same file, units and prototypes, and no other names. Must not outlive this.
    TX3DReaderNames CreateCopy() const { return TX3DReaderNames(this); }

    /// Records a declaration on the node of a type that the program does not know, which is left out with a warning.
    void LeaveOut(const TX3DNode& node, std::string_view member) { FLeftOut.emplace_back(&node, member); }
    /// Whether the member of the named node was left out so, or the node of this file itself for its unknown type: a
    /// route to it goes with it.
    bool IsLeftOut(std::string_view nodeName, std::string_view member) const;
    bool IsLeftOut(const TX3DNode& node, std::string_view member) const;

    /// Keeps for the rest of the reading a node of an unknown type that no field took, so that a USE of its name is
    /// left out as quietly as the node itself, as when a field holds it.
    void KeepLeftOut(TNodeRef node) { FLeftOutNodes.push_back(std::move(node)); }

private:
    explicit TX3DReaderNames(const TX3DReaderNames* outer) : TX3DReader(*outer), TNameScopes(outer) {}

    std::vector<std::pair<const TX3DNode*, std::string>> FLeftOut;
    TNodeRefs FLeftOutNodes;
};

} // namespace tarn
