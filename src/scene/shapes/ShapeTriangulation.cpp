// A shape as arrays, as triangles, and as an octree of those.

#include "base/Log.h"
#include "base/time/Profiler.h"
#include "scene/SceneCore.h"
#include "scene/changes/ChangeLog.h"
#include "scene/geometry/ArraysGenerator.h"
#include "scene/octree/TriangleOctree.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/TextureUnits.h"
#include "x3d/nodes/pointingdevicesensor/TouchSensorNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/tarnengine/SkinnedBounds.h"

namespace tarn {

namespace {

// Stands in for a geometry that has no arrays generator: the side of the box at its lowest Z, as a
// fan of four vertices with normals along +Z. A box from (0, 0, 0) to (2, 1, 3) gives (0, 0, 0),
// (2, 0, 0), (2, 1, 0) and (0, 1, 0). An empty box gives arrays without vertices.
TGeometryArrays PlaceholderArrays(const TBox3D& box)
{
    TGeometryArrays arrays;
    if (box.IsEmpty())
        return arrays;

    const auto [min, max] = box.Data;
    const std::array<TVector3, 4> corners = {min, {max.X, min.Y, min.Z}, {max.X, max.Y, min.Z}, {min.X, max.Y, min.Z}};

    arrays.Primitive = TGeometryPrimitive::gpTriangleFan;
    arrays.SetCount(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        arrays.Coordinates<TVector3>(*arrays.PositionOffset())[i] = corners[i];
        arrays.Coordinates<TVector3>(*arrays.NormalOffset())[i] = {0, 0, 1};
    }
    return arrays;
}

/// Calls `visit` with the three vertices of each triangle among those from `begin` up to `end`.
void ForEachTriangleOfRun(TGeometryPrimitive primitive, size_t begin, size_t end, bool flip, auto visit)
{
    // The bools count as 0 or 1. From vertex 3 this visits 3, 4, 5, and when swapped 4, 3, 5,
    // which turns the winding round.
    const auto visitOrdered = [&](size_t first, bool swapped) { visit(first + swapped, first + !swapped, first + 2); };

    if (primitive == TGeometryPrimitive::gpTriangles) {
        // Vertices left over at the end make no triangle: of seven, the first six are used. The
        // condition adds to `first` instead of subtracting from `end`, which could wrap around in
        // a short run.
        for (size_t first = begin; first + 2 < end; first += 3)
            visitOrdered(first, flip);
    } else if (primitive == TGeometryPrimitive::gpTriangleStrip) {
        // Neighbours in a strip wind in opposite ways, so `flip` alternates. Five vertices give 0
        // 1 2, then 2 1 3, then 2 3 4, all winding alike.
        for (size_t first = begin; first + 2 < end; ++first, flip = !flip)
            visitOrdered(first, flip);
    } else if (primitive == TGeometryPrimitive::gpTriangleFan) {
        // The first vertex of the run belongs to all its triangles. Five vertices give 0 1 2, 0 2
        // 3 and 0 3 4, or when flipped 0 2 1, 0 3 2 and 0 4 3.
        for (size_t second = begin + 1; second + 1 < end; ++second)
            visit(begin, second + flip, second + !flip);
    }
}

void ForEachTriangle(const TGeometryArrays& arrays, bool flip, auto visit)
{
    if (!arrays.Counts)
        return ForEachTriangleOfRun(arrays.Primitive, 0, arrays.VerticesCount(), flip, visit);

    // The runs lie one after another. Each starts again with the caller's `flip`, whatever the
    // strip before it ended on: strips of 4 and 3 vertices give 0 1 2, 2 1 3 and then 4 5 6.
    size_t begin = 0;
    for (const uint32_t count : *arrays.Counts) {
        ForEachTriangleOfRun(arrays.Primitive, begin, begin + count, flip, visit);
        begin += count;
    }
}

/// The normal of the triangle's plane at each corner, on the side from which its corners run counter-clockwise
/// when `ccw`, else on the other.
TTriangle3 FlatNormals(const TTriangle3& position, bool ccw)
{
    const TVector3 normal = ccw ? position.Normal() : -position.Normal();
    return {normal, normal, normal};
}

/// The elements of the arrays where the shader puts them, for a shape that it poses; else empty.
struct TShaderPose {
    std::vector<TVector3> Positions;
    /// Empty for flat faces.
    std::vector<TVector3> Normals;
};

// Repeats on the CPU what the shader does to the vertices, so that collisions and picking meet the
// shape as it is seen. The result is empty when the shader does not pose the shape, when the
// arrays lack weights or joints, or when the skin does not have one matrix for each joint. The
// triangles then come from the arrays as they are.
TShaderPose ShaderPose(TShape& shape, const TGeometryArrays& arrays)
{
    const TSkinNode* skin = shape.OriginalState().Skin;
    const std::optional<uint32_t> weights = arrays.SkinWeights0Offset(), joints = arrays.SkinJoints0Offset();
    if (!shape.PosedByShader() || !weights || !joints)
        return {};
    const std::span<const TMatrix4> matrices = skin->InternalJointMatrix();
    if (matrices.empty() || matrices.size() != skin->FdJoints.Count())
        return {};

    TShaderPose pose;
    pose.Positions.resize(arrays.Count());
    if (!arrays.FlatFaces())
        pose.Normals.resize(arrays.Count());
    for (size_t i = 0; i < arrays.Count(); ++i) {
        const TMatrix4 matrix =
            SkinMatrix(arrays.Attribute<TVector4>(*weights, i), arrays.Attribute<TVector4>(*joints, i), matrices);
        const TVector4 position = matrix * Vector4(arrays.Position(i), 1);
        // Weighted matrices may leave a W other than 1, which is divided out; a W of 0 cannot be,
        // and the position is then taken undivided.
        pose.Positions[i] = position.W != 0 ? position.XYZ() / position.W : position.XYZ();
        // With 0 as the fourth component, the translation in the matrix does not reach the normal.
        if (!arrays.FlatFaces())
            pose.Normals[i] = (matrix * Vector4(arrays.Normal(i), 0)).XYZ().Normalize();
    }
    return pose;
}

/// Calls `visit` like a `TTriangleEvent`, for the triangles as `placement` places them and as they are drawn.
void TriangulateArrays(TShape& shape, const TGeometryArrays& arrays, bool frontFaceAlwaysCcw, const auto& visit,
                       const TMatrix4& placement = TMatrix4::Identity())
{
    // Worked out once for all elements, since triangles share them. Both lambdas take the number
    // of an element, not of a vertex.
    const TShaderPose pose = ShaderPose(shape, arrays);
    const bool posed = !pose.Positions.empty();
    const auto positionOf = [&](size_t element) { return posed ? pose.Positions[element] : arrays.Position(element); };
    const auto normalOf = [&](size_t element) { return posed ? pose.Normals[element] : arrays.Normal(element); };

    // The joints of a skin may have mirrored the vertices of the arrays already, and the placement may again.
    const bool mirroredInArrays = shape.State().MirrorsFaces(TMatrix4::Identity(), posed);
    const bool mirrored = shape.State().MirrorsFaces(placement, posed);
    // Corners are reordered only on request, and then when the front would otherwise run
    // clockwise. Counter-clockwise arrays are flipped if mirrored, clockwise ones if not;
    // clockwise and mirrored cancel out.
    const bool flip = frontFaceAlwaysCcw && arrays.FrontFaceCcw == mirrored;
    ForEachTriangle(arrays, flip, [&](size_t first, size_t second, size_t third) {
        // A vertex number has to be turned into an element before positions, normals or texture
        // coordinates are read. `Faces` goes by vertex, which is why `first` itself is the index
        // there.
        const size_t a = arrays.ElementOfVertex(first);
        const size_t b = arrays.ElementOfVertex(second);
        const size_t c = arrays.ElementOfVertex(third);
        const TTriangle3 position(positionOf(a), positionOf(b), positionOf(c));
        // For flat faces, the normal must come out the same whether or not the corners were
        // swapped. Take counter-clockwise arrays that are not mirrored: unflipped, the plane's
        // normal is used as it is; flipped, the swap has reversed it and `FlatNormals` negates it
        // back. A first vertex beyond `Faces`, as when that is empty, gets a default face index.
        visit(&shape, position,
              arrays.FlatFaces() ? FlatNormals(position, (arrays.FrontFaceCcw != flip) != mirroredInArrays)
                                 : TTriangle3(normalOf(a), normalOf(b), normalOf(c)),
              TTriangle4(arrays.TexCoord(0, a), arrays.TexCoord(0, b), arrays.TexCoord(0, c)),
              first < arrays.Faces.size() ? arrays.Faces[first] : TFaceIndex());
    });
}

// Twelve triangles, two for each side of the shape's local box, for a shape that collides as its
// box or whose mesh does not fit an octree. An empty box gives an octree without triangles.
std::unique_ptr<TTriangleOctree> BoxOctree(TShape& shape)
{
    const TBox3D& box = shape.LocalBoundingBox();
    auto octree = std::make_unique<TTriangleOctree>(shape.InternalTriangleOctreeLimits, box);
    if (box.IsEmpty())
        return octree;

    const TTriangle4 noTexCoords = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        // The lower of the two axes that span the side: Y for X, and X for the others. `u` runs
        // along it and `v` along the one left. On the upper Y side, `corner(0, 1)` is thus lowest
        // X, highest Y, highest Z.
        const int firstOther = axis == 0 ? 1 : 0;
        const TVector3 normal = TVector3::Generate([&](int i) { return float(i == axis); });

        for (const int side : {0, 1}) {
            const auto corner = [&](int u, int v) {
                return TVector3::Generate([&](int i) {
                    return box.Data[i == axis ? side : i == firstOther ? u : v][i];
                });
            };
            // The two halves share the diagonal from `corner(0, 0)` to `corner(1, 1)`.
            for (const TTriangle3& half : {Triangle3(corner(0, 0), corner(0, 1), corner(1, 1)),
                                           Triangle3(corner(0, 0), corner(1, 1), corner(1, 0))})
                octree->AddItemTriangle(&shape, half, {normal, normal, normal}, noTexCoords, {});
        }
    }
    return octree;
}

/// A TouchSensor tells where on its shapes they are touched in their texture coordinates, textured or not. Other
/// shapes keep none in their triangles unless a texture asks for them.
bool TouchedForTexCoords(const TShape& shape)
{
    return std::ranges::any_of(shape.OriginalState().PointingDeviceSensors.Items(),
                               [](const TX3DNode* sensor) { return sensor->Is<TTouchSensorNode>(); });
}

std::unique_ptr<TTriangleOctree> MeshOctree(TShape& shape)
{
    // Vertices may lie outside the shape's box: that of a text leaves out overhangs, and a declared one may be wrong.
    const TGeometryArrays arrays = shape.GeometryArrays(TouchedForTexCoords(shape) ? 1 : 0);
    const TBox3D box = shape.LocalBoundingBox() +
                       CalculateBoundingBox(arrays.Count(), [&](size_t element) { return arrays.Position(element); });

    try {
        auto octree = std::make_unique<TTriangleOctree>(shape.InternalTriangleOctreeLimits, box);
        octree->Reserve(shape.TrianglesCount());
        // The corners keep the order that the arrays give them, and stay in the shape's own
        // coordinates.
        TriangulateArrays(shape, arrays, false, [&](const auto&... triangle) { octree->AddItemTriangle(triangle...); });
        return octree;
    } catch (const EOctreeMaxDuplicationError& error) {
        // The octree begun in the `try` block is gone by now. The box takes the place of the whole
        // mesh, so collisions become coarser but still work.
        WritelnWarning("", "Octree for scene {} falling back to resolving collisions with a bounding box. Reason:\n{}",
                       shape.ParentScene() ? shape.ParentScene()->Name() : "(unset ParentScene)", error.what());
        return BoxOctree(shape);
    }
}

} // namespace

