/*
 * Builds one shape out of several by writing their transformed points and shifted indexes into
 * nodes that it keeps from pass to pass. `Begin` borrows state, fog and appearance from the first
 * shape and adds its geometry, `Add` appends the others, `Finish` announces the new geometry, and
 * `Release` lets go of the borrowed state. The choice made in `Begin` between scene and world
 * coordinates holds for all that is added afterwards, so the calls must keep this order.
 */
#include "renderer/batching/MergedShape.h"

#include "renderer/pipeline/GLShape.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

namespace tarn {
namespace {

TX3DGraphTraverseState BareState(TShapeNode& shapeNode)
{
    TX3DGraphTraverseState state;
    state.ShapeNode = &shapeNode;
    return state;
}

} // namespace

TMergedShape::TMergedShape(TMergePipeline pipeline)
    : FPipeline(pipeline), FShapeNode(MakeNode<TShapeNode>()), FCoords(MakeNode<TCoordinateNode>())
{
    if (HasFaces(pipeline))
        FGeometry = MakeNode<TIndexedFaceSetNode>();
    else
        FGeometry = MakeNode<TIndexedTriangleSetNode>();
    if (HasTexCoords(pipeline))
        FTexCoords = MakeNode<TTextureCoordinateNode>();

    FGeometry->FdCoord.SetValue(FCoords);
    FGeometry->FdTexCoord.SetValue(FTexCoords);
    FShapeNode->FdGeometry.SetValue(FGeometry);

    FShape = std::make_unique<TGLShape>(nullptr, *FGeometry, BareState(*FShapeNode), nullptr);
    // The nodes stay the same while their contents change, so arrays found by node would be stale.
    // This gives each request to the renderer's cache a key of its own.
    FShape->DisableSharedCache = true;
    FCollected.Shape = FShape.get();
}

TMergedShape::~TMergedShape() = default;

void TMergedShape::Begin(const TCollectedShape& first)
{
    FInSceneCoordinates = IsBoundToScene(first);
    // The copy brings the first shape's own pointer along, so `Shape` has to be set back to the
    // merged one.
    FCollected = first;
    FCollected.Shape = FShape.get();
    if (!FInSceneCoordinates)
        FCollected.SceneTransform = &TCollectedShape::Untransformed;

    // The textures come prepared: the first shape has seen to that.
    TX3DGraphTraverseState state = first.Shape->State();
    // `Add` takes the points through this transformation already; left in the state, it would
    // apply twice.
    state.Transformation = {};
    state.ShapeNode = FShapeNode.Get();
    FShape->InternalBorrowState(state);
    FShape->Fog = first.Shape->Fog;
    FShapeNode->FdAppearance.SetValue(state.Appearance);
    FShapeNode->SetShading(first.Shape->Node()->Shading());
    CopyGeometrySettings(static_cast<TAbstractComposedGeometryNode&>(first.Shape->Geometry()));

    FCoords->FdPoint.EditItems().clear();
    FGeometry->CoordIndexField()->EditItems().clear();
    if (FTexCoords)
        FTexCoords->FdPoint.EditItems().clear();
    Add(first);
}

void TMergedShape::CopyGeometrySettings(const TAbstractComposedGeometryNode& source)
{
    FGeometry->FdNormalPerVertex.SetValue(source.FdNormalPerVertex.Value());
    FGeometry->FdSolid.SetValue(source.FdSolid.Value());
    FGeometry->FdCcw.SetValue(source.FdCcw.Value());

    if (auto* faces = NodeCast<TIndexedFaceSetNode>(FGeometry.Get())) {
        const auto& sourceFaces = static_cast<const TIndexedFaceSetNode&>(source);
        faces->FdConvex.SetValue(sourceFaces.FdConvex.Value());
        faces->FdCreaseAngle.SetValue(sourceFaces.FdCreaseAngle.Value());
    }
}

void TMergedShape::Add(const TCollectedShape& source)
{
    auto& geometry = static_cast<TAbstractComposedGeometryNode&>(source.Shape->Geometry());
    const TX3DGraphTraverseState& state = source.Shape->State();

    std::vector<TVector3>& points = FCoords->FdPoint.EditItems();
    // Taken before the points are added: with 4 points there already, the source's 0 1 2 become 4
    // 5 6.
    const auto firstVertex = static_cast<int32_t>(points.size());
    const TMatrix4 transform = FInSceneCoordinates ? state.Transform() : *source.SceneTransform * state.Transform();
    for (const TVector3& point : geometry.InternalCoordinates(state).Points)
        points.push_back(transform.MultPoint(point));

    if (FTexCoords) {
        const auto& added = static_cast<TTextureCoordinateNode*>(geometry.FdTexCoord.Value())->FdPoint.Items();
        std::vector<TVector2>& texCoords = FTexCoords->FdPoint.EditItems();
        texCoords.insert(texCoords.end(), added.begin(), added.end());
    }

    std::vector<int32_t>& indexes = FGeometry->CoordIndexField()->EditItems();
    // The last face of a source may lack its -1, and would run on into the next one. Two sources
    // of 3 points with indexes 0 1 2 give 0 1 2 -1 3 4 5.
    if (HasFaces(FPipeline) && !indexes.empty() && indexes.back() >= 0)
        indexes.push_back(-1);
    for (const int32_t index : geometry.CoordIndexField()->Items())
        indexes.push_back(index < 0 ? index : index + firstVertex);
}

void TMergedShape::Finish()
{
    FShape->Changed(false, {TX3DChange::chCoordinate, TX3DChange::chTextureCoordinate, TX3DChange::chGeometry});
}

void TMergedShape::Release()
{
    // The points and indexes stay in their nodes until the next `Begin` clears them.
    FShape->InternalBorrowState(BareState(*FShapeNode));
    FShape->Fog = nullptr;
    FShapeNode->FdAppearance.SetValue(nullptr);
    FCollected.RenderOptions = nullptr;
}

} // namespace tarn
