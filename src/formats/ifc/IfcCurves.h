#pragma once

#include "formats/ifc/IfcEntity.h"

#include <optional>
#include <vector>

namespace tarn {

/// The points of the circular arc that starts at `start`, passes `middle` and ends at `end`, both ends included, as
/// many as the arc's share of a full circle of its radius is given (CircleSlices). Three points on one line, or two
/// that coincide, give the two straight lines through them.
std::vector<TVector3> ArcThroughPoints(const TVector3& start, const TVector3& middle, const TVector3& end);

/// The part of an IfcTrimmedCurve's basis curve between its two trims, as points in the coordinates of the curve's
/// own parent, both ends included. A trim is taken as an IfcParameterValue or an IfcCartesianPoint, the one that the
/// curve's MasterRepresentation prefers where it has both; parameters of a circle or ellipse are angles, converted to
/// radians by `radiansPerAngleUnit`. Empty when the basis curve is neither a circle, an ellipse nor a line, or a trim
/// has neither form.
std::optional<std::vector<TVector3>> TrimmedCurvePoints(const TIfcEntity& curve, double radiansPerAngleUnit);

/// Radians in the plane angle unit of the model's project: 1 without one.
double PlaneAngleUnit(const TIfcEntity* project);

} // namespace tarn
