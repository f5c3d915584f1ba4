#include "formats/collada/ColladaScene.h"

#include "base/Guards.h"
#include "base/WarningSource.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/ImportedGraph.h"
#include "formats/collada/ColladaCamerasAndLights.h"
#include "formats/collada/ColladaFiles.h"
#include "formats/collada/ColladaNodeInstances.h"
#include "math/Directions.h"
#include "math/NotAffine.h"
#include "math/Quaternion.h"
#include "math/TransformMatrices.h"
#include "x3d/Version.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/instantreality/MatrixTransformNode.h"
#include "x3d/nodes/rendering/IndexedLineSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/MaterialNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <unordered_set>

namespace tarn {
namespace {

/// The appearance of faces without a material, which the lights of the scene may make white.
TNodePtr<TAppearanceNode> MakeUnboundAppearance(const TColladaLibraries& libraries)
{
    auto appearance = MakeDefaultAppearance();
    libraries.AddUnboundSurface(NodeCast<TMaterialNode>(appearance->Material()));
    return appearance;
}

/// Places a node at the eye, facing the point. That is the inverse of what a camera there does to the world.
TMatrix4 ReadLookAt(TDOMElement lookAt, const TColladaDocument& document, const TColladaFrame& frame)
{
    std::string_view text = lookAt.TextData();
    std::array<TVector3, 3> vectors;
    size_t& nonFinite = document.NonFiniteCount(lookAt);
    for (int i = 0; i < 9; ++i) {
        const std::string_view token = NextToken(text);
        if (token.empty()) {
            ColladaWarning("Unexpected end of data of <lookat>");
            return TMatrix4::Identity();
        }
        vectors[i / 3][i % 3] = ReadColladaFloat(lookAt, token, nonFinite);
    }

    const auto& [eye, point, given] = vectors;
    // An up along the view does not say which way is up: then it is the frame's, and for a view along that, the
    // frame's forward, as when its default view tilts up or down.
    const TVector3 direction = point - eye;
    // A point at the eye gives no direction: the node stands at the eye, facing as its frame does.
    if (direction.IsZero())
        return TranslationMatrix(eye);
    const TQuaternion toFrame = QuatFromAxisAngle(frame.Rotation).Conjugate();
    TVector3 up = given;
    for (const TVector3 other : {toFrame.Rotate(TVector3(0, 1, 0)), toFrame.Rotate(TVector3(0, 0, -1))})
        if (VectorsParallel(up, direction))
            up = other;
    return LookAtMatrix(eye, point, up).TryInverse().value_or(TMatrix4::Identity());
}

/// Shears along the rotation axis's part across the translation axis, by the distance along the translation axis: the
/// shear that turns the rotation axis by the angle towards the translation axis, transposed, as files and their
/// pictures have it. Between axes at right angles, the translation axis turns by the angle towards the rotation axis.
TMatrix4 ReadSkew(TDOMElement skew, const TColladaDocument& document)
{
    std::string_view text = skew.TextData();
    size_t& nonFinite = document.NonFiniteCount(skew);
    std::array<float, 7> numbers;
    for (float& number : numbers) {
        const std::string_view token = NextToken(text);
        if (token.empty()) {
            ColladaWarning("Unexpected end of data of <skew>");
            return TMatrix4::Identity();
        }
        number = ReadColladaFloat(skew, token, nonFinite);
    }

    const float angle = static_cast<float>(DegToRad(numbers[0]));
    const TVector3 rotation(numbers[1], numbers[2], numbers[3]);
    const TVector3 along = TVector3(numbers[4], numbers[5], numbers[6]).Normalize();
    const float onAlong = DotProduct(rotation, along);
    const TVector3 acrossPart = rotation - along * onAlong;
    if (along.IsZero() || acrossPart.IsZero())
        return TMatrix4::Identity();
    const TVector3 across = acrossPart.Normalize();
    const float onAcross = DotProduct(rotation, across);
    // The rotation axis turned in the plane of both, which a shear can reach only while it keeps its side of it.
    const float turnedAcross = onAcross * std::cos(angle) - onAlong * std::sin(angle);
    const float turnedAlong = onAcross * std::sin(angle) + onAlong * std::cos(angle);
    if (turnedAcross <= 1e-6f) {
        ColladaWarning(
            "A <skew> turns its axis by {} degrees, to or past the axis it shears along, which no shear can: "
            "it is left out",
            numbers[0]);
        return TMatrix4::Identity();
    }
    const float shear = turnedAlong / turnedAcross - onAlong / onAcross;

    TMatrix4 matrix = TMatrix4::Identity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix(row, column) += shear * across[row] * along[column];
    return matrix;
}

void AddInstance(TAbstractGroupingNode& group, const TNodeRef* node, std::string_view id)
{
    if (node)
        group.FdChildren.Add(*node);
    else
        ColladaWarning("<node> instantiates non-existing element \"{}\"", id);
}

class TSceneReader;

/// The reader of another file, and the root that holds what it reads until it is instanced.
struct TOtherScene {
    TNodePtr<TX3DRootNode> Root;
    std::unique_ptr<TSceneReader> Reader;
};
/// Those of all the files of a load.
using TOtherScenes = std::unordered_map<const TColladaFile*, TOtherScene>;

/// What the readers of the files of one load share.
struct TSharedScenes {
    TOtherScenes Others;
    /// The reader of the file loaded, which other files may refer back to.
    TSceneReader* Loaded = nullptr;
    TColladaNodeInstances Instances;
};

class TSceneReader {
public:
    TSceneReader(const TColladaDocument& document, const TColladaLibraries& libraries, TX3DRootNode& root,
                 TSharedScenes& shared)
        : FDocument(document), FLibraries(libraries), FRoot(root), FShared(shared)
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
            FShown.push_back(&ReadNodesSequence(scene, SceneParent()));
            return;
        }

