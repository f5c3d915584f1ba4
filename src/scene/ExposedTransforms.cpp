/*
 * Keeps a child transform of the scene in step with each Transform node chosen by name. `Update`
 * rebuilds the list of pairs from the names, and `Synchronize` then copies each node's place in
 * the scene to its child. The two are tied by the child's name, which is derived from the prefix
 * and the node's name, so an existing child is taken up again and not made twice. The pairs hold
 * plain pointers to nodes, so `ForgetNodes` has to be called before those nodes go away.
 */
#include "scene/ExposedTransforms.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/text/CharSet.h"
#include "scene/SceneCore.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/grouping/TransformNode.h"

namespace tarn {

namespace {

constexpr TCharSet NameStartChars = AsciiLetters + '_';
constexpr TCharSet NameChars = NameStartChars + DecimalDigits;

bool ContinuesCharacter(char c)
{
    // In UTF-8 every byte of a character after the first has the form 10xxxxxx. Skipping them
    // makes a two-byte letter one underscore, not two.
    return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

void InvalidateDesign()
{
    if (InternalTarnDesignInvalidate)
        InternalTarnDesignInvalidate();
}

} // namespace

std::string X3dNameToComponentName(std::string_view prefix, std::string_view x3dName)
{
    std::string name(prefix);
    for (const char c : x3dName)
        if (!ContinuesCharacter(c))
            name += NameChars.Contains(c) ? c : '_';
    // Looks at the joined name, so "1st" with the prefix "b" is "b1st" and gets no underscore. If
    // both parts are empty, `name[0]` is the terminating null and the result is "_".
    return NameStartChars.Contains(name[0]) ? name : '_' + name;
}

void TExposedTransforms::SetNodeNames(std::vector<std::string> names)
{
    FNodeNames = std::move(names);
    Update();
}

void TExposedTransforms::SetPrefix(std::string prefix)
{
    if (prefix == FPrefix)
        return;

    // The children are renamed along with the prefix; otherwise the next `Update` would not
    // recognise them and would make new ones.
    FPrefix = std::move(prefix);
    for (const TExposedTransform& exposed : FExposed) {
        if (exposed.Child) {
            exposed.Child->SetName(X3dNameToComponentName(FPrefix, exposed.Node->X3DName()));
            InvalidateDesign();
        }
    }
}

void TExposedTransforms::Update()
{
    // The old pairs are set aside for reuse. Without a root node the list stays empty, but the
    // names are kept for a later call.
    const std::vector<TExposedTransform> before = std::exchange(FExposed, {});
    if (!FScene.RootNode())
        return;

    for (const std::string& nodeName : FNodeNames) {
        const std::string childName = X3dNameToComponentName(FPrefix, nodeName);
        const auto hasChild = [&](const TExposedTransform& item) {
            // A child that has been destroyed never matches, so its node is exposed anew.
            return item.Child && item.Child->Name() == childName;
        };
        // Different names can come to the same child: "Bone.L" and "Bone_L" both give "Bone_L",
        // and the first one exposed keeps it.
        if (nodeName.empty() || std::ranges::any_of(FExposed, hasChild))
            continue;

        // A kept pair retains its node pointer, with no new search in the graph, and remembers
        // whether it has warned.
        if (const auto kept = std::ranges::find_if(before, hasChild); kept != before.end())
            FExposed.push_back(*kept);
        else
            Expose(nodeName, childName);
    }
}

void TExposedTransforms::Expose(const std::string& nodeName, const std::string& childName)
{
    auto* node = TryFindNodeByName<TTransformNode>(*FScene.RootNode(), nodeName);
    if (!node) {
        WritelnWarning("", "No TTransformNode (bone) named \"{}\" found in model", nodeName);
        return;
    }

    FExposed.push_back({node, TObserver<TTarnTransform>(&RequireChild(childName))});
    Synchronize(FExposed.back());
}

TTarnTransform& TExposedTransforms::RequireChild(const std::string& name)
{
    // Any child of that name will do, including one this class did not make.
    for (TTarnTransform* child : FScene.Children())
        if (child->Name() == name)
            return *child;

    auto made = std::make_unique<TTarnTransform>();
    made->SetName(name);
    // Owning and parenting are separate steps: the scene's owner, or the scene itself if it has
    // none, keeps the object alive, and `Add` makes it a child.
    TTarnTransform& child = (FScene.Owner() ? *FScene.Owner() : FScene).Adopt(std::move(made));
    FScene.Add(child);

    if (!FScene.IsTransient())
        InvalidateDesign();
    return child;
}

void TExposedTransforms::Synchronize()
{
    for (size_t i = 0; i < FExposed.size(); ++i)
        if (FExposed[i].Child)
            Synchronize(FExposed[i]);
}

void TExposedTransforms::Synchronize(TExposedTransform& exposed)
{
    const TNodePlacements places = FScene.InternalPlacements(*exposed.Node);
    // A node with no placement, or with several, has no single transformation to copy. The child
    // stays where it was, and the warning comes once per pair, not at each call.
    if (places.Count != 1) {
        if (exposed.Warned.First())
            WritelnWarning("", "Exposed transformation (bone) \"{}\" {}", exposed.Node->X3DName(),
                           places.Count == 0
                               ? "is not present in the shapes tree (which usually means it has no shapes), "
                                 "transformation is not updated"
                               : "is present mutliple times in the shapes tree, it has no single transformation");
        return;
    }

    // The placement does not include the node's own transformation, so that is applied to a copy.
    // With a placement at (1, 0, 0) and a node that moves by (0, 2, 0), the child goes to (1, 2,
    // 0).
    TTransformation transformation = *places.First;
    exposed.Node->ApplyTransform(transformation);

    const TDecomposedMatrix placement = MatrixDecompose(transformation.Transform);
    TTarnTransform& child = *exposed.Child;
    child.SetTranslation(placement.Translation);
    child.SetRotation(placement.Rotation);
    child.SetScale(placement.Scale);
}

} // namespace tarn
