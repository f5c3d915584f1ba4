#pragma once

#include "images/AlphaChannel.h"
#include "math/Frustum.h"
#include "scene/geometry/NormalsCache.h"
#include "scene/octree/OctreeLimits.h"
#include "scene/shapes/ShapeTree.h"
#include "transform/Collisions.h"
#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

class TGeometryArrays;
class TShapeShadowVolumes;
class TSkinnedBounds;
class TShapeTreeTransform;
class TTriangleOctree;
struct TArraysSource;
struct TGeometryProxy;
struct TTraversingInfo;

/// While above 0, changes are not taken as a sign that a shape is animated. For code that edits geometry by hand.
inline int DisableAutoDynamicGeometry = 0;

/// While one lives on a thread, each shape works out its alpha channel once and keeps it: for the many passes of one
/// frame, as its shadow maps are drawn, when no event comes and no texture is loaded between them. An inner one leaves
/// the work to the outer.
class TAlphaChannelsKept {
public:
    TAlphaChannelsKept();
    ~TAlphaChannelsKept();
    TAlphaChannelsKept(const TAlphaChannelsKept&) = delete;
    TAlphaChannelsKept& operator=(const TAlphaChannelsKept&) = delete;

    /// Tells one living apart from those before it; 0 when none lives.
    static uint32_t Active();

private:
    bool FActive = false;
};

/// One geometry node at one place in the graph, with all that is derived from it. Each such thing is made on first
/// use and dropped by the change that spoils it.
class TShape : public TShapeTree {
public:
    /// The scene and the chain of ancestors may be null.
    TShape(TTarnSceneCore* parentScene, TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
           const TTraversingInfo* parentInfo);
    ~TShape() override;

    // Nodes and states.

    /// As found in the graph.
    TAbstractGeometryNode& OriginalGeometry() const;
    const TX3DGraphTraverseState& OriginalState() const { return FOriginalState; }

    /// The proxy and its state, where the geometry has them; else the originals. Valid until the geometry changes.
    TAbstractGeometryNode& Geometry();
    const TX3DGraphTraverseState& State();

    /// Of both states; this builds no proxy.
    const TTransformation& Transformation() const { return FOriginalState.Transformation; }
    const TLightInstancesList& Lights() const { return FOriginalState.Lights; }
    void SetLights(const TLightInstancesList& lights);
    /// The transform group whose children have the scale of the group that the LocalFog fogs, read again on every move;
    /// null where no move can change that scale. It is an ancestor of the shape.
    void SetLocalFogGroup(const TShapeTreeTransform* group) { FLocalFogGroup = group; }
    /// For a shape outside any scene that is drawn in the look of others. It neither holds nor follows the nodes.
    void InternalBorrowState(const TX3DGraphTraverseState& state) { FOriginalState = state; }

    /// Null for VRML 1.0 geometry.
    TAbstractShapeNode* Node() const { return FOriginalState.ShapeNode; }

    /// Null where the path from the root is shorter.
    TX3DNode* GeometryParentNode() const { return FAncestors[0].Get(); }
    TX3DNode* GeometryGrandParentNode() const { return FAncestors[1].Get(); }
    TX3DNode* GeometryGrandGrandParentNode() const { return FAncestors[2].Get(); }
    std::string GeometryParentNodeName() const { return AncestorName(0); }
    std::string GeometryGrandParentNodeName() const { return AncestorName(1); }
    std::string GeometryGrandGrandParentNodeName() const { return AncestorName(2); }

    /// The names of those three and of the geometry, as a path.
    std::string NiceName() const;
    std::string DebugInfoWithoutChildren() const override { return NiceName(); }

    bool Visible() const { return FOriginalState.InsideInvisible == 0; }
    bool Collidable() const;
    bool ShadowCaster() const;

    // Measures. All but the first are in the scene's coordinates.

    const TBox3D& LocalBoundingBox();
    const TBox3D& BoundingBox();
    const TBoundingSphere& BoundingSphere();
    TVector3 BoundingSphereCenter() { return BoundingSphere().Center; }
    float BoundingSphereRadius();
    TFrustumCollisionPossible FrustumBoundingSphereCollisionPossible(const TFrustum& frustum);
    bool FrustumBoundingSphereCollisionPossibleSimple(const TFrustum& frustum);

    size_t VerticesCount();
    size_t TrianglesCount();

    /// Whether the renderer poses the vertices, which the arrays keep in the bind pose of their skin.
    bool PosedByShader() const;

    // Changes.

    /// Drops what these changes spoil and, unless `inactiveOnly`, asks for a redraw. A descendant adds its own caches.
    virtual void Changed(bool inactiveOnly, TX3DChanges changes);

    /// Whether the geometry has changed more than once, and so is likely to change again.
    bool DynamicGeometry() const { return FDynamicGeometry; }

    /// The skin of the shape has moved its joints. Tells whether that moved the triangles that are drawn, which the
    /// shape then drops with its box.
    bool InternalSkinMoved();

