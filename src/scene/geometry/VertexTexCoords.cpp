/*
 * Settles where each texture unit gets its coordinates and writes those that come from a list. The
 * constructor registers the units in the arrays and in `FPoints`, where the same number means the
 * same unit; `Fill` then walks both, writing explicit units and skipping generated ones, which
 * stay a description. One binding, and one set of faces that lost their coordinates, serves all
 * units. `IsComputable` and `TexCoord2D` answer for single coordinates on the CPU, as the tangents
 * need, and the first has to be asked before the second.
 */
#include "scene/geometry/VertexTexCoords.h"

#include "base/Log.h"
#include "scene/geometry/ElementWriter.h"
#include "scene/geometry/TextureGeneration.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/tarnengine/ProjectedTextureCoordinateNode.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
#include "x3d/nodes/texturing/TextureCoordinateGeneratorNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing3d/TextureCoordinate3DNode.h"
#include "x3d/nodes/texturing3d/TextureCoordinate4DNode.h"
#include "x3d/nodes/vrml1/AbstractIndexedNode_1.h"
#include "x3d/nodes/vrml1/TextureCoordinate2Node_1.h"

namespace tarn {
namespace {

using enum TTextureCoordinateGeneration;

/// Null for a geometry that has no index for texture coordinates alone.
const TMFLong* TexCoordIndexOf(const TAbstractGeometryNode& geometry)
{
    if (const auto* faces = NodeCast<TIndexedFaceSetNode>(&geometry))
        return &faces->FdTexCoordIndex;
    if (const auto* indexed = NodeCast<TAbstractIndexedNode_1>(&geometry))
        return &indexed->FdTextureCoordIndex;
    return nullptr;
}

/// Calls `use(field)` unless the unit is generated.
void VisitExplicit(const auto& points, auto use)
{
    std::visit(
        [&](auto field) {
            // The visitor is compiled for the empty alternative too, which has nothing to
            // dereference, so the test must be made at compile time.
            if constexpr (std::is_pointer_v<decltype(field)>)
                use(*field);
        },
        points);
}

} // namespace

TVertexTexCoords::TVertexTexCoords(const TArraysSource& source, const TMeshTopology& mesh, size_t unitsNeeded,
                                   TGeometryArrays& arrays, TFaceCheck& check)
    : FSource(source), FMesh(mesh), FArrays(arrays)
{
    // With no units needed none are added, not even the geometry's own: `Fill` then writes nothing
    // and `IsComputable` is false for any unit.
    if (unitsNeeded > 0)
        AddUnits(unitsNeeded, check);
}

void TVertexTexCoords::AddUnits(size_t unitsNeeded, TFaceCheck& check)
{
    const TMFLong* index = TexCoordIndexOf(FSource.Geometry);
    const bool indexIsShort = index && index->Count() < FMesh.Index.size();

    // In VRML 1.0 a short index asks for the default coordinates.
    const bool wantsDefault = indexIsShort && !FSource.State.ShapeNode;

    // Generated 3D coordinates go before the geometry's own, which are not even asked for then.
    // The texture of unit 0 alone decides.
    if (FSource.OriginalGeometry.AutoGenerate3DTexCoords() && IsTexture3D(FSource.State, 0)) {
        AddGeneratedUnit(tgBounds3d);
    } else if (!wantsDefault) {
        AddUnitsOf(FSource.Geometry.InternalTexCoord(FSource.State).value_or(nullptr));
        // In the other cases `FBinding` stays per point: without an index, and with a short one
        // outside VRML 1.0, the coordinates follow the points.
        if (!FPoints.empty() && index && !indexIsShort) {
            FBinding = TBinding::PerPosition(index);
            // A face names the same coordinates in each unit, so it loses them in all when one is too short for it.
            size_t shortest = SIZE_MAX;
            for (const TPoints& points : FPoints)
                VisitExplicit(points, [&](const auto& field) { shortest = std::min(shortest, field.Count()); });
            // `SIZE_MAX` is left when no unit has a list, and then there is nothing to lose. With
            // lists of 10 and 6 items `shortest` is 6, so a face that names item 7 loses its
            // coordinates in both units.
            if (shortest != SIZE_MAX)
                FLost.emplace(FMesh, FBinding, shortest, TCornerItem::TexCoord, check);
            // `FLost` is kept only if some face did lose its coordinates, because its presence
            // alone sends `Fill` down the slower path, vertex by vertex.
            if (FLost && FLost->Any())
                FLostPlanes = Bounds2DPlanes(FSource.LocalBoundingBox, FSource.Geometry);
            else
                FLost.reset();
        }
    }
    // Reached with no units by a geometry without coordinates, by an empty multiple node and by
    // the VRML 1.0 default. It leaves at least one unit, without which `last` below would wrap
    // around.
    if (FPoints.empty())
        AddGeneratedUnit(tgBounds2d);

    const size_t last = FPoints.size() - 1;
    // `unitsNeeded` is a minimum: further units of the geometry stay. With 2 units and 4 needed,
    // units 2 and 3 both repeat unit 1.
    while (FPoints.size() < unitsNeeded) {
        FArrays.AddTexCoordCopy(FPoints.size(), last);
        FPoints.push_back(FPoints[last]);
    }
}

void TVertexTexCoords::AddUnitsOf(TX3DNode* texCoord)
{
    // No node at all adds no unit here, whereas a null child still takes one up in `AddUnit`.
    if (const auto* multiple = NodeCast<TMultiTextureCoordinateNode>(texCoord)) {
        for (TX3DNode* child : multiple->FdTexCoord)
            AddUnit(child);
    } else if (texCoord) {
        AddUnit(texCoord);
    }
}

void TVertexTexCoords::AddUnit(TX3DNode* node)
{
    if (const auto* flat = NodeCast<TTextureCoordinateNode>(node))
        return AddExplicitUnit(&flat->FdPoint, 2);
    if (const auto* vrml1 = NodeCast<TTextureCoordinate2Node_1>(node))
        return AddExplicitUnit(&vrml1->FdPoint, 2);
    if (const auto* spatial = NodeCast<TTextureCoordinate3DNode>(node))
        return AddExplicitUnit(&spatial->FdPoint, 3);
    if (const auto* homogeneous = NodeCast<TTextureCoordinate4DNode>(node))
        return AddExplicitUnit(&homogeneous->FdPoint, 4);

    if (const auto* generator = NodeCast<TTextureCoordinateGeneratorNode>(node)) {
        TGeometryTexCoord& unit = AddGeneratedUnit(GenerationOfMode(generator->Mode(), FSource.State, FPoints.size()));
        // A projection is not complete without its matrix function, which only the node can
        // supply, so it is set here rather than in `AddGeneratedUnit`.
        if (unit.Generation == tgProjection)
            unit.GenerationProjectorMatrix = GetProjectorMatrixFunction(*generator);
    } else if (const auto* projected = NodeCast<TProjectedTextureCoordinateNode>(node)) {
        AddGeneratedUnit(tgProjection).GenerationProjectorMatrix = GetProjectorMatrixFunction(*projected);
    } else {
        // A child that cannot be used still gets a unit; skipping it would shift the children
        // after it to the wrong textures.
        if (node)
            WritelnWarning("X3D", "Unsupported texture coordinate node: {}, inside multiple texture coordinate",
                           node->X3DType());
        else
            WritelnWarning("X3D", "NULL texture coordinate node");
        AddGeneratedUnit(tgBounds2d);
    }
}

void TVertexTexCoords::AddExplicitUnit(TPoints points, int dimensions)
{
    // The size of `FPoints` is the number of the new unit, so the arrays must be told before the
    // list grows.
    FArrays.AddTexCoord(tgExplicit, dimensions, FPoints.size());
    FPoints.push_back(points);
}

TGeometryTexCoord& TVertexTexCoords::AddGeneratedUnit(TTextureCoordinateGeneration generation)
{
    TGeometryTexCoord& unit = FArrays.AddTexCoordGenerated(generation, FPoints.size());
    // An empty entry holds the place of the generated unit, so that later units keep the same
    // number here and in the arrays.
    FPoints.emplace_back();

    if (generation == tgBounds2d)
        unit.GenerationBoundsVector = Bounds2DPlanes(FSource.LocalBoundingBox, FSource.Geometry);
    else if (generation == tgBounds3d)
        unit.GenerationBoundsVector = Bounds3DPlanes(FSource.LocalBoundingBox);
    return unit;
}

void TVertexTexCoords::Fill(TElementWriter& writer) const
{
    constexpr std::string_view names[] = {"2D texture coordinates", "3D texture coordinates", "4D texture coordinates"};

    for (size_t number = 0; number < FPoints.size(); ++number) {
        const TGeometryTexCoord& unit = *FArrays.TexCoords()[number];
        VisitExplicit(FPoints[number], [&]<class TField>(const TField& field) {
            using TItem = typename TField::TItem;
            const auto target = FArrays.Attributes<TItem>(unit.Offset);
            // Dimensions run from 2 to 4, which picks names 0 to 2. Without lost faces the whole
            // list goes through the binding in one call.
            if (!FLost)
                return writer.Assign(names[unit.Dimensions - 2], target, field, FBinding);
            writer.ForEachVertex([&](size_t element, uint32_t position, const TCoordRange& range) {
                // The choice is made for a whole face: even its corners with a valid index get
                // generated coordinates, as a mixture would not fit together across the face.
                if (!FLost->Of(range))
                    return void(target[element] = SafeItem(field, FBinding.ItemNumber(FMesh, position, range)));
                const TVector2 generated = LostTexCoord(position);
                TItem item{};
                item.X = generated.X;
                item.Y = generated.Y;
                // A homogeneous coordinate is divided by its W, so X and Y keep their values only
                // with 1 there.
                if constexpr (std::is_same_v<TItem, TVector4>)
                    item.W = 1;
                target[element] = item;
            });
        });
    }
}

TVector2 TVertexTexCoords::LostTexCoord(uint32_t position) const
{
    // The planes are set only together with `FLost`, so this has a meaning only for a vertex of a
    // lost face.
    const TVector3 point = FMesh.Point(position);
    return {float(PlaneValue(FLostPlanes[0], point)), float(PlaneValue(FLostPlanes[1], point))};
}

bool TVertexTexCoords::IsComputable(size_t unit) const
{
    // A unit that does not exist is refused without a warning, unlike one whose generation is not
    // supported here.
    if (unit >= FPoints.size())
        return false;

    const TTextureCoordinateGeneration generation = FArrays.TexCoords()[unit]->Generation;
    if (generation == tgExplicit || generation == tgBounds2d || generation == tgBounds3d || generation == tgCoord)
        return true;

    WritelnWarning("X3D", "Generating on CPU texture coordinates with {} not implemented yet", int(generation));
    return false;
}

TVector2 TVertexTexCoords::TexCoord2D(size_t unit, uint32_t position) const
{
    // The unit must have passed `IsComputable`: any generation other than `tgCoord` is taken below
    // to have bounds planes.
    const TGeometryTexCoord& description = *FArrays.TexCoords()[unit];
    if (description.IsExplicit()) {
        TVector2 result;
        VisitExplicit(FPoints[unit], [&](const auto& field) {
            const auto item = SafeItem(field, FBinding.ItemNumber(FMesh, position, {}));
            result = {item.X, item.Y};
        });
        return result;
    }

    const TVector3 point = FMesh.Point(position);
    if (description.Generation == tgCoord)
        return point.XY();

    // For 3D bounds too only the first two planes count, as a tangent needs no third coordinate.
    const TTextureGenerationVectors& planes = description.GenerationBoundsVector;
    return {float(PlaneValue(planes[0], point)), float(PlaneValue(planes[1], point))};
}

} // namespace tarn
