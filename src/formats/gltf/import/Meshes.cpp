/*
 * Turns the meshes of a glTF document into groups of shapes, one shape for each primitive that can
 * be drawn. ReadMesh notes how a node uses the mesh, whether skinned and with which morph weights,
 * and the methods below it read that state while it stands. A primitive then passes from the check
 * of its indices, through its geometry node and attributes, to its appearance and tangents, and
 * joins the group as the last step. Fill decodes each accessor once for each kind of value, and
 * SetShared hands the same node to every use that would look the same. Warnings are given once for
 * each object, and counts of dropped faces are gathered until WarnOfLeftOutFaces reports them
 * after the scene is read.
 */
#include "formats/gltf/import/Meshes.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "formats/gltf/import/Appearances.h"
#include "formats/gltf/import/Faces.h"
#include "formats/gltf/import/Metadata.h"
#include "formats/gltf/import/Values.h"
#include "x3d/Version.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/ColorRGBANode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/rendering/TangentNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace tarn {
namespace {

using TGeometryPtr = TNodePtr<TAbstractGeometryNode>;
using TPrimitive = TGltf::TMesh::TPrimitive;

/// Standard X3D lines, with no mode: a loop needs indices to come back to its first point.
TGeometryPtr MakeLines(TPrimitive::TMode mode, bool indexed)
{
    if (indexed || mode == TPrimitive::TMode::LineLoop)
        return MakeNode<TIndexedLineSetNode>();
    return MakeNode<TLineSetNode>();
}

// The conversion in the first arm gives the conditional its type: pointers to two unrelated node
// classes have no common type of their own, while the second arm can convert to TGeometryPtr.
template <class TIndexed, class TPlain>
TGeometryPtr MakeTriangles(bool indexed)
{
    return indexed ? TGeometryPtr(MakeNode<TIndexed>()) : MakeNode<TPlain>();
}

/// Null, with a warning, for an unknown mode.
TGeometryPtr MakeGeometry(TPrimitive::TMode mode, bool indexed)
{
    using enum TPrimitive::TMode;
    switch (mode) {
    case Points: return MakeNode<TPointSetNode>();
    case Lines:
    case LineLoop:
    case LineStrip: return MakeLines(mode, indexed);
    case Triangles: return MakeTriangles<TIndexedTriangleSetNode, TTriangleSetNode>(indexed);
    case TriangleStrip: return MakeTriangles<TIndexedTriangleStripSetNode, TTriangleStripSetNode>(indexed);
    case TriangleFan: return MakeTriangles<TIndexedTriangleFanSetNode, TTriangleFanSetNode>(indexed);
    }

    // Control gets here only for a mode that has no case above, so the number is printed as it
    // stands. The caller takes the null as a primitive to skip and adds no shape.
    if (indexed)
        WritelnWarning("glTF", "Primitive mode not implemented (in indexed mode): {}", int(mode));
    else
        WritelnWarning("glTF", "Primitive mode not implemented (in non-indexed) mode: {}", int(mode));
    return nullptr;
}

/// Without indices, a primitive is one strip or fan through all its points.
void JoinAllPoints(TAbstractGeometryNode& geometry, int32_t pointCount)
{
    // Five points in a strip give a count of {5}, which is three triangles. The count is known
    // only once the points are filled, so ReadPositions calls this and not MakeGeometry. Any other
    // geometry fails both casts and is left as it is.
    if (auto* strips = NodeCast<TTriangleStripSetNode>(&geometry))
        strips->FdStripCount.SetValue({pointCount});
    else if (auto* fans = NodeCast<TTriangleFanSetNode>(&geometry))
        fans->FdFanCount.SetValue({pointCount});
}

/// Separate segments and a closed loop become polylines of their own, so that any X3D browser draws them.
void ArrangeLines(TPrimitive::TMode mode, TAbstractGeometryNode& geometry)
{
    // Points and triangles leave here, so what follows deals with the two line nodes alone. It
    // must run after the attributes and indices are read, because it counts the points and
    // rewrites the index list.
    if (!geometry.Is<TLineSetNode>() && !geometry.Is<TIndexedLineSetNode>())
        return;
    const auto* coordinate = NodeCast<TCoordinateNode>(geometry.CoordField()->Value());
    const int32_t pointCount = coordinate ? int32_t(coordinate->FdPoint.Count()) : 0;

    using enum TPrimitive::TMode;
    // A plain line set comes from MakeLines for strips and separate segments alone, as a loop gets
    // the indexed node. A strip of 7 points becomes one polyline of {7}; separate segments of 7
    // points become {2, 2, 2}, and the seventh point, which has no partner, is in no line.
    if (auto* lines = NodeCast<TLineSetNode>(&geometry)) {
        if (mode == LineStrip)
            lines->FdVertexCount.SetValue({pointCount});
        else
            lines->FdVertexCount.SetValue(std::vector<int32_t>(size_t(pointCount / 2), 2));
        return;
    }

    auto* indexed = NodeCast<TIndexedLineSetNode>(&geometry);
    // In X3D a run of indices without -1 is one polyline, which is what an indexed strip means
    // already, so its indices stay as they are.
    if (!indexed || mode == LineStrip)
        return;
    // A loop without indices is read here through indices of its own.
    std::vector<int32_t> points = indexed->FdCoordIndex.Items();
    if (points.empty()) {
        points.resize(size_t(pointCount));
        std::iota(points.begin(), points.end(), 0);
    }

    std::vector<int32_t> polylines;
    // X3D leaves an indexed polyline open, so the first index is repeated to close the loop: 0 1 2
    // 3 becomes 0 1 2 3 0. With no points at all there is no first index to repeat, and the list
    // stays empty.
    if (mode == LineLoop) {
        polylines = points;
        if (!points.empty())
            polylines.push_back(points.front());
    } else {
        // A segment takes two indices and a separator. Indices 5 6 7 8 become 5 6 -1 7 8: five
        // entries within the six reserved, since no separator follows the last segment.
        polylines.reserve(points.size() / 2 * 3);
        // Written as i + 1 < size, the condition drops an odd index at the end, and also holds for
        // an empty list, where size - 1 would wrap around to a huge unsigned number.
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            if (i != 0)
                polylines.push_back(-1);
            polylines.insert(polylines.end(), {points[i], points[i + 1]});
        }
    }
    indexed->FdCoordIndex.SetValue(std::move(polylines));
}

