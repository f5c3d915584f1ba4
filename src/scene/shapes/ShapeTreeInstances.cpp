/*
 * Leaves of the shape tree that carry a node and take part when a Transform above them moves. The
 * new transformation reaches `FastTransformUpdateCore`, where a sensor keeps the matrix it needs,
 * while a light or bindable leaf stores nothing and hands the transformation on to the scene or to
 * its node. The sensors therefore get their first matrix in the constructor, and the others need
 * none there.
 */
#include "scene/shapes/ShapeTreeInstances.h"

#include "scene/SceneCore.h"
#include "scene/bindables/BindableStack.h"
#include "x3d/nodes/environmentalsensor/ProximitySensorNode.h"
#include "x3d/nodes/environmentalsensor/VisibilitySensorNode.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"

namespace tarn {

TProximitySensorInstance::TProximitySensorInstance(TTarnSceneCore* parentScene, TProximitySensorNode& node,
                                                   const TTransformation& transformation)
    : TShapeTree(parentScene), InverseTransform(transformation.InverseTransform), FNode(&node)
{}

TProximitySensorNode& TProximitySensorInstance::Node() const
{
    return *FNode;
}

bool TProximitySensorInstance::FastTransformUpdateCore(const TTransformation& transformation)
{
    // The scene is handed nothing but this instance, so the new matrix has to be in place before
    // the call.
    InverseTransform = transformation.InverseTransform;
    ParentScene()->InternalProximitySensorUpdate(*this);
    return false;
}

std::string TProximitySensorInstance::DebugInfoWithoutChildren() const
{
    return FormatDot("ProximitySensor ({})", FNode->X3DName());
}

TVisibilitySensorInstance::TVisibilitySensorInstance(TTarnSceneCore* parentScene, TVisibilitySensorNode& node,
                                                     const TTransformation& transformation)
    : TShapeTree(parentScene), FNode(&node), FTransform(transformation.Transform)
{
    // Needs both `FNode` and `FTransform`, which the initializers have set by now.
    UpdateBox();
}

TVisibilitySensorNode& TVisibilitySensorInstance::Node() const
{
    return *FNode;
}

void TVisibilitySensorInstance::UpdateBox()
{
    // Works from the stored transform, so it can also be called when the node's box has changed
    // and the place has not.
    FBox = FNode->Box().Transform(FTransform);
}

bool TVisibilitySensorInstance::FastTransformUpdateCore(const TTransformation& transformation)
{
    // Stored first, because `UpdateBox` reads it; the other way round the box would lag one move
    // behind.
    FTransform = transformation.Transform;
    UpdateBox();
    return true;
}

std::string TVisibilitySensorInstance::DebugInfoWithoutChildren() const
{
    return FormatDot("VisibilitySensor ({})", FNode->X3DName());
}

TLightShapeTreeInstance::TLightShapeTreeInstance(TTarnSceneCore* parentScene, TAbstractLightNode& node)
    : TShapeTree(parentScene), FNode(&node)
{}

TAbstractLightNode& TLightShapeTreeInstance::Node() const
{
    return *FNode;
}

bool TLightShapeTreeInstance::FastTransformUpdateCore(const TTransformation& transformation)
{
    ParentScene()->InternalLightMoved(*FNode, transformation);
    return true;
}

std::string TLightShapeTreeInstance::DebugInfoWithoutChildren() const
{
    return FormatDot("Light ({})", FNode->NiceName());
}

TBindableInstance::TBindableInstance(TTarnSceneCore* parentScene, TAbstractBindableNode& node)
    : TShapeTree(parentScene), FNode(&node)
{}

TAbstractBindableNode& TBindableInstance::Node() const
{
    return *FNode;
}

bool TBindableInstance::FastTransformUpdateCore(const TTransformation& transformation)
{
    // The node's answer is passed on, and `TViewpointInstance` takes it to mean that the node has
    // moved.
    return FNode->InternalUpdateTransformation(transformation);
}

std::string TBindableInstance::DebugInfoWithoutChildren() const
{
    return FormatDot("Bindable ({})", FNode->NiceName());
}

bool TViewpointInstance::FastTransformUpdateCore(const TTransformation& transformation)
{
    // The node takes the new transformation before the scene hears of it, so that whoever reacts
    // finds the new vectors. The scene is told just for the viewpoint on top of the stack; one
    // further down moves without notice.
    const bool moved = TBindableInstance::FastTransformUpdateCore(transformation);
    if (moved && ParentScene()->ViewpointStack().Top() == &Node())
        ParentScene()->DoBoundViewpointVectorsChanged();
    return moved;
}

std::string TViewpointInstance::DebugInfoWithoutChildren() const
{
    return FormatDot("Viewpoint ({})", Node().NiceName());
}

} // namespace tarn