TArraysSource TShape::ArraysSource()
{
    // Texture coordinates that the box generates stay with the vertices of the bind pose, whatever the pose.
    const TBox3D box =
        PosedByShader() ? FOriginalGeometry->LocalBoundingBox(FOriginalState, ProxyToMeasure()) : LocalBoundingBox();
    // The last item captures `this`, so the source must not outlive the shape.
    return {Geometry(), State(), OriginalGeometry(), box, Seldom().Normals, [this] { return NiceName(); }};
}

TGeometryArrays TShape::GeometryArrays(size_t leastTexCoords)
{
    const std::optional<TArraysGenerator> generator = GetArraysGenerator(Geometry());
    if (!generator)
        return PlaceholderArrays(LocalBoundingBox());

    // `leastTexCoords` is a lower bound: with 1 asked for, a shape that needs none gets 1, and one
    // that needs 2 keeps 2.
    return generator->GenerateArrays(
        ArraysSource(), {.TexCoordsNeeded = std::max(TexCoordsNeeded(*this), leastTexCoords), .FacesNeeded = true});
}

void TShape::LocalTriangulate(const TTriangleEvent& visit, bool frontFaceAlwaysCcw)
{
    TriangulateArrays(*this, GeometryArrays(), frontFaceAlwaysCcw, visit);
}

