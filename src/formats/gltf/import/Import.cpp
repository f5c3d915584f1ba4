#include "formats/gltf/import/Import.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "base/SaidOnce.h"
#include "formats/gltf/document/Accessors.h"
#include "formats/gltf/import/Appearances.h"
#include "formats/gltf/import/Cameras.h"
#include "formats/gltf/import/Meshes.h"
#include "formats/gltf/import/Metadata.h"
#include "formats/gltf/import/MetallicRoughness.h"
#include "formats/gltf/import/PunctualLights.h"
#include "formats/gltf/import/Skins.h"
#include "formats/gltf/import/Textures.h"
#include "formats/gltf/import/Values.h"
#include "math/NotAffine.h"
#include "math/TransformMatrices.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <unordered_set>

namespace tarn {
namespace {

/// The version that this reader follows, as major and minor number.
constexpr std::pair<int, int> ReadVersion{2, 0};

/// Major and minor number of a version written "2.0"; none for a text of another form.
std::optional<std::pair<int, int>> ParseVersion(std::string_view text)
{
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front())) || error != std::errc() ||
            end != digits.data() + digits.size())
            return std::nullopt;
        return value;
    };
    const std::optional<int> major = number(text.substr(0, dot));
    const std::optional<int> minor = number(text.substr(dot + 1));
    if (!major || !minor)
        return std::nullopt;
    return std::pair(*major, *minor);
}

/// Hides a node and all below it.
constexpr std::string_view VisibilityExtension = "KHR_node_visibility";

TNodePtr<TTransformNode> MakeTransform(const TGltf::TNode& node, TGltf::TIndex index)
{
    // glTF allows only matrices that are affine; another is placed by its affine part, as the other readers do.
    const TDecomposedMatrix parts =
        node.Matrix == TMatrix4::Identity()
            ? TDecomposedMatrix{node.Translation, RotationFromGltf(node.Rotation), node.Scale}
            : DecomposeAffinePart(node.Matrix, "glTF", [&] { return FormatDot("/nodes/{}/matrix", index); });

    auto transform = MakeNode<TTransformNode>(node.Name.empty() ? FormatDot("Node{}", index) : node.Name);
    transform->SetTranslation(parts.Translation);
    transform->SetRotation(parts.Rotation);
    transform->SetScale(parts.Scale);
    if (const TJsonItemObject* visibility = node.Extensions.FindObject(VisibilityExtension))
        transform->SetVisible(visibility->BooleanOr("visible", true));
    ReadMetadata(node.Extras, *transform);
    return transform;
}

/// The extensions that the import applies, each declared by the part that applies it: all that a file may require.
constexpr std::string_view AppliedExtensions[] = {TPunctualLights::Extension,         TGltfAppearances::UnlitExtension,
                                                  SpecularGlossinessExtension,        TGltfTextures::TransformExtension,
                                                  TGltfMeshes::QuantizationExtension, VisibilityExtension};

/// A file that needs more than is read here would be shown wrong: it is not read at all, as glTF asks.
void RefuseWhatIsNotRead(const TGltf::TDocument& document)
{
    // A version of another form may be of any glTF to come, which this reader cannot tell from its own.
    const auto read = [](std::string_view property, const std::string& text) {
        const std::optional<std::pair<int, int>> version = ParseVersion(text);
        if (!version)
            throw EGltfInvalidDocument("A glTF version must be given as \"major.minor\": /asset/{} is \"{}\"", property,
                                       text);
        return *version;
    };
    const std::pair<int, int> version = read("version", document.Asset.Version);
    if (version.first > ReadVersion.first)
        throw EGltfInvalidDocument("glTF version {} is not read, only 2.0: /asset/version is \"{}\"",
                                   document.Asset.Version, document.Asset.Version);
    const std::optional<std::pair<int, int>> minVersion =
        document.Asset.MinVersion.empty() ? std::nullopt : std::optional(read("minVersion", document.Asset.MinVersion));
    if (minVersion && *minVersion > ReadVersion)
        throw EGltfInvalidDocument("glTF version {} is needed to read the model, and only 2.0 is read: "
                                   "/asset/minVersion is \"{}\"",
                                   document.Asset.MinVersion, document.Asset.MinVersion);

    std::string missing;
    size_t count = 0;
    for (const std::string& name : document.ExtensionsRequired)
        if (!Contains(AppliedExtensions, name))
            missing += FormatDot("{}\"{}\"", count++ == 0 ? "" : ", ", name);
    if (count != 0)
        throw EGltfInvalidDocument("Required extension{} {} not supported by glTF reader: the model cannot be read "
                                   "without {}",
                                   count == 1 ? "" : "s", missing, count == 1 ? "it" : "them");
}

