#include "renderer/batching/Mergeability.h"

#include "glbase/RenderOptions.h"
#include "renderer/pipeline/CollectedShape.h"
#include "renderer/pipeline/GLShape.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/shape/AbstractMaterialNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/TextureInLighting.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"
#include "x3d/nodes/vrml1/Texture2Node_1.h"

#include <algorithm>
#include <array>

namespace tarn {
namespace {

/// Beyond these, copying a shape in every pass costs more than the draw call that is saved.
constexpr size_t MaxMergedVertices = 256;
constexpr size_t MaxMergedIndexes = 8 * MaxMergedVertices;

/// Shaders and skins work in the shape's own coordinates, which merging does away with; shadow maps are the shape's.
bool HasPlainState(const TCollectedShape& collected)
{
    const TX3DGraphTraverseState& state = collected.Shape->State();
    const TAppearanceNode* appearance = state.Appearance;
    if (appearance && (appearance->FdShaders.Count() > 0 || appearance->FdEffects.Count() > 0))
        return false;
    return state.ShapeNode && state.Effects.empty() && !state.Skin && collected.Shape->InternalShadowMaps.empty();
}

/// Merging takes the points through the placement of the shape, or through its part inside the scene, and draws them
/// unplaced: a part that mirrors would turn the faces, and the normals made anew from the points, inside out.
bool KeepsHandedness(const TCollectedShape& collected)
{
    return !collected.SceneTransform->Mirrors() && !collected.Shape->State().Transform().Mirrors();
}

bool HasOnlyPositionsAndTexCoords(TAbstractComposedGeometryNode& geometry)
{
    if (const auto* faces = NodeCast<TIndexedFaceSetNode>(&geometry))
        if (faces->FdColorIndex.Count() + faces->FdNormalIndex.Count() + faces->FdTexCoordIndex.Count() > 0)
            return false;
    return geometry.FdAttrib.Count() == 0 && !geometry.FdFogCoord.Value() && !geometry.FdColor.Value() &&
           !geometry.FdNormal.Value() && !geometry.FdTangent.Value();
}

bool HasTextures(TShape& shape)
{
    // Every state has a VRML 1.0 texture, which means nothing inside a Shape node.
    return shape.EnumerateTextures(
        [](TShape&, TAbstractTextureNode& texture) { return !texture.Is<TTexture2Node_1>(); });
}

/// An index beyond the shape's own vertices would reach into those of another.
bool IsSmallAndSound(std::span<const int32_t> indexes, size_t vertexCount, bool hasSeparators)
{
    if (vertexCount == 0 || vertexCount > MaxMergedVertices || indexes.size() > MaxMergedIndexes)
        return false;
    return (hasSeparators || indexes.size() % 3 == 0) && std::ranges::all_of(indexes, [&](int32_t index) {
               return index < 0 ? hasSeparators : static_cast<size_t>(index) < vertexCount;
           });
}

/// Whether the node's fields say all about its look.
bool IsPlainValue(const TX3DNode& node)
{
    return node.Is<TAppearanceNode>() || node.Is<TAbstractMaterialNode>() || node.Is<TTexturePropertiesNode>();
}

bool ShowSameFile(const TX3DNode* a, const TX3DNode* b)
{
    const auto* first = NodeCast<TImageTextureNode>(a);
    const auto* second = NodeCast<TImageTextureNode>(b);
    return first && second && !first->TextureUsedFullUrl().empty() &&
           first->TextureUsedFullUrl() == second->TextureUsedFullUrl();
}

bool LookAlike(const TX3DNode* a, const TX3DNode* b, int depth = 0);

bool FieldsLookAlike(const TX3DField& a, const TX3DField& b, int depth)
{
    if (const auto* node = a.As<TSFNode>())
        return LookAlike(node->Child(), b.As<TSFNode>()->Child(), depth + 1);
    return a.Equals(b);
}

bool LookAlike(const TX3DNode* a, const TX3DNode* b, int depth)
{
    // An appearance, its material, a texture and its properties.
    constexpr int MaxDepth = 3;

    if (a == b)
        return true;
    if (!a || !b || &a->Class() != &b->Class() || depth > MaxDepth || !(IsPlainValue(*a) || ShowSameFile(a, b)))
        return false;

    const auto fields = a->Fields();
    const auto otherFields = b->Fields();
    if (fields.size() != otherFields.size())
        return false;
    for (size_t i = 0; i < fields.size(); ++i)
        if (!FieldsLookAlike(fields[i], otherFields[i], depth))
            return false;
    return true;
}

bool GeometriesMatch(const TAbstractComposedGeometryNode& a, const TAbstractComposedGeometryNode& b)
{
    if (const auto* first = NodeCast<TIndexedFaceSetNode>(&a)) {
        const auto& second = static_cast<const TIndexedFaceSetNode&>(b);
        if (first->FdConvex.Value() != second.FdConvex.Value() || first->CreaseAngle() != second.CreaseAngle())
            return false;
    }
    return a.NormalPerVertex() == b.NormalPerVertex() && a.FdSolid.Value() == b.FdSolid.Value() &&
           a.FdCcw.Value() == b.FdCcw.Value();
}

bool SurroundingsMatch(const TCollectedShape& a, const TCollectedShape& b)
{
    const TX3DGraphTraverseState& first = a.Shape->State();
    const TX3DGraphTraverseState& second = b.Shape->State();
    // Files of different versions may light a texture by different rules.
    const bool sameTextureRule = std::ranges::all_of(std::array{1, 2, 3, 4}, [&](int components) {
        const TTextureReplaces one = TextureReplaces(first.Version, components);
        const TTextureReplaces other = TextureReplaces(second.Version, components);
        return one.DiffuseColor == other.DiffuseColor && one.Transparency == other.Transparency;
    });
    return sameTextureRule && a.Shape->Fog == b.Shape->Fog && first.LocalFogScale == second.LocalFogScale &&
           first.Lights.Equals(second.Lights) && first.ClipPlanes.Equals(second.ClipPlanes) &&
           (!IsBoundToScene(a) || PerfectlyEquals(*a.SceneTransform, *b.SceneTransform));
}

} // namespace

std::optional<TMergePipeline> MergeableWithAnything(const TCollectedShape& collected)
{
    using enum TMergePipeline;

    TGLShape& shape = *collected.Shape;
    auto* geometry = NodeCast<TAbstractComposedGeometryNode>(&shape.Geometry());
    const bool faces = geometry && geometry->Is<TIndexedFaceSetNode>();
    if (!geometry || !(faces || geometry->Is<TIndexedTriangleSetNode>()) || !HasOnlyPositionsAndTexCoords(*geometry) ||
        !HasPlainState(collected) || !KeepsHandedness(collected))
        return std::nullopt;

    const size_t vertexCount = geometry->InternalCoordinates(shape.State()).Points.size();
    if (!IsSmallAndSound(geometry->CoordIndexField()->Items(), vertexCount, faces))
        return std::nullopt;

    if (!geometry->FdTexCoord.Value()) {
        // A texture would be stretched over the box of the merged shape.
        if (HasTextures(shape))
            return std::nullopt;
        return faces ? mpFacesNoTexCoord : mpTrianglesNoTexCoord;
    }

    const auto* texCoords = NodeCast<TTextureCoordinateNode>(geometry->FdTexCoord.Value());
    if (!texCoords || texCoords->FdPoint.Count() != vertexCount || !texCoords->Mapping().empty())
        return std::nullopt;
    return faces ? mpFacesTexCoord : mpTrianglesTexCoord;
}

bool Mergeable(const TCollectedShape& a, const TCollectedShape& b)
{
    return a.DepthRange == b.DepthRange && a.Shape->Node()->Shading() == b.Shape->Node()->Shading() &&
           GeometriesMatch(static_cast<TAbstractComposedGeometryNode&>(a.Shape->Geometry()),
                           static_cast<TAbstractComposedGeometryNode&>(b.Shape->Geometry())) &&
           SurroundingsMatch(a, b) && a.RenderOptions->Equals(*b.RenderOptions) &&
           LookAlike(a.Shape->State().Appearance, b.Shape->State().Appearance);
}

bool IsBoundToScene(const TCollectedShape& shape)
{
    const TX3DGraphTraverseState& state = shape.Shape->State();
    const TFogFunctionality* fog = shape.Shape->Fog;
    return !state.Lights.empty() || !state.ClipPlanes.empty() || (fog && fog->Fog().Volumetric);
}

} // namespace tarn
