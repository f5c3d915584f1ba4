#pragma once

#include "formats/ifc/IfcFile.h"
#include "math/Box.h"

#include <span>

// Building a model in code. Each relationship is made with both of its directions: the relationship's own attributes
// and the inverse lists of the objects it relates.

namespace tarn {

/// An IfcRelAggregates of `child` under `parent`, an IfcObjectDefinition each.
void AddIsDecomposedBy(TIfcFile& file, TIfcEntity& parent, TIfcEntity& child);
/// Puts the element into the one IfcRelContainedInSpatialStructure of the spatial element, made when there is not
/// exactly one.
void AddContainedElement(TIfcFile& file, TIfcEntity& spatial, TIfcEntity& element);
/// An IfcRelVoidsElement of the opening in the element.
void AddOpening(TIfcFile& file, TIfcEntity& element, TIfcEntity& opening);

/// Radian, metre, square metre and cubic metre, as the project's UnitsInContext.
void SetupUnits(TIfcFile& file, TIfcEntity& project);
/// The project's first 3D IfcGeometricRepresentationContext of type "Model", or null.
TIfcEntity* ModelContext(const TIfcEntity& project);
/// Adds one, at the origin with the usual axes, when the project has none.
TIfcEntity& SetupModelContext(TIfcFile& file, TIfcEntity& project);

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

/// Moves the product: its IfcLocalPlacement and that placement's IfcAxis2Placement3D and location are made as needed.
void SetProductTranslation(TIfcFile& file, TIfcEntity& product, const TVector3& translation);

TIfcEntity& NewCartesianPoint(TIfcFile& file, const TVector3& coordinates);
TIfcEntity& NewDirection(TIfcFile& file, const TVector3& ratios);

} // namespace tarn
