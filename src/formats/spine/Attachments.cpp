/*
 * Turns the attachments of a skeleton's JSON into objects, and these into X3D nodes.
 * CreateAndParse picks the class by "type" and lets it read its own keys; BuildNodes later makes a
 * Transform, asks the texture loader for an image and fills in the geometry. Meshes reuse the
 * region's steps and differ in the geometry they build. The bones must be in place before parsing,
 * because weighted vertices are put in skeleton space at once. A linked mesh has no geometry until
 * Link copies it from its parent, which has to happen between parsing and building.
 */
#include "formats/spine/Attachments.h"

#include "base/Log.h"
#include "base/Scalar.h"
#include "base/json/Json.h"
#include "formats/spine/Atlas.h"
#include "formats/spine/Bones.h"
#include "math/Triangle.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/nurbs/NurbsCurveNode.h"
#include "x3d/nodes/rendering/ClipPlaneNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/IndexedTriangleSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/shape/UnlitMaterialNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

#include <algorithm>
#include <numbers>
#include <span>

namespace tarn::spine {
namespace {

float Number(const TJsonItem& item)
{
    return float(TJson::GetNumber(&item, 0));
}

/// The numbers of the array, two at a time.
std::vector<TVector2> ReadPairs(const TJsonItemObject& json, std::string_view key, bool warnOfRest = true)
{
    // Items that are not numbers are skipped and hold no place: 1, "a", 2, 3, 4 gives (1, 2) and
    // (3, 4).
    std::vector<TVector2> pairs;
    const TJsonItemArray* array = json.FindArray(key);
    if (!array)
        return pairs;
    // Holds the first half of a pair until its second half comes; a value left over after the loop
    // means an odd count of numbers.
    std::optional<float> first;
    for (const TJsonItem& item : *array) {
        if (!item.IsNumber())
            continue;
        if (first)
            pairs.emplace_back(*first, float(item.AsNumber()));
        first = first ? std::nullopt : std::optional(float(item.AsNumber()));
    }
    if (first && warnOfRest)
        WritelnWarning("Spine", "Vector2 list (like uvs or vertices) ends in the middle of the vector.");
    return pairs;
}

// Leaves out items that are not numbers, so those after them move up a place. Integer types are
// read as integers, without a detour through floating point.
template <class T>
std::vector<T> ReadNumbers(const TJsonItemObject& json, std::string_view key)
{
    std::vector<T> numbers;
    if (const TJsonItemArray* array = json.FindArray(key))
        for (const TJsonItem& item : *array)
            if (item.IsNumber())
                numbers.push_back(std::is_integral_v<T> ? T(item.AsInteger()) : T(item.AsNumber()));
    return numbers;
}

// An X3D rotation is an axis and an angle in radians: 90 degrees gives (0, 0, 1, 1.5708), a turn
// about z.
TVector4 Rotation2D(float degrees)
{
    return {0, 0, 1, degrees * std::numbers::pi_v<float> / 180};
}

} // namespace

std::unique_ptr<TAttachment> TAttachment::CreateAndParse(const TJsonItemObject& json, std::string_view slotName,
                                                         std::string_view attachmentName, const TBoneList& bones)
{
    // A region is the kind that files may leave unnamed.
    const std::string type = json.StringOr("type", "region");
    std::unique_ptr<TAttachment> attachment;
    if (type == "region" || type == "regionsequence") {
        if (type == "regionsequence")
            WritelnWarning("Spine",
                           "Spine region type \"regionsequence\" is for now rendered just like normal \"region\"");
        json.SetKind("a region attachment");
        attachment = std::make_unique<TRegionAttachment>();
    } else if (type == "mesh") {
        json.SetKind("a mesh attachment");
        attachment = std::make_unique<TMeshAttachment>();
    } else if (type == "linkedmesh") {
        json.SetKind("a linked mesh attachment");
        attachment = std::make_unique<TLinkedMeshAttachment>();
    } else if (type == "skinnedmesh") {
        WritelnWarning("Spine", "Region type skinnedmesh may not be supported in future Tarn versions, please export "
                                "your model again from latest Spine version");
        json.SetKind("a mesh attachment");
        attachment = std::make_unique<TSkinnedMeshAttachment>();
    } else if (type == "path") {
        // Not drawn: its shape alone is kept.
        json.SetKind("a path attachment");
        json.Leave({"closed", "constantSpeed", "color"});
        attachment = std::make_unique<TPathAttachment>();
    } else if (type == "clipping") {
        json.SetKind("a clipping attachment");
        json.Leave({"end", "color"});
        attachment = std::make_unique<TClippingAttachment>();
    } else {
        WritelnWarning("Spine", "Spine region (attachment) type \"{}\" is not supported", type);
        // An unknown type is not an error: the caller gets null and has to pass over this
        // attachment.
        json.LeaveAll();
        return nullptr;
    }
    // Both names must be set before Parse, which falls back on AttachmentName when the JSON has no
    // "name".
    attachment->SlotName = slotName;
    attachment->AttachmentName = attachmentName;
    attachment->Parse(json, bones);
    return attachment;
}

void TAttachment::Parse(const TJsonItemObject& json, const TBoneList&)
{
    Name = json.StringOr("name", AttachmentName);
}

std::string TAttachment::NodeName(std::string_view prefix) const
{
    // Slot "arm" and attachment "hand" with the prefix "Material_" give
    // "Material_Slot_arm_Attachment_hand". The slot is part of it because the same attachment name
    // may occur in several slots.
    return FormatDot("{}Slot_{}_Attachment_{}", prefix, SlotName, AttachmentName);
}

void TAttachment::BuildAppearance(std::string_view baseUrl)
{
    Material = MakeNode<TUnlitMaterialNode>(NodeName("Material_"), baseUrl);
    // An unlit material shows its emissive colour, which is multiplied with the texture: white
    // leaves the image's colours as they are.
    Material->SetEmissiveColor({1, 1, 1});
    Appearance = MakeNode<TAppearanceNode>(NodeName("Appearance_"), baseUrl);
    Appearance->SetMaterial(Material);
}

// Makes the part that drawn attachments and paths share, and leaves the geometry to the caller.
// The reference stays good as long as Node, which holds the shape among its children. Setting Node
// is also what lets BuildNodes notice a second call.
TShapeNode& TAttachment::BuildShape(std::string_view baseUrl)
{
    Node = MakeNode<TTransformNode>(NodeName(), baseUrl);
    auto shape = MakeNode<TShapeNode>({}, baseUrl);
    Node->FdChildren.Add(shape);
    BuildAppearance(baseUrl);
    shape->SetAppearance(Appearance);
    return *shape;
}

void TRegionAttachment::Parse(const TJsonItemObject& json, const TBoneList& bones)
{
    TAttachment::Parse(json, bones);
    // Absent keys leave the attachment unmoved, unturned and at its own scale.
    XY = {float(json.NumberOr("x", 0)), float(json.NumberOr("y", 0))};
    Scale = {float(json.NumberOr("scaleX", 1)), float(json.NumberOr("scaleY", 1))};
    Rotation = float(json.NumberOr("rotation", 0));
    Width = json.IntegerOr("width", 0);
    Height = json.IntegerOr("height", 0);
    Path = json.StringOr("path", "");
}

void TRegionAttachment::BuildNodes(std::string_view baseUrl, TTextureLoader& textureLoader)
{
    // Only a warning: the call goes on and replaces Node, Material and Appearance with new ones.
    if (Node)
        WritelnWarning("Spine", "TRegionAttachment.BuildNodes multiple times on same node");
    TShapeNode& shape = BuildShape(baseUrl);
    // An X3D Transform scales first, then rotates, then translates, so the offset itself is
    // neither scaled nor turned.
    Node->SetTranslation({XY.X, XY.Y, 0});
    Node->SetScale({Scale.X, Scale.Y, 1});
    Node->SetRotation(Rotation2D(Rotation));

    // "path" names the image when it differs from the attachment's name, so that several
    // attachments can share one region.
    const std::optional<TTextureUse> texture = textureLoader.UseNode(Path.empty() ? Name : Path);
    Appearance->SetAlphaMode(TAlphaMode::amBlend);
    // Without a texture the shape stays without geometry and draws nothing, but Node exists all
    // the same.
    if (texture) {
        Appearance->SetTexture(texture->Node);
        shape.SetGeometry(BuildGeometry(baseUrl, *texture));
    }
}

TNodePtr<TAbstractGeometryNode> TRegionAttachment::BuildGeometry(std::string_view baseUrl, const TTextureUse& texture)
{
    // A trimmed image covers only part of the attachment, so the quad shrinks to the pixels that
    // were kept. The full quad is centred on the origin: with Width 40, fractions 0.1 and 0.9 give
    // x from -16 to 16.
    const TQuadTexRect& rect = texture.TexRect;
    const float x0 = float(MapRange(rect.LowerLeft.X, 0, 1, -Width / 2.0, Width / 2.0));
    const float y0 = float(MapRange(rect.LowerLeft.Y, 0, 1, -Height / 2.0, Height / 2.0));
    const float x1 = float(MapRange(rect.UpperRight.X, 0, 1, -Width / 2.0, Width / 2.0));
    const float y1 = float(MapRange(rect.UpperRight.Y, 0, 1, -Height / 2.0, Height / 2.0));

    auto coord = MakeNode<TCoordinateNode>(NodeName("Coordinate_"), baseUrl);
    // In the corner order of TQuadTexCoord, bottom-left and then counterclockwise, since one index
    // picks both the point and its texture coordinate.
    coord->FdPoint.SetValue({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    auto texCoord = MakeNode<TTextureCoordinateNode>({}, baseUrl);
    texCoord->FdPoint.SetValue({texture.TexCoord.begin(), texture.TexCoord.end()});

    auto geometry = MakeNode<TIndexedTriangleSetNode>({}, baseUrl);
    geometry->SetNormalPerVertex(false);
    // Both faces are drawn, so the quad does not vanish when it is seen from behind.
    geometry->SetSolid(false);
    // Two triangles that share the diagonal from bottom-left to top-right.
    geometry->FdIndex.SetValue({0, 1, 2, 0, 2, 3});
    geometry->SetCoord(coord);
    geometry->SetTexCoord(texCoord);
    return geometry;
}

void TMeshAttachment::Parse(const TJsonItemObject& json, const TBoneList& bones)
{
    TRegionAttachment::Parse(json, bones);
    UVs = ReadPairs(json, "uvs");
    Triangles = ReadNumbers<int32_t>(json, "triangles");
    Edges = ReadNumbers<int32_t>(json, "edges");
    Hull = json.IntegerOr("hull", 0);
    if (Triangles.size() % 3 != 0) {
        WritelnWarning("Spine", "Triangles list ends in the middle of the triangle, which is left out");
        // Rounds down to whole triangles: 7 indices become 6.
        Triangles.resize(Triangles.size() / 3 * 3);
    }
    if (Triangles.empty())
        WritelnWarning("Spine", "Triangles empty, mesh is empty");

    // Only a weighted mesh has more numbers in "vertices" than two for each texture coordinate.
    Vertices = ReadPairs(json, "vertices", false);
    // Four texture coordinates go with 8 plain numbers, or 4 pairs. If each vertex hangs on one
    // bone there are 5 numbers for each, 20 in all, which makes 10 pairs. The array is then read
    // afresh, because its items are not pairs at all; it must exist, as pairs came out of it.
    if (Vertices.size() > UVs.size())
        ReadWeights(*json.FindArray("vertices"), bones);
    // Must come last: only now is the final number of vertices known, also for a weighted mesh
    // whose list broke off early.
    LeaveOutTrianglesOfMissingVertices();
}

void TMeshAttachment::LeaveOutTrianglesOfMissingVertices()
{
    // Each vertex has a texture coordinate of the same number.
    const size_t count = std::min(Vertices.size(), UVs.size());
    // Triangles that stay are moved forward within the same vector. `kept` never passes `first`,
    // so no triangle is overwritten before it was looked at. If the second of three is dropped,
    // the third moves to places 3 to 5 and the list is cut to 6.
    size_t kept = 0;
    for (size_t first = 0; first + 3 <= Triangles.size(); first += 3) {
        const std::span<const int32_t> triangle(Triangles.data() + first, 3);
        if (!FTriangleCheck.Keeps(triangle, count))
            continue;
        std::copy(triangle.begin(), triangle.end(), Triangles.begin() + kept);
        kept += 3;
    }
    Triangles.resize(kept);
}

// Each vertex is a count of bones, then four numbers for each bone: its index, x and y in that
// bone's space, and the weight. The list 2, 0, 10, 0, 0.5, 1, 4, 0, 0.5 is one vertex on the bones
// 0 and 1. Fills Weights, and from it Vertices as the bones stand at this moment.
void TMeshAttachment::ReadWeights(const TJsonItemArray& json, const TBoneList& bones)
{
    // Drops the pairs that Parse made from the same numbers, which mean nothing for weights.
    Vertices.clear();
    size_t i = 0;
    int offset = 0;
    while (i < json.size()) {
        // A negative count is taken as 0. The loop then still moves on by one item, and the vertex
        // is kept without bones.
        const auto bonesCount = size_t(std::max<int64_t>(0, TJson::GetInt64(&json[i], 0)));
        // The count comes from the file: the first test keeps the second from overflowing.
        if (bonesCount > (json.size() - i) / 4 || i + 4 * bonesCount >= json.size()) {
            WritelnWarning("Spine",
                           "mesh weights (called \"vertices\" in JSON) do not have enough items (last bonesCount = "
                           "{}, but array does not have enough floats)",
                           bonesCount);
            // The vertices read so far remain. Their number may now be below that of the texture
            // coordinates, which the check of the triangles takes into account.
            break;
        }
        if (bonesCount == 0)
            WritelnWarning("Spine", "mesh bonesCount is <= 0");

        // `offset` is where the vertex starts in the flattened data, counted in floats. After a
        // vertex with 2 bones the next one starts 4 further on, since each bone adds an x and a y.
        TMeshVertex& vertex = Weights.emplace_back(TMeshVertex{offset, {}});
        for (size_t k = 0; k < bonesCount; ++k) {
            const size_t at = i + 1 + 4 * k;
            // The default of -1 makes an index that cannot be read fail the range test below.
            const int64_t boneIndex = TJson::GetInt64(&json[at], -1);
            if (boneIndex < 0 || uint64_t(boneIndex) >= bones.Count())
                throw EError("Invalid bone index in mesh.vertices: {}", boneIndex);
            // Keeps a pointer into the bone list, so the list must outlive the attachment and its
            // bones must not move.
            vertex.Bones.push_back(
                {&bones[size_t(boneIndex)], {Number(json[at + 1]), Number(json[at + 2])}, Number(json[at + 3])});
        }
        // The count itself and four numbers for each bone: 9 items for 2 bones.
        i += 4 * bonesCount + 1;
        offset += 2 * int(bonesCount);
    }

    // The bones put the vertices in skeleton space; the mesh hangs on the root bone, which must not move them again.
    const TBone& root = bones.Root();
    // Each bone carries its own copy of the vertex, and the weighted sum decides: (10, 0) and (20,
    // 0) at 0.5 each give (15, 0). The weights are used as they stand, without being scaled to add
    // up to 1. A vertex without bones ends up at the origin of skeleton space.
    for (const TMeshVertex& vertex : Weights) {
        TVector2 sum(0, 0);
        for (const TMeshVertexBone& bone : vertex.Bones)
            sum += bone.Bone->ToWorldSpace(bone.V) * bone.Weight;
        Vertices.push_back(root.ToLocalSpace(sum));
    }
}

// The numbers in the layout that deformations count in: x and y of each vertex, or for a weighted
// mesh x and y for each bone of each vertex, in bone space and without the weights. The order must
// stay that of ReadWeights, or the offsets stored in Weights would point at other vertices.
std::vector<float> TMeshAttachment::FlattenedVertexData() const
{
    std::vector<float> data;
    if (!HasWeights()) {
        data.reserve(2 * Vertices.size());
        for (const TVector2& vertex : Vertices)
            data.insert(data.end(), {vertex.X, vertex.Y});
        return data;
    }
    for (const TMeshVertex& vertex : Weights)
        for (const TMeshVertexBone& bone : vertex.Bones)
            data.insert(data.end(), {bone.V.X, bone.V.Y});
    return data;
}

TNodePtr<TAbstractGeometryNode> TMeshAttachment::BuildGeometry(std::string_view baseUrl, const TTextureUse& texture)
{
    auto coord = MakeNode<TCoordinateNode>(NodeName("Coordinate_"), baseUrl);
    std::vector<TVector3>& points = coord->FdPoint.EditItems();
    points.reserve(Vertices.size());
    for (const TVector2& vertex : Vertices)
        points.emplace_back(vertex.X, vertex.Y, 0);
    // A plain pointer, good only as long as the geometry below, which holds the node.
    Coord = coord.Get();

    // The corners of the region follow the attachment, also where the atlas stores it turned; "uvs" count v downward.
    const TVector2 bottomLeft = texture.TexCoord[0];
    // The two edges of the region span its area in the page, whatever way it is turned. With
    // bottomLeft (0.3125, 0.5), right (0, 0.25) and up (-0.0625, 0), the "uvs" entry (0.5, 0.5)
    // lands on (0.28125, 0.625). TexRect is not used for meshes.
    const TVector2 right = texture.TexCoord[1] - bottomLeft;
    const TVector2 up = texture.TexCoord[3] - bottomLeft;
    auto texCoord = MakeNode<TTextureCoordinateNode>({}, baseUrl);
    std::vector<TVector2>& uvs = texCoord->FdPoint.EditItems();
    uvs.reserve(UVs.size());
    for (const TVector2& uv : UVs)
        uvs.push_back(bottomLeft + right * uv.X + up * (1 - uv.Y));

    auto geometry = MakeNode<TIndexedTriangleSetNode>({}, baseUrl);
    geometry->SetNormalPerVertex(false);
    geometry->SetSolid(false);
    // The same indices pick points and texture coordinates, which is why Parse keeps only
    // triangles checked against the shorter of the two lists.
    geometry->FdIndex.SetValue(Triangles);
    geometry->SetCoord(coord);
    geometry->SetTexCoord(texCoord);
    return geometry;
}

void TLinkedMeshAttachment::Parse(const TJsonItemObject& json, const TBoneList& bones)
{
    // The geometry is the parent's; the name, the size and the path of the region are its own.
    TRegionAttachment::Parse(json, bones);
    // With no "skin" or "parent" the names stay empty. The parent is only named here; the geometry
    // stays empty until Link.
    ParentSkinName = json.StringOr("skin", "");
    ParentName = json.StringOr("parent", "");
    // Newer files call "deform" "timelines".
    TakesParentTimelines = json.BooleanOr("timelines", json.BooleanOr("deform", true));
}

void TLinkedMeshAttachment::Link(const TMeshAttachment& parent)
{
    // Keeps the parent's address, so the parent must outlive this mesh and stay where it is. The
    // rest are copies taken now: a parent that is itself a linked mesh has to be linked first, or
    // there is nothing to copy. Changes made to the parent afterwards do not reach this mesh.
    Parent = &parent;
    UVs = parent.UVs;
    Triangles = parent.Triangles;
    Vertices = parent.Vertices;
    Edges = parent.Edges;
    Hull = parent.Hull;
    Weights = parent.Weights;
}

void TPathAttachment::Parse(const TJsonItemObject& json, const TBoneList& bones)
{
    TAttachment::Parse(json, bones);
    // Counts points, not numbers: a "vertexCount" of 6 goes with 12 numbers in "vertices" and 2 in
    // "lengths". A mismatch only gives a warning, and the points that were read are used.
    const int vertexCount = json.IntegerOr("vertexCount", 0);
    Vertices = ReadPairs(json, "vertices");
    Lengths = ReadNumbers<float>(json, "lengths");
    if (Vertices.size() != size_t(vertexCount))
        WritelnWarning("", "Spine \"path\" attachment has unexpected \"vertices\" count: expected {}, has {}",
                       vertexCount, Vertices.size());
    if (Lengths.size() != size_t(vertexCount / 3))
        WritelnWarning("", "Spine \"path\" attachment has unexpected \"lengths\" count: expected {}, has {}",
                       vertexCount / 3, Lengths.size());
}

void TPathAttachment::BuildNodes(std::string_view baseUrl, TTextureLoader&)
{
    if (Node)
        WritelnWarning("Spine", "TPathAttachment.BuildNodes multiple times on same node");
    TShapeNode& shape = BuildShape(baseUrl);
    // The curve is in the scene but is not drawn, so the texture loader is not needed either.
    shape.SetVisible(false);

    // The first and last points are handles outside the curve.
    auto controlPoints = MakeNode<TCoordinateNode>({}, baseUrl);
    // Written as i + 1 < size because size - 1 would wrap round for an empty list. Of 6 points
    // those numbered 1 to 4 remain, the four control points of one cubic piece.
    for (size_t i = 1; i + 1 < Vertices.size(); ++i)
        controlPoints->FdPoint.EditItems().emplace_back(Vertices[i].X, Vertices[i].Y, 0);
    auto curve = MakeNode<TNurbsCurveNode>({}, baseUrl);
    // Order 4 is a cubic curve, with four control points to a piece.
    curve->SetOrder(4);
    curve->SetControlPoint(controlPoints);
    curve->SetTessellation(10 * int(controlPoints->FdPoint.Count()));
    // A path whose points do not make a proper curve costs a warning and not the whole skeleton;
    // the curve node is set as the geometry either way.
    try {
        curve->PiecewiseBezier();
    } catch (const EError& e) {
        WritelnWarning("Spine", "Path \"{}\": {}", Name, e.Message());
    }
    shape.SetGeometry(curve);
}

void TClippingAttachment::Parse(const TJsonItemObject& json, const TBoneList& bones)
{
    TAttachment::Parse(json, bones);
    const int vertexCount = json.IntegerOr("vertexCount", 0);
    Vertices = ReadPairs(json, "vertices");
    // As with paths, the count only gives a warning; the planes are built from the points that
    // were read.
    if (Vertices.size() != size_t(vertexCount))
        WritelnWarning("", "Spine \"clipping\" attachment has unexpected \"vertices\" count: expected {}, has {}",
                       vertexCount, Vertices.size());
}

void TClippingAttachment::BuildNodes(std::string_view baseUrl, TTextureLoader&)
{
    if (Node)
        WritelnWarning("Spine", "TClippingAttachment.BuildNodes multiple times on same node");
    // The Transform holds only the planes.
    Node = MakeNode<TTransformNode>(NodeName(), baseUrl);
    BuildAppearance(baseUrl);

    // One plane for each edge, the last of which leads back to the first vertex through the
    // modulo. With no vertices the loop does not run, so nothing is divided by zero.
    const size_t n = Vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const TVector2 p = Vertices[i];
        const TVector2 q = Vertices[(i + 1) % n];
        // The plane that stands upright on the edge.
        const TVector3 top((p.X + q.X) / 2, (p.Y + q.Y) / 2, (q - p).Length());
        // The third point stands over the middle of the edge, as high as the edge is long, which
        // keeps the triangle well shaped at any scale: (0, 0) to (4, 0) gives (2, 0, 4). The order
        // of the two ends decides which way the plane faces, so the direction in which the polygon
        // is listed matters.
        auto plane = MakeNode<TClipPlaneNode>({}, baseUrl);
        plane->SetPlane(Triangle3({p.X, p.Y, 0}, {q.X, q.Y, 0}, top).NormalizedPlane());
        Node->FdChildren.Add(plane);
    }
    WritelnWarning("Spine", "Spine \"clipping\" region type is not yet implemented");
}

} // namespace tarn::spine