void WarnOfUnsupportedExtensions(const TGltf::TDocument& document)
{
    // What the file may do without is told of in one line, for a model that shows much less than it holds.
    // Some files name an extension on their objects and not in the list of those they use.
    std::string ignored;
    std::vector<std::string_view> told;
    for (const auto& names : {std::span(document.ExtensionsUsed), std::span(document.ExtensionsNamed)})
        for (const std::string& name : names)
            if (!Contains(AppliedExtensions, name) && !Contains(document.ExtensionsRequired, name) &&
                !Contains(told, name)) {
                ignored += (ignored.empty() ? "" : ", ") + name;
                told.push_back(name);
            }
    if (!ignored.empty())
        WritelnWarning("glTF", "Extensions used by the model are not applied, it is shown without them: {}", ignored);
}

/// All but the default scene are left out: a user should know that the model holds more than is shown.
void WarnOfOtherScenes(const TGltf::TDocument& document, const TGltf::TScene& shown)
{
    const size_t others = document.Scenes.size() - 1;
    if (others == 0)
        return;
    std::string names;
    for (const TGltf::TScene& scene : document.Scenes)
        if (&scene != &shown && !scene.Name.empty())
            names += FormatDot("{}\"{}\"", names.empty() ? ": " : ", ", scene.Name);
    WritelnWarning("glTF", "Only the default scene is read; {} other scene{} of the model {} left out{}", others,
                   others == 1 ? "" : "s", others == 1 ? "is" : "are", names);
}

/// The state of one import.
class TGltfImportContext {
public:
    TGltfImportContext(const TGltf::TDocument& document, bool phongMaterials)
        : FDocument(document), FLights(document), FAppearances(document, phongMaterials)
    {
        FRoot->FdChildren.Add(FSceneGroup);
        FScene.Nodes.resize(document.Nodes.size());
        FIsBeingRead.resize(document.Nodes.size());
    }

    TNodePtr<TX3DRootNode> Import()
    {
        ReadDefaultScene();
        FMeshes.WarnOfLeftOutFaces();
        FAppearances.FixAppearances();
        const std::vector<std::string> names = AnimationNames(FDocument.Animations);
        for (size_t i = 0; i < names.size(); ++i)
            FAnimations.push_back(ReadAnimation(FDocument.Animations[i], FScene, names[i]));
        FSkins.ReadSkins(FScene, FAnimations);
        ExportNodes();
        return FRoot;
    }

private:
    void ReadDefaultScene()
    {
        TGltf::TIndex index = FDocument.Scene;
        if (index == TGltf::NoIndex) {
            WritelnWarning(
                "glTF does not specify a default scene to render. We will import the 1st scene, if available.");
            index = 0;
        }

        const TGltf::TScene* scene = TGltf::Find(FDocument.Scenes, index);
        if (!scene)
            return WritelnWarning("glTF", "Scene index invalid: {}", index);

        WarnOfOtherScenes(FDocument, *scene);
        FScene.SceneRoots = scene->Nodes;
        for (const TGltf::TIndex node : scene->Nodes)
            ReadNode(node, *FSceneGroup);
        WarnOfSharedNodes();
    }

    void ReadNode(TGltf::TIndex index, TAbstractGroupingNode& parent)
    {
        const TWalkLevel level;
        TTransformNode* transform = BeginNode(index, parent);
        if (!transform)
            return;

        for (const TGltf::TIndex child : FDocument.Nodes[index].Children)
            ReadNode(child, *transform);
        FIsBeingRead[index] = false;
    }

    /// Reads all of a node but its children; null when it is to be skipped. Kept apart from the recursion, so that deep
    /// trees take little stack.
    [[gnu::noinline]] TTransformNode* BeginNode(TGltf::TIndex index, TAbstractGroupingNode& parent)
    {
        const TGltf::TNode* node = TGltf::Find(FDocument.Nodes, index);
        if (!node) {
            WritelnWarning("glTF", "Node index invalid: {}", index);
            return nullptr;
        }
        if (FIsBeingRead[index]) {
            WritelnWarning("glTF", "Node {} is a descendant of itself, ignoring this child", index);
            return nullptr;
        }
        if (TTransformNode* read = FScene.Nodes[index]) {
            UseAgain(index, *read, parent);
            return nullptr;
        }
        FIsBeingRead[index] = true;

        const TNodePtr<TTransformNode> transform = MakeTransform(*node, index);
        parent.FdChildren.Add(transform);
        FScene.Nodes[index] = transform.Get();

        if (node->Mesh != TGltf::NoIndex)
            ApplySkin(node->Skin,
                      AddMesh(node->Mesh, *transform, TGltf::Find(FDocument.Skins, node->Skin) != nullptr, index));
        if (node->Camera != TGltf::NoIndex)
            AddCamera(node->Camera, *transform);
        FLights.ReadNode(*node, *transform);
        return transform.Get();
    }

    /// A node of several parents, or listed again by the scene, is one node placed in each: a copy for each place would
    /// make a file of a few nodes, each holding the next twice, a graph without end. What animates the node, its
    /// morph weights and the skin of its mesh then move it in every place, as the one node that it is.
    void UseAgain(TGltf::TIndex index, TTransformNode& read, TAbstractGroupingNode& parent)
    {
        parent.FdChildren.Add(&read);
        if (FSharedNodes.First(index))
            ++FSharedNodeCount;
        ++FSharedUses;
        if (FFirstShared == TGltf::NoIndex)
            FFirstShared = index;
    }