void TShape::Triangulate(const TTriangleEvent& visit, bool frontFaceAlwaysCcw)
{
    const TMatrix4& placement = Transformation().Transform;
    const auto visitMoved = [&](TShape* shape, const TTriangle3& position, const auto&... rest) {
        visit(shape, position.Transform(placement), rest...);
    };
    // `placement` goes along so that a mirroring transform, such as a scale by -1 along X, is
    // counted when the corners are put in order. The corners themselves are moved in `visitMoved`.
    TriangulateArrays(*this, GeometryArrays(), frontFaceAlwaysCcw, visitMoved, placement);
}

TTriangleOctree* TShape::InternalOctreeTriangles()
{
    const bool wanted = ParentScene() && ParentScene()->UseInternalOctreeCollisions() && Collidable();
    // Null tells the caller that this shape has no triangles to collide with; otherwise the octree
    // is built here if need be.
    return wanted ? &RequireOctreeTriangles() : nullptr;
}

TTriangleOctree& TShape::RequireOctreeTriangles()
{
    // Built on the first call and kept until `FreeOctreeTriangles`, which ends the life of the
    // reference returned.
    std::unique_ptr<TTriangleOctree>& octree = Seldom().OctreeTriangles;
    if (!octree) {
        const std::string description = "Creating octree for shape " + NiceName();
        if (LogChanges)
            WritelnLog("X3D changes (octree)", description);

        const TProfilerScope profile(description);
        octree = CollidesAsBox() ? BoxOctree(*this) : MeshOctree(*this);
    }
    return *octree;
}

