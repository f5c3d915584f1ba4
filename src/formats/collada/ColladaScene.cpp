#include "formats/collada/ColladaScene.h"

#include "base/Guards.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/ImportedGraph.h"
#include "math/TransformMatrices.h"
#include "math/VectorFromText.h"
#include "x3d/Version.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/instantreality/MatrixTransformNode.h"
#include "x3d/nodes/rendering/IndexedLineSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <unordered_set>

namespace tarn {
namespace {

/// Places a node at the eye, facing the point. That is the inverse of what a camera there does to the world.
TMatrix4 ReadLookAt(TDOMElement lookAt)
{
    std::string_view text = lookAt.TextData();
    std::array<TVector3, 3> vectors;
    for (int i = 0; i < 9; ++i) {
        const std::string_view token = NextToken(text);
        if (token.empty()) {
            ColladaWarning("Unexpected end of data of <lookat>");
            return TMatrix4::Identity();
        }
        vectors[i / 3][i % 3] = ReadNumbers(lookAt, [&] { return static_cast<float>(StrToFloatDot(token)); });
    }

    const auto& [eye, point, up] = vectors;
    return LookAtMatrix(eye, point, up).TryInverse().value_or(TMatrix4::Identity());
}

std::optional<std::string_view> ReadInstanceId(TDOMElement instance)
{
    const auto id = TryReferencedId(instance, "url");
    if (!id)
        ColladaWarning("Element <{}> missing url attribute (that has to start with #)", instance.TagName());
    return id;
}

void AddInstance(TAbstractGroupingNode& group, const TNodeRef* node, std::string_view id)
{
    if (node)
        group.FdChildren.Add(*node);
    else
        ColladaWarning("<node> instantiates non-existing element \"{}\"", id);
}

class TSceneReader {
public:
    TSceneReader(const TColladaDocument& document, const TColladaLibraries& libraries, TX3DRootNode& root)
        : FDocument(document), FLibraries(libraries), FRoot(root)
    {}

    void ReadLibraryNodes(TDOMElement library)
    {
        if (!FLibrarySwitch)
            FLibrarySwitch = &Add<TSwitchNode>(FRoot, "collada_library_nodes");

        for (const TDOMElement node : library.ChildrenIterator("node"))
            if (const std::string_view id = node.AttributeStringDef("id"); !id.empty())
                FLibraryElements.Add(id, node);
        const TScopedValue reading(FReadingLibrary, true);
        for (const TDOMElement node : library.ChildrenIterator("node"))
            ReadLibraryNodeOnce(node);
    }

    void ReadLibraryVisualScenes(TDOMElement library)
    {
        auto& hidden = Add<TSwitchNode>(FRoot, library.AttributeStringDef("id"));
        for (const TDOMElement scene : library.ChildrenIterator("visual_scene")) {
            TGroupNode& group = ReadNodesSequence(scene, hidden);
            if (!group.X3DName().empty())
                FVisualScenes.Add(scene.AttributeStringDef("id"), &group);
        }
    }

    void ReadSceneElement(TDOMElement scene)
    {
        if (!FDocument.Is14()) {
            ReadNodesSequence(scene, SceneParent());
            return;
        }

        const auto instance = scene.TryChild("instance_visual_scene");
        const auto id = instance ? TryReferencedId(*instance, "url") : std::nullopt;
        if (!id)
            return;
        if (const TNodeRef* group = FVisualScenes.Find(*id))
            SceneParent().FdChildren.Add(*group);
        else
            ColladaWarning("<instance_visual_scene> instantiates non-existing <visual_scene> element \"{}\"", *id);
    }

private:
    /// Where the scene that is shown goes: under a Transform that stands the file's up axis up and scales its unit to
    /// metres, where these are not already those of X3D.
    TAbstractGroupingNode& SceneParent()
    {
        const TColladaFrame& frame = FDocument.Frame;
        if (frame.IsIdentity())
            return FRoot;
        if (!FFrame) {
            FFrame = &Add<TTransformNode>(FRoot);
            FFrame->FdRotation.SetValue(frame.Rotation);
            FFrame->FdScale.SetValue(TVector3(frame.Meter, frame.Meter, frame.Meter));
        }
        return *FFrame;
    }

    template <class T>
    T& Add(TAbstractGroupingNode& parent, std::string_view name = {}) const
    {
        const auto node = FDocument.Make<T>(name);
        parent.FdChildren.Add(node);
        return *node;
    }

    /// Standard X3D has no node that takes a whole matrix: without the engine's extensions the matrix is taken apart
    /// into a Transform, and a shear or a perspective, which a Transform cannot hold, is lost.
    TAbstractGroupingNode& AddMatrix(TAbstractGroupingNode& parent, const TMatrix4& matrix) const
    {
        if (!X3DExtensions) {
            if (!IsAffineUpToScale(matrix))
                ColladaWarning("A matrix is not affine, as its last row is {} and not 0 0 0 1: only its affine part is "
                               "applied, without the perspective",
                               matrix.Row(3).ToRawString());
            const TDecomposedMatrix parts = MatrixDecompose(AffinePart(matrix));
            auto& transform = Add<TTransformNode>(parent);
            transform.FdTranslation.SetValue(parts.Translation);
            transform.FdRotation.SetValue(parts.Rotation);
            transform.FdScale.SetValue(parts.Scale);
            return transform;
        }
        auto& transform = Add<TMatrixTransformNode>(parent);
        transform.FdMatrix.SetValue(matrix);
        return transform;
    }

