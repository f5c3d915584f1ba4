#pragma once

#include "base/SaidOnce.h"
#include "math/Box.h"
#include "math/VectorLists.h"
#include "x3d/Errors.h"
#include "x3d/nodes/rendering/AbstractGeometryNodeFields.h"
#include "x3d/nodes/rendering/CoordRanges.h"

#include <utility>

namespace tarn {

class TAbstractColorNode;
class TAbstractGeometryNode;
class TAbstractSingleTextureCoordinateNode;
class TAbstractTexture2DNode;
class TX3DGraphTraverseState;

struct ENotCoordinateBasedNode : EX3DError {
    using EX3DError::EX3DError;
};

/// A coordinate-based node that stands in for a geometry without coordinates.
struct TGeometryProxy {
    TNodePtr<TAbstractGeometryNode> Geometry = {};
    /// Set when the proxy needs a state of its own, as those of VRML 1.0 nodes do.
    std::shared_ptr<TX3DGraphTraverseState> State = {};

    explicit operator bool() const { return bool(Geometry); }
    const TX3DGraphTraverseState& StateOr(const TX3DGraphTraverseState& original) const
    {
        return *(State ? State.get() : &original);
    }
};

/// The points of a coordinate-based node, valid until their field changes.
struct TCoordinates {
    /// Null when the node has no usable coordinate node.
    TMFVec3f* Field = nullptr;
    /// All items of the field, except for a VRML 1.0 PointSet, which may use a part.
    std::span<const TVector3> Points = {};

    static TCoordinates Of(TMFVec3f* field) { return field ? TCoordinates{field, field->Items()} : TCoordinates{}; }
};

/// Four weights and four joint numbers for each vertex.
struct TSkinWeightsJoints {
    std::span<const TVector4> Weights;
    std::span<const int32_t> Joints;
    /// The fields that hold them, where the geometry has such fields; null otherwise.
    const TMFVec4f* WeightsField = nullptr;
    const TMFLong* JointsField = nullptr;
};

/// Copies of the vertex data, kept while a geometry is skinned on the CPU.
struct TBindPose {
    TVector3List Coords;
    TVector3List Normals;
    TVector4List Tangents;
};

struct TTextureMapping {
    TAbstractSingleTextureCoordinateNode* Node = nullptr;
    /// The position within a MultiTextureCoordinate, 0 for a single node, -1 without a node.
    int TexCoordIndex = -1;
};

/// The axes, 0 to 2, along which automatic texture coordinates run.
struct TTextureAxes {
    uint8_t S = 0;
    uint8_t T = 0;
};

/// The one interface through which all geometry is read. A class is coordinate-based and overrides `InternalCoord`, or
/// overrides `Proxy`, or answers its box and counts by itself.
///
/// `state` is the one under which the node was found. `proxy` is what `Proxy` gave for that state; a caller that has
/// none at hand passes `{}`, and one is then built for the call if the answer needs it.
class TAbstractGeometryNode : public TAbstractGeometryNodeFields {
public:
    // Measures.