        const auto instance = scene.TryChild("instance_visual_scene");
        const auto target = instance ? ReadTarget(*instance) : std::nullopt;
        if (!target)
            return;
        if (const TNodeRef* group = target->Reader.VisualScene(target->Id)) {
            Within(SceneParent(), target->Reader).FdChildren.Add(*group);
            FShown.push_back(group->Get());
        } else
            ColladaWarning("<instance_visual_scene> instantiates non-existing <visual_scene> element \"{}\"",
                           target->Id);
    }

private:
    /// The reader of the file that an instance refers to, and the id there.
    struct TTarget {
        TSceneReader& Reader;
        std::string_view Id;
    };

    std::optional<TTarget> ReadTarget(TDOMElement instance)
    {
        const auto reference = ReadReference(instance, "url", FDocument);
        if (!reference)
            return std::nullopt;
        return TTarget{reference->File ? ReaderOf(*reference->File) : *this, reference->Id};
    }

    TSceneReader& ReaderOf(const TColladaFile& file)
    {
        if (FDocument.Files->IsLoaded(file))
            return *FShared.Loaded;
        auto [found, added] = FShared.Others.try_emplace(&file);
        TOtherScene& other = found->second;
        if (added) {
            other.Root = MakeImportedRoot(file.Document.BaseUrl);
            other.Reader = std::make_unique<TSceneReader>(file.Document, *file.Libraries, *other.Root, FShared);
            other.Reader->FOnDemand = true;
            const TWarningSourceScope source(file.Document.Url);
            for (const TDOMElement library : file.Xml.DocumentElement().ChildrenIterator("library_nodes"))
                other.Reader->ReadLibraryNodes(library);
        }
        return *other.Reader;
    }

    /// The frame in which `reader` reads what it gives.
    const TColladaFrame& FrameOf(const TSceneReader& reader) const
    {
        return &reader == this ? FFrameInForce : reader.FDocument.Frame;
    }

