/*
 * Offers two ways to read a shape's name from its graph: the X3D name of its shape node, or the
 * name of an outer ancestor without two fixed affixes. Both stand in one map that lasts as long as
 * the program.
 */
#include "scene/shapes/PlaceholderNames.h"

#include "scene/shapes/Shape.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/vrml1/AbstractGeometryNode_1.h"

namespace tarn {

namespace {

std::string ShapeNodeName(const TShape& shape)
{
    return shape.Node() ? shape.Node()->X3DName() : std::string();
}

std::string BlenderObjectName(const TShape& shape)
{
    if (shape.OriginalGeometry().Is<TAbstractGeometryNode_1>())
        return shape.GeometryParentNodeName();

    constexpr std::string_view Prefix = "OB_";
    constexpr std::string_view Suffix = "_ifs_TRANSFORM";

    // OB_Cube_ifs_TRANSFORM becomes Cube; a name with neither affix passes unchanged.
    std::string name = shape.GeometryGrandGrandParentNodeName();
    if (name.starts_with(Prefix))
        name.erase(0, Prefix.size());
    if (name.ends_with(Suffix))
        name.resize(name.size() - Suffix.size());
    return name;
}

} // namespace

TPlaceholderNames& PlaceholderNames()
{
    static TPlaceholderNames names = {{"x3dshape", ShapeNodeName}, {"blender", BlenderObjectName}};
    return names;
}

} // namespace tarn
