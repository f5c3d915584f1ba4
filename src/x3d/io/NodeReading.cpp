/*
 * Carries a node from its creation or USE lookup to its place in a field. The reader's table of
 * names knows which nodes are still being read, and that state decides both whether a USE may name
 * an enclosing node and whether the field links to it weakly. A node passes through FinishReadNode
 * before a USE counts it as finished.
 */
#include "x3d/io/NodeReading.h"

#include "base/Log.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/io/ReaderNames.h"
#include "x3d/io/VersionDefaults.h"

#include <cmath>

namespace tarn {

TNodePtr<TX3DRootNode> CreateRootNode(const TX3DReaderNames& reader)
{
    auto root = MakeNode<TX3DRootNode>("", reader.BaseUrl());
    root->ForceVersion = reader.Version();
    return root;
}

void ApplyLengthUnit(TX3DRootNode& root, const TX3DReader& reader)
{
    const auto scale = static_cast<float>(reader.LengthConversionFactor);
    // Tested after narrowing: a factor of 1e39 is finite as a double but infinite as a float, and
    // then the root keeps the scale it had.
    if (std::isfinite(scale))
        root.Scale = scale;
    else
        WarnOfNonFiniteUnit("length");
}

TUsedNode LookUpUse(std::string_view name, TBadUse badUse, const TX3DReaderNames& reader)
{
    const TBoundNode bound = reader.Bound(name, true);
    if (!bound.Node)
        return {.Problem =
                    FormatDot("Incorrect USE clause: node name \"{}\" undefined (possibly the USE clause appears "
                              "before the DEF for this node name)",
                              name)};
    // In DEF A Group { children USE A }, A is bound but unfinished when its USE is read.
    if (!bound.Finished && badUse != TBadUse::AllowUnfinished)
        return {.Problem =
                    FormatDot("Cycles in VRML/X3D graph: USE clause inside node \"{}\" refers to the same node", name)};
    return {bound.Node};
}

TNodeRef CreateNodeOfPrototype(const std::shared_ptr<TX3DPrototypeBase>& prototype, std::string_view name,
                               const TX3DReaderNames& reader)
{
    if (const TNodeClass* builtIn = prototype->ReferencedClass()) {
        TNodeRef node = builtIn->Create(name, reader.BaseUrl());
        ApplyVersionDefaults(*node, reader.Version());
        return node;
    }
    return CreatePrototypeNode(name, reader.BaseUrl(), prototype);
}

TNodeRef FinishReadNode(TNodeRef node, TX3DReaderNames& reader)
{
    try {
        // When Instantiate throws, the assignment never happens, so the prototype node itself is
        // bound and returned.
        if (auto* prototypeNode = NodeCast<TX3DPrototypeNode>(node))
            node = prototypeNode->Instantiate(reader.Instancing());
    } catch (const EX3DPrototypeInstantiateError& error) {
        WritelnWarning("VRML/X3D", error.Message());
    }
    // Must follow instantiation, so that a later USE finds the node that replaced the prototype
    // node.
    reader.Nodes.Bind(*node, true);
    return node;
}

bool ReadsEnclosingWeakly(const TNodeField& field, const TX3DReader& reader)
{
    return field.AutomaticWeakLink() || reader.DeclaredFieldsOpen > 0;
}

TBadUse BadUseIn(const TNodeField& field, const TX3DReader& reader, TBadUse otherwise)
{
    // Shares its test with the storing functions, so a cycle let through here gets a weak link.
    return ReadsEnclosingWeakly(field, reader) ? TBadUse::AllowUnfinished : otherwise;
}

void AddReadNode(TMFNode& field, const TNodeRef& node, const TX3DReaderNames& reader)
{
    if (!node)
        return;
    // A finished node is linked normally even in such a field.
    field.AddRead(node, ReadsEnclosingWeakly(field, reader) && reader.Nodes.NodeDuringReading(*node));
}

// Callers should move their reference in: a copy they keep would hold the node and hide the
// warning below.
void SetReadNode(TSFNode& field, TNodeRef node, const TX3DReaderNames& reader)
{
    if (!node)
        return field.SetValue(nullptr);

    field.SetReadValue(node, ReadsEnclosingWeakly(field, reader) && reader.Nodes.NodeDuringReading(*node));

    // A weak link turns null here unless something else holds the node.
    node = nullptr;
    if (!field.Value())
        WritelnWarning("X3D",
                       "A node inside the field \"{}\" must be already used elsewhere (use USE clause, do not declare "
                       "a new node here)",
                       field.NiceName());
}

} // namespace tarn