    /// The group for what `reader` gives, within `group`.
    TAbstractGroupingNode& Within(TAbstractGroupingNode& group, const TSceneReader& reader) const
    {
        return &reader == this ? group : AddFrame(group, reader.FDocument.Frame);
    }

    /// The group for an element of `reader`'s file, by its id, that may say in its own <asset> how long its unit is
    /// and which axis is up.
    TAbstractGroupingNode& WithinOwnFrame(TAbstractGroupingNode& group, const TSceneReader& reader, std::string_view id,
                                          std::string_view tagName) const
    {
        const TColladaFrame& outer = FrameOf(reader);
        const TDOMElement* element = reader.FDocument.Elements.Find(id);
        const bool own = element && element->TagName() == tagName;
        const TColladaFrame frame = own ? ReadColladaFrame(*element, outer) : outer;
        return AddFrame(Within(group, reader), frame, outer);
    }

    TSwitchNode& Hidden()
    {
        if (!FLibrarySwitch)
            FLibrarySwitch = &Add<TSwitchNode>(FRoot, "collada_library_nodes");
        return *FLibrarySwitch;
    }

    const TNodeRef* VisualScene(std::string_view id)
    {
        if (const TNodeRef* group = FVisualScenes.Find(id))
            return group;
        // Another file's, which is read once something instances it.
        const TDOMElement* element = FDocument.Elements.Find(id);
        if (!element || element->TagName() != "visual_scene" || !FOnDemand)
            return nullptr;
        const TScopedValue inDocument(FFrameInForce, FDocument.Frame);
        const TWarningSourceScope source(FDocument.Url);
        FVisualScenes.Add(id, &ReadNodesSequence(*element, Hidden()));
        AddLaterInstances();
        return FVisualScenes.Find(id);
    }

    /// What stands for an instance of the node of this file named `id` that `from`, the reader of another file, reads;
    /// null when there is none. The file loaded reads its nodes in its own order, and gives one that it has not read
    /// yet once all are read; another file reads a node once something instances it.
    TNodeRef InstanceFor(std::string_view id, const TSceneReader& from)
    {
        if (const TNodeRef* node = FLibraryNodes.Find(id))
            return from.Placeholder(*node);
        if (const TNodeRef* node = FNodes.Find(id))
            return from.Placeholder(*node);
        const TDOMElement* element = FDocument.Elements.Find(id);
        if (!element || element->TagName() != "node")
            return nullptr;
        const TWarningSourceScope source(FDocument.Url);
        if (!FOnDemand) {
            if (const TDOMElement* library = FLibraryElements.Find(id)) {
                ReadLibraryNodeOnce(*library);
                return from.Placeholder(*FLibraryNodes.Find(id));
            }
            FLaterInstances.push_back({from.Placeholder(nullptr), id});
            return FLaterInstances.back().Placeholder;
        }
        const TScopedValue inDocument(FFrameInForce, FDocument.Frame);
        ReadNodeElement(*element, Hidden());
        AddLaterInstances();
        const TNodeRef* node = FNodes.Find(id);
        return node ? from.Placeholder(*node) : nullptr;
    }

    /// The group for what stands in `frame`, within `group` that stands in `outer`.
    TAbstractGroupingNode& AddFrame(TAbstractGroupingNode& group, const TColladaFrame& frame,
                                    const TColladaFrame& outer) const
    {
        const TVector4 turn = frame.RotationWithin(outer);
        const float scale = frame.Meter / outer.Meter;
        if (turn.W == 0 && scale == 1)
            return group;
        auto& transform = Add<TTransformNode>(group);
        transform.FdRotation.SetValue(turn);
        transform.FdScale.SetValue(TVector3(scale, scale, scale));
        return transform;
    }

