#include "scene/building/ShapeTreeBuilder.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "scene/SceneParts.h"
#include "scene/building/ShapesCap.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "scene/shapes/ShapeTreeInstances.h"
#include "x3d/cache/InlinedModels.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/environmentaleffects/AbstractBackgroundNode.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"
#include "x3d/nodes/environmentalsensor/ProximitySensorNode.h"
#include "x3d/nodes/environmentalsensor/VisibilitySensorNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/BillboardNode.h"
#include "x3d/nodes/navigation/CollisionNode.h"
#include "x3d/nodes/navigation/LODNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/tarnengine/ScreenEffectNode.h"
#include "x3d/nodes/vrml1/AbstractGeometryNode_1.h"
#include "x3d/nodes/vrml1/Groups_1.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace tarn {

namespace {

/// Triangles of geometry shown again, as a glTF file may show one large mesh in thousands of places. The first use of
/// each geometry is real content and is not counted.
constexpr size_t MaxRepeatedTriangles = 20'000'000;

/// What the walk from a node meets, the node itself included, counted by multiplying: each node is counted once, and
/// the counts of a node used in several places are added once for each use.
struct TWalkCounts {
    /// Of the shapes made below the node, not those that it makes itself as a Shape's geometry.
    uint64_t Shapes = 0;
    uint64_t Visits = 0;
    /// False where the walk may meet more or less than the graph holds now: VRML 1.0 nodes, whose effect follows the
    /// state, nodes that make or choose their children as they are walked, and cycles through weak items.
    bool Exact = true;

    /// Far above either cap, and far from overflowing when added or multiplied.
    static constexpr uint64_t Many = uint64_t(1) << 40;

    void Add(const TWalkCounts& below, bool shape)
    {
        Shapes = std::min(Shapes + below.Shapes + (shape ? 1 : 0), Many);
        Visits = std::min(Visits + below.Visits, Many);
        Exact = Exact && below.Exact;
    }
};

/// Equal bit for bit, as a transformation computed again by the same steps is.
bool Identical(const TTransformation& a, const TTransformation& b)
{
    return PerfectlyEquals(a.Transform, b.Transform) && PerfectlyEquals(a.InverseTransform, b.InverseTransform) &&
           std::bit_cast<uint32_t>(a.Scale) == std::bit_cast<uint32_t>(b.Scale) && a.UniformScale == b.UniformScale;
}

/// Whether the walk of the node may change the state that its later siblings find, as VRML 1.0 nodes do, but for
/// those that take back all that they change.
bool ChangesStateOfSiblings(const TX3DNode& node)
{
    const TNodeClass& nodeClass = node.Class();
    return VRML1StateNode(nodeClass) || (nodeClass.Versions == TNodeVersions::Vrml1 &&
                                         !node.Is<TAbstractSeparatorNode_1>() && !node.Is<TInlineNode>());
}

/// Which cap stops a walk first.
enum class TCap { None, Shapes, Visits };

/// Where in the shape tree the traversal is.
struct TPlace {
    TShapeTreeGroup& Group;
    /// False below a choice or a level that is not the present one.
    bool Active;
    /// False below a choice of a Switch that is not the chosen one, which only an event or the user shows. A level of
    /// an LOD is shown as soon as the camera comes near.
    bool Chosen = true;
};

class TShapeTreeBuilder {
public:
    explicit TShapeTreeBuilder(TTarnSceneCore& scene) : FScene(scene), FParts(scene.InternalParts()) {}

    std::vector<TAbstractBindableNode*> Build(TX3DRootNode& root)
    {
        const TLoadFailuresScope failures;
        FStack.PushClear();
        // The model may have changed so that it reaches more or fewer: walks over it may say the cap again.
        root.PathsCapSaid.Reset();
        FPathsCapSaid = &root.PathsCapSaid;
        FCategory = ModelCategory(root);
        FStack.ShareVisitsWarning(root.PathsCapSaid, FCategory);
        ForeseeCaps(root);
        AddSubtree(root, nullptr, {FScene.Shapes(), true});
        return std::move(FToBind);
    }

private:
    auto VisitorAt(TPlace place)
    {
        return [this, place](TX3DNode& node, TX3DGraphTraverseStateStack&, const TTraversingInfo* parentInfo) {
            return Visit(node, parentInfo, place);
        };
    }