/// The bounds of normalized integers are given as they are stored, and mean the numbers that the points are.
double BoundOfPoints(double bound, const TGltf::TAccessor& accessor)
{
    if (!accessor.Normalized)
        return bound;
    using enum TGltf::TAccessor::TComponentType;
    // Signed types have one more negative value than positive ones. A byte of 127 gives 1 and -127
    // gives -1, but -128 would give about -1.008, so the result is held at -1. Unsigned types need
    // no limit: 51 / 255 is 0.2 and 255 / 255 is 1. Other component types pass through unchanged.
    switch (accessor.ComponentType) {
    case SignedByte: return std::max(bound / 127, -1.0);
    case UnsignedByte: return bound / 255;
    case SignedShort: return std::max(bound / 32767, -1.0);
    case UnsignedShort: return bound / 65535;
    default: return bound;
    }
}

std::optional<TVector3> ReadBoxCorner(const TGltf::TAccessor& accessor, const std::vector<double>& numbers,
                                      std::string_view name)
{
    // The division is done in double, and the corner is rounded to float only once, at the end. An
    // empty list means that the file declares no bound and gives none without a word; any other
    // length is told of and then treated the same way.
    if (numbers.size() == 3)
        return Vector3(Vector3Double(BoundOfPoints(numbers[0], accessor), BoundOfPoints(numbers[1], accessor),
                                     BoundOfPoints(numbers[2], accessor)));
    if (!numbers.empty())
        WritelnWarning("glTF", "Accessor.{} has unexpected length {}, expected 0 or 3", name, numbers.size());
    return std::nullopt;
}

std::optional<TBox3D> DeclaredBox(const TGltf::TAccessor& accessor)
{
    // Both corners are read before either is judged, so a file with two lists of the wrong length
    // hears of both. One corner without the other makes no box, and ReadPositions then measures
    // the points instead.
    const std::optional<TVector3> min = ReadBoxCorner(accessor, accessor.MinArray, "MinArray");
    const std::optional<TVector3> max = ReadBoxCorner(accessor, accessor.MaxArray, "MaxArray");
    return min && max ? std::optional(TBox3D(*min, *max)) : std::nullopt;
}

TShapeCollision ReadCollision(const TGroupNode& meshGroup)
{
    // The value comes from the metadata of the group and so holds for every shape of the mesh.
    // ReadMesh must have copied the extras of the mesh into the group before the first primitive
    // is read, or the property would not be found here.
    const std::string value = meshGroup.MetadataString("TarnCollision");
    if (value == "none")
        return TShapeCollision::scNone;
    if (value == "box")
        return TShapeCollision::scBox;
    if (!value.empty() && value != "default")
        WritelnWarning("", "Invalid value for \"TarnCollision\" custom property, ignoring: {}", value);
    return TShapeCollision::scDefault;
}

// The reference returned outlives the local pointer because the field holds the node. It must not
// be used after the field is given another value.
template <class TNode>
TNode& AddNodeTo(TSFNode& field)
{
    const auto node = MakeNode<TNode>();
    field.SetValue(node);
    return *node;
}

/// The attribute of the points, if the primitive has one.
const TGltf::TMesh::TAttribute* FindPositions(const TPrimitive& primitive)
{
    // Kept apart from FindPoints so that Undrawable can tell a primitive with no POSITION from one
    // whose POSITION names an accessor that is not there.
    const auto position = std::ranges::find(primitive.Attributes, "POSITION", &TGltf::TMesh::TAttribute::Semantic);
    return position == primitive.Attributes.end() ? nullptr : &*position;
}

/// The accessor of the points, if the primitive has one and the file has that.
const TGltf::TAccessor* FindPoints(const TGltf::TDocument& document, const TPrimitive& primitive)
{
    const TGltf::TMesh::TAttribute* positions = FindPositions(primitive);
    return positions ? TGltf::Find(document.Accessors, positions->Accessor) : nullptr;
}

/// Why a primitive cannot be drawn as glTF means it, if it cannot.
std::optional<std::string> Undrawable(const TGltf::TDocument& document, const TPrimitive& primitive)
{
    // glTF leaves such a primitive undrawn. Without the points, its indices would name what is not there.
    const TGltf::TMesh::TAttribute* positions = FindPositions(primitive);
    if (!positions)
        return "it has no POSITION attribute";
    if (!TGltf::Find(document.Accessors, positions->Accessor))
        return FormatDot("its POSITION is /accessors/{}, which the file does not have", positions->Accessor);

    // Indices of another kind would be read as numbers of points that the file does not mean.
    using enum TGltf::TAccessor::TComponentType;
    const TGltf::TAccessor* indices = TGltf::Find(document.Accessors, primitive.Indices);
    // Indices whose accessor cannot be found are not refused here: the pointer is null both for a
    // primitive without indices and for an index that leads nowhere. The second case is met later,
    // when Fill asks for the accessor.
    if (indices && (indices->Type != TGltf::TAccessor::TType::Scalar ||
                    (indices->ComponentType != UnsignedByte && indices->ComponentType != UnsignedShort &&
                     indices->ComponentType != UnsignedInt)))
        return FormatDot("its indices, /accessors/{}, are not a SCALAR of unsigned integers, which glTF requires",
                         primitive.Indices);
    return std::nullopt;
}

/// The attributes that morph targets move here.
bool IsMorphed(std::string_view semantic)
{
    // These must stay the semantics that ReadAttribute and ReadPositions pass to Displacements.
    // WarnOfUnappliedTargets reports whatever is not in this list, so an attribute that is morphed
    // but missing here would be reported as not applied.
    return semantic == "POSITION" || semantic == "NORMAL" || semantic == "TANGENT";
}

