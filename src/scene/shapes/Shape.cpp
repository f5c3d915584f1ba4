/*
 * Holds a geometry node with the state of its place, and derives from them on demand a proxy,
 * boxes, a sphere and counts, which are kept until a change spoils them. The constructor links the
 * shape to its nodes, so that it can be found from them. Changed drops the proxy first, then the
 * caches that the kind of change touches, and asks for a redraw at the end. Moves of the shape and
 * of the joints of its skin have shorter paths that drop less. Anything new that feeds a cached
 * measure needs a matching reset on each of these paths.
 */
#include "scene/shapes/Shape.h"

#include "base/Log.h"
#include "base/TypeName.h"
#include "scene/SceneCore.h"
#include "scene/SceneParts.h"
#include "scene/changes/ChangeLog.h"
#include "scene/octree/TriangleOctree.h"
#include "scene/shadows/ShapeShadowVolumes.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/geometry3d/PrimitiveNodes.h"
#include "x3d/nodes/nurbs/NurbsCurveNode.h"
#include "x3d/nodes/nurbs/SweptSurfaces.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/rendering/ClipPlaneNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/tarnengine/SkinnedBounds.h"
#include "x3d/nodes/text/TextNode.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
#include "x3d/nodes/vrml1/AbstractGeometryNode_1.h"
#include "x3d/nodes/vrml1/AsciiTextNode_1.h"
#include "x3d/nodes/vrml1/PrimitiveNodes_1.h"