    void AddSubtree(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place)
    {
        const auto onlyShapes = [this](TX3DNode& child) { return AddsOnlyShapes(child); };
        const TChildVisitor addsNothingAgain(onlyShapes);
        const auto passes = [this, place](TX3DNode& child, const TTraversingInfo* info) {
            return PassesOver(child, info, place);
        };
        const TPassOver passOver(passes);
        TraverseInternal(node, FStack, TX3DNode::ClassInfo, VisitorAt(place), parentInfo, &addsNothingAgain, &passOver);
    }

    void AddChildren(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place)
    {
        const auto onlyShapes = [this](TX3DNode& child) { return AddsOnlyShapes(child); };
        const TChildVisitor addsNothingAgain(onlyShapes);
        const auto passes = [this, place](TX3DNode& child, const TTraversingInfo* info) {
            return PassesOver(child, info, place);
        };
        const TPassOver passOver(passes);
        TraverseIntoChildren(node, FStack, TX3DNode::ClassInfo, VisitorAt(place), parentInfo, &addsNothingAgain,
                             &passOver);
    }

    /// Whether all that the subtree adds to the scene is shapes, which another visit in the same state would only
    /// draw again in their places.
    bool AddsOnlyShapes(TX3DNode& node);

    /// Says the warning of the cap that the walk will meet, before the work, where the counts tell it for certain.
    void ForeseeCaps(TX3DRootNode& root);
    /// None where the counts cannot tell it for certain.
    TCap ForeseenCap(TX3DRootNode& root);
    /// The children that the walk visits, in its order, with whether each is the geometry of a Shape. With
    /// `onlyActive`, of a Switch and an LOD only the choice and the level that are shown when the scene is built.
    void ForEachWalkedChild(TX3DNode& node, bool onlyActive, TFunctionRef<void(TX3DNode& child, bool shape)> visit);
    TWalkCounts CountBelow(TX3DNode& node);
    /// Of the shapes below the node that are shown, as CountBelow counts them.
    uint64_t CountShownBelow(TX3DNode& node);
    /// The shapes below the node and their triangles, counted as CountBelow counts them, in floating point: however
    /// many they are, their ratio holds.
    struct TShapesCost {
        double Shapes = 0;
        double Triangles = 0;
    };
    TShapesCost CountCostBelow(TX3DNode& node);
    /// The cap that the walk of the node meets, taking from what is left of each what the walk before it uses.
    TCap FirstCap(TX3DNode& node, bool shape, uint64_t& shapesLeft, uint64_t& visitsLeft);
    /// `hiddenOnly` where the shapes shown now are within the cap: it is the choices and levels not shown that pass it.
    void WarnOfShapes(bool hiddenOnly = false) const;

    /// Whether a shape may be made at the place, leaving enough for the shown ones still to come.
    bool HasRoomAt(TPlace place) const
    {
        return FShapesLeft > (place.Active ? 0 : FShownLeft) && (place.Chosen || FUnchosenLeft > 0);
    }

    /// Whether the walk still makes copies at the place: while the shapes cap leaves room there, and the paths cap
    /// leaves the walk more than the visit that the walk past the caps takes and gives back at each node.
    bool CopiesAt(TPlace place) const { return HasRoomAt(place) && !FPathsSpent; }

    /// Whether the geometry is that of a Shape met for the first time.
    bool OfNewShape(TX3DNode& node, const TTraversingInfo* parentInfo) const
    {
        return parentInfo && parentInfo->Node == FNewShape && node.Is<TAbstractGeometryNode>();
    }

    /// Past a cap, copies give way to what has not been met: the walk goes on only through the nodes that it meets
    /// for the first time, and each Shape so met makes its first shape, over the cap. So what the model holds once is
    /// shown however many copies of other things come before it, at no more cost than the size of the file.
    bool PassesOver(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place) const
    {
        return FMayMeetCap && !CopiesAt(place) && FMet.contains(&node) && !OfNewShape(node, parentInfo) &&
               !ChangesStateOfSiblings(node);
    }

    TTraversal Visit(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place)
    {
        if (FMayMeetCap && !FPathsSpent && FStack.VisitsMade() + 1 >= FStack.MaxVisits()) {
            FPathsSpent = true;
            FStack.WarnOfVisits();
        }
        const TTraversal next = VisitCounted(node, parentInfo, place);
        // Past a cap, the walk enters each node at most once, which bounds it: its visits are given back, so that the
        // paths cap does not cut it short.
        if (!CopiesAt(place))
            FStack.ReturnVisit();
        return next;
    }