/// The first animation channel that changes the weights of the node, if one does.
std::optional<std::string> AnimationOfWeights(const TGltf::TDocument& document, TGltf::TIndex node)
{
    // A mesh read for no node has no weights that a channel could change. Without this return, it
    // would match a channel whose target names no node either.
    if (node == TGltf::NoIndex)
        return std::nullopt;
    // The loops go by reference because the number of the channel is its distance from the start
    // of the array. A copy would have an address outside it. The same way of finding an index is
    // used for primitives and targets below.
    for (const TGltf::TAnimation& animation : document.Animations)
        for (const TGltf::TAnimation::TChannel& channel : animation.Channels)
            if (channel.Target.Node == node && channel.Target.Path == "weights")
                return FormatDot("{}/channels/{}", TGltf::PathOf("animations", document.Animations, animation),
                                 &channel - animation.Channels.data());
    return std::nullopt;
}

} // namespace

// Runs once for each node that uses the mesh, so the same primitives can pass through here many
// times with other weights or another skin. What does not depend on the use comes from the caches
// of the class, and the warnings keyed by address in FToldOf are not repeated.
TNodePtr<TGroupNode> TGltfMeshes::ReadMesh(const TGltf::TMesh& mesh, bool skinned, TGltf::TIndex node)
{
    const TGltf::TNode* user = TGltf::Find(FDocument.Nodes, node);
    // The weights of the node replace those of the mesh as a whole; they are not mixed entry by
    // entry. Both arms name vectors of the document, so this is a reference without a copy, and
    // the span kept in FWeights points into data that outlives the call.
    const std::vector<float>& weights = user && !user->Weights.empty() ? user->Weights : mesh.Weights;
    const std::optional<std::string> animation = AnimationOfWeights(FDocument, node);
    // The two guards need names, so that they last until the return: Displacements reads FWeights,
    // and the attribute readers pass FSkinned on to SetShared. When an animation changes the
    // weights, the span is empty, so no target has a weight and the mesh keeps its base shape.
    const TScopedValue deformed(FSkinned, skinned);
    const TScopedValue morphed(FWeights, animation ? std::span<const float>() : std::span<const float>(weights));

    auto group = MakeNode<TGroupNode>(mesh.Name.empty() ? "Mesh0" : mesh.Name);
    // Must come before the primitives, as ReadCollision looks for its property in the metadata of
    // this group.
    ReadMetadata(mesh.Extras, *group);
    const bool targeted = std::ranges::any_of(mesh.Primitives, [](const TPrimitive& p) { return !p.Targets.empty(); });
    // First is asked last, so that the mesh is marked as told only when the warning is really
    // given. A use of the mesh without an animation does not use up the warning of a later one
    // that has it.
    if (targeted && animation && FToldOf.First(&mesh))
        WritelnWarning("glTF",
                       "Morph targets are not applied: {} is shown in its base shape, as {} changes its weights",
                       TGltf::PathOf("meshes", FDocument.Meshes, mesh), *animation);
    if (targeted)
        WarnOfUnappliedTargets(mesh);
    for (const TPrimitive& primitive : mesh.Primitives)
        ReadPrimitive(mesh, primitive, *group);
    return group;
}

// Looks only at targets that have a weight in this use. With weights {0, 0.5} and three targets,
// the first is skipped for its zero, the second is checked, and the third has no weight. A target
// skipped now can still be reported when another node gives it a weight.
void TGltfMeshes::WarnOfUnappliedTargets(const TGltf::TMesh& mesh)
{
    for (const TPrimitive& primitive : mesh.Primitives)
        for (const TGltf::TMesh::TAttributes& target : primitive.Targets) {
            const size_t index = &target - primitive.Targets.data();
            if (index >= FWeights.size() || FWeights[index] == 0)
                continue;
            for (const TGltf::TMesh::TAttribute& attribute : target)
                if (!IsMorphed(attribute.Semantic) && FToldOf.First(&attribute))
                    WritelnWarning("glTF",
                                   "{}/primitives/{}/targets/{}/{} is not applied: only POSITION, NORMAL and "
                                   "TANGENT are morphed",
                                   TGltf::PathOf("meshes", FDocument.Meshes, mesh), &primitive - mesh.Primitives.data(),
                                   index, attribute.Semantic);
        }
}

// Pairs each accessor that moves the attribute with its weight. Weights {0.5, 0, 1} give the pairs
// of the first and third target. The result also serves as part of the key in SetShared and
// GenerateTangents, so leaving out zeros lets a use with zero weights share nodes with one that
// has none.
TGltfMeshes::TDisplacements TGltfMeshes::Displacements(const TPrimitive& primitive, std::string_view semantic) const
{
    TDisplacements displacements;
    // Both limits are needed, as the lists can differ in length: a target without a weight counts
    // as weight 0, and a weight without a target moves nothing.
    for (size_t i = 0; i < primitive.Targets.size() && i < FWeights.size(); ++i) {
        if (FWeights[i] == 0)
            continue;
        const auto moved = std::ranges::find(primitive.Targets[i], semantic, &TGltf::TMesh::TAttribute::Semantic);
        if (moved != primitive.Targets[i].end())
            displacements.emplace_back(moved->Accessor, FWeights[i]);
    }
    return displacements;
}

