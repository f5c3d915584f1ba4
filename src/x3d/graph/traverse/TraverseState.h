#pragma once

#include "base/SaidOnce.h"
#include "x3d/Version.h"
#include "x3d/graph/MaterialInfo.h"
#include "x3d/graph/traverse/Instances.h"
#include "x3d/graph/traverse/SensorList.h"
#include "x3d/graph/traverse/VRML1State.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace tarn {

class TAbstractShapeNode;
class TAbstractTextureNode;
class TAppearanceNode;
class TBlendModeNode;
class THAnimHumanoidNode;
class TLocalFogNode;
class TSkinNode;

/// What the nodes above and before a node have set up for it. It is a value that holds none of the graph's nodes, and
/// copying it allocates nothing.
class TX3DGraphTraverseState {
public:
    /// From the coordinates here to those of the node at which the traversal began.
    TTransformation Transformation;
    TVRML1State VRML1State;

    TLightInstancesList Lights;
    TClipPlaneList ClipPlanes;
    TSharedList<TX3DNode*> Effects;
    TPointingDeviceSensorList PointingDeviceSensors;

    /// The innermost of each kind, or null. VRML 1.0 content has no shape.
    TAbstractShapeNode* ShapeNode = nullptr;
    TAppearanceNode* Appearance = nullptr;
    THAnimHumanoidNode* Humanoid = nullptr;
    TSkinNode* Skin = nullptr;
    TLocalFogNode* LocalFog = nullptr;
    /// The scale of the group that the LocalFog fogs: one node may be used in groups of different scales, so its own
    /// scale is only that of the place last traversed. Unset where the node's own is to be used.
    std::optional<float> LocalFogScale;

    /// Of the file that the nodes come from: an Inline's content may be of another version than the model around it.
    TX3DVersion Version = DefaultX3DVersion;

    /// The Layer that the node lies in, whose global lights light it, and only they; null for the scene's own nodes.
    const TX3DNode* Layer = nullptr;

    unsigned InsideInline = 0;
    unsigned InsidePrototype = 0;
    /// Counts the enclosing places where collisions are off.
    unsigned InsideIgnoreCollision = 0;
    /// Counts the enclosing collision proxies, which collide but are not shown.
    unsigned InsideInvisible = 0;

    /// What the Texture2Transform nodes of VRML 1.0 above and before the node make of texture coordinates.
    const TMatrix4& Vrml1TextureTransform() const;
    /// Follows the present texture transformation by `transform`.
    void MultVrml1TextureTransform(const TMatrix4& transform);

    const TMatrix4& Transform() const { return Transformation.Transform; }
    const TMatrix4& InvertedTransform() const { return Transformation.InverseTransform; }

    /// Copies what changes when a node above moves: the transformations, the clip planes and the effects.
    void AssignTransform(const TX3DGraphTraverseState& source);

    /// Whether a shape that was prepared for one state serves for the other: the same shape, fog and VRML 1.0 nodes,
    /// and matrices that are equal bit for bit.
    bool Equals(const TX3DGraphTraverseState& other, bool ignoreTransform) const;

    /// Null for a shape without an appearance.
    TMaterialInfo* MaterialInfo() const;
    /// The geometry is needed only for the index of the texture coordinates.
    TMainTexture MainTexture(TAbstractGeometryNode* geometry = nullptr) const;
    /// What the main texture, which is drawn, takes the place of in the Material, by the rule of the file's version.
    TTextureReplaces MaterialReplacedBy(const TAbstractTextureNode& texture) const;
    /// May be null.
    TBlendModeNode* BlendMode() const;

    /// Whether the shape is among those of the skin.
    bool SkinnedAnimatedShape() const;
    /// Whether the front faces of the state's shape, placed by `placement` (its transformation, perhaps with more
    /// around it), wind the other way than its geometry says. A mirroring placement turns them, and so do the joints
    /// of its skin when most of them mirror, wherever they have moved the vertices: in the shape's arrays when the
    /// skin deforms them on the CPU, and on the GPU too as the shape is drawn (`drawn`).
    bool MirrorsFaces(const TMatrix4& placement, bool drawn) const;

private:
    /// Null for the identity, which nearly all content has: the state is copied for every level and every shape.
    std::shared_ptr<const TMatrix4> FVrml1TextureTransform;
};

/// The visits that the walks over one stack make at most. USE within USE can lead along more paths than any walk can
/// follow; a model with this many real nodes is far beyond what can be viewed.
constexpr uint32_t MaxTraverseVisits = 5'000'000;