    /// Around code that replaces the geometry's child nodes without telling the scene.
    void InternalBeforeChange();
    void InternalAfterChange();

    // Textures.

    bool EnumerateTextures(TEnumerateShapeTexturesFunction visit) override;
    bool UsesTexture(const TAbstractTextureNode& texture);

    /// What the appearance asks for, or else what its material, colours and textures need. While a
    /// `TAlphaChannelsKept` lives, said once and kept.
    TAlphaChannel AlphaChannel();
    bool Blending() { return AlphaChannel() == TAlphaChannel::acBlending; }

    // Triangles.

    /// What an arrays generator needs of the shape, its cached normals included. Valid until the geometry changes.
    TArraysSource ArraysSource();
    /// With faces and texture coordinates: as many sets as its textures need, and at least `leastTexCoords`.
    /// Geometry that has no generator gives one side of its box.
    TGeometryArrays GeometryArrays(size_t leastTexCoords = 0);

    void LocalTriangulate(const TTriangleEvent& visit, bool frontFaceAlwaysCcw = false);
    /// The same with positions, but not normals, in the scene's coordinates; there, with `frontFaceAlwaysCcw`, front
    /// faces are counter-clockwise also under a mirroring transformation.
    void Triangulate(const TTriangleEvent& visit, bool frontFaceAlwaysCcw = false);

    /// In local coordinates. Null unless the shape is collidable and its scene has precise collisions.
    TTriangleOctree* InternalOctreeTriangles();
    /// The same for any shape.
    TTriangleOctree& RequireOctreeTriangles();
    /// The triangles that are drawn, which a pointer picks: those of the collisions, unless the shape collides as its
    /// box.
    TTriangleOctree& RequireDrawnTriangles();
    void FreeOctreeTriangles();
    /// For the next octree that is built.
    TOctreeLimits InternalTriangleOctreeLimits = {.MaxDepth = 10, .LeafCapacity = 32};

    // Shadows.

    TShapeShadowVolumes& InternalShadowVolumes();
    void FreeShadowVolumes();
    /// The GeneratedShadowMap nodes of the lights whose shadows fall on the shape.
    TNodeRefs InternalShadowMaps;

protected:
    size_t MaxShapesCountCore() override { return 1; }
    void AppendShapes(TShapeList& shapes, TShapeFilter filter) override;
    bool FastTransformUpdateCore(const TTransformation& transformation) override;

private:
    struct TProxy;

    std::string AncestorName(size_t generation) const;
    void AssociateOriginalNodes();
    bool CollidesAsBox() const;
    void FreeDrawnTriangles();
    void ForgetPointerOver();

    /// Empty for a geometry that needs none.
    const TGeometryProxy& Proxy();
    /// Null for a geometry that needs none.
    std::shared_ptr<TGeometryProxy> SharedProxy();
    TGeometryProxy ProxyToMeasure();
    void FreeProxy();

    void DropSceneBounds();
    void LocalGeometryChanged(bool coordinatesOnly);

    /// Where the joints of the skin put the shape, for one that is posed by the shader and declares no box.
    std::optional<TBox3D> PosedBoundingBox();
    TAlphaChannel FindAlphaChannel();

    TNodePtr<TAbstractGeometryNode> FOriginalGeometry;
    TX3DGraphTraverseState FOriginalState;
    const TShapeTreeTransform* FLocalFogGroup = nullptr;
    std::array<TNodeRef, 3> FAncestors;
    /// The state points to it until the rebuild that follows its replacement.
    TNodeRef FAppearance;

    std::unique_ptr<TProxy> FProxy;
    bool FProxyKnown = false;
    bool FLocalGeometryWasChanged = false;
    bool FDynamicGeometry = false;

    /// What only some shapes are asked for: those drawn from arrays of their own, those that collide or cast shadow
    /// volumes, those that are measured. A model that uses its nodes again and again makes millions of shapes, most of
    /// which are only drawn from the arrays of another.
    struct TSeldom {
        std::optional<TBox3D> LocalBoundingBox;
        TNormalsCache Normals;
        std::optional<TBoundingSphere> BoundingSphere;
        std::optional<size_t> VerticesCount;
        std::shared_ptr<const TSkinnedBounds> SkinnedBounds;
        std::unique_ptr<TTriangleOctree> OctreeTriangles;
        /// Only for a shape that collides as its box.
        std::unique_ptr<TTriangleOctree> DrawnTriangles;
        std::unique_ptr<TShapeShadowVolumes> ShadowVolumes;
    };

    /// Made with the first of its parts that is asked for.
    TSeldom& Seldom();

    std::optional<TBox3D> FBoundingBox;
    std::optional<size_t> FTrianglesCount;
    /// What `AlphaChannel` said while the `TAlphaChannelsKept` of this number lived; 0 for none.
    uint32_t FAlphaChannelKeptBy = 0;
    TAlphaChannel FAlphaChannelKept = TAlphaChannel::acNone;
    /// Null until asked.
    std::unique_ptr<TSeldom> FSeldom;
};

} // namespace tarn