template <class TItem>
std::vector<TItem> TGltfMeshes::Morphed(const std::vector<TItem>& items, const TDisplacements& displacements,
                                        bool directions)
{
    // Works on a copy, so the base items stay as they are for uses with other weights. Each target
    // adds its move times its weight: the point (1, 0, 0) with a move of (0, 2, 0) and weight 0.5
    // ends at (1, 1, 0).
    std::vector<TItem> morphed = items;
    for (const auto& [accessor, weight] : displacements) {
        const TGltf::TAccessor* source = GetAccessor(FDocument, accessor);
        if (!source)
            continue;
        TMFVec3f moves;
        // Caught here for each target, so that the others still apply. If the error went further,
        // ReadPrimitive would leave out the whole primitive for want of one target.
        try {
            Fill(moves, accessor, FTargets, TGltf::TElementAlignment::Vertex);
        } catch (const EGltfMissingData& error) {
            if (FToldOf.First(source))
                WritelnWarning("glTF", "The morph target /accessors/{} is not applied: {}", accessor, error.Message());
            continue;
        }
        // A target that is too short is dropped as a whole, before any item is moved, so the shape
        // is not torn between moved and unmoved points. It also keeps the loop below within the
        // moves. Items beyond the last point are ignored.
        if (moves.Count() < morphed.size()) {
            if (FToldOf.First(source))
                WritelnWarning("glTF", "The morph target /accessors/{} is not applied: it has {} items for {} points",
                               accessor, moves.Count(), morphed.size());
            continue;
        }
        for (size_t i = 0; i < morphed.size(); ++i) {
            // The fourth number of a tangent is a sign that tells the side of the bitangent, not a
            // part of the direction. It is carried over unmoved here and left out of the length
            // below.
            if constexpr (std::is_same_v<TItem, TVector4>) {
                const TVector3 moved = morphed[i].XYZ() + moves.Items()[i] * weight;
                morphed[i] = {moved.X, moved.Y, moved.Z, morphed[i].W};
            } else
                morphed[i] += moves.Items()[i] * weight;
        }
    }

    // Directions are brought to unit length once, after all targets are added: doing so between
    // two targets would change how much the next one counts. The normal (0, 0, 1) with a move of
    // (1, 0, -1) and weight 0.5 becomes (0.5, 0, 0.5), then about (0.707, 0, 0.707).
    if (directions && !displacements.empty())
        for (TItem& direction : morphed) {
            if constexpr (std::is_same_v<TItem, TVector4>) {
                const TVector3 unit = direction.XYZ().Normalize();
                direction = {unit.X, unit.Y, unit.Z, direction.W};
            } else
                direction.NormalizeMe();
        }
    return morphed;
}

void TGltfMeshes::ReadPrimitive(const TGltf::TMesh& mesh, const TPrimitive& primitive, TGroupNode& group)
{
    if (const std::optional<std::string> why = Undrawable(FDocument, primitive)) {
        if (FToldOf.First(&primitive))
            WritelnWarning("glTF", "{}/primitives/{} is left out: {}", TGltf::PathOf("meshes", FDocument.Meshes, mesh),
                           &primitive - mesh.Primitives.data(), *why);
        return;
    }

    // The shape joins the group in the last statement of ReadPrimitiveData, so an error on the way
    // leaves no half-read shape behind, and the other primitives of the mesh are still read. Only
    // missing data is caught; other errors go on to the caller of the import.
    try {
        ReadPrimitiveData(mesh, primitive, group);
    } catch (const EGltfMissingData& error) {
        if (FToldOf.First(&primitive))
            WritelnWarning("glTF", "{}/primitives/{} is left out: {}", TGltf::PathOf("meshes", FDocument.Meshes, mesh),
                           &primitive - mesh.Primitives.data(), error.Message());
    }
}

void TGltfMeshes::ReadPrimitiveData(const TGltf::TMesh& mesh, const TPrimitive& primitive, TGroupNode& group)
{
    // The indices come first because their check can change the mode: a strip with a bad index
    // comes back as separate triangles and then needs another geometry node. SoundIndices enters
    // the mode in FSoundModes whenever it returns a list, so the lookup by at() finds it.
    const TMFLong* soundIndices = SoundIndices(mesh, primitive);
    const TPrimitive::TMode mode = soundIndices ? FSoundModes.at(&primitive) : primitive.Mode;
    const TGeometryPtr geometry = MakeGeometry(mode, primitive.Indices != TGltf::NoIndex);
    if (!geometry)
        return;
    // A PointSet has no index: it shows each point once, which is what indices that name each point mean too.
    const bool pointsOfIndices =
        mode == TPrimitive::TMode::Points && primitive.Indices != TGltf::NoIndex && !IndicesNameEachPoint(primitive);

    // The number counts the shapes already in the group, not the primitives of the file. If the
    // first primitive of "Mesh0" is left out, the second is named "Mesh0_Primitive0".
    const auto shape = MakeNode<TShapeNode>(FormatDot("{}_Primitive{}", group.X3DName(), group.FdChildren.Count()));
    shape->SetGeometry(geometry);
    // A loop without indices has an index field too, but nothing to fill it from; ArrangeLines
    // gives it indices later. The checked list, where there is one, must be taken in place of the
    // accessor, as it belongs to the mode chosen above.
    if (TMFLong* indices = geometry->CoordIndexField(); indices && primitive.Indices != TGltf::NoIndex) {
        if (soundIndices)
            indices->ShareValue(*soundIndices);
        else
            Fill(*indices, primitive.Indices, FIntegers);
    }
    // The attributes are read in the order of the file, so none of them may count on the points
    // being there already. That is why the length is compared through the accessors and not
    // through the nodes.
    for (const TGltf::TMesh::TAttribute& attribute : primitive.Attributes)
        if (!ShortOfPoints(mesh, primitive, attribute))
            ReadAttribute(primitive, attribute, *shape);
    // Comes after the loop because it rearranges points, colours, joints and weights together, and
    // each of them must have been read.
    if (pointsOfIndices)
        KeepIndexedPoints(mesh, primitive, *shape);
    ArrangeLines(mode, *geometry);
    // glTF shades the faces of a primitive without normals flat, each lit by the normal of its plane.
    if (auto* triangles = NodeCast<TAbstractComposedGeometryNode>(geometry.Get());
        triangles && !triangles->FdNormal.Value())
        triangles->SetNormalPerVertex(false);

    // Asked for after the attributes, since the last argument depends on the colour node that
    // COLOR_0 may have set.
    const TGltfAppearance& appearance =
        FAppearances.Use(primitive.Material, geometry->Is<TAbstractComposedGeometryNode>(),
                         geometry->ColorField() && NodeCast<TColorRGBANode>(geometry->ColorField()->Value()));
    shape->SetAppearance(appearance.Node);
    geometry->SetSolid(!appearance.DoubleSided);
    if (X3DExtensions)
        GenerateTangents(primitive, *shape);

    shape->SetCollision(ReadCollision(group));
    ReadMetadata(primitive.Extras, *shape);
    group.FdChildren.Add(shape);
}