    /// The same within a group that stands in the frame in force.
    TAbstractGroupingNode& AddFrame(TAbstractGroupingNode& group, const TColladaFrame& frame) const
    {
        return AddFrame(group, frame, FFrameInForce);
    }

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
    /// into a Transform, which scales along turned axes for a shear, and a perspective, which a Transform cannot hold,
    /// is lost.
    TAbstractGroupingNode& AddMatrix(TAbstractGroupingNode& parent, const TMatrix4& matrix) const
    {
        if (!X3DExtensions) {
            WarnIfNotAffine(matrix, "Collada", "A matrix");
            const TDecomposedShear parts = TransformFieldsOfMatrix(AffinePart(matrix));
            auto& transform = Add<TTransformNode>(parent);
            transform.FdTranslation.SetValue(parts.Parts.Translation);
            transform.FdRotation.SetValue(parts.Parts.Rotation);
            transform.FdScale.SetValue(parts.Parts.Scale);
            transform.FdScaleOrientation.SetValue(parts.ScaleOrientation);
            return transform;
        }
        auto& transform = Add<TMatrixTransformNode>(parent);
        transform.FdMatrix.SetValue(matrix);
        return transform;
    }

    TGroupNode& ReadNodesSequence(TDOMElement scene, TAbstractGroupingNode& parent)
    {
        auto& group = Add<TGroupNode>(parent, scene.AttributeStringDef("id"));
        const TColladaFrame frame = ReadColladaFrame(scene, FFrameInForce);
        TAbstractGroupingNode& content = AddFrame(group, frame);
        const TScopedValue inFrame(FFrameInForce, frame);
        const TScopedValue rendering(FRenderedFrom, RenderedFrom(scene));
        ForEachInRenderOrder(scene, [&](const TDOMElement node) {
            if (node.TagName() == "node")
                ReadNodeElement(node, content);
        });
        return group;
    }

    /// The elements on the way from a visual scene to the first camera of the node that its <evaluate_scene> renders
    /// from, that camera's instance last; none when it names none.
    std::unordered_set<const void*> RenderedFrom(TDOMElement scene) const
    {
        std::unordered_set<const void*> way;
        if (scene.TagName() != "visual_scene")
            return way;
        for (const TDOMElement evaluate : scene.ChildrenIterator("evaluate_scene"))
            for (const TDOMElement render : evaluate.ChildrenIterator("render")) {
                const auto id = TryReferencedId(render, "camera_node", FDocument);
                const TDOMElement* node = id ? FDocument.Elements.Find(*id) : nullptr;
                if (!node || node->TagName() != "node")
                    continue;
                const auto cameras = node->ChildrenIterator("instance_camera");
                if (cameras.begin() == cameras.end())
                    continue;
                const std::optional<TDOMElement> camera = *cameras.begin();
                for (std::optional<TDOMElement> step = camera; step && step->InternalNode() != scene.InternalNode();
                     step = step->ParentNode())
                    way.insert(step->InternalNode());
                return way;
            }
        return way;
    }

    /// Visits the children of `element`, the one on the way to the camera that the scene renders from first: X3D
    /// binds the first viewpoint.
    template <class TVisit>
    void ForEachInRenderOrder(TDOMElement element, TVisit visit) const
    {
        const auto onTheWay = [&](const TDOMElement child) { return FRenderedFrom.contains(child.InternalNode()); };
        if (!FRenderedFrom.empty())
            for (const TDOMElement child : element.ChildrenIterator())
                if (onTheWay(child))
                    visit(child);
        for (const TDOMElement child : element.ChildrenIterator())
            if (FRenderedFrom.empty() || !onTheWay(child))
                visit(child);
    }

    void ReadLibraryNodeOnce(TDOMElement node)
    {
        if (!FStartedLibraryNodes.insert(node.InternalNode()).second)
            return;

        // It is shared by all its instances, so it stands in the frame of the document, also when an instance within
        // a node of other units reads it early.
        const TScopedValue inDocument(FFrameInForce, FDocument.Frame);
        ReadNodeElement(node, *FLibrarySwitch, &FLibraryNodes);
    }

