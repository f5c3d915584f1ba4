/*
 * Answers a set_fraction event by evaluating a NURBS curve or surface at the received parameter,
 * then sending a position, an orientation, or a position with a normal. Each handler first lets
 * its base class process the event, then loads the calculator from the current fields, and
 * evaluates only when that succeeds. Preparation gives up quietly when no output is needed or
 * there are no control points, and with a warning when the NURBS data is wrong.
 */
#include "x3d/nodes/nurbs/NurbsInterpolators.h"

#include "math/Directions.h"
#include "transform/Orientation.h"
#include "x3d/nodes/nurbs/NurbsChecks.h"
#include "x3d/nodes/rendering/CoordinateNode.h"

namespace tarn {

namespace {

/// False when the node has nothing to send, or nobody to send it to.
bool PrepareCurve(const auto& node, TNurbsCurveCalculator& curve)
{
    const TMFVec3f* points = GeometryPoints(node.FdControlPoint);
    // The order of the tests matters: the null test guards Count(), and the check of the curve,
    // which may warn, runs only when somebody wants the value.
    if (!node.EventValue_changed.SendNeeded() || !points || points->Count() == 0 ||
        WarnOfNurbsProblem(NurbsCurveProblem(points->Count(), node.Order())))
        return false;

    curve.Assign(points->Items(), node.Weight(), node.Order(), node.Knot());
    return true;
}

} // namespace

void TNurbsPositionInterpolatorNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TNurbsPositionInterpolatorNodeFields::EventReceived(event, value, time);
    // The event is compared first, so that other events never reach the preparation or its
    // warnings.
    if (&event == &EventSet_fraction && PrepareCurve(*this, FCurve))
        EventValue_changed.Send(FCurve.GetPoint(value.As<TSFFloat>()->Value()), time, value.InternalPartialSend());
}

void TNurbsOrientationInterpolatorNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TNurbsOrientationInterpolatorNodeFields::EventReceived(event, value, time);
    if (&event != &EventSet_fraction || !PrepareCurve(*this, FCurve))
        return;

    const TVector3 tangent = FCurve.GetTangent(value.As<TSFFloat>()->Value());
    // A curve that stands still points nowhere.
    const TVector3 direction = tangent.IsPerfectlyZero() ? DefaultCameraDirection : tangent;
    // The tangent fixes only a direction, so any vector orthogonal to it serves as up; the roll
    // around the curve carries no meaning.
    EventValue_changed.Send(OrientationFromDirectionUp(direction, AnyOrthogonalVector(direction)), time,
                            value.InternalPartialSend());
}

bool TNurbsSurfaceInterpolatorNode::PrepareSurface()
{
    constexpr TNurbsSurfaceWords Words{"NurbsSurfaceInterpolator.controlPoint",
                                       "NurbsSurfaceInterpolator.u/vDimension"};

    const TMFVec3f* points = GeometryPoints(FdControlPoint);
    const TNurbsAxis u{UDimension(), UOrder(), UKnot()};
    const TNurbsAxis v{VDimension(), VOrder(), VKnot()};
    // One output in use is enough; both values are then computed and sent.
    const bool needed = EventPosition_changed.SendNeeded() || EventNormal_changed.SendNeeded();
    if (!needed || !points || points->Count() == 0 ||
        WarnOfNurbsProblem(NurbsSurfaceProblem(points->Count(), u, v, Words)))
        return false;

    FSurface.Assign(points->Items(), Weight(), u, v);
    return true;
}

void TNurbsSurfaceInterpolatorNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TNurbsSurfaceInterpolatorNodeFields::EventReceived(event, value, time);
    if (&event != &EventSet_fraction || !PrepareSurface())
        return;

    // Both come before either is sent, since a receiver may change the fields.
    const TVector2 at = value.As<TSFVec2f>()->Value();
    const TVector3 position = FSurface.GetPoint(at.X, at.Y);
    const TVector3 normal = FSurface.GetNormal(at.X, at.Y);
    EventPosition_changed.Send(position, time, value.InternalPartialSend());
    EventNormal_changed.Send(normal, time, value.InternalPartialSend());
}

} // namespace tarn