/// Below that, the walks from a node make at most this many visits for each distinct node that they may meet, or the
/// fewest below, whichever is more: a few kilobytes that use their nodes again and again would otherwise cost seconds
/// and gigabytes. Twenty for each shape that a model may make, as the caps of both have it.
constexpr uint32_t TraverseVisitsPerNode = 2'000;
constexpr uint32_t FewestTraverseVisits = 200'000;

/// The visits that the walks over a model of so many nodes make at most.
constexpr uint32_t TraverseVisitsCapOf(uint64_t nodes)
{
    return static_cast<uint32_t>(
        std::clamp<uint64_t>(nodes * TraverseVisitsPerNode, FewestTraverseVisits, MaxTraverseVisits));
}

/// The nodes that walks are in, outermost first. Whether a node is among them is asked at each visit: a deep path
/// also keeps them in a set, so that a walk down a chain of thousands of nodes does not search the chain at each step.
class TWalkPath {
public:
    bool Contains(const TX3DNode* node) const
    {
        return FDeep.empty() ? std::ranges::find(FNodes, node) != FNodes.end() : FDeep.contains(node);
    }

    void Push(const TX3DNode* node)
    {
        FNodes.push_back(node);
        if (!FDeep.empty())
            FDeep.insert(node);
        else if (FNodes.size() > SearchedDepth)
            FDeep.insert(FNodes.begin(), FNodes.end());
    }

    void Pop()
    {
        if (!FDeep.empty()) {
            FDeep.erase(FNodes.back());
            if (FNodes.size() <= SearchedDepth)
                FDeep.clear();
        }
        FNodes.pop_back();
    }

    void Clear()
    {
        FNodes.clear();
        FDeep.clear();
    }

private:
    /// A walk enters a node at most once, so the set holds each node of the path once.
    static constexpr size_t SearchedDepth = 64;
    std::vector<const TX3DNode*> FNodes;
    std::unordered_set<const TX3DNode*> FDeep;
};

/// One state for each open level of a traversal. A state keeps its address, and is reused after it is popped.
class TX3DGraphTraverseStateStack {
public:
    void PushClear() { Push({}); }
    /// Pushes a copy of the top.
    void Push() { Push(Top()); }
    void Push(const TX3DGraphTraverseState& state);
    void Pop() { --FCount; }
    void Clear() { FCount = 0; }

    size_t Count() const { return FCount; }
    TX3DGraphTraverseState& Top() { return *FStates[FCount - 1]; }
    TX3DGraphTraverseState& PreviousTop() { return *FStates[FCount - 2]; }

    /// Counts one visit of a walk over this stack; false, with a warning the first time, once `MaxVisits` have been
    /// made.
    bool CountVisit();
    /// Takes back the visit that CountVisit last counted, where it succeeded: for a walk that bounds itself otherwise
    /// from some point on, which the cap of the walks before it must not cut short.
    void ReturnVisit()
    {
        if (FVisits > 0 && FVisits <= FMaxVisits)
            --FVisits;
    }
    /// Has the warning of CountVisit said once for all the walks that share `said`, as those over one model do,
    /// rather than once for this stack's, in the category of that model's messages.
    void ShareVisitsWarning(TSaidOnce& said, std::string_view category)
    {
        FSharedVisitsWarned = &said;
        FVisitsCategory = category;
    }
    /// Says now the warning that CountVisit would say once the walks reach `MaxVisits`, which it then leaves out: for
    /// a walk that knows beforehand how far it will go.
    void WarnOfVisits();
    uint32_t MaxVisits() const { return FMaxVisits; }
    uint32_t VisitsMade() const { return FVisits; }
    /// For walks that know how large the model is: at most `MaxTraverseVisits`.
    void SetMaxVisits(uint32_t visits)
    {
        FMaxVisits = std::min(visits, MaxTraverseVisits);
        FSizedBy = nullptr;
    }
    /// For walks from the node: they make `FewestTraverseVisits`, and then as many as the nodes below it allow, which
    /// are counted only then.
    void SetMaxVisitsBy(TX3DNode& root)
    {
        FMaxVisits = FewestTraverseVisits;
        FSizedBy = &root;
    }

    /// The nodes that the walks over this stack are in, outermost first. A walk enters a node at most once.
    TWalkPath& InternalPath() { return FPath; }

private:
    std::vector<std::unique_ptr<TX3DGraphTraverseState>> FStates;
    size_t FCount = 0;
    uint32_t FVisits = 0;
    uint32_t FMaxVisits = MaxTraverseVisits;
    /// The node whose size decides FMaxVisits once the walks reach it, or null.
    TX3DNode* FSizedBy = nullptr;
    TSaidOnce FVisitsWarned;
    /// Null where the walks over this stack keep their own.
    TSaidOnce* FSharedVisitsWarned = nullptr;
    std::string_view FVisitsCategory = "X3D";
    TWalkPath FPath;
};

} // namespace tarn