// Tells whether a PointSet of all points shows the same as the indices do. For four points, 0 2 1
// 3 2 is true, since the repeated 2 is not counted again, while 0 2 2 counts two of four and is
// false. An index outside the points is false as well, and leaves it to KeepIndexedPoints to drop
// it.
bool TGltfMeshes::IndicesNameEachPoint(const TPrimitive& primitive)
{
    const TGltf::TAccessor* points = FindPoints(FDocument, primitive);
    if (!points)
        return false;
    TMFLong indices;
    Fill(indices, primitive.Indices, FIntegers);
    std::vector<bool> named(size_t(points->Count));
    size_t count = 0;
    for (const int32_t index : indices.Items()) {
        if (index < 0 || uint64_t(index) >= points->Count)
            return false;
        if (!named[index]) {
            named[index] = true;
            ++count;
        }
    }
    return count == named.size();
}

// Replaces the points by those that the indices name, in their order and with repeats: points A B
// C D with indices 3 1 1 become D B B. Colours, joints and weights are rearranged the same way, so
// that each stays with its point.
void TGltfMeshes::KeepIndexedPoints(const TGltf::TMesh& mesh, const TPrimitive& primitive, TShapeNode& shape)
{
    TAbstractGeometryNode& geometry = *shape.Geometry();
    const auto* coordinate = NodeCast<TCoordinateNode>(geometry.CoordField()->Value());
    if (!coordinate)
        return;
    const size_t pointCount = coordinate->FdPoint.Count();

    TMFLong indices;
    Fill(indices, primitive.Indices, FIntegers);
    const TGltf::TAccessor* accessor = TGltf::Find(FDocument.Accessors, primitive.Indices);
    const std::optional<int32_t> restart = accessor ? RestartIndex(accessor->ComponentType) : std::nullopt;
    std::vector<int32_t> kept;
    kept.reserve(indices.Count());
    size_t restarting = 0;
    // The restart value is tested first, so that it is counted as such even where it also lies
    // past the last point. Where there is no restart value, comparing an index with the empty
    // optional is false and the range decides alone.
    for (const int32_t index : indices.Items())
        if (index == restart)
            ++restarting;
        else if (index >= 0 && size_t(index) < pointCount)
            kept.push_back(index);
    // The once-only check guards the totals as well as the warning: a mesh used by several nodes
    // adds its indices to FRestartingPoints once. Of 6 indices with 4 kept and 1 restarting, 1 is
    // reported as missing here, and the restarting one waits for WarnOfLeftOutFaces.
    if (kept.size() != indices.Count() && FToldOf.First(&primitive.Indices)) {
        const std::string path = FormatDot("{}/primitives/{}", TGltf::PathOf("meshes", FDocument.Meshes, mesh),
                                           &primitive - mesh.Primitives.data());
        if (const size_t missing = indices.Count() - kept.size() - restarting; missing > 0)
            WritelnWarning("glTF", "{}/indices name {} point{} that the primitive does not have, left out", path,
                           missing, missing == 1 ? "" : "s");
        if (restarting > 0 && FRestartingPoints.Count == 0) {
            FRestartingPoints.First = path;
            FRestartingPoints.Value = *restart;
        }
        FRestartingPoints.Count += restarting;
    }

    // The items of each point, in the order of the indices; `perPoint` of them for each.
    const auto gather = [&]<class T>(const std::vector<T>& items, size_t perPoint = 1) {
        std::vector<T> gathered;
        // Items that do not match the points one for one give an empty list instead of being read
        // out of range. With 4 items for each point, index 1 takes items 4 to 7.
        if (items.size() != pointCount * perPoint)
            return gathered;
        gathered.reserve(kept.size() * perPoint);
        for (const int32_t index : kept)
            gathered.insert(gathered.end(), items.begin() + index * perPoint, items.begin() + (index + 1) * perPoint);
        return gathered;
    };

    // The nodes of the accessors may be shared with other primitives, so the points get nodes of their own.
    auto points = MakeNode<TCoordinateNode>();
    points->FdPoint.SetValue(gather(coordinate->FdPoint.Items()));
    // ReadPositions set a box around all points of the accessor; the points kept may fill a
    // smaller one.
    shape.SetBBox(points->FdPoint.PointsBox());
    geometry.CoordField()->SetValue(points);
    // The colour node may be in use by other primitives, so it too is replaced rather than
    // changed. The mode is copied along, or the new node would lose the multiplying that
    // ReadColors set.
    if (const TX3DNode* color = geometry.ColorField()->Value()) {
        if (const auto* rgb = NodeCast<TColorNode>(color)) {
            auto colors = MakeNode<TColorNode>();
            colors->FdColor.SetValue(gather(rgb->FdColor.Items()));
            colors->SetMode(rgb->Mode());
            geometry.ColorField()->SetValue(colors);
        } else if (const auto* rgba = NodeCast<TColorRGBANode>(color)) {
            auto colors = MakeNode<TColorRGBANode>();
            colors->FdColor.SetValue(gather(rgba->FdColor.Items()));
            colors->SetMode(rgba->Mode());
            geometry.ColorField()->SetValue(colors);
        }
    }
    auto& joints = *geometry.Field("skinJoints0").As<TMFLong>();
    auto& weights = *geometry.Field("skinWeights0").As<TMFVec4f>();
    // Joints lie in one flat list, several to a point: 12 numbers for 3 points are 4 each. The
    // first test keeps the remainder from dividing by zero. Without joints, the share of each
    // point is 0 and the list stays empty.
    if (pointCount != 0 && joints.Count() % pointCount == 0)
        joints.SetValue(gather(joints.Items(), joints.Count() / pointCount));
    weights.SetValue(gather(weights.Items()));
}