    TGroupNode& ReadNodesSequence(TDOMElement scene, TAbstractGroupingNode& parent)
    {
        auto& group = Add<TGroupNode>(parent, scene.AttributeStringDef("id"));
        for (const TDOMElement node : scene.ChildrenIterator("node"))
            ReadNodeElement(node, group);
        return group;
    }

    void ReadLibraryNodeOnce(TDOMElement node)
    {
        if (!FStartedLibraryNodes.insert(node.InternalNode()).second)
            return;

        TTransformNode& transform = ReadNodeElement(node, *FLibrarySwitch);
        if (!transform.X3DName().empty())
            FLibraryNodes.Add(node.AttributeStringDef("id"), &transform);
    }

    TTransformNode& ReadNodeElement(TDOMElement node, TAbstractGroupingNode& parent)
    {
        // Library nodes that name one another nest deeper than the XML does.
        const TWalkLevel level;

        const std::string_view id = node.AttributeStringDef("id");
        auto& outermost = Add<TTransformNode>(parent, id);
        const bool opened = !id.empty() && FOpenNodes.insert(id).second;
        TAbstractGroupingNode* innermost = &outermost;
        for (const TDOMElement child : node.ChildrenIterator())
            innermost = &ReadTransformation(child, *innermost);
        for (const TDOMElement child : node.ChildrenIterator())
            ReadContent(child, *innermost);
        if (opened) {
            FOpenNodes.erase(id);
            FCompleteNodes.Add(id, &outermost);
        }
        return outermost;
    }

    /// Returns the group for what follows: `group` itself unless the element transforms.
    TAbstractGroupingNode& ReadTransformation(TDOMElement element, TAbstractGroupingNode& group) const
    {
        const auto addTransform = [&](auto field, const auto& value) -> TAbstractGroupingNode& {
            auto& transform = Add<TTransformNode>(group);
            (transform.*field).SetValue(value);
            return transform;
        };

        const std::string_view tag = element.TagName();
        if (tag == "matrix")
            return AddMatrix(group, ReadColladaMatrix(element));
        if (tag == "lookat")
            return AddMatrix(group, ReadLookAt(element));

        const auto read = [&](auto fromText) {
            return ReadNumbers(element, [&] { return fromText(element.TextData()); });
        };
        if (tag == "rotate") {
            if (const TVector4 rotation = read(Vector4FromStr); rotation.W != 0)
                return addTransform(&TTransformNode::FdRotation,
                                    Vector4(rotation.XYZ(), static_cast<float>(DegToRad(rotation.W))));
        } else if (tag == "scale") {
            if (const TVector3 scale = read(Vector3FromStr); scale != TVector3(1, 1, 1))
                return addTransform(&TTransformNode::FdScale, scale);
        } else if (tag == "translate") {
            if (const TVector3 shift = read(Vector3FromStr); shift != TVector3())
                return addTransform(&TTransformNode::FdTranslation, shift);
        }
        return group;
    }

    void ReadContent(TDOMElement element, TAbstractGroupingNode& group)
    {
        const std::string_view tag = element.TagName();
        if (tag == "node")
            ReadNodeElement(element, group);
        else if (tag == "instance" || tag == "instance_geometry")
            ReadInstanceGeometry(element, group);
        else if (tag == "instance_controller")
            ReadInstanceController(element, group);
        else if (tag == "instance_camera")
            ReadInstance(element, FLibraries.Cameras(), group);
        else if (tag == "instance_light")
            ReadInstance(element, FLibraries.Lights(), group);
        else if (tag == "instance_node")
            ReadInstanceNode(element, group);
    }

    void AddGeometryInstance(TAbstractGroupingNode& group, const TColladaGeometry& geometry, TDOMElement instance) const
    {
        for (const TColladaPrimitive& primitive : geometry) {
            auto& shape = Add<TShapeNode>(group);
            shape.SetGeometry(primitive.X3DGeometry);
            const TNodePtr<TAppearanceNode> appearance = FLibraries.MaterialToX3D(primitive.Material, instance);
            // Faces without a material are lit, as in every other format, rather than drawn in flat white. Lines stay
            // without one: a default material would draw them black.
            const bool lines = primitive.X3DGeometry->Is<TIndexedLineSetNode>();
            shape.SetAppearance(appearance || lines ? appearance : FDefaultAppearance);
        }
    }

    void ReadInstanceGeometry(TDOMElement instance, TAbstractGroupingNode& group) const
    {
        const auto id = ReadInstanceId(instance);
        if (!id)
            return;

        if (const TColladaGeometry* geometry = FLibraries.Geometries().Find(*id))
            AddGeometryInstance(group, *geometry, instance);
        else
            ColladaWarning("<node> instantiates non-existing <geometry> element \"{}\"", *id);
    }