    /// In the coordinates that the state's transformation leads to.
    virtual TBox3D BoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy);
    /// The box that the shape declares, else that of all points, used or not, else that of the proxy.
    virtual TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy);
    virtual size_t VerticesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy);
    /// For a coordinate-based node it follows from `PolygonLayout`.
    virtual size_t TrianglesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy);

    /// A new node with this one's name and base URL, which may share child nodes with it; or none.
    virtual TGeometryProxy Proxy(const TX3DGraphTraverseState&) { return {}; }

    // Coordinates, and how they are joined.

    /// Nothing for a node that is not coordinate-based.
    virtual std::optional<TCoordinates> InternalCoord(const TX3DGraphTraverseState&) { return std::nullopt; }
    /// The same, raising `ENotCoordinateBasedNode`.
    TCoordinates InternalCoordinates(const TX3DGraphTraverseState& state);

    virtual TMFLong* CoordIndexField() { return nullptr; }
    /// For a node that has no index and yet splits its points into ranges.
    virtual std::optional<TCoordRangeCounts> InternalCoordRangesCounts() { return std::nullopt; }
    virtual TPolygonLayout PolygonLayout() const { return TPolygonLayout::None; }

    /// Calls `visit(const TCoordRange&)` for each face, polyline, fan or strip. Counts that do not fit give warnings.
    template <class TVisitor>
    void InternalMakeCoordRanges(const TX3DGraphTraverseState& state, TVisitor&& visit);
    /// Calls `visit(const TIndexedPolygon&)` for each whole face, quad or triangle.
    template <class TVisitor>
    void InternalCoordPolygons(const TX3DGraphTraverseState& state, TVisitor&& visit);

    // The fields that geometries have in common; null in a node that lacks one.

    virtual TSFNode* CoordField() { return nullptr; }
    virtual TSFNode* NormalField() { return nullptr; }
    virtual TSFNode* TangentField() { return nullptr; }
    virtual TSFNode* TexCoordField() { return nullptr; }
    virtual TSFNode* ColorField() { return nullptr; }
    virtual TSFNode* FogCoordField() { return nullptr; }
    virtual TMFNode* AttribField() { return nullptr; }
    virtual TSFBool* SolidField() { return nullptr; }
    virtual TSFBool* ConvexField() { return nullptr; }

    // The data in those fields; null when a field is missing, is empty, or holds a node of another class.

    TAbstractColorNode* InternalColorNode();
    TMFColor* InternalColor();
    TMFColorRGBA* InternalColorRGBA();
    TMFVec3f* InternalNormal();
    TMFVec4f* InternalTangent();
    TMFFloat* InternalFogCoord();
    virtual std::optional<TSkinWeightsJoints> SkinWeightsJoints() { return std::nullopt; }

    /// A node without such a field remembers the value, which is true at first.
    bool GetSolid();
    void SetSolid(bool solid);
    bool GetConvex();
    void SetConvex(bool convex);

    // Texturing and lighting.

    /// Nothing for a node that takes no texture coordinates; null when it has none, or a node that is not allowed.
    virtual std::optional<TX3DNode*> InternalTexCoord(const TX3DGraphTraverseState& state);
    /// Whether a 3D texture should get generated coordinates in place of the proxy's 2D ones.
    virtual bool AutoGenerate3DTexCoords() { return false; }
    /// The texture coordinates that a material names; the first for an empty name. Warns at most once for a node.
    TTextureMapping FindTextureMapping(std::string_view mapping, bool makeWarning = true);
    /// Whether the arrays of the node find for the first time that a list of it is too short for its points or names
    /// items that it lacks. Geometry that is made again, each time its points move, tells of the same list once.
    bool FirstFoundShortList() { return FShortListWarningDone.First(); }
    /// The same for faces that name texture coordinates, normals or colours that the node lacks.
    bool FirstFoundLostItems() { return FLostItemsWarningDone.First(); }
    /// The two longest axes at the first call. They stay, so that a texture does not jump on an animated mesh.
    TTextureAxes GetTextureBounds2DST(const TVector3& localBoxSizes);

    virtual TAbstractTexture2DNode* FontTextureNode() { return nullptr; }
    virtual bool Lit(const TX3DGraphTraverseState&) { return true; }

    /// Null unless the geometry is skinned on the CPU.
    std::unique_ptr<TBindPose> InternalBindPose;

protected:
    /// The node in `TexCoordField` if it is allowed there, else null.
    TX3DNode* AllowedTexCoord();
    size_t ProxyVerticesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy);

private:
    TGeometryProxy GivenOrNewProxy(const TX3DGraphTraverseState& state, const TGeometryProxy& given);
    std::vector<TCoordRange> CountedRanges(size_t pointCount);
    /// The length of the index, or of the points without one; 0 without coordinates.
    size_t PositionCount(const TX3DGraphTraverseState& state);
    size_t RangeTrianglesCount();

    std::optional<TTextureAxes> FTextureAxes;
    bool FIgnoredSolid = true;
    bool FIgnoredConvex = true;
    TSaidOnce FMappingWarningDone;
    TSaidOnce FShortListWarningDone;
    TSaidOnce FLostItemsWarningDone;
};

template <class TVisitor>
void TAbstractGeometryNode::InternalMakeCoordRanges(const TX3DGraphTraverseState& state, TVisitor&& visit)
{
    const TCoordinates coordinates = InternalCoordinates(state);
    if (!coordinates.Field)
        return;

    if (const TMFLong* index = CoordIndexField()) {
        ForEachIndexRun(index->Items(), visit);
    } else {
        for (const TCoordRange& range : CountedRanges(coordinates.Points.size()))
            visit(range);
    }
}

template <class TVisitor>
void TAbstractGeometryNode::InternalCoordPolygons(const TX3DGraphTraverseState& state, TVisitor&& visit)
{
    switch (PolygonLayout()) {
    case TPolygonLayout::None: return;
    case TPolygonLayout::Faces:
        return InternalMakeCoordRanges(
            state, [&](const TCoordRange& face) { visit(TIndexedPolygon::Consecutive(face.Begin, face.Count())); });
    case TPolygonLayout::Fans:
        return InternalMakeCoordRanges(state, [&](const TCoordRange& fan) { ForEachFanTriangle(fan, visit); });
    case TPolygonLayout::Strips:
        return InternalMakeCoordRanges(state, [&](const TCoordRange& strip) { ForEachStripTriangle(strip, visit); });
    case TPolygonLayout::Triangles: return ForEachSeparatePolygon(PositionCount(state), 3, visit);
    case TPolygonLayout::Quads: return ForEachSeparatePolygon(PositionCount(state), 4, visit);
    }
}

} // namespace tarn