    /// `ids` holds the node by its id, as `FNodes` does, from the start: an instance within it may name it.
    TTransformNode& ReadNodeElement(TDOMElement node, TAbstractGroupingNode& parent,
                                    TColladaIds<TNodeRef>* ids = nullptr)
    {
        // Library nodes that name one another nest deeper than the XML does.
        const TWalkLevel level;

        const std::string_view id = node.AttributeStringDef("id");
        // A joint is placed as any node: what it moves is its skins', which are told of.
        node.AttributeStringDef("type");
        auto& outermost = Add<TTransformNode>(parent, id);
        std::optional<TScopedValue<std::string_view>> holder;
        if (!id.empty()) {
            FNodes.Add(id, &outermost);
            if (ids)
                ids->Add(id, &outermost);
            holder.emplace(FHolder, id);
        }
        // A node may say in its own <asset> how long its unit is and which axis is up, for all that it holds.
        const TColladaFrame frame = ReadColladaFrame(node, FFrameInForce);
        TAbstractGroupingNode* innermost = &AddFrame(outermost, frame);
        const TScopedValue inFrame(FFrameInForce, frame);
        for (const TDOMElement child : node.ChildrenIterator())
            innermost = &ReadTransformation(child, *innermost);
        ForEachInRenderOrder(node, [&](const TDOMElement child) { ReadContent(child, *innermost); });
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
            return AddMatrix(group, ReadColladaMatrix(element, FDocument));
        if (tag == "lookat")
            return AddMatrix(group, ReadLookAt(element, FDocument, FFrameInForce));
        if (tag == "skew")
            return AddMatrix(group, ReadSkew(element, FDocument));

        if (tag == "rotate") {
            if (const TVector4 rotation = ReadColladaVector<4>(element, FDocument); rotation.W != 0)
                return addTransform(&TTransformNode::FdRotation,
                                    Vector4(rotation.XYZ(), static_cast<float>(DegToRad(rotation.W))));
        } else if (tag == "scale") {
            if (const TVector3 scale = ReadColladaVector<3>(element, FDocument); scale != TVector3(1, 1, 1))
                return addTransform(&TTransformNode::FdScale, scale);
        } else if (tag == "translate") {
            if (const TVector3 shift = ReadColladaVector<3>(element, FDocument); shift != TVector3())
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
            ReadInstanceCamera(element, group);
        else if (tag == "instance_light")
            ReadInstanceLight(element, group);
        else if (tag == "instance_node")
            ReadInstanceNode(element, group);
    }

    /// `reader` is that of the file of the geometry.
    /// `id` names the geometry, when it is not that of a controller.
    void AddGeometryInstance(TAbstractGroupingNode& group, const TColladaGeometry& geometry, TDOMElement instance,
                             const TSceneReader& reader, std::string_view id = {}) const
    {
        for (size_t i = 0; i < geometry.size(); ++i) {
            const std::string_view material = geometry[i].Material;
            const TNodePtr<TAppearanceNode> appearance =
                FLibraries.MaterialToX3D(material, instance, reader.FLibraries);
            // The texture of the material may be bound to another set of texture coordinates.
            const TColladaPrimitive& primitive = reader.FLibraries.PrimitiveFor(
                id, geometry, i, FLibraries.TexCoordSetsFor(material, instance, appearance, reader.FLibraries));
            auto& shape = Add<TShapeNode>(group);
            const TNodePtr<TAbstractGeometryNode> shown = FLibraries.GeometryIn(primitive, appearance);
            shape.SetGeometry(shown);
            // Faces without a material are lit, as in every other format, rather than drawn in flat white. Lines stay
            // without one: a default material would draw them black.
            if (const auto* lines = NodeCast<TIndexedLineSetNode>(shown.Get()))
                shape.SetAppearance(FLibraries.LinesAppearance(appearance, lines->FdNormal.Value() != nullptr));
            else
                shape.SetAppearance(appearance ? appearance : FDefaultAppearance);
        }
    }

    void ReadInstanceGeometry(TDOMElement instance, TAbstractGroupingNode& group)
    {
        const auto target = ReadTarget(instance);
        if (!target)
            return;

        const TSceneReader& reader = target->Reader;
        if (const TColladaGeometry* geometry = reader.FLibraries.Geometries().Find(target->Id))
            AddGeometryInstance(WithinOwnFrame(group, reader, target->Id, "geometry"), *geometry, instance, reader,
                                target->Id);
        else
            ColladaWarning("<node> instantiates non-existing <geometry> element \"{}\"", target->Id);
    }

    void ReadInstanceController(TDOMElement instance, TAbstractGroupingNode& group)
    {
        const auto target = ReadTarget(instance);
        if (!target)
            return;

        const TColladaLibraries& libraries = target->Reader.FLibraries;
        const TColladaController* controller = libraries.Controllers().Find(target->Id);
        if (!controller)
            return ColladaWarning("<node> instantiates non-existing <controller> element \"{}\"", target->Id);
        const TColladaGeometry* geometry = libraries.ControlledGeometry(*controller);
        if (!geometry)
            return;

        TAbstractGroupingNode& within = Within(group, target->Reader);
        const auto& matrix = controller->BoundShapeMatrix;
        AddGeometryInstance(matrix ? AddMatrix(within, *matrix) : Add<TGroupNode>(within), *geometry, instance,
                            target->Reader);
    }

    void ReadInstanceLight(TDOMElement instance, TAbstractGroupingNode& group)
    {
        const auto target = ReadTarget(instance);
        if (!target)
            return;
        const TNodeRef* light = target->Reader.FLibraries.Lights().Find(target->Id);
        AddInstance(light ? WithinOwnFrame(group, target->Reader, target->Id, "light") : group, light, target->Id);
    }

    /// The first instance of a camera is named by its id, the next ones by the id and their number.
    void ReadInstanceCamera(TDOMElement instance, TAbstractGroupingNode& group)
    {
        const auto target = ReadTarget(instance);
        if (!target)
            return;
        const TDOMElement* camera = target->Reader.FLibraries.Cameras().Find(target->Id);
        if (!camera)
            return AddInstance(group, nullptr, target->Id);
        const int number = ++FCameraInstances[target->Id];
        const std::string name = number == 1 ? std::string(target->Id) : FormatDot("{}_{}", target->Id, number);
        Within(group, target->Reader)
            .FdChildren.Add(ReadColladaCamera(*camera, name, target->Reader.FDocument, FrameOf(target->Reader)));
    }

    void ReadInstanceNode(TDOMElement instance, TAbstractGroupingNode& group)
    {
        const auto target = ReadTarget(instance);
        if (!target)
            return;
        if (&target->Reader != this) {
            if (const TNodeRef placeholder = target->Reader.InstanceFor(target->Id, *this))
                Within(group, target->Reader).FdChildren.Add(placeholder);
            else
                AddInstance(group, nullptr, target->Id);
            return;
        }
        const std::string_view id = target->Id;

        const TDOMElement* element = FLibraryElements.Find(id);
        if (element)
            ReadLibraryNodeOnce(*element);

        const TNodeRef* node = FLibraryNodes.Find(id);
        if (!node && !element)
            node = FNodes.Find(id);
        if (node) {
            WithinLibraryFrame(group, element).FdChildren.Add(Placeholder(*node));
        } else if (FReadingLibrary) {
            AddInstance(group, nullptr, id);
        } else {
            FLaterInstances.push_back({Placeholder(nullptr), id});
            group.FdChildren.Add(FLaterInstances.back().Placeholder);
        }
    }

    /// What stands for an instance of `node` until all is read.
    TNodeRef Placeholder(const TNodeRef& node) const
    {
        return FShared.Instances.Add(node, FHolder, FOnDemand ? FDocument.Url : std::string_view());
    }

    /// The group for a library node, which stands in the frame of the document, within `group`. Its own <asset> says
    /// how it stands to the frame in force here; what the asset leaves out comes from here as well.
    TAbstractGroupingNode& WithinLibraryFrame(TAbstractGroupingNode& group, const TDOMElement* element) const
    {
        const TColladaFrame& document = FDocument.Frame;
        if (!element || !element->TryChild("asset") || FFrameInForce == document)
            return group;
        const TColladaFrame wanted = ReadColladaFrame(*element, FFrameInForce);
        const TColladaFrame read = ReadColladaFrame(*element, document);
        // The node holds the turn from `read` to `document`: undo it, then turn from `wanted` to here.
        return AddFrame(AddFrame(group, wanted, FFrameInForce), document, read);
    }

public:
    /// Gives the instances of nodes of the visual scenes that were read after them, once all are read.
    void AddLaterInstances()
    {
        for (const auto& [placeholder, id] : FLaterInstances) {
            const TNodeRef* node = FNodes.Find(id);
            if (!node)
                ColladaWarning("<node> instantiates non-existing element \"{}\"", id);
            FShared.Instances.Resolve(*placeholder, node ? *node : nullptr);
        }
        FLaterInstances.clear();
    }

    /// The scenes that are shown, from which the instances are put in place first.
    std::span<TX3DNode* const> Shown() const { return FShown; }

private:
    const TColladaDocument& FDocument;
    const TColladaLibraries& FLibraries;
    TX3DRootNode& FRoot;
    TSharedScenes& FShared;
    /// Whether this reads the scenes and nodes of its file only once something instances them, as for another file.
    bool FOnDemand = false;
    TColladaIds<TNodeRef> FVisualScenes;
    TTransformNode* FFrame = nullptr;
    /// The frame of what is being read, which the file's <asset> gives and those of the nodes around it change.
    TColladaFrame FFrameInForce = FDocument.Frame;
    std::unordered_map<std::string_view, int> FCameraInstances;
    /// The way to the camera that the visual scene being read renders from.
    std::unordered_set<const void*> FRenderedFrom;
    /// Shared by all faces without a material.
    TNodePtr<TAppearanceNode> FDefaultAppearance = MakeUnboundAppearance(FLibraries);

    TSwitchNode* FLibrarySwitch = nullptr;
    /// A library finds only its own nodes and those of the libraries before it.
    bool FReadingLibrary = false;
    /// The nodes of the libraries met so far. One is read when its turn comes, or earlier when an instance needs it.
    TColladaIds<TDOMElement> FLibraryElements;
    std::unordered_set<const void*> FStartedLibraryNodes;
    TColladaIds<TNodeRef> FLibraryNodes;

    /// Nodes of libraries and scenes by their id, from when they begin to be read.
    TColladaIds<TNodeRef> FNodes;
    /// The id of the innermost node being read that has one.
    std::string_view FHolder;
    /// Instances of nodes that were not read yet, in visual scenes.
    struct TLaterInstance {
        TNodeRef Placeholder;
        std::string_view Id;
    };
    std::vector<TLaterInstance> FLaterInstances;
    std::vector<TX3DNode*> FShown;
};

} // namespace

void ReadColladaScenes(const TColladaFile& file, TX3DRootNode& root)
{
    TSharedScenes shared;
    TSceneReader reader(file.Document, *file.Libraries, root, shared);
    shared.Loaded = &reader;
    const TDOMElement collada = file.Xml.DocumentElement();
    for (const TDOMElement library : collada.ChildrenIterator("library_nodes"))
        reader.ReadLibraryNodes(library);

    for (const TDOMElement child : collada.ChildrenIterator()) {
        if (child.TagName() == "library_visual_scenes")
            reader.ReadLibraryVisualScenes(child);
        else if (child.TagName() == "scene")
            reader.ReadSceneElement(child);
    }
    reader.AddLaterInstances();

    std::vector<TX3DNode*> roots(reader.Shown().begin(), reader.Shown().end());
    roots.push_back(&root);
    shared.Instances.PutInPlace(roots);
}

} // namespace tarn