namespace tarn {

namespace {

using enum TX3DChange;

// Part of both sets below, so a change of font frees the proxy, releases the font and resets the
// geometry caches, in that order.
constexpr TX3DChanges FontChanges = {chGeometryFontChanged, chFontStyleFontChanged};
/// All that may change more of the geometry than its coordinates.
constexpr TX3DChanges StructureChanges =
    FontChanges + TX3DChanges{chGeometryVRML1State, chGeometry, chFontStyle, chWireframe};
// A proxy carries vertex data of its own, so it is spoiled by more than the other caches are:
// chNormal frees just the proxy here, while chCoordinate also reaches LocalGeometryChanged.
constexpr TX3DChanges ProxyChanges =
    StructureChanges + TX3DChanges{chCoordinate, chNormal, chTangent, chVisibleVRML1State, chTextureCoordinate};

/// The geometry and the nodes that hold its vertex data.
void ForEachGeometryNode(TAbstractGeometryNode& geometry, TFunctionRef<void(TX3DNode&)> visit)
{
    visit(geometry);
    // A geometry may lack one of these fields, which gives a null pointer, or have it with no node
    // inside; both are passed over.
    for (const TSFNode* field : {geometry.ColorField(), geometry.CoordField(), geometry.NormalField(),
                                 geometry.TangentField(), geometry.TexCoordField()})
        if (field && field->Value() && !field->Value()->Is<TMultiTextureCoordinateNode>())
            visit(*field->Value());

    // Swept and swung surfaces are made of curves, whose points may change on their own.
    if (geometry.Is<TNurbsSweptSurfaceNode>() || geometry.Is<TNurbsSwungSurfaceNode>()) {
        // Gathered before any visit, so that a curve or a control point used twice is visited
        // once. With the parts A, P, A, P the search from the start finds A and P at places 0 and
        // 1, so places 2 and 3 are skipped.
        std::vector<TX3DNode*> parts;
        geometry.DirectEnumerateActive([&](TX3DNode& curve) {
            parts.push_back(&curve);
            if (auto* nurbs = NodeCast<TNurbsCurveNode>(&curve); nurbs && nurbs->FdControlPoint.Value())
                parts.push_back(nurbs->FdControlPoint.Value());
            return false;
        });
        for (size_t i = 0; i < parts.size(); ++i)
            if (std::find(parts.begin(), parts.begin() + i, parts[i]) == parts.begin() + i)
                visit(*parts[i]);
    }
}

// VRML 1.0 geometry has no shape node, so for it just the clip planes are visited.
void ForEachStateNode(const TX3DGraphTraverseState& state, TFunctionRef<void(TX3DNode&)> visit)
{
    if (state.ShapeNode) {
        visit(*state.ShapeNode);
        if (TAppearanceNode* appearance = state.ShapeNode->Appearance()) {
            visit(*appearance);
            if (TX3DNode* material = appearance->FdMaterial.Value())
                visit(*material);
        }
    }
    for (const TClipPlane& plane : state.ClipPlanes)
        visit(*plane.Node);
}

/// Primitives come in great numbers, and know their boxes and their triangle count without a proxy.
bool IsPrimitive(const TAbstractGeometryNode& geometry)
{
    return geometry.Is<TBoxNode>() || geometry.Is<TSphereNode>() || geometry.Is<TCylinderNode>() ||
           geometry.Is<TConeNode>() || geometry.Is<TCubeNode_1>() || geometry.Is<TSphereNode_1>() ||
           geometry.Is<TCylinderNode_1>() || geometry.Is<TConeNode_1>();
}

void ReleaseFont(TAbstractGeometryNode& geometry)
{
    if (auto* text = NodeCast<TTextNode>(&geometry))
        text->FontChanged();
    else if (auto* asciiText = NodeCast<TAsciiTextNode_1>(&geometry))
        asciiText->FontChanged();
}

// Calculates only while the cache is empty. A count of 0 is a value like any other and is not
// worked out again. The reference points into the cache itself, so it holds until the next reset.
template <class T>
const T& Cached(std::optional<T>& cache, auto calculate)
{
    if (!cache)
        cache = calculate();
    return *cache;
}

} // namespace

// The nodes may be shared, but the links are the shape's own. Dropping this struct therefore
// unlinks the nodes that the proxy brought, and leaves the links to the original nodes alone.
struct TShape::TProxy {
    /// Shared by the shapes of the same geometry where it has no state of its own.
    std::shared_ptr<TGeometryProxy> Nodes;
    TNodeLinks Links = {};
};

TShape::TShape(TTarnSceneCore* parentScene, TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
               const TTraversingInfo* parentInfo)
    : TShapeTree(parentScene), FOriginalGeometry(&geometry), FOriginalState(state), FAppearance(state.Appearance)
{
    // Walks from the geometry towards the root and stops after three steps or at the end of the
    // chain. Under a Shape in a Group that is the root, the places hold Shape, Group and null.
    for (size_t i = 0; i < FAncestors.size() && parentInfo; ++i, parentInfo = parentInfo->ParentInfo)
        FAncestors[i] = parentInfo->Node;

    AssociateOriginalNodes();
}

TShape::~TShape()
{
    FreeOctreeTriangles();
}

// Made by whoever needs a value in it. Code that just drops values tests FSeldom instead, so that
// a change does not allocate the block for a shape that never used it.
TShape::TSeldom& TShape::Seldom()
{
    if (!FSeldom)
        FSeldom = std::make_unique<TSeldom>();
    return *FSeldom;
}

void TShape::AssociateOriginalNodes()
{
    // Counted first: a model may make millions of shapes, each holding just the room it needs.
    size_t count = 0;
    const auto countNode = [&count](TX3DNode&) { ++count; };
    ForEachGeometryNode(*FOriginalGeometry, countNode);
    ForEachStateNode(FOriginalState, countNode);
    ReserveAssociations(count);

    // The same two walks as for the count, so the room reserved fits the links made. A node added
    // to one walk must be added to both.
    const auto associate = [this](TX3DNode& node) { AssociateNode(node); };
    ForEachGeometryNode(*FOriginalGeometry, associate);
    ForEachStateNode(FOriginalState, associate);
}

TAbstractGeometryNode& TShape::OriginalGeometry() const
{
    return *FOriginalGeometry;
}

const TGeometryProxy& TShape::Proxy()
{
    // The flag is separate from the pointer because a null FProxy has two meanings: not asked yet,
    // or asked and not needed.
    if (!FProxyKnown) {
        if (std::shared_ptr<TGeometryProxy> nodes = SharedProxy()) {
            FProxy = std::make_unique<TProxy>(TProxy{std::move(nodes)});
            // The parts that the shape is not linked to already, counted first as the original nodes are.
            size_t count = 0;
            ForEachGeometryNode(*FProxy->Nodes->Geometry, [&](TX3DNode& node) { count += !IsAssociatedWith(node); });
            FProxy->Links.Reserve(count);
            ForEachGeometryNode(*FProxy->Nodes->Geometry, [this](TX3DNode& node) {
                if (!IsAssociatedWith(node))
                    FProxy->Links.Add(node, *this);
            });
        }
        FProxyKnown = true;
    }

    // One empty proxy serves all geometries that need none, so that callers get a reference in
    // either case.
    static const TGeometryProxy None;
    return FProxy ? *FProxy->Nodes : None;
}

std::shared_ptr<TGeometryProxy> TShape::SharedProxy()
{
    // The proxy of an X3D geometry is made of the node alone, so every place of the node can draw the same one; a
    // VRML 1.0 node reads the state of the place.
    TSharedProxies* shared = ParentScene() && !FOriginalGeometry->Is<TAbstractGeometryNode_1>()
                                 ? &ParentScene()->InternalParts().SharedProxies
                                 : nullptr;
    // The map does not keep proxies alive; the shapes do. An entry whose last shape has let go
    // fails to lock, and the proxy is made anew below.
    if (shared)
        if (const auto known = shared->find(FOriginalGeometry.Get()); known != shared->end())
            if (std::shared_ptr<TGeometryProxy> nodes = known->second.lock())
                return nodes;

    TGeometryProxy made = FOriginalGeometry->Proxy(FOriginalState);
    if (!made)
        return nullptr;
    // A proxy with a state is never put in the map. SetLights and FastTransformUpdateCore rely on
    // this: they write into that state, which would otherwise change other places of the node too.
    auto nodes = std::make_shared<TGeometryProxy>(std::move(made));
    // A geometry of one place, as most are, has no other shape to share with.
    if (shared && !nodes->State && TNodeLink::HasMany(FOriginalGeometry->InternalSceneShape()))
        (*shared)[FOriginalGeometry.Get()] = nodes;
    return nodes;
}

// An empty proxy makes a primitive measure itself from its own fields, so asking for its box or
// triangle count builds nothing. VerticesCount has no such shortcut and asks for the real proxy.
TGeometryProxy TShape::ProxyToMeasure()
{
    return IsPrimitive(*FOriginalGeometry) ? TGeometryProxy() : Proxy();
}

void TShape::FreeProxy()
{
    if (FProxy && LogChanges) {
        const TAbstractGeometryNode& geometry = OriginalGeometry();
        WritelnLog("X3D changes", "Releasing the Proxy geometry of " + TypeName(typeid(geometry)));
    }

    // The next shape to ask makes it anew from the geometry as it is now.
    if (FProxy && ParentScene()) {
        // The entry is removed only if it is dead or is the proxy dropped here. When two shapes
        // share a geometry that changes, the first may have made and entered a new proxy before
        // the second gets here; that entry must stay.
        TSharedProxies& shared = ParentScene()->InternalParts().SharedProxies;
        if (const auto known = shared.find(FOriginalGeometry.Get());
            known != shared.end() && (known->second.expired() || known->second.lock() == FProxy->Nodes))
            shared.erase(known);
    }
    // The links go with the struct, and the nodes go too once no other shape shares them.
    // References got earlier from Geometry or State may dangle from here on.
    FProxy.reset();
    FProxyKnown = false;
}

TAbstractGeometryNode& TShape::Geometry()
{
    const TGeometryProxy& proxy = Proxy();
    return proxy ? *proxy.Geometry : *FOriginalGeometry;
}

const TX3DGraphTraverseState& TShape::State()
{
    return Proxy().StateOr(FOriginalState);
}

void TShape::SetLights(const TLightInstancesList& lights)
{
    // Both states are written, since State returns that of the proxy where there is one and the
    // renderer would otherwise see the old lights.
    FOriginalState.Lights = lights;
    if (FProxy && FProxy->Nodes->State)
        FProxy->Nodes->State->Lights = lights;
}

std::string TShape::AncestorName(size_t generation) const
{
    return FAncestors[generation] ? FAncestors[generation]->X3DName() : std::string();
}

std::string TShape::NiceName() const
{
    // Each ancestor is put in front of what is there, nearest first: Box becomes Shape1/Box, then
    // Group1/Shape1/Box. Missing ancestors leave no empty part.
    std::string name = FOriginalGeometry->NiceName();
    for (const TNodeRef& ancestor : FAncestors)
        if (ancestor)
            name.insert(0, ancestor->X3DName() + '/');
    return name;
}

bool TShape::Collidable() const
{
    // Without a shape node there is nothing to turn collisions off but the state, so such a shape
    // collides by default.
    return FOriginalState.InsideIgnoreCollision == 0 && (!Node() || Node()->Collision() != TShapeCollision::scNone);
}

bool TShape::CollidesAsBox() const
{
    // One that never collides keeps its triangles for the pointer, which picks what is drawn.
    return Node() && Node()->Collision() == TShapeCollision::scBox;
}

bool TShape::ShadowCaster() const
{
    if (Node() && !Node()->CastShadow())
        return false;
    // Casting is the default: a shape is left out only if its node or its appearance says so.
    const TAppearanceNode* appearance = Node() ? Node()->Appearance() : nullptr;
    return !appearance || appearance->ShadowCaster();
}

void TShape::AppendShapes(TShapeList& shapes, TShapeFilter filter)
{
    if ((!filter.OnlyVisible || Visible()) && (!filter.OnlyCollidable || Collidable()))
        shapes.push_back(this);
}

const TBox3D& TShape::LocalBoundingBox()
{
    return Cached(Seldom().LocalBoundingBox, [&] {
        if (const std::optional<TBox3D> posed = PosedBoundingBox())
            return *posed;
        return FOriginalGeometry->LocalBoundingBox(FOriginalState, ProxyToMeasure());
    });
}

// Does not go through LocalBoundingBox: the geometry is given the state and measures itself in the
// scene's coordinates. Just the box of a pose is made locally and then transformed.
const TBox3D& TShape::BoundingBox()
{
    return Cached(FBoundingBox, [&] {
        if (const std::optional<TBox3D> posed = PosedBoundingBox())
            return posed->Transform(FOriginalState.Transform());
        return FOriginalGeometry->BoundingBox(FOriginalState, ProxyToMeasure());
    });
}

bool TShape::PosedByShader() const
{
    // A skin on the CPU has moved the vertices of the arrays themselves, and keeps their bind pose aside.
    return FOriginalState.SkinnedAnimatedShape() && !FOriginalGeometry->InternalBindPose &&
           FOriginalState.Skin->InternalMeshCalculation() != TSkinNode::TInternalMeshCalculation::mcCpu;
}

std::optional<TBox3D> TShape::PosedBoundingBox()
{
    // A box declared on the node wins over the pose. No value from here means that the caller
    // measures the geometry instead.
    if (!PosedByShader() || (Node() && !Node()->BBox().IsEmpty()))
        return std::nullopt;
    TSkinNode& skin = *FOriginalState.Skin;
    const std::span<const TMatrix4> joints = skin.InternalJointMatrix();
    // Each joint needs its matrix. If the skin has 20 joints but 19 matrices, the pose cannot be
    // used yet and the geometry's own box serves.
    if (joints.empty() || joints.size() != skin.FdJoints.Count())
        return std::nullopt;

    // These bounds depend on the vertices and their weights but not on the pose, so they outlive
    // InternalSkinMoved and each new pose costs just the last line. LocalGeometryChanged drops
    // them.
    std::shared_ptr<const TSkinnedBounds>& bounds = Seldom().SkinnedBounds;
    if (!bounds) {
        const TCoordinates coordinates = FOriginalGeometry->InternalCoord(FOriginalState).value_or(TCoordinates());
        const TSkinWeightsJoints skinning = FOriginalGeometry->SkinWeightsJoints().value_or(TSkinWeightsJoints());
        bounds = skin.InternalSkinnedBounds().Bounds(coordinates, skinning, joints.size());
        if (!bounds)
            bounds = std::make_shared<const TSkinnedBounds>(coordinates.Points, skinning, joints.size());
    }
    return bounds->Posed(joints);
}

bool TShape::InternalSkinMoved()
{
    if (!PosedByShader())
        return false;

    // The drawn triangles follow the pose, and so does the box, unless the shape declares one.
    if (Node() && !Node()->BBox().IsEmpty()) {
        // The collision triangles are those of the declared box, which the joints do not move, so
        // just the drawn ones are stale.
        if (CollidesAsBox())
            FreeDrawnTriangles();
        else
            FreeOctreeTriangles();
        return true;
    }
    // No declared box here, so the pose decides the local box, and the scene box and the sphere
    // that follow from it. All three go, along with the triangles.
    if (FSeldom)
        FSeldom->LocalBoundingBox.reset();
    DropSceneBounds();
    FreeOctreeTriangles();
    return true;
}

const TBoundingSphere& TShape::BoundingSphere()
{
    return Cached(Seldom().BoundingSphere, [&] { return BoundingBox().BoundingSphere(); });
}

float TShape::BoundingSphereRadius()
{
    return std::sqrt(BoundingSphere().RadiusSqr);
}

TFrustumCollisionPossible TShape::FrustumBoundingSphereCollisionPossible(const TFrustum& frustum)
{
    const TBoundingSphere& sphere = BoundingSphere();
    return frustum.SphereCollisionPossible(sphere.Center, sphere.RadiusSqr);
}

bool TShape::FrustumBoundingSphereCollisionPossibleSimple(const TFrustum& frustum)
{
    const TBoundingSphere& sphere = BoundingSphere();
    return frustum.SphereCollisionPossibleSimple(sphere.Center, sphere.RadiusSqr);
}

size_t TShape::VerticesCount()
{
    // The count comes from what is drawn, so it needs the proxy even for a primitive.
    return Cached(Seldom().VerticesCount, [&] { return FOriginalGeometry->VerticesCount(FOriginalState, Proxy()); });
}

size_t TShape::TrianglesCount()
{
    return Cached(FTrianglesCount, [&] { return FOriginalGeometry->TrianglesCount(FOriginalState, ProxyToMeasure()); });
}

// The sphere is made from the scene box, so the two must go together. The local box stays, since a
// move of the shape does not alter it.
void TShape::DropSceneBounds()
{
    FBoundingBox.reset();
    if (FSeldom)
        FSeldom->BoundingSphere.reset();
}

void TShape::Changed(bool inactiveOnly, TX3DChanges changes)
{
    // Goes before the rest, because LocalGeometryChanged tells the scene, and whatever then asks
    // the shape for its geometry must not get the old proxy.
    if (changes.Intersects(ProxyChanges))
        FreeProxy();
    if (changes.Intersects(FontChanges))
        ReleaseFont(*FOriginalGeometry);
    if (changes.Intersects({chTransform, chBBox, chEverything}))
        DropSceneBounds();

    // The declared box feeds the local box and, for a shape that collides as its box, the
    // collision triangles. Triangles made from the geometry itself are not touched by it.
    if (changes.Contains(chBBox)) {
        if (FSeldom)
            FSeldom->LocalBoundingBox.reset();
        if (CollidesAsBox())
            FreeOctreeTriangles();
    }

    if (changes.Contains(chCoordinate))
        LocalGeometryChanged(true);
    if (changes.Intersects(StructureChanges))
        LocalGeometryChanged(false);

    if (ParentScene() && !inactiveOnly)
        ParentScene()->VisibleChangeHere({TVisibleChange::vcVisibleGeometry, TVisibleChange::vcVisibleNonGeometry});
}

void TShape::LocalGeometryChanged(bool coordinatesOnly)
{
    // The first change just leaves a mark, as exchange returns false; the second finds true and
    // makes the shape dynamic, which it then stays.
    if (std::exchange(FLocalGeometryWasChanged, true) && DisableAutoDynamicGeometry == 0)
        FDynamicGeometry = true;

    // When the collision octree is built from a declared box, new vertices leave it right and only
    // the drawn triangles are dropped. CollidesAsBox comes first as it also ensures that there is
    // a node to ask.
    const bool octreeIsDeclaredBox = CollidesAsBox() && !Node()->BBox().IsEmpty();
    if (octreeIsDeclaredBox)
        FreeDrawnTriangles();
    else
        FreeOctreeTriangles();

    if (FSeldom) {
        FSeldom->Normals.Clear();
        FSeldom->SkinnedBounds.reset();
        FSeldom->LocalBoundingBox.reset();
        FSeldom->VerticesCount.reset();
    }
    FTrianglesCount.reset();
    DropSceneBounds();

    // New positions alone keep the shadow volumes and void just their list of casters. A change of
    // structure throws the whole object away, to be made again by InternalShadowVolumes.
    if (!coordinatesOnly)
        FreeShadowVolumes();
    else if (FSeldom && FSeldom->ShadowVolumes)
        FSeldom->ShadowVolumes->InvalidateTrianglesListShadowCasters();

    // Comes after all the resets, so that code run by the scene in answer measures the new
    // geometry.
    if (ParentScene())
        ParentScene()->InternalGeometryChanged(coordinatesOnly ? TGeometryChange::gcLocalGeometryChangedCoord
                                                               : TGeometryChange::gcLocalGeometryChanged,
                                               this);
}

bool TShape::FastTransformUpdateCore(const TTransformation& transformation)
{
    // Replaces the transformation without touching proxy, local box, counts or triangles, which
    // are all in local coordinates. The fog scale is read from the group as it is now, so the
    // group must have been moved before its shapes.
    FOriginalState.Transformation = transformation;
    if (FLocalFogGroup)
        FOriginalState.LocalFogScale = FLocalFogGroup->InnerScale();
    // A proxy's state is a copy made earlier, so it has to be brought up to date by hand. A proxy
    // without one uses the original state, set above.
    if (FProxy && FProxy->Nodes->State) {
        FProxy->Nodes->State->Transformation = transformation;
        FProxy->Nodes->State->LocalFogScale = FOriginalState.LocalFogScale;
    }

    DropSceneBounds();
    return true;
}

// Lets go of the links while the old child nodes are still in place; InternalAfterChange then
// links whatever nodes it finds. The two must come in pairs, as in between the shape is tied to
// none of its nodes.
void TShape::InternalBeforeChange()
{
    FreeProxy();
    UnAssociateAll();
}

void TShape::InternalAfterChange()
{
    AssociateOriginalNodes();
}

TShapeShadowVolumes& TShape::InternalShadowVolumes()
{
    // Made on first use and bound to this shape by reference, so it must not outlive the shape.
    std::unique_ptr<TShapeShadowVolumes>& volumes = Seldom().ShadowVolumes;
    if (!volumes)
        volumes = std::make_unique<TShapeShadowVolumes>(*this);
    return *volumes;
}

void TShape::FreeShadowVolumes()
{
    if (FSeldom)
        FSeldom->ShadowVolumes.reset();
}

} // namespace tarn