    TTraversal VisitCounted(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place)
    {
        const bool first = !FMayMeetCap || FMet.insert(&node).second;
        if (first && node.Is<TAbstractShapeNode>())
            FNewShape = &node;
        if (!CopiesAt(place)) {
            if (!FMayMeetCap)
                return TTraversal::Stop;
            // A VRML 1.0 group that does not take back all that its children change changes what follows it as all
            // its paths do, which only the walk that the cap has stopped would tell.
            if (!first && !OfNewShape(node, parentInfo))
                return node.Class().VRML1Children != TVRML1Children::None && ChangesStateOfSiblings(node)
                           ? TTraversal::Stop
                           : TTraversal::SkipChildren;
        }
        if (TryAddLeaf(node, parentInfo, place))
            return TTraversal::Continue;
        return TryAddGroup(node, parentInfo, place) ? TTraversal::SkipChildren : TTraversal::Continue;
    }

    TShapeTreeGroup& GroupFor(const TX3DGraphTraverseState& state, TPlace place);
    bool TryAddLeaf(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place);
    bool TryAddGroup(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place);
    void AddShape(TAbstractGeometryNode& geometry, const TTraversingInfo* parentInfo, TPlace place);
    bool TakeRepeatedTriangles(TAbstractGeometryNode& geometry, TShape& shape);
    void AddLight(TAbstractLightNode& light, TPlace place);
    void AddBindable(TAbstractBindableNode& node, TPlace place);
    void AddViewpoint(TAbstractViewpointNode& viewpoint, TPlace place);
    void AddTransform(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place);
    /// `choices` for the choices of a Switch, false for the levels of an LOD.
    void AddAlternatives(TAbstractGroupingNode& node, int64_t chosen, const TTraversingInfo* parentInfo, TPlace place,
                         bool choices);
    const TShapeTreeTransform* LocalFogGroup(const TX3DGraphTraverseState& state) const;

    /// One of the transform groups around the place, which links to the next one out.
    struct TEnclosingTransform {
        const TShapeTreeTransform& Group;
        const TEnclosingTransform* Outer;
    };

