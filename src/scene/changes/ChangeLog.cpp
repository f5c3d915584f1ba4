/*
 * Writes one log line for a changed field, with the kind of change in words, the node that holds
 * the field and the field itself. The words come from a table that is indexed by the numeric value
 * of the change.
 */
#include "scene/changes/ChangeLog.h"

#include "base/Log.h"
#include "base/text/Numbers.h"
#include "x3d/graph/Node.h"

namespace tarn {

namespace {

/// In the order of `TX3DChange`.
constexpr std::string_view ChangeNames[] = {
    "None",
    "Visible Geometry",
    "Visible Non-Geometry",
    "Redisplay",
    "Transform",
    "Coordinate",
    "Normal",
    "Tangent",
    "VRML 1.0 State (but not affecting geometry or Coordinate)",
    "VRML 1.0 State (affecting geometry, but not Coordinate)",
    "Light active property",
    "Light location/direction",
    "Light for shadow volumes",
    "Switch choice",
    "Color node",
    "Texture coordinate",
    "Texture transform",
    "Geometry",
    "Geometry + FontChanged",
    "Environmental sensor bounds",
    "Time stop/start/pause/resume",
    "Viewpoint vectors",
    "Viewpoint projection",
    "Texture image",
    "Texture renderer properties",
    "TextureProperties node",
    "Shadow caster",
    "Generated texture update",
    "FontStyle",
    "FontStyle + FontChanged",
    "HeadLight on",
    "ClipPlane",
    "X3DDragSensorNode.enabled",
    "NavigationInfo",
    "ScreenEffect.enabled",
    "Background",
    "Everything",
    "Shadow maps",
    "Wireframe",
    "Children",
    "Children added",
    "BBox",
    "Shapes Tree Visible",
};
// The lookup below has no range check, so a missing or extra name must stop the build. The test
// compares counts alone: two swapped names pass, and so does a value added after
// `chShapeTreeVisible`.
static_assert(std::size(ChangeNames) == static_cast<size_t>(TX3DChange::chShapeTreeVisible) + 1);

} // namespace

// `LogChanges` is not looked at here, so the caller decides whether to log.
void LogFieldChange(const TX3DField& field, TX3DChange change)
{
    const TX3DNode& node = *field.ParentNode();
    WritelnLog("X3D change", "InternalChangedField: {}, node: {} ({} {}) at {}, field {} ({})",
               ChangeNames[static_cast<size_t>(change)], node.X3DName(), node.X3DType(), node.Class().ClassName,
               PointerToStr(&node), field.X3DName(), field.X3DType());
}

} // namespace tarn