bool TGltfMeshes::ShortOfPoints(const TGltf::TMesh& mesh, const TPrimitive& primitive,
                                const TGltf::TMesh::TAttribute& attribute)
{
    const TGltf::TAccessor* points = FindPoints(FDocument, primitive);
    const TGltf::TAccessor* items = TGltf::Find(FDocument.Accessors, attribute.Accessor);
    // More items than points are accepted, and POSITION itself passes, being compared with its own
    // count. An attribute whose accessor is not there is not called short either: it goes on to
    // ReadAttribute. Three normals for four points are left out, and the rest of the primitive is
    // still read.
    if (!points || !items || items->Count >= points->Count)
        return false;
    if (FToldOf.First(&attribute))
        WritelnWarning("glTF", "{}/primitives/{}/attributes/{} is left out: it has {} items for {} points",
                       TGltf::PathOf("meshes", FDocument.Meshes, mesh), &primitive - mesh.Primitives.data(),
                       attribute.Semantic, items->Count, points->Count);
    return true;
}

void TGltfMeshes::ReadAttribute(const TPrimitive& primitive, const TGltf::TMesh::TAttribute& attribute,
                                TShapeNode& shape)
{
    const std::string& semantic = attribute.Semantic;
    const TGltf::TIndex accessor = attribute.Accessor;
    TAbstractGeometryNode& geometry = *shape.Geometry();
    // Null for lines and points. The tests below that begin with it then fail, so that normals,
    // tangents and texture coordinates of such primitives fall through to the warning at the end
    // of the chain.
    auto* triangles = NodeCast<TAbstractComposedGeometryNode>(&geometry);

    if (semantic == "POSITION")
        ReadPositions(primitive, accessor, shape);
    else if (semantic == "COLOR_0")
        ReadColors(accessor, geometry);
    else if (semantic == "JOINTS_0")
        Fill(*geometry.Field("skinJoints0").As<TMFLong>(), accessor, FIntegers);
    else if (semantic == "WEIGHTS_0")
        Fill(*geometry.Field("skinWeights0").As<TMFVec4f>(), accessor, FVectors4);
    else if (triangles && semantic == "NORMAL") {
        // Normals of no direction light nothing, and would draw the faces black.
        TMFVec3f normals;
        // Filled here for the check alone. The decoded values stay in FVectors3, so the second
        // Fill, for the node, does not decode them again.
        Fill(normals, accessor, FVectors3);
        // The count is tested because all_of is true for an empty list, which would be reported as
        // normals that are all zero.
        if (normals.Count() > 0 &&
            std::ranges::all_of(normals.Items(), [](const TVector3& normal) { return normal.IsPerfectlyZero(); })) {
            if (FToldOf.First(TGltf::Find(FDocument.Accessors, accessor)))
                WritelnWarning("glTF",
                               "The normals of /accessors/{} are all 0 0 0, which has no direction: they are not read, "
                               "and the faces are shaded flat",
                               accessor);
            // Leaves the normal field empty, which is what makes ReadPrimitiveData shade the
            // triangles flat.
            return;
        }
        const TDisplacements displacements = Displacements(primitive, semantic);
        SetShared<TNormalNode>(
            triangles->FdNormal, "Normal", accessor,
            [&](TNormalNode& normal) {
                Fill(normal.FdVector, accessor, FVectors3);
                if (!displacements.empty())
                    normal.FdVector.SetValue(Morphed(normal.FdVector.Items(), displacements, true));
            },
            FSkinned, displacements);
    } else if (triangles && semantic == "TANGENT") {
        const TDisplacements displacements = Displacements(primitive, semantic);
        SetShared<TTangentNode>(
            triangles->FdTangent, "Tangent", accessor,
            [&](TTangentNode& tangent) {
                Fill(tangent.FdVector, accessor, FVectors4);
                if (!displacements.empty())
                    tangent.FdVector.SetValue(Morphed(tangent.FdVector.Items(), displacements, true));
            },
            FSkinned, displacements);
    } else if (triangles && semantic.starts_with("TEXCOORD_"))
        ReadTexCoords(attribute, *triangles);
    // An application's own attribute, whose name begins with "_", means nothing to the picture.
    else if (semantic.starts_with('_'))
        WritelnLog("glTF", "Ignoring vertex attribute {}, not implemented (for this primitive mode)", semantic);
    else if (const bool ofTriangles =
                 semantic == "NORMAL" || semantic == "TANGENT" || semantic.starts_with("TEXCOORD_");
             FUnreadAttributes.First(ofTriangles ? semantic + " of lines and points" : semantic))
        WritelnWarning("glTF", "The vertex attribute {}{} is not read", semantic,
                       ofTriangles ? " of lines and points" : "");
}

void TGltfMeshes::ReadPositions(const TPrimitive& primitive, TGltf::TIndex accessor, TShapeNode& shape)
{
    TAbstractGeometryNode& geometry = *shape.Geometry();
    const TDisplacements displacements = Displacements(primitive, "POSITION");
    SetShared<TCoordinateNode>(
        *geometry.CoordField(), "Coordinate", accessor,
        [&](TCoordinateNode& coordinate) {
            Fill(coordinate.FdPoint, accessor, FPositions, TGltf::TElementAlignment::Vertex);
            if (!displacements.empty())
                coordinate.FdPoint.SetValue(Morphed(coordinate.FdPoint.Items(), displacements, false));
        },
        FSkinned, displacements);
    // SetShared gives the field a node of this type on each of its paths, so the cast needs no
    // test. The points must be taken from the node and not from the accessor, since they may have
    // been morphed.
    const TMFVec3f& points = NodeCast<TCoordinateNode>(geometry.CoordField()->Value())->FdPoint;
    JoinAllPoints(geometry, int32_t(points.Count()));

    const TGltf::TAccessor* source = TGltf::Find(FDocument.Accessors, accessor);
    // The box that the file declares is of the base shape.
    const std::optional<TBox3D> declared = source && displacements.empty() ? DeclaredBox(*source) : std::nullopt;
    // A declared box spares a pass over the points. Morphed points are measured, as they can leave
    // the box of the base shape.
    const TBox3D box = declared ? *declared : points.PointsBox();
    // A box wider than a float can say is left for the shape to work out, so that what is written reads again.
    const auto finite = [](const TVector3& size) {
        return std::isfinite(size.X) && std::isfinite(size.Y) && std::isfinite(size.Z);
    };
    // Corners at -3e38 and 3e38 are both valid floats, but their distance of 6e38 is past the
    // largest float, about 3.4e38, and becomes infinite. An empty box is accepted before its size
    // is looked at.
    if (box.IsEmpty() || finite(box.Size()))
        shape.SetBBox(box);
}