    TTarnSceneCore& FScene;
    TSceneParts& FParts;
    TX3DGraphTraverseStateStack FStack;
    /// The model's record of the paths cap, which the shapes cap, of the same cause, stands for once said.
    TSaidOnce* FPathsCapSaid = nullptr;
    /// Of the messages about the model.
    std::string_view FCategory = "X3D";
    /// Inside the innermost transform group; null while no node above can move.
    const TTransformation* FMovable = nullptr;
    /// Where nothing above can move, the transformation that the innermost root keeps for its children.
    const TTransformation* FFixedInside = nullptr;
    /// The innermost, or null.
    const TEnclosingTransform* FEnclosingTransform = nullptr;
    uint32_t FCandidateViewpoints = 0;
    std::vector<TAbstractBindableNode*> FToBind;
    /// The shapes that the model may make, which follow its size once that is counted.
    size_t FShapesCap = MaxShapes;
    size_t FShapesLeft = MaxShapes;
    /// What each shown geometry is made of: the node, or its coordinates and index, which copies share.
    std::set<std::pair<const void*, const void*>> FShownGeometry;
    size_t FRepeatedTrianglesLeft = MaxRepeatedTriangles;
    /// False where the counts tell that the walk meets neither cap.
    bool FMayMeetCap = true;
    /// Set once the paths cap leaves the walk only the visit that the walk past it gives back.
    bool FPathsSpent = false;
    /// Where the walk may meet a cap, the nodes that it has entered, and the last Shape among them that it entered for
    /// the first time.
    std::unordered_set<const TX3DNode*> FMet;
    const TX3DNode* FNewShape = nullptr;
    /// What AddsOnlyShapes said of each node.
    std::unordered_map<const TX3DNode*, bool> FOnlyShapes;
    /// The distinct nodes that CountBelow met before FCountingAll is set, each once however often it is used.
    uint64_t FNodesMet = 0;
    TModelsMet FModelsMet;
    /// How many of the models that CountBelow is in it met before, whose nodes FNodesMet has.
    unsigned FInModelAgain = 0;
    /// Whether CountBelow met an Inline that the walk is to load, whose nodes it could not count.
    bool FLoadsAsWalked = false;
    /// What CountBelow said of each node used more than once, or of every node once FCountingAll is set.
    std::unordered_map<const TX3DNode*, TWalkCounts> FCounts;
    bool FCountingAll = false;
    /// The nodes that CountBelow is in, outermost first.
    TWalkPath FCounting;
    /// The geometry of the Shapes that CountBelow met.
    std::vector<TAbstractGeometryNode*> FCountedGeometry;
    bool FShapesForeseen = false;
    /// Where the shapes cap is foreseen, how many of the shapes still to be made are shown: choices and levels that
    /// are not shown have only what these leave, so that a model past the cap pictures what it shows.
    size_t FShownLeft = 0;
    /// Where the shapes shown are within the cap but the choices of a Switch not chosen pass it, how many shapes those
    /// choices may still make: as many as are shown, or the fewest that a cap allows. They may fill the cap only at a
    /// cost that nothing drawn repays, as a reader's library of nodes that hold one another.
    size_t FUnchosenLeft = std::numeric_limits<size_t>::max();
    /// What CountShownBelow and CountCostBelow said of each node.
    std::unordered_map<const TX3DNode*, uint64_t> FShownCounts;
    std::unordered_map<const TX3DNode*, TShapesCost> FCosts;
};

void TShapeTreeBuilder::ForeseeCaps(TX3DRootNode& root)
{
    switch (ForeseenCap(root)) {
    case TCap::Shapes: {
        const uint64_t shown = CountShownBelow(root);
        WarnOfShapes(shown < FShapesCap);
        FShapesForeseen = true;
        FShownLeft = static_cast<size_t>(std::min<uint64_t>(shown, FShapesCap));
        if (shown < FShapesCap)
            FUnchosenLeft = std::max(FewestShapesCap, FShownLeft);
        break;
    }
    case TCap::Visits: FStack.WarnOfVisits(); break;
    case TCap::None: break;
    }
    FCounts.clear();
    FCounting.Clear();
    FCountedGeometry.clear();
    FShownCounts.clear();
    FCosts.clear();
    if (FMayMeetCap)
        FMet.reserve(static_cast<size_t>(std::min<uint64_t>(FNodesMet, MaxTraverseVisits)));
}

TCap TShapeTreeBuilder::ForeseenCap(TX3DRootNode& root)
{
    try {
        const TWalkCounts counts = CountBelow(root);
        // An Inline that the walk is still to load may bring any number of nodes.
        if (!FLoadsAsWalked) {
            FShapesLeft = FShapesCap = ShapesCapOf(FNodesMet);
            FStack.SetMaxVisits(TraverseVisitsCapOf(FNodesMet));
        }
        uint64_t shapesLeft = FShapesCap;
        uint64_t visitsLeft = FStack.MaxVisits();
        if (!counts.Exact)
            return TCap::None;
        if (counts.Shapes < shapesLeft && counts.Visits <= visitsLeft) {
            FMayMeetCap = false;
            return TCap::None;
        }
        // Shapes of geometry shown again are left out past a number of triangles, and then the walk goes on further:
        // the counts foresee the caps only where the largest geometry, shown as often as the shapes cap allows, keeps
        // within that number.
        size_t largest = 0;
        for (TAbstractGeometryNode* geometry : FCountedGeometry)
            largest = std::max(largest, geometry->TrianglesCount(FStack.Top(), {}));
        // Past the cap of its size, a model of shapes that draw little may make more, as their cost allows.
        if (!FLoadsAsWalked && counts.Shapes >= shapesLeft) {
            const TShapesCost cost = CountCostBelow(root);
            size_t cap = ShapesCapOf(FNodesMet, cost.Shapes > 0 ? cost.Triangles / cost.Shapes : 0);
            if (largest > 0)
                cap = std::max(FShapesCap, std::min(cap, MaxRepeatedTriangles / largest));
            FShapesLeft = FShapesCap = cap;
            shapesLeft = FShapesCap;
            // The paths that the walk may take follow the shapes that it may make.
            constexpr uint64_t visitsPerShape = TraverseVisitsPerNode / ShapesPerNode;
            FStack.SetMaxVisits(static_cast<uint32_t>(std::min<uint64_t>(
                std::max<uint64_t>(FStack.MaxVisits(), visitsPerShape * FShapesCap), MaxTraverseVisits)));
            visitsLeft = FStack.MaxVisits();
            if (counts.Shapes < shapesLeft && counts.Visits <= visitsLeft) {
                FMayMeetCap = false;
                return TCap::None;
            }
        }
        if (largest > MaxRepeatedTriangles / FShapesCap)
            return TCap::None;
        // Only now, where a cap is passed, does the search below each node on its way need what each node holds.
        FCountingAll = true;
        return FirstCap(root, false, shapesLeft, visitsLeft);
    } catch (const EError&) {
        // What is too deep to count, or geometry that cannot be measured: the walk itself meets it, if it goes that
        // far. What was too deep to count leaves the model's size unknown, and the shapes cap as it is.
        return TCap::None;
    }
}

void TShapeTreeBuilder::ForEachWalkedChild(TX3DNode& node, bool onlyActive,
                                           TFunctionRef<void(TX3DNode& child, bool shape)> visit)
{
    // A Switch and an LOD have all their children built, each on its own. An LOD shows its first level until the
    // camera is known.
    if (auto* grouping =
            node.Is<TSwitchNode>() || node.Is<TLODNode>() ? static_cast<TAbstractGroupingNode*>(&node) : nullptr) {
        const auto* choices = NodeCast<TSwitchNode>(&node);
        const int64_t shown = choices ? choices->WhichChoice() : 0;
        for (size_t i = 0; i < grouping->FdChildren.Count(); ++i)
            if (!onlyActive || std::cmp_equal(i, shown))
                visit(*grouping->FdChildren.Item(i), false);
        return;
    }
    const bool isShape = node.Is<TAbstractShapeNode>();
    const bool vrml1 = node.Class().VRML1Children != TVRML1Children::None;
    // The walk leaves out the proxy of a Collision that does not collide.
    auto* collision = NodeCast<TCollisionNode>(&node);
    TX3DNode* unwalkedProxy = collision && !collision->Enabled() ? collision->FdProxy.Child() : nullptr;
    TX3DNodeList shared;
    node.DirectEnumerateActive([&](TX3DNode& child) {
        if (&child == std::exchange(unwalkedProxy, nullptr))
            return false;
        // As the walk passes over a child held again that adds only shapes.
        if (!vrml1 && child.UseCount() > 1) {
            if (std::ranges::find(shared, &child) != shared.end() && AddsOnlyShapes(child))
                return false;
            shared.push_back(&child);
        }
        visit(child, isShape && child.Is<TAbstractGeometryNode>());
        return false;
    });
}

TWalkCounts TShapeTreeBuilder::CountBelow(TX3DNode& node)
{
    const bool remembered = FCountingAll || node.UseCount() > 1;
    if (remembered)
        if (const auto known = FCounts.find(&node); known != FCounts.end())
            return known->second;
    // A weak item that leads back to a node being counted is passed over by the walk.
    if (FCounting.Contains(&node))
        return {.Exact = false};

    const TWalkLevel level;
    const TNodeClass& nodeClass = node.Class();
    TWalkCounts counts = {
        .Visits = 1,
        .Exact = nodeClass.VRML1Children == TVRML1Children::None && !VRML1StateNode(nodeClass) &&
                 !node.Is<TAbstractGeometryNode_1>() && !node.Is<TInlineNode>(),
    };
    // The copies that the Inlines of one file hold count as the nodes of the file once.
    const bool modelAgain = !FCountingAll && FModelsMet.Again(node);
    if (!FCountingAll) {
        FNodesMet += FInModelAgain == 0;
        if (const auto* inlined = NodeCast<TInlineNode>(&node); inlined && !inlined->InlinedLoaded() && inlined->Load())
            FLoadsAsWalked = true;
    }
    FInModelAgain += modelAgain;
    FCounting.Push(&node);
    ForEachWalkedChild(node, false, [&](TX3DNode& child, bool shape) {
        if (shape)
            FCountedGeometry.push_back(static_cast<TAbstractGeometryNode*>(&child));
        counts.Add(CountBelow(child), shape);
    });
    FCounting.Pop();
    FInModelAgain -= modelAgain;
    if (remembered)
        FCounts.emplace(&node, counts);
    return counts;
}

TCap TShapeTreeBuilder::FirstCap(TX3DNode& node, bool shape, uint64_t& shapesLeft, uint64_t& visitsLeft)
{
    const TWalkCounts counts = CountBelow(node);
    const uint64_t shapes = counts.Shapes + (shape ? 1 : 0);
    if (counts.Visits <= visitsLeft && shapes < shapesLeft) {
        visitsLeft -= counts.Visits;
        shapesLeft -= shapes;
        return TCap::None;
    }

    const TWalkLevel level;
    if (visitsLeft == 0)
        return TCap::Visits;
    --visitsLeft;
    if (shape && --shapesLeft == 0)
        return TCap::Shapes;
    TCap met = TCap::None;
    ForEachWalkedChild(node, false, [&](TX3DNode& child, bool childShape) {
        if (met == TCap::None)
            met = FirstCap(child, childShape, shapesLeft, visitsLeft);
    });
    return met;
}

uint64_t TShapeTreeBuilder::CountShownBelow(TX3DNode& node)
{
    if (const auto known = FShownCounts.find(&node); known != FShownCounts.end())
        return known->second;
    // The counts were exact, so the walk meets no cycle; this keeps the search finite all the same.
    if (FCounting.Contains(&node))
        return 0;
    const TWalkLevel level;
    uint64_t shapes = 0;
    FCounting.Push(&node);
    ForEachWalkedChild(node, true, [&](TX3DNode& child, bool shape) {
        shapes = std::min(shapes + CountShownBelow(child) + (shape ? 1 : 0), TWalkCounts::Many);
    });
    FCounting.Pop();
    FShownCounts.emplace(&node, shapes);
    return shapes;
}

TShapeTreeBuilder::TShapesCost TShapeTreeBuilder::CountCostBelow(TX3DNode& node)
{
    if (const auto known = FCosts.find(&node); known != FCosts.end())
        return known->second;
    if (FCounting.Contains(&node))
        return {};
    const TWalkLevel level;
    TShapesCost cost;
    FCounting.Push(&node);
    ForEachWalkedChild(node, false, [&](TX3DNode& child, bool shape) {
        const TShapesCost below = CountCostBelow(child);
        cost.Shapes += below.Shapes;
        cost.Triangles += below.Triangles;
        if (shape) {
            ++cost.Shapes;
            cost.Triangles += double(static_cast<TAbstractGeometryNode&>(child).TrianglesCount(FStack.Top(), {}));
        }
    });
    FCounting.Pop();
    FCosts.emplace(&node, cost);
    return cost;
}

void TShapeTreeBuilder::WarnOfShapes(bool hiddenOnly) const
{
    // Walks that then reach the paths cap would tell the user only again that the model uses its nodes too often.
    FPathsCapSaid->First();
    // The choices of a Switch and the levels of an LOD that are not shown are made all the same, to be shown later.
    // The readers of other formats keep their files' libraries of nodes in such a Switch, which the file does not
    // have: the message names both.
    if (hiddenOnly)
        WritelnWarning(FCategory,
                       "The model makes more than {} shapes, by using its nodes again and again in parts that are not "
                       "shown (choices of a Switch, levels of an LOD, or its library of nodes); the scene makes all "
                       "that are shown, and of the others the first ones, and each of their other shapes once",
                       FShapesCap);
    else
        WritelnWarning(FCategory,
                       "The model makes more than {} shapes, by using its nodes again and again; the scene shows the "
                       "first ones, and each of its other shapes once",
                       FShapesCap);
}

bool TShapeTreeBuilder::AddsOnlyShapes(TX3DNode& node)
{
    if (const auto known = FOnlyShapes.find(&node); known != FOnlyShapes.end())
        return known->second;
    const TWalkLevel level;
    // Lights would shine twice, and viewpoints and sensors be counted twice; an Inline may load more.
    bool only = node.Class().VRML1Children == TVRML1Children::None && !node.Is<TAbstractLightNode>() &&
                !node.Is<TAbstractBindableNode>() && !node.Is<TProximitySensorNode>() &&
                !node.Is<TVisibilitySensorNode>() && !node.Is<TScreenEffectNode>() && !node.Is<TInlineNode>() &&
                !node.Is<TAbstractGeometryNode_1>();
    if (only)
        node.DirectEnumerateAll([&](TX3DNode& child) {
            only = AddsOnlyShapes(child);
            return !only;
        });
    FOnlyShapes.emplace(&node, only);
    return only;
}

/// The group of the place, or a new one in it that remembers how far VRML 1.0 nodes have moved the state.
TShapeTreeGroup& TShapeTreeBuilder::GroupFor(const TX3DGraphTraverseState& state, TPlace place)
{
    if (!FMovable || PerfectlyEquals(state.Transform(), FMovable->Transform))
        return place.Group;
    return place.Group.AddNew<TShapeTreeOffset>(*FMovable, state.Transformation);
}

bool TShapeTreeBuilder::TryAddLeaf(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place)
{
    const TTransformation& transformation = FStack.Top().Transformation;

    if (auto* geometry = NodeCast<TAbstractGeometryNode>(&node))
        AddShape(*geometry, parentInfo, place);
    else if (auto* light = NodeCast<TAbstractLightNode>(&node))
        AddLight(*light, place);
    else if (auto* bindable = NodeCast<TAbstractBindableNode>(&node))
        AddBindable(*bindable, place);
    else if (auto* proximity = NodeCast<TProximitySensorNode>(&node))
        FParts.CameraSensors.Add(place.Group.AddNew<TProximitySensorInstance>(*proximity, transformation));
    else if (auto* visibility = NodeCast<TVisibilitySensorNode>(&node))
        FParts.VisibilitySensors.Add(place.Group.AddNew<TVisibilitySensorInstance>(*visibility, transformation));
    else if (node.Is<TScreenEffectNode>())
        FParts.ScreenEffects.push_back(&node);
    else
        return false;
    return true;
}

bool TShapeTreeBuilder::TryAddGroup(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place)
{
    const TBoundedNodeFunctionality* bounded = node.BoundedFunctionality();

    if (auto* choices = NodeCast<TSwitchNode>(&node)) {
        auto& group = place.Group.AddNew<TShapeTreeSwitch>(*choices);
        AddAlternatives(*choices, choices->WhichChoice(), parentInfo, {group, place.Active, place.Chosen}, true);
    } else if (auto* levels = NodeCast<TLODNode>(&node)) {
        auto& group = place.Group.AddNew<TShapeTreeLOD>(*levels, FStack.Top().Transformation);
        FParts.CameraSensors.Add(group);
        AddAlternatives(*levels, group.Level(), parentInfo, {group, place.Active, place.Chosen}, false);
    } else if (node.TransformFunctionality()) {
        AddTransform(node, parentInfo, place);
    } else if (node.Is<TInlineNode>() || (bounded && !bounded->Visible())) {
        AddChildren(node, parentInfo, {place.Group.AddNew<TShapeTreeGroup>(&node), place.Active, place.Chosen});
    } else {
        return false;
    }
    return true;
}

void TShapeTreeBuilder::AddShape(TAbstractGeometryNode& geometry, const TTraversingInfo* parentInfo, TPlace place)
{
    // A ParticleSystem shows its geometry once, as a Shape would; geometry held by any other node is no shape.
    if (!geometry.Is<TAbstractGeometryNode_1>() && !(parentInfo && parentInfo->Node->Is<TAbstractShapeNode>()))
        return;
    std::unique_ptr<TShape> shape = FScene.CreateShape(geometry, FStack.Top(), parentInfo);
    if (!TakeRepeatedTriangles(geometry, *shape))
        return;
    shape->SetLocalFogGroup(LocalFogGroup(FStack.Top()));
    GroupFor(FStack.Top(), place).Add(std::move(shape));
    // Past a cap, only a first use gets here, which takes nothing from what is left.
    if (!CopiesAt(place))
        return;
    if (place.Active && FShownLeft > 0)
        --FShownLeft;
    if (!place.Chosen)
        --FUnchosenLeft;
    if (--FShapesLeft == 0 && !FShapesForeseen)
        WarnOfShapes();
}

bool TShapeTreeBuilder::TakeRepeatedTriangles(TAbstractGeometryNode& geometry, TShape& shape)
{
    const std::optional<TCoordinates> coordinates = geometry.InternalCoord(FStack.Top());
    const TMFLong* index = geometry.CoordIndexField();
    const void* made =
        coordinates && !coordinates->Points.empty() ? coordinates->Points.data() : static_cast<const void*>(&geometry);
    if (FShownGeometry.emplace(made, index && index->Count() > 0 ? index->Items().data() : nullptr).second)
        return true;
    const size_t triangles = shape.TrianglesCount();
    if (triangles <= FRepeatedTrianglesLeft) {
        FRepeatedTrianglesLeft -= triangles;
        return true;
    }
    if (std::exchange(FRepeatedTrianglesLeft, 0) > 0)
        WritelnWarning(FCategory,
                       "The model uses its geometry again so often that it would make more than {} triangles; the "
                       "scene shows only the first ones",
                       MaxRepeatedTriangles);
    return false;
}

void TShapeTreeBuilder::AddLight(TAbstractLightNode& light, TPlace place)
{
    if (place.Active && light.Scope() == TLightScope::lsGlobal)
        FParts.Lights.AddGlobal(light.CreateLightInstance(FStack.Top().Transformation), FStack.Top().Layer);
    GroupFor(FStack.Top(), place).AddNew<TLightShapeTreeInstance>(light);
}

void TShapeTreeBuilder::AddBindable(TAbstractBindableNode& node, TPlace place)
{
    if (!place.Active || FStack.Top().InsideInline > 0)
        return;

    if (auto* viewpoint = NodeCast<TAbstractViewpointNode>(&node))
        return AddViewpoint(*viewpoint, place);

    FToBind.push_back(&node);
    if (node.Is<TAbstractBackgroundNode>() || node.Is<TFogNode>())
        place.Group.AddNew<TBindableInstance>(node);
}

void TShapeTreeBuilder::AddViewpoint(TAbstractViewpointNode& viewpoint, TPlace place)
{
    const std::string& wantedName = FScene.InitialViewpointName;
    const bool isCandidate = wantedName.empty() || wantedName == viewpoint.X3DName();
    if (isCandidate && FCandidateViewpoints++ == FScene.InitialViewpointIndex)
        FToBind.push_back(&viewpoint);

    FParts.Viewpoints.Add(viewpoint);
    place.Group.AddNew<TViewpointInstance>(viewpoint);
}

void TShapeTreeBuilder::AddTransform(TX3DNode& node, const TTraversingInfo* parentInfo, TPlace place)
{
    // The top of the stack has the node's transformation already. A root has no state of its own to look behind.
    const bool isRoot = node.Is<TX3DRootNode>();
    const TX3DGraphTraverseState& outside = isRoot ? FStack.Top() : FStack.PreviousTop();
    auto& group = (isRoot ? place.Group : GroupFor(outside, place)).AddNew<TShapeTreeTransform>(node, outside);

    // The groups above tell the place of a group as a move passes it down; it keeps its own only where they would
    // not tell it exactly. Nothing above a root outside any other group moves, so its children stay where they are.
    const bool fixedRoot = isRoot && !FMovable;
    const TTransformation* told = FMovable ? FMovable : FFixedInside;
    if (fixedRoot)
        group.KeepOuterTransformation(outside.Transformation, true);
    else if (!isRoot && !(told && Identical(*told, outside.Transformation)))
        group.KeepOuterTransformation(outside.Transformation);

    // What a move will pass on to the children. Below a root that may differ from the state, which is then made up for.
    TTransformation inside = FStack.Top().Transformation;
    if (isRoot && FMovable) {
        inside = *FMovable;
        node.TransformFunctionality()->ApplyTransform(inside);
    }
    const TScopedValue movable(FMovable, fixedRoot ? nullptr : &inside);
    const TScopedValue fixedInside(FFixedInside, fixedRoot ? &inside : FFixedInside);
    const TEnclosingTransform enclosing{group, FEnclosingTransform};
    const TScopedValue enclosed(FEnclosingTransform, &enclosing);

    if (auto* billboard = NodeCast<TBillboardNode>(&node))
        FParts.CameraSensors.Add(*billboard);
    AddChildren(node, parentInfo, {group, place.Active, place.Chosen});
}

void TShapeTreeBuilder::AddAlternatives(TAbstractGroupingNode& node, int64_t chosen, const TTraversingInfo* parentInfo,
                                        TPlace place, bool choices)
{
    const TTraversingInfo info = {&node, parentInfo};
    for (size_t i = 0; i < node.FdChildren.Count(); ++i) {
        const bool isChosen = std::cmp_equal(i, chosen);
        auto& group = place.Group.AddNew<TShapeTreeGroup>();
        AddSubtree(*node.FdChildren.Item(i), &info,
                   {group, place.Active && isChosen, place.Chosen && (!choices || isChosen)});
    }
}

/// A LocalFog fogs at the scale of its group, which is that of the children of the innermost transform group outside
/// which the fog is not yet in effect.
const TShapeTreeTransform* TShapeTreeBuilder::LocalFogGroup(const TX3DGraphTraverseState& state) const
{
    if (!state.LocalFog || !state.LocalFogScale)
        return nullptr;
    for (const TEnclosingTransform* enclosing = FEnclosingTransform; enclosing; enclosing = enclosing->Outer)
        if (enclosing->Group.OuterLocalFog() != state.LocalFog)
            return &enclosing->Group;
    return nullptr;
}

} // namespace

std::vector<TAbstractBindableNode*> BuildShapeTree(TTarnSceneCore& scene, TX3DRootNode& root)
{
    scene.InternalParts().SharedProxies.clear();
    std::vector<TAbstractBindableNode*> toBind = TShapeTreeBuilder(scene).Build(root);
    scene.InternalParts().Lights.Distribute(scene.Shapes());
    return toBind;
}

} // namespace tarn
