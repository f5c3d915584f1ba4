/*
 * Keeps three line shapes whose coordinate nodes are refilled from another scene. UpdateEdges
 * compares the source and the observer with those of its last run: a changed source has its
 * triangle planes and edges gathered again, and either change renews the silhouette. The
 * silhouette is computed from the planes and shared edges that the gathering left, so gathering
 * has to come first.
 */
#include "viewer/DebugEdgesScene.h"

#include "base/Guards.h"
#include "scene/shadows/ShapeShadowVolumes.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "transform/AbstractRootTransform.h"
#include "transform/camera/Camera.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/LineSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/LinePropertiesNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"

namespace tarn {
namespace {

/// Segments of the points, two by two, in one colour.
TNodePtr<TShapeNode> LinesShape(const TNodePtr<TCoordinateNode>& coordinates, const TTarnColorRGB& color)
{
    auto lines = MakeNode<TLineSetNode>();
    lines->SetMode(TLineMode::lmPair);
    // The node is shared with the scene object that passes it, so new points set there later move
    // these lines without building the shape again.
    lines->SetCoord(coordinates);
    auto material = MakeNode<TMaterialNode>();
    // X3D does not light lines; they take their colour from the emissive part of the material.
    material->SetEmissiveColor(color);
    auto appearance = MakeNode<TAppearanceNode>();
    appearance->SetMaterial(material);
    auto shape = MakeNode<TShapeNode>();
    shape->SetAppearance(appearance);
    shape->SetGeometry(lines);
    return shape;
}

void SetPoints(TCoordinateNode& coordinates, const std::vector<TVector3>& points)
{
    // The camera often moves without changing the outline; equal points then cost a comparison and
    // leave the node untouched.
    if (coordinates.Point() != points)
        coordinates.SetPoint(points);
}

} // namespace

TDebugEdgesScene::TDebugEdgesScene()
    : FBorderCoord(MakeNode<TCoordinateNode>()), FBorderMatchingCoord(MakeNode<TCoordinateNode>()),
      FSilhouetteCoord(MakeNode<TCoordinateNode>())
{
    TNodePtr<TShapeNode> border = LinesShape(FBorderCoord, {0, 0, 1});
    auto thick = MakeNode<TLinePropertiesNode>();
    thick->SetLinewidthScaleFactor(3);
    // LinesShape makes a new appearance for each shape, so the width applies to the border lines
    // alone.
    border->Appearance()->SetLineProperties(thick);

    auto root = MakeNode<TX3DRootNode>();
    root->AddChildren(border);
    root->AddChildren(LinesShape(FBorderMatchingCoord, {1, 1, 1}));
    root->AddChildren(LinesShape(FSilhouetteCoord, {1, 1, 0}));
    Load(root);
}

TDebugEdgesScene::~TDebugEdgesScene() = default;

const std::vector<TVector3>& TDebugEdgesScene::BorderPoints() const
{
    return FBorderCoord->Point();
}

const std::vector<TVector3>& TDebugEdgesScene::BorderMatchingPoints() const
{
    return FBorderMatchingCoord->Point();
}

const std::vector<TVector3>& TDebugEdgesScene::SilhouettePoints() const
{
    return FSilhouetteCoord->Point();
}

void TDebugEdgesScene::UpdateEdges(TTarnScene& source)
{
    const TTarnCamera* camera = World() ? World()->MainCamera() : nullptr;
    if (!camera)
        return;
    TVector3 observer = camera->WorldView().Translation;
    // Planes and edges are in the source's coordinates, so the observer is brought there too. A
    // source that moves before a still camera therefore renews the outline as well.
    if (source.HasWorldTransform())
        observer = source.WorldToLocal(observer);

    const TSource state{&source, source.InternalGeometryStateId(), source.InternalShapesHash()};
    if (FSource != state) {
        GatherEdges(source);
        // Stored only after the gathering, so that one ended by an exception is tried again at the
        // next call. The observer is forgotten because the outline belongs to the old planes and
        // must be made anew even if the camera stands still.
        FSource = state;
        FObserver.reset();
    }
    if (FObserver != observer) {
        FObserver = observer;
        UpdateSilhouette(observer);
    }
}

void TDebugEdgesScene::GatherEdges(TTarnScene& source)
{
    ++FEdgesRebuilds;
    {
        // Marks every border edge that meets one of another shape, not only those before the first that meets none.
        const TScopedValue checkAll(WholeSceneManifoldCheckAll, true);
        // Called for the marks it leaves on the edges, which IsPairedWithAnotherShape reads in the
        // loop below; the result is not needed.
        source.InternalDetectedWholeSceneManifold(true);
    }

    FPlanes.clear();
    FSharedEdges.clear();
    std::vector<TVector3> border;
    std::vector<TVector3> borderMatching;
    for (TShape* shape : source.Shapes().TraverseList(ActiveVisibleShapes)) {
        TShapeShadowVolumes& volumes = shape->InternalShadowVolumes();
        const TMatrix4& transform = shape->Transformation().Transform;
        // Edges number the triangles within their own shape, while FPlanes holds those of all
        // shapes in a row. If the shapes before gave 12 planes, triangle 3 of this one is at 15.
        const auto first = static_cast<uint32_t>(FPlanes.size());
        for (const TTriangle3& triangle : volumes.TrianglesListShadowCasters()) {
            const TVector3 a = transform.MultPoint(triangle[0]);
            const TVector3 normal =
                CrossProduct(transform.MultPoint(triangle[1]) - a, transform.MultPoint(triangle[2]) - a);
            // For a point p the plane gives normal · (p - a), positive on the side the normal
            // points to. Only the sign is used, so the normal keeps its length. Each triangle adds
            // a plane, even one without area, or the indexes of the edges would shift.
            FPlanes.push_back(Vector4(normal, -DotProduct(normal, a)));
        }
        for (const TEdge& edge : volumes.ManifoldEdges())
            FSharedEdges.push_back({transform.MultPoint(edge.V0), transform.MultPoint(edge.V1),
                                    first + edge.Triangles[0], first + edge.Triangles[1]});
        for (const TEdge& edge : volumes.BorderEdges()) {
            std::vector<TVector3>& list = edge.IsPairedWithAnotherShape() ? borderMatching : border;
            list.push_back(transform.MultPoint(edge.V0));
            list.push_back(transform.MultPoint(edge.V1));
        }
    }
    SetPoints(*FBorderCoord, border);
    SetPoints(*FBorderMatchingCoord, borderMatching);
}

void TDebugEdgesScene::UpdateSilhouette(const TVector3& observer)
{
    const TVector4 point = Vector4(observer, 1);
    FFacing.resize(FPlanes.size());
    // Worked out once for each triangle, since several edges may ask about the same one.
    for (size_t i = 0; i < FPlanes.size(); ++i)
        FFacing[i] = WideDotProduct(FPlanes[i], point) > 0;

    FSilhouette.clear();
    // An edge is on the outline when just one of its two triangles faces the observer. For a cube
    // seen straight on, the four edges around the front face are taken, but not the diagonal
    // between its two triangles, as both face the observer.
    for (const TSharedEdge& edge : FSharedEdges)
        if (FFacing[edge.Triangle0] != FFacing[edge.Triangle1]) {
            FSilhouette.push_back(edge.V0);
            FSilhouette.push_back(edge.V1);
        }
    SetPoints(*FSilhouetteCoord, FSilhouette);
}

} // namespace tarn
