#pragma once

// Leaves that stand where a light, a sensor or a bindable node does, so that a moving Transform takes it along.
// All of them need a parent scene.

#include "math/Box.h"
#include "math/Transformation.h"
#include "scene/shapes/ShapeTree.h"

namespace tarn {

class TAbstractBindableNode;
class TAbstractLightNode;
class TProximitySensorNode;
class TVisibilitySensorNode;

class TProximitySensorInstance final : public TShapeTree {
public:
    TProximitySensorInstance(TTarnSceneCore* parentScene, TProximitySensorNode& node,
                             const TTransformation& transformation);

    TProximitySensorNode& Node() const;
    std::string DebugInfoWithoutChildren() const override;

    /// From the scene's coordinates to the sensor's.
    TMatrix4 InverseTransform;
    /// Whether the camera is inside; kept by the scene.
    bool IsActive = false;

private:
    bool FastTransformUpdateCore(const TTransformation& transformation) override;

    TNodePtr<TProximitySensorNode> FNode;
};

class TVisibilitySensorInstance final : public TShapeTree {
public:
    TVisibilitySensorInstance(TTarnSceneCore* parentScene, TVisibilitySensorNode& node,
                              const TTransformation& transformation);

    TVisibilitySensorNode& Node() const;
    /// In the scene's coordinates.
    const TBox3D& Box() const { return FBox; }
    /// Reads the node's box again.
    void UpdateBox();

    std::string DebugInfoWithoutChildren() const override;

private:
    bool FastTransformUpdateCore(const TTransformation& transformation) override;

    TNodePtr<TVisibilitySensorNode> FNode;
    TMatrix4 FTransform;
    TBox3D FBox;
};

class TLightShapeTreeInstance final : public TShapeTree {
public:
    TLightShapeTreeInstance(TTarnSceneCore* parentScene, TAbstractLightNode& node);

    TAbstractLightNode& Node() const;
    std::string DebugInfoWithoutChildren() const override;

private:
    bool FastTransformUpdateCore(const TTransformation& transformation) override;

    TNodePtr<TAbstractLightNode> FNode;
};

class TBindableInstance : public TShapeTree {
public:
    TBindableInstance(TTarnSceneCore* parentScene, TAbstractBindableNode& node);

    TAbstractBindableNode& Node() const;
    std::string DebugInfoWithoutChildren() const override;

protected:
    bool FastTransformUpdateCore(const TTransformation& transformation) override;

private:
    TNodePtr<TAbstractBindableNode> FNode;
};

class TViewpointInstance final : public TBindableInstance {
public:
    using TBindableInstance::TBindableInstance;

    std::string DebugInfoWithoutChildren() const override;

private:
    bool FastTransformUpdateCore(const TTransformation& transformation) override;
};

} // namespace tarn
