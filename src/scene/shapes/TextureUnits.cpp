/*
 * Finds how many sets of texture coordinates a shape's vertices must carry. Textures name their
 * set by index and may share one, so the parts below take the highest index in use plus one and
 * combine by maximum, not by sum. The texture of a font is the exception and adds a set of its own
 * at the end.
 */
#include "scene/shapes/TextureUnits.h"

#include "scene/shapes/Shape.h"
#include "x3d/nodes/instantreality/CommonSurfaceShaderNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"

namespace tarn {

namespace {

int MainTextureUnits(const TX3DGraphTraverseState& state)
{
    const TAbstractTextureNode* texture = state.MainTexture().Texture;
    const auto* multi = NodeCast<TMultiTextureNode>(texture);
    // A multi-texture needs one set for each of its children, a single texture one, and no texture
    // none.
    return multi ? int(multi->FdTexture.Count()) : texture != nullptr;
}

int SurfaceShaderUnits(const TCommonSurfaceShaderNode& shader)
{
    // The ids come from the file, and each unit may take room in every vertex.
    constexpr int HighestId = 255;
    const auto units = [](const TSFNode& texture, int id) {
        // Id 3 needs four sets, 0 to 3, and id 1000 is cut to 255 and gives 256. An id without a
        // texture counts for nothing. The plus sign makes a temporary for `std::min`, which takes
        // references, so the constant needs no capture.
        return texture.Value() ? std::min(id, +HighestId) + 1 : 0;
    };

    return std::max({units(shader.FdMultiDiffuseAlphaTexture, shader.DiffuseTextureCoordinatesId()),
                     units(shader.FdDiffuseTexture, shader.DiffuseTextureCoordinatesId()),
                     units(shader.FdNormalTexture, shader.NormalTextureCoordinatesId()),
                     units(shader.FdAmbientTexture, shader.AmbientTextureCoordinatesId()),
                     units(shader.FdSpecularTexture, shader.SpecularTextureCoordinatesId()),
                     units(shader.FdShininessTexture, shader.ShininessTextureCoordinatesId())});
}

int MaterialUnits(const TX3DNode* material, TAbstractGeometryNode& geometry)
{
    int units = 0;
    const auto need = [&](const TSFNode& texture, std::string_view mapping) {
        // A texture mapped to index 2 raises the count to 3, even if sets 0 and 1 go unused.
        if (texture.Value())
            units = std::max(units, geometry.FindTextureMapping(mapping).TexCoordIndex + 1);
    };

    // The three tests do not exclude one another: a Material is a one-sided material as well, and
    // both its blocks count.
    if (const auto* oneSided = NodeCast<TAbstractOneSidedMaterialNode>(material)) {
        need(oneSided->FdEmissiveTexture, oneSided->EmissiveTextureMapping());
        need(oneSided->FdNormalTexture, oneSided->NormalTextureMapping());
    }
    if (const auto* phong = NodeCast<TMaterialNode>(material)) {
        need(phong->FdAmbientTexture, phong->AmbientTextureMapping());
        need(phong->FdDiffuseTexture, phong->DiffuseTextureMapping());
        need(phong->FdShininessTexture, phong->ShininessTextureMapping());
        need(phong->FdSpecularTexture, phong->SpecularTextureMapping());
        need(phong->FdOcclusionTexture, phong->OcclusionTextureMapping());
    }
    if (const auto* physical = NodeCast<TPhysicalMaterialNode>(material)) {
        need(physical->FdBaseTexture, physical->BaseTextureMapping());
        need(physical->FdMetallicRoughnessTexture, physical->MetallicRoughnessTextureMapping());
        need(physical->FdOcclusionTexture, physical->OcclusionTextureMapping());
    }
    return units;
}

int AppearanceUnits(const TAppearanceNode& appearance, TAbstractGeometryNode& geometry)
{
    // A surface shader takes the place of the material and the normal map, whose textures are then
    // not counted.
    if (const TCommonSurfaceShaderNode* shader = appearance.InternalCommonSurfaceShader())
        return SurfaceShaderUnits(*shader);
    return std::max(appearance.FdNormalMap.Value() ? 1 : 0, MaterialUnits(appearance.FdMaterial.Value(), geometry));
}

} // namespace

size_t TexCoordsNeeded(TShape& shape)
{
    const TX3DGraphTraverseState& state = shape.State();
    const int units =
        std::max(MainTextureUnits(state), state.Appearance ? AppearanceUnits(*state.Appearance, shape.Geometry()) : 0);
    // With two sets for the appearance, a shape with a font texture gets three.
    return units + (shape.OriginalGeometry().FontTextureNode() ? 1 : 0);
}

} // namespace tarn