    /// Once for the file: a node shared by many parents, or many such nodes, would otherwise flood the warnings.
    void WarnOfSharedNodes() const
    {
        if (FSharedNodeCount == 0)
            return;
        WritelnWarning("glTF",
                       "Node {} read multiple times (impossible if glTF is a strict tree): {} node{} of several "
                       "parents {} used again in {} more place{}, not copied",
                       FFirstShared, FSharedNodeCount, FSharedNodeCount == 1 ? "" : "s",
                       FSharedNodeCount == 1 ? "is" : "are", FSharedUses, FSharedUses == 1 ? "" : "s");
    }

    TGroupNode* AddMesh(TGltf::TIndex index, TTransformNode& parent, bool skinned, TGltf::TIndex node)
    {
        const TGltf::TMesh* mesh = TGltf::Find(FDocument.Meshes, index);
        if (!mesh) {
            WritelnWarning("glTF", "Mesh index invalid: {}", index);
            return nullptr;
        }

        const TNodePtr<TGroupNode> group = FMeshes.ReadMesh(*mesh, skinned, node);
        parent.FdChildren.Add(group);
        FMeshesAndCameras.push_back(group.Get());
        return group.Get();
    }

    void ApplySkin(TGltf::TIndex index, TGroupNode* meshGroup)
    {
        if (const TGltf::TSkin* skin = TGltf::Find(FDocument.Skins, index))
            FSkins.ApplySkin(*skin, meshGroup);
        else if (index != TGltf::NoIndex)
            WritelnWarning("glTF", "Skin index invalid: {}", index);
    }

    void AddCamera(TGltf::TIndex index, TTransformNode& parent)
    {
        const TGltf::TCamera* camera = TGltf::Find(FDocument.Cameras, index);
        if (!camera)
            return WritelnWarning("glTF", "Camera index invalid: {}", index);

        // The viewer fits the clipping to the model, and the view to its window.
        if (FToldOfCameraClipping.First())
            WritelnWarning("glTF",
                           "The clipping planes (znear, zfar) and the aspectRatio of cameras are not applied "
                           "(first in {})",
                           TGltf::PathOf("cameras", FDocument.Cameras, *camera));
        const TNodePtr<TAbstractViewpointNode> viewpoint = ReadCamera(*camera);
        parent.FdChildren.Add(viewpoint);
        FMeshesAndCameras.push_back(viewpoint.Get());
    }

    /// Lets a model that inlines this one import its parts by name.
    void ExportNodes()
    {
        std::vector<TX3DNode*> named;
        const auto exportNamed = [&](TX3DNode* node) {
            if (node && !node->X3DName().empty())
                named.push_back(node);
        };

        std::ranges::for_each(FMeshesAndCameras, exportNamed);
        for (const TGltfAppearance& appearance : FAppearances.Items())
            if (appearance.Used)
                exportNamed(appearance.Node.Get());
        std::ranges::for_each(FScene.Nodes, exportNamed);
        for (const TGltfAnimation& animation : FAnimations)
            exportNamed(animation.TimeSensor);

        // A name is exported once, so that a model which inlines this one imports by it what it means: of a mesh, a
        // material and a node of one name, the node.
        std::unordered_set<std::string_view> taken;
        std::vector<TX3DNode*> last;
        for (auto node = named.rbegin(); node != named.rend(); ++node)
            if (taken.insert((*node)->X3DName()).second)
                last.push_back(*node);
        for (auto node = last.rbegin(); node != last.rend(); ++node)
            FRoot->ExportNode(**node);
    }

    const TGltf::TDocument& FDocument;
    const TNodePtr<TX3DRootNode> FRoot = MakeNode<TX3DRootNode>({}, FDocument.RootPath);
    const TNodePtr<TGroupNode> FSceneGroup = MakeNode<TGroupNode>();
    TGltfImportedScene FScene{FDocument, *FRoot, *FSceneGroup};

    TPunctualLights FLights;
    TGltfAppearances FAppearances;
    TGltfMeshes FMeshes{FDocument, FAppearances};
    TGltfSkins FSkins{FDocument};
    std::vector<TGltfAnimation> FAnimations;
    TX3DNodeList FMeshesAndCameras;

    /// For each glTF node, whether it is on the path to the one at hand.
    std::vector<bool> FIsBeingRead;
    TSaidOnceEach<TGltf::TIndex> FSharedNodes;
    size_t FSharedNodeCount = 0;
    size_t FSharedUses = 0;
    TGltf::TIndex FFirstShared = TGltf::NoIndex;
    TSaidOnce FToldOfCameraClipping;
};

} // namespace

TNodePtr<TX3DRootNode> ImportGltf(const TGltf::TDocument& document, bool phongMaterials)
{
    RefuseWhatIsNotRead(document);
    WarnOfUnsupportedExtensions(document);
    TGltf::CheckAccessorsWithoutData(document);
    return TGltfImportContext(document, phongMaterials).Import();
}

} // namespace tarn