TTriangleOctree& TShape::RequireDrawnTriangles()
{
    // A shape that collides as its mesh shares one octree for both uses. One that collides as its
    // box needs a second, as the box is not what is drawn.
    if (!CollidesAsBox())
        return RequireOctreeTriangles();
    std::unique_ptr<TTriangleOctree>& drawn = Seldom().DrawnTriangles;
    if (!drawn)
        drawn = MeshOctree(*this);
    return *drawn;
}

void TShape::FreeOctreeTriangles()
{
    FreeDrawnTriangles();
    if (!FSeldom || !FSeldom->OctreeTriangles)
        return;
    // Must come before the reset: it reads the triangle under the pointer, which may lie in the
    // octree about to go.
    ForgetPointerOver();
    FSeldom->OctreeTriangles.reset();
}

void TShape::FreeDrawnTriangles()
{
    if (!FSeldom || !FSeldom->DrawnTriangles)
        return;
    ForgetPointerOver();
    FSeldom->DrawnTriangles.reset();
}

// The triangle under the pointer lies in one of the octrees.
void TShape::ForgetPointerOver()
{
    // A triangle of another shape stays under the pointer, since its octree is not touched.
    const TTriangle* underPointer = ParentScene() ? ParentScene()->PointingDeviceOverItem() : nullptr;
    if (underPointer && underPointer->InternalShape == this)
        ParentScene()->PointingDeviceForgetTriangle();
}

} // namespace tarn