void TGltfMeshes::ReadColors(TGltf::TIndex accessor, TAbstractGeometryNode& geometry)
{
    const TGltf::TAccessor* source = GetAccessor(FDocument, accessor);
    if (!source)
        return;
    // Vertex colours multiply the material's colour and opacity; standard X3D can only say that they replace them,
    // and a file written without the engine's extensions is read so.
    if (!X3DExtensions && FColorsReplaceMaterial.First())
        WritelnWarning("glTF", "COLOR_0 multiplies the colour and opacity of its material, which X3D without the "
                               "program's extensions cannot say: a file written so shows the vertex colours in their "
                               "place");

    // Four components carry an opacity and need the RGBA node, which ReadPrimitiveData looks for
    // when it picks the appearance. The two kinds have purposes of their own, so that they cannot
    // meet under one key in SetShared. Neither passes FSkinned, so skinned uses share their
    // colours.
    if (source->Type == TGltf::TAccessor::TType::Vec4)
        SetShared<TColorRGBANode>(*geometry.ColorField(), "ColorRGBA", accessor, [&](TColorRGBANode& colors) {
            Fill(colors.FdColor, accessor, FVectors4);
            colors.SetMode(TColorMode::cmModulate);
        });
    else
        SetShared<TColorNode>(*geometry.ColorField(), "Color", accessor, [&](TColorNode& colors) {
            Fill(colors.FdColor, accessor, FVectors3);
            colors.SetMode(TColorMode::cmModulate);
        });
}

void TGltfMeshes::ReadTexCoords(const TGltf::TMesh::TAttribute& attribute, TAbstractComposedGeometryNode& geometry)
{
    // A field of its own to receive the node, as SetShared sets a single field while the nodes are
    // gathered in a list. The semantic is the purpose because the mapping is stored in the node:
    // one accessor used as both TEXCOORD_0 and TEXCOORD_1 needs two nodes.
    TSFNode texCoord;
    SetShared<TTextureCoordinateNode>(texCoord, attribute.Semantic, attribute.Accessor,
                                      [&](TTextureCoordinateNode& coordinates) {
                                          coordinates.SetMapping(attribute.Semantic);
                                          // This runs only when the node is made, so the flip
                                          // below is done once, however many primitives share the
                                          // node. A height of 0.25 becomes 0.75; a second pass
                                          // would turn it back.
                                          Fill(coordinates.FdPoint, attribute.Accessor, FTexCoords);

                                          // Standard X3D cannot flip the images, whose rows glTF counts from the top.
                                          if (!X3DExtensions)
                                              for (TVector2& point : coordinates.FdPoint.EditItems())
                                                  point.Y = 1 - point.Y;
                                      });

    // The first set of coordinates creates the list node, and later ones find it and add to it, in
    // the order of the attributes.
    auto* all = NodeCast<TMultiTextureCoordinateNode>(geometry.FdTexCoord.Value());
    if (!all)
        all = &AddNodeTo<TMultiTextureCoordinateNode>(geometry.FdTexCoord);
    all->FdTexCoord.Add(texCoord.Value());
}

// Gives the indices to use in place of those of the file, or null when the file's own can stay or
// there is nothing to check them against. The list belongs to FSoundIndices, so the caller must
// not keep it longer than this object.
const TMFLong* TGltfMeshes::SoundIndices(const TGltf::TMesh& mesh, const TPrimitive& primitive)
{
    if (const auto known = FSoundIndices.find(&primitive); known != FSoundIndices.end())
        return known->second ? &*known->second : nullptr;

    // The entry is made before the check, and stays empty if nothing has to be replaced. A later
    // use of the primitive then finds the answer at once and adds nothing more to the totals.
    std::optional<TMFLong>& sound = FSoundIndices[&primitive];
    const TGltf::TAccessor* indices = TGltf::Find(FDocument.Accessors, primitive.Indices);
    const TGltf::TAccessor* points = FindPoints(FDocument, primitive);
    // Without either, there are no faces to check: the warnings of the missing accessor say what is wrong.
    if (!indices || !points)
        return nullptr;

    TMFLong decoded;
    Fill(decoded, primitive.Indices, FIntegers);
    std::optional<TGltfSoundFaces> faces =
        SoundFaces(primitive.Mode, decoded.Items(), points->Count, RestartIndex(indices->ComponentType));
    if (!faces)
        return nullptr;

    const std::string path = FormatDot("{}/primitives/{}", TGltf::PathOf("meshes", FDocument.Meshes, mesh),
                                       &primitive - mesh.Primitives.data());
    const auto count = [&](TLeftOutFaces& leftOut, size_t faceCount) {
        if (faceCount != 0 && leftOut.Count == 0)
            leftOut.First = path;
        leftOut.Count += faceCount;
    };
    // The bool picks the entry: true for segments, false for triangles. WarnOfLeftOutFaces goes
    // through the same two values. Strips, fans and loops need no entries of their own, as their
    // faces come back as separate triangles or segments.
    TLeftOutOfModes& leftOut = FLeftOut[faces->Mode == TPrimitive::TMode::Lines];
    count(leftOut.Restarting, faces->Restarting);
    // Must stand before the addition below: once this primitive is added to the sum, the sum has
    // taken something and could no longer show that this was the first.
    if (leftOut.PastThePoints.TookNothing() && !faces->PastThePoints.TookNothing())
        leftOut.FirstPastThePoints = path;
    leftOut.PastThePoints += faces->PastThePoints;
    // Zero stands for a value not yet set, so the first restart value met is the one that the
    // warning names.
    if (faces->Restarting != 0 && leftOut.Restarting.Value == 0)
        leftOut.Restarting.Value = *RestartIndex(indices->ComponentType);

    // Mode and list are stored together, as ReadPrimitiveData looks up the one whenever it is
    // given the other.
    FSoundModes[&primitive] = faces->Mode;
    sound.emplace().SetValue(std::move(faces->Indices));
    return &*sound;
}

