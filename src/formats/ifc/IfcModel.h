#pragma once

#include "formats/ifc/IfcFile.h"
#include "math/Box.h"
#include "math/Vector.h"

#include <span>

// Building a model in code. Each relationship is made with both of its directions: the relationship's own attributes
// and the inverse lists of the objects it relates.

namespace tarn {

/// An IfcRelAggregates of `child` under `parent`, an IfcObjectDefinition each.
void AddIsDecomposedBy(TIfcFile& file, TIfcEntity& parent, TIfcEntity& child);
/// Puts the element into the one IfcRelContainedInSpatialStructure of the spatial element, made when there is not
/// exactly one.
void AddContainedElement(TIfcFile& file, TIfcEntity& spatial, TIfcEntity& element);
/// The IfcElements of every IfcRelContainedInSpatialStructure of the spatial element, in order.
std::vector<TIfcEntity*> GetContainedElements(const TIfcEntity& spatial);
/// An IfcRelVoidsElement of the opening in the element.
void AddOpening(TIfcFile& file, TIfcEntity& element, TIfcEntity& opening);
/// An IfcRelConnectsElements from the element to the connected one.
void AddConnected(TIfcFile& file, TIfcEntity& element, TIfcEntity& connected);

/// Radian, metre, square metre and cubic metre, as the project's UnitsInContext.
void SetupUnits(TIfcFile& file, TIfcEntity& project);
/// The project's first 3D IfcGeometricRepresentationContext of type "Model", or null.
TIfcEntity* ModelContext(const TIfcEntity& project);
/// The same for the first 2D one of type "Plan".
TIfcEntity* PlanContext(const TIfcEntity& project);
/// Adds one, at the origin with the usual axes, when the project has none.
TIfcEntity& SetupModelContext(TIfcFile& file, TIfcEntity& project);
/// Where a new element best goes: the deepest spatial element reached from the project by taking, at each level, the
/// first one that the object is decomposed into; null when the project is decomposed into none.
TIfcEntity* BestContainer(const TIfcEntity& project);

/// A "Body" IfcShapeRepresentation of the product in the context, holding one IfcPolygonalFaceSet: the indexes
/// count vertices from 0, and a negative one ends a face. A face of fewer than 3 vertices is left out with a warning.
void AddMeshRepresentation(TIfcFile& file, TIfcEntity& product, TIfcEntity& context,
                           std::span<const TVector3> coordinates, std::span<const int32_t> indexes, bool solid);
/// The same with one IfcPolyline through all the points.
void AddPolylineRepresentation(TIfcFile& file, TIfcEntity& product, TIfcEntity& context,
                               std::span<const TVector3> coordinates);
/// The same with an IfcPolyline for each pair of points; an odd point at the end is left out.
void AddLinesRepresentation(TIfcFile& file, TIfcEntity& product, TIfcEntity& context,
                            std::span<const TVector3> coordinates);
void AddBoxRepresentation(TIfcFile& file, TIfcEntity& product, TIfcEntity& context, const TBox3D& box);

/// Where a product is, as its placement gives it.
struct TIfcProductTransform {
    TVector3 Translation;
    TVector4 Rotation{0, 0, 1, 0};
    /// False when the placement says more than a translation and a rotation relative to its own reference: it is
    /// no IfcLocalPlacement, it places other products and not this one, or its relative placement is not 3D.
    bool Supported = true;
};
TIfcProductTransform GetProductTransform(const TIfcEntity& product);
inline bool TransformSupported(const TIfcEntity& product)
{
    return GetProductTransform(product).Supported;
}
inline TVector3 GetTranslation(const TIfcEntity& product)
{
    return GetProductTransform(product).Translation;
}

/// Moves the product: its IfcLocalPlacement and that placement's IfcAxis2Placement3D and location are made as needed.
/// A Transform that shows the product (TIfcFile::ShownNode) follows at once.
void SetProductTranslation(TIfcFile& file, TIfcEntity& product, const TVector3& translation);
/// Places the product relative to the other one's placement, giving either of them a placement when it has none.
/// With null, or the product itself, the product's placement becomes relative to nothing.
void SetTransformRelativeTo(TIfcFile& file, TIfcEntity& product, TIfcEntity* other);

TIfcEntity& NewCartesianPoint(TIfcFile& file, const TVector3& coordinates);
TIfcEntity& NewDirection(TIfcFile& file, const TVector3& ratios);

} // namespace tarn