    void ReadInstanceController(TDOMElement instance, TAbstractGroupingNode& group) const
    {
        const auto id = ReadInstanceId(instance);
        if (!id)
            return;

        const TColladaController* controller = FLibraries.Controllers().Find(*id);
        if (!controller)
            return ColladaWarning("<node> instantiates non-existing <controller> element \"{}\"", *id);
        const TColladaGeometry* geometry = FLibraries.Geometries().Find(controller->Source);
        if (!geometry)
            return ColladaWarning("<controller> references non-existing <geometry> element \"{}\"", controller->Source);

        const auto& matrix = controller->BoundShapeMatrix;
        AddGeometryInstance(matrix ? AddMatrix(group, *matrix) : Add<TGroupNode>(group), *geometry, instance);
    }

    static void ReadInstance(TDOMElement instance, const TColladaIds<TNodeRef>& nodes, TAbstractGroupingNode& group)
    {
        if (const auto id = ReadInstanceId(instance))
            AddInstance(group, nodes.Find(*id), *id);
    }

    void ReadInstanceNode(TDOMElement instance, TAbstractGroupingNode& group)
    {
        const auto id = ReadInstanceId(instance);
        if (!id)
            return;

        const TDOMElement* element = FLibraryElements.Find(*id);
        if (element)
            ReadLibraryNodeOnce(*element);

        const TNodeRef* node = FLibraryNodes.Find(*id);
        if (!node && !element)
            node = FCompleteNodes.Find(*id);
        if (node)
            group.FdChildren.Add(*node);
        else if (element || FOpenNodes.contains(*id))
            SelfInstanceWarning(*id);
        else if (FReadingLibrary)
            AddInstance(group, nullptr, *id);
        else
            FLaterInstances.push_back({&group, *id});
    }

    static void SelfInstanceWarning(std::string_view id)
    {
        ColladaWarning("<node> \"{}\" instantiates itself, ignoring this <instance_node>", id);
    }

public:
    /// Gives the instances of nodes of the visual scenes that were read after them, once all are read.
    void AddLaterInstances()
    {
        for (const auto& [group, id] : FLaterInstances) {
            const TNodeRef* node = FCompleteNodes.Find(id);
            if (!node)
                ColladaWarning("<node> instantiates non-existing element \"{}\"", id);
            else if (Contains(**node, *group))
                SelfInstanceWarning(id);
            else
                group->FdChildren.Add(*node);
        }
        FLaterInstances.clear();
    }

private:
    /// Whether `group` is `node` or lies within it.
    static bool Contains(const TX3DNode& node, const TX3DNode& group)
    {
        std::unordered_set<const TX3DNode*> seen;
        std::vector<const TX3DNode*> ahead{&node};
        while (!ahead.empty()) {
            const TX3DNode* next = ahead.back();
            ahead.pop_back();
            if (next == &group)
                return true;
            if (const auto* grouping = NodeCast<TAbstractGroupingNode>(next); grouping && seen.insert(next).second)
                for (const TX3DNode* child : grouping->FdChildren)
                    ahead.push_back(child);
        }
        return false;
    }

    const TColladaDocument& FDocument;
    const TColladaLibraries& FLibraries;
    TX3DRootNode& FRoot;
    TColladaIds<TNodeRef> FVisualScenes;
    TTransformNode* FFrame = nullptr;
    /// Shared by all faces without a material.
    TNodePtr<TAppearanceNode> FDefaultAppearance = MakeDefaultAppearance();

    TSwitchNode* FLibrarySwitch = nullptr;
    /// A library finds only its own nodes and those of the libraries before it.
    bool FReadingLibrary = false;
    /// The nodes of the libraries met so far. One is read when its turn comes, or earlier when an instance needs it.
    TColladaIds<TDOMElement> FLibraryElements;
    std::unordered_set<const void*> FStartedLibraryNodes;
    /// Only those that are complete, so that none can come to contain itself.
    TColladaIds<TNodeRef> FLibraryNodes;

    /// Nodes of libraries and scenes by their id: those being read, and those read whole.
    std::unordered_set<std::string_view> FOpenNodes;
    TColladaIds<TNodeRef> FCompleteNodes;
    /// Instances of nodes that were not read yet, in visual scenes.
    struct TLaterInstance {
        TAbstractGroupingNode* Group;
        std::string_view Id;
    };
    std::vector<TLaterInstance> FLaterInstances;
};

} // namespace

void ReadColladaScenes(TDOMElement collada, const TColladaDocument& document, const TColladaLibraries& libraries,
                       TX3DRootNode& root)
{
    TSceneReader reader(document, libraries, root);
    for (const TDOMElement library : collada.ChildrenIterator("library_nodes"))
        reader.ReadLibraryNodes(library);

    for (const TDOMElement child : collada.ChildrenIterator()) {
        if (child.TagName() == "library_visual_scenes")
            reader.ReadLibraryVisualScenes(child);
        else if (child.TagName() == "scene")
            reader.ReadSceneElement(child);
    }
    reader.AddLaterInstances();
}

} // namespace tarn
