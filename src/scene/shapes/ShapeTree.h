#pragma once

#include "base/FunctionRef.h"
#include "scene/shapes/NodeLink.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tarn {

class TAbstractTextureNode;
class TShape;
class TTarnSceneCore;
struct TTransformation;

/// Does not own the shapes.
using TShapeList = std::vector<TShape*>;

/// Which shapes to list; all of them by default.
struct TShapeFilter {
    /// Leaves out what a Switch or an LOD has not chosen.
    bool OnlyActive = false;
    bool OnlyVisible = false;
    bool OnlyCollidable = false;
};

constexpr TShapeFilter ActiveShapes = {.OnlyActive = true};
constexpr TShapeFilter ActiveVisibleShapes = {.OnlyActive = true, .OnlyVisible = true};
constexpr TShapeFilter ActiveCollidableShapes = {.OnlyActive = true, .OnlyCollidable = true};

using TShapeTraverseFunc = TFunctionRef<void(TShape& shape)>;
/// Returns true to stop the enumeration.
using TEnumerateShapeTexturesFunction = TFunctionRef<bool(TShape& shape, TAbstractTextureNode& texture)>;

/// While one lives on a thread, searches for the textures of shapes remember the lists of lights that offer none: the
/// shapes of a scene share their lists, which may hold thousands of lights. The graph must not change meanwhile. An
/// inner one leaves the work to the outer.
class TTexturesOfLightsRemembered {
public:
    TTexturesOfLightsRemembered();
    ~TTexturesOfLightsRemembered();
    TTexturesOfLightsRemembered(const TTexturesOfLightsRemembered&) = delete;
    TTexturesOfLightsRemembered& operator=(const TTexturesOfLightsRemembered&) = delete;

    /// Null when none lives.
    static TTexturesOfLightsRemembered* Active();

    /// The items of the lists, which stay where they are while the graph does not change.
    std::unordered_set<const void*> ListsWithout;

private:
    bool FActive = false;
};

/// An item of the tree that a scene builds from its graph: a shape, a group, or the place of a light, a sensor or a
/// bindable node. Reading fills caches, so the tree belongs to the main thread.
class TShapeTree {
public:
    /// The scene may be null.
    explicit TShapeTree(TTarnSceneCore* parentScene) : FParentScene(parentScene) {}
    TShapeTree(const TShapeTree&) = delete;
    virtual ~TShapeTree();

    TTarnSceneCore* ParentScene() const { return FParentScene; }
    /// 0 for the root.
    uint32_t Depth() const { return FDepth; }

    // The shapes at and below this item, in the order of the graph.

    /// The list is this item's, and is refilled after the scene's `InternalShapesHash` changes.
    const TShapeList& TraverseList(TShapeFilter filter = {});
    void Traverse(TShapeTraverseFunc visit, TShapeFilter filter = {});
    size_t ShapesCount(TShapeFilter filter = {}) { return TraverseList(filter).size(); }
    /// Of all shapes, without listing them.
    size_t MaxShapesCount();

    /// The first shape whose geometry, or a node above it, has this name; else null.
    TShape* FindGeometryNodeName(std::string_view geometryNodeName, bool onlyActive = false);
    TShape* FindShapeWithParentNamed(std::string_view parentNodeName, bool onlyActive = false);

    /// Offers each texture of each shape. Returns whether the visitor stopped it.
    virtual bool EnumerateTextures(TEnumerateShapeTexturesFunction) { return false; }

    // From a node to the items that were built from it. An item keeps the nodes that it is associated with alive.

    /// An item that is associated twice is listed twice.
    void AssociateNode(TX3DNode& node) { FLinks.Add(node, *this); }
    /// Warns when there is no such association.
    void UnAssociateNode(TX3DNode& node);

    /// Oldest first.
    static std::vector<TShapeTree*> AssociatedShapes(const TX3DNode& node);
    static size_t AssociatedShapesCount(const TX3DNode& node);

    /// Moves the items of `shapes`, the `InternalSceneShape` of some node, to the node that replaces a part of it.
    /// Any argument may be null.
    static void MoveAssociations(TX3DNode* oldNode, TX3DNode* newNode, TInternalSceneShape* shapes);

    /// A line for this item, and one for each below it.
    virtual std::string DebugInfo(const std::string& indent = {}) const;
    virtual std::string DebugInfoWithoutChildren() const;

protected:
    virtual size_t MaxShapesCountCore() { return 0; }
    virtual void AppendShapes(TShapeList&, TShapeFilter) {}
    /// Takes a new transformation from above. Returns whether anything visible changed.
    virtual bool FastTransformUpdateCore(const TTransformation&) { return false; }

    bool IsAssociatedWith(const TX3DNode& node) const;
    void ReserveAssociations(size_t count) { FLinks.Reserve(count); }
    void UnAssociateAll() { FLinks.Clear(); }

private:
    friend class TShapeTreeGroup;

    struct TCachedList {
        TShapeList Shapes;
        std::optional<uint64_t> Hash;
    };

    bool TryUnAssociateNode(const TX3DNode& node);
    void InvalidateMaxShapesCount();

    TTarnSceneCore* FParentScene;
    TShapeTree* FParent = nullptr;
    uint32_t FDepth = 0;
    static constexpr uint32_t UnknownCount = UINT32_MAX;
    uint32_t FMaxShapesCount = UnknownCount;
    TNodeLinks FLinks;
    /// One for each filter; only an item that is asked has them.
    std::unique_ptr<std::array<TCachedList, 8>> FCachedLists;
};

} // namespace tarn
