#pragma once

#include "math/Transformation.h"
#include "scene/shapes/ShapeTree.h"

#include <optional>
#include <span>

namespace tarn {

class TBoundedNodeFunctionality;
class THAnimHumanoidNode;
class TLODNode;
class TLocalFogNode;
class TSkinNode;
class TSwitchNode;
class TX3DGraphTraverseState;

/// An item that owns other items.
class TShapeTreeGroup : public TShapeTree {
public:
    /// While the node's "visible" field is off, the group has no visible shapes. The node may be null.
    explicit TShapeTreeGroup(TTarnSceneCore* parentScene, TX3DNode* node = nullptr);

    std::span<const std::unique_ptr<TShapeTree>> Children() const;

    /// Add a group before filling it, so that its children learn their depth.
    template <class T>
    T& Add(std::unique_ptr<T> child)
    {
        return static_cast<T&>(AddChild(std::move(child)));
    }

    /// Adds a new `T(scene, arguments...)`.
    template <class T, class... TArguments>
    T& AddNew(TArguments&&... arguments)
    {
        return Add(std::make_unique<T>(ParentScene(), std::forward<TArguments>(arguments)...));
    }

    bool EnumerateTextures(TEnumerateShapeTexturesFunction visit) override;
    std::string DebugInfo(const std::string& indent = {}) const override;

protected:
    using TChildren = std::span<const std::unique_ptr<TShapeTree>>;

    TX3DNode* GroupNode() const { return FNode.Get(); }
    virtual TChildren ActiveChildren() const { return Children(); }
    /// None for an index out of range.
    TChildren OnlyChild(int64_t index) const;

    size_t MaxShapesCountCore() override;
    void AppendShapes(TShapeList& shapes, TShapeFilter filter) override;
    bool FastTransformUpdateCore(const TTransformation& transformation) override;

    /// What a move that reaches the group in `outer` passes on to its children.
    virtual TTransformation Inside(const TTransformation& outer) const { return outer; }
    /// Where the children stand, for a group that knows it without the groups above.
    virtual std::optional<TTransformation> KnownInside() const { return std::nullopt; }
    /// Where the children stand, as the groups from here up to the nearest that knows it tell.
    TTransformation ChildrenTransformation() const;
    /// Where the group stands, as the groups above tell it; the identity at the top.
    TTransformation OuterFromAbove() const;

private:
    TShapeTree& AddChild(std::unique_ptr<TShapeTree> child);

    TNodeRef FNode;
    /// Most groups of a model that uses its nodes again and again hold one child, which is kept in place.
    std::unique_ptr<TShapeTree> FOnlyChild;
    /// Empty while there is at most one child.
    std::vector<std::unique_ptr<TShapeTree>> FChildren;
};

/// Has one child for each child of a Switch.
class TShapeTreeSwitch final : public TShapeTreeGroup {
public:
    TShapeTreeSwitch(TTarnSceneCore* parentScene, TSwitchNode& node);

    TSwitchNode& SwitchNode() const;
    std::string DebugInfoWithoutChildren() const override;

private:
    TChildren ActiveChildren() const override;
};

/// Stands for a node that moves its children, so that a move reaches them without a rebuild. It is the only kind of
/// item that such a node is associated with.
///
/// A model may make a group for each of millions of places, so a group keeps no transformation of its own: where it
/// stands is told by the groups above it, each applying its node to what the one above it tells, and a move from above
/// passes it down. Only a group that is asked where it stands, or moved, or whose place the groups above do not tell
/// exactly, keeps it, and follows it on every move.
class TShapeTreeTransform final : public TShapeTreeGroup {
public:
    /// The node has a transform functionality; the state is the one just outside it.
    TShapeTreeTransform(TTarnSceneCore* parentScene, TX3DNode& node, const TX3DGraphTraverseState& outerState);

    TX3DNode& TransformNode() const { return *GroupNode(); }
    /// From the coordinates of the node's parent to those of the scene. The group keeps it from now on, so the
    /// reference stays valid while the group lives.
    const TTransformation& OuterTransformation() const;
    /// What the node is a part of, or null.
    THAnimHumanoidNode* Humanoid() const { return FSurroundings ? FSurroundings->Humanoid : nullptr; }
    TSkinNode* Skin() const { return FSurroundings ? FSurroundings->Skin : nullptr; }
    /// The LocalFog in effect around the node, or null.
    const TLocalFogNode* OuterLocalFog() const { return FSurroundings ? FSurroundings->OuterLocalFog : nullptr; }
    /// Of the space of the node's children: a LocalFog among them, or among the plain groups below them, fogs at it.
    float InnerScale() const { return FInnerScale; }

    /// For the builder, where the groups above do not tell exactly where the group stands: a root keeps the state
    /// that its children stand in, where nothing above it can move (`fixed`), and any other group the state just
    /// outside it.
    void KeepOuterTransformation(const TTransformation& transformation, bool fixed = false);

    /// Set by the scene; cleared by an update of this group or of one above it.
    bool TransformNeedsUpdate = false;
    /// Moves the subtree, if that is still needed. Returns whether anything visible changed.
    bool FastTransformUpdate();

    std::string DebugInfoWithoutChildren() const override;

private:
    bool FastTransformUpdateCore(const TTransformation& transformation) override;
    TTransformation Inside(const TTransformation& outer) const override;
    std::optional<TTransformation> KnownInside() const override;

    /// What few groups have: what the node is a part of, and the transformation that the group keeps.
    struct TSurroundings {
        THAnimHumanoidNode* Humanoid = nullptr;
        TSkinNode* Skin = nullptr;
        const TLocalFogNode* OuterLocalFog = nullptr;
        std::optional<TTransformation> Outer;
    };

    TSurroundings& Surroundings() const;

    /// The children stand in the kept transformation as it is, which no move reaches.
    bool FFixed = false;
    float FInnerScale;
    /// Null where there is none of them. Kept when asked, as the transformation is.
    mutable std::unique_ptr<TSurroundings> FSurroundings;
};

/// Keeps its children at a fixed transformation from the nearest transform group. It stands for the transformation
/// nodes of VRML 1.0, which act on their later siblings and so have no group of their own.
class TShapeTreeOffset final : public TShapeTreeGroup {
public:
    /// The present transformations inside that group, and of the children.
    TShapeTreeOffset(TTarnSceneCore* parentScene, const TTransformation& outer, const TTransformation& inner);

private:
    bool FastTransformUpdateCore(const TTransformation& transformation) override;
    TTransformation Inside(const TTransformation& outer) const override;

    TTransformation FOffset;
};

/// Has one child for each level of an LOD.
class TShapeTreeLOD final : public TShapeTreeGroup {
public:
    TShapeTreeLOD(TTarnSceneCore* parentScene, TLODNode& node, const TTransformation& transformation);

    TLODNode& Node() const;
    /// The index of the active child.
    uint32_t Level() const { return FLevel; }

    /// Chooses the level for a camera in the scene's coordinates. Returns whether it changed; the caller then raises
    /// the shapes hash.
    bool UpdateLevel(const TVector3& cameraLocalPosition, bool processEvents);

    std::string DebugInfoWithoutChildren() const override;

private:
    uint32_t LevelFor(const TVector3& cameraLocalPosition) const;
    TChildren ActiveChildren() const override { return OnlyChild(FLevel); }
    bool FastTransformUpdateCore(const TTransformation& transformation) override;

    TMatrix4 FInverseTransform;
    uint32_t FLevel = 0;
    bool FLevelWasSent = false;
};

} // namespace tarn