namespace {

/// Faces, segments or points, in one wording.
void WarnOfRestarting(std::string_view face, const auto& leftOut)
{
    // The value is held as a signed number, so the cast shows -1 as the 4294967295 that stands in
    // the file. The plural goes both ways: "1 face that names", "2 faces that name".
    if (const size_t count = leftOut.Count; count > 0)
        WritelnWarning("glTF",
                       "Left out {} {}{} that name{} the index {}, which glTF keeps for restarting a primitive and no "
                       "point may have ({}in {})",
                       count, face, count == 1 ? "" : "s", count == 1 ? "s" : "", uint32_t(leftOut.Value),
                       count == 1 ? "" : "the first ", leftOut.First);
}

} // namespace

// Reports the totals of all primitives read so far, so the import calls it once, after the whole
// scene.
void TGltfMeshes::WarnOfLeftOutFaces() const
{
    // Each face is counted once, however many nodes use its mesh.
    for (const bool lines : {false, true}) {
        const TLeftOutOfModes& leftOut = FLeftOut[lines];
        const std::string_view face = lines ? "segment" : "face";
        WarnOfFacesLeftOut("glTF", leftOut.PastThePoints, {.Face = face, .First = leftOut.FirstPastThePoints});
        WarnOfRestarting(face, leftOut.Restarting);
    }
    WarnOfRestarting("point", FRestartingPoints);
}

void TGltfMeshes::GenerateTangents(const TPrimitive& primitive, TShapeNode& shape)
{
    TAbstractGeometryNode& geometry = *shape.Geometry();
    // Tangents that came from the file are kept. This is why the attributes must be read before.
    if (geometry.InternalTangent())
        return;

    // They follow the points and the normals, which the weights of the use may move.
    TDisplacements shaping = Displacements(primitive, "POSITION");
    // The two lists are joined, points first, and with the address of the primitive they make the
    // key. Two nodes that show the mesh with the same weights share one calculation, and other
    // weights get their own.
    std::ranges::copy(Displacements(primitive, "NORMAL"), std::back_inserter(shaping));
    auto key = std::pair(&primitive, std::move(shaping));
    if (const auto earlier = FGeneratedTangents.find(key); earlier != FGeneratedTangents.end()) {
        // The shape gets a node of its own that shares the values found earlier, so nothing is
        // calculated again.
        AddNodeTo<TTangentNode>(*geometry.TangentField()).FdVector.ShareValue(earlier->second);
        return;
    }

    shape.GenerateTangents();
    // If no tangents came out, nothing is remembered, and the next use tries again. The key is
    // moved from only here, after the search that needed it.
    if (const TMFVec4f* tangents = geometry.InternalTangent())
        FGeneratedTangents[std::move(key)].ShareValue(*tangents);
}

// Gives the field a node made by `fill`, or one made earlier for the same purpose, accessor and
// displacements. A purpose must go with one type of node and one way of filling it, since the key
// holds neither.
template <class TNode, class TFill>
void TGltfMeshes::SetShared(TSFNode& field, std::string_view purpose, TGltf::TIndex accessor, TFill fill, bool deformed,
                            const TDisplacements& displacements)
{
    // A skinned use gets a node of its own, neither looked up nor stored, so that no other shape
    // holds the points, normals or tangents that its skin works on.
    if (deformed) {
        const auto node = MakeNode<TNode>();
        fill(*node);
        field.SetValue(node);
        return;
    }

    auto key = std::tuple(std::string(purpose), accessor, displacements);
    if (const auto earlier = FShared.find(key); earlier != FShared.end()) {
        // The node is named at its second use, so that one used in a single place stays without a
        // name. The name was worked out when the node was stored.
        if (earlier->second.Node->X3DName().empty())
            earlier->second.Node->SetX3DName(earlier->second.Name);
        field.SetValue(earlier->second.Node);
        return;
    }

    // Kept only once it is filled: an accessor whose data is not there leaves nothing behind.
    const auto node = MakeNode<TNode>();
    fill(*node);
    field.SetValue(node);
    // The points of accessor 5 would be "Accessor5_Coordinate". Each further set of weights is
    // another node and needs another name: "Accessor5_Coordinate_Morphed1", then
    // "Accessor5_Coordinate_Morphed2". The counter is kept for each purpose and accessor and
    // starts from zero.
    std::string name = FormatDot("Accessor{}_{}", accessor, purpose);
    if (!displacements.empty())
        name += FormatDot("_Morphed{}", ++FMorphedCount[std::pair(std::string(purpose), accessor)]);
    FShared.emplace(std::move(key), TSharedNode{node, std::move(name)});
}

// The type of the field is deduced from `decoded` alone, as type_identity_t keeps the first
// parameter out of it. The alignment is not part of the cache key, so a cache must be used with
// one alignment throughout: FPositions and FTargets with that of vertices, the others with the
// default.
template <class TField>
void TGltfMeshes::Fill(std::type_identity_t<TField>& field, TGltf::TIndex accessor, TDecoded<TField>& decoded,
                       TGltf::TElementAlignment alignment)
{
    const TGltf::TAccessor* source = GetAccessor(FDocument, accessor);
    // The field keeps what it had, which for a new node is nothing. Callers must be ready for an
    // empty list here, while missing data raises an error instead.
    if (!source)
        return;

    auto entry = decoded.find(accessor);
    if (entry == decoded.end()) {
        // Nothing is kept of an accessor whose data is not there.
        auto items = TGltf::DecodeAccessor<typename TField::TItem>(FDocument, *source, alignment);
        entry = decoded.try_emplace(accessor).first;
        entry->second.SetValue(std::move(items));
    }
    field.ShareValue(entry->second);
}

} // namespace tarn
