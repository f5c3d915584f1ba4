/*
 * Gives the textures of one shape their units and tells the shader and the arrays what they need.
 * EnableShapeTextures is the way in: it lets TTextureUnits bind the glyphs, the main texture, the
 * shadow maps, the joint texture, the normal map and the surface textures, in that order. The
 * count in BoundTextureUnits is shared by these steps, so an earlier step can leave a later one
 * without a unit. On the way the drawing's Needs collect the texture coordinates and normals to be
 * made. DisableShapeTextures later releases as many units as that count says.
 */
#include "renderer/pipeline/ShapeTextures.h"

#include "glbase/GLFeatures.h"
#include "glbase/RenderContext.h"
#include "renderer/Scene.h"
#include "renderer/pipeline/ShapeDrawing.h"
#include "renderer/textures/TextureCombiner.h"
#include "renderer/textures/TextureResource.h"
#include "x3d/nodes/instantreality/CommonSurfaceShaderNode.h"
#include "x3d/nodes/lighting/AbstractPunctualLightNode.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/shaders/ComposedShaderNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"

namespace tarn {

namespace {

using enum TSurfaceTexture;

// A multi-texture counts its whole list, whatever the entries are, because each entry keeps a unit
// of its own.
size_t TextureUnitsOf(const TX3DNode* node)
{
    if (const auto* multi = NodeCast<TMultiTextureNode>(node))
        return multi->FdTexture.Count();
    return NodeCast<TAbstractTextureNode>(node) ? 1 : 0;
}

// Looks through the fields that the shader node declares itself, both single nodes and lists. One
// field with a texture and a list of two plain textures make 3; fields of other types add nothing.
size_t DeclaredTextureUnits(const TComposedShaderNode& shader)
{
    size_t units = 0;
    for (const auto& member : shader.AddedMembers()) {
        const TX3DField* field = member->AsField();
        if (const auto* single = field ? field->As<TSFNode>() : nullptr)
            units += TextureUnitsOf(single->Value());
        else if (const auto* multiple = field ? field->As<TMFNode>() : nullptr)
            for (const TX3DNode* item : *multiple)
                units += TextureUnitsOf(item);
    }
    return units;
}

/// The sets of texture coordinates that a shape's own shader gets; 0 when it has no textures.
size_t TexCoordsForShader(const TShapeDrawing& drawing, const TComposedShaderNode& shader)
{
    // The glyph texture of a text counts as one more unit, so a shader without textures of its own
    // still gets 1 here when it draws text.
    const size_t units = DeclaredTextureUnits(shader) + (drawing.Shape.OriginalGeometry().FontTextureNode() ? 1 : 0);
    const auto* multi =
        NodeCast<TMultiTextureCoordinateNode>(drawing.Geometry.InternalTexCoord(drawing.State).value_or(nullptr));
    // The larger number wins, but never for a shader without textures. With 2 units and 4 sets of
    // coordinates the result is 4; with 2 units and 1 set it stays 2.
    if (units == 0 || !multi || multi->FdTexCoord.Count() <= units)
        return units;

    if (drawing.IsFirst())
        WritelnLog("TexCoord",
                   "Texture coords defined in VRML/X3D for {} texture units, using them all, even though we bound only "
                   "{} texture units. Reason: GLSL shaders may use them",
                   multi->FdTexCoord.Count(), units);
    return multi->FdTexCoord.Count();
}

// The mode asked for holds only in full rendering with textures, multitexturing and shaders.
// Otherwise it is bmNone, and EnableNormalMap then takes no unit.
TBumpMapping EffectiveBumpMapping(const TTarnRenderOptions& options)
{
    const bool possible = options.Textures() && options.Mode() == TRenderingMode::rmFull &&
                          GLFeatures->UseMultiTexturing && GLFeatures->Shaders;
    return possible ? options.BumpMapping() : TBumpMapping::bmNone;
}

/// Hands out the texture units of one drawing, in the order of the calls. A texture that finds none is left out.
class TTextureUnits {
public:
    explicit TTextureUnits(TShapeDrawing& drawing) : FDrawing(drawing), FShader(drawing.Shader) {}

    /// The glyphs of a text, then the main texture.
    void EnableColorTextures(TAbstractTextureNode* mainTexture)
    {
        TAbstractTextureNode* font = FDrawing.Shape.OriginalGeometry().FontTextureNode();
        // The glyphs come first and are combined with the material. A main texture that follows
        // them finds a unit in use, and so is combined with their result instead of starting from
        // the material again.
        EnableSingle(font, TColorSource::csMaterial);

        if (const auto* multi = NodeCast<TMultiTextureNode>(mainTexture))
            EnableMulti(*multi);
        else if (EnableSingle(mainTexture, FDrawing.BoundTextureUnits > 0 ? TColorSource::csPreviousTexture
                                                                          : TColorSource::csMaterial))
            FDrawing.TextureReplaces = FDrawing.State.MaterialReplacedBy(*mainTexture);
    }

    /// The maps of the lights that light the shape from the places the maps are made from, as many as one shape may
    /// receive; any other map would darken nothing, and must not keep out one that would. What cannot be shown is said
    /// once for the scene's load.
    void EnableShadowMaps()
    {
        auto* scene = dynamic_cast<TTarnScene*>(FDrawing.Shape.ParentScene());
        const uint32_t bound = GLFeatures->ShadowMapsOfOneShape();
        uint32_t lighting = 0;
        for (const TNodeRef& node : FDrawing.Shape.InternalShadowMaps) {
            auto* map = NodeCast<TGeneratedShadowMapNode>(node.Get());
            if (const TShader::TShadowMapReach reach = map ? FShader.Reach(*map) : TShader::TShadowMapReach{1, 0};
                reach.AtMapPlace == 0) {
                // A map that lights the shape from no place of its own is passed over before it is
                // counted, so it uses up neither the bound nor a texture unit.
                if (reach.Elsewhere > 0 && scene)
                    SayShiningFromElsewhere(*scene, *map, reach.Elsewhere);
                continue;
            }
            // Past the bound the others are only counted, for the warning.
            if (++lighting > bound) {
                // Counting on serves nothing but the warning below. Once that has been said for
                // the scene, or when there is no scene to remember it, the loop can end here.
                if (!scene || scene->InternalShadowMapsOfOneShapeSaid.Said())
                    break;
                continue;
            }
            if (const std::optional<int> unit = Bind(map)) {
                if (const size_t elsewhere = FShader.EnableShadowMap(*unit, *map); elsewhere > 0 && scene)
                    SayShiningFromElsewhere(*scene, *map, elsewhere);
            } else if (map && HasFreeUnit()) {
                // Reported only while a unit is still free, as the cause is then not a lack of
                // units. A map that merely came too late for a unit is left out silently.
                WritelnWarning("Shadow Map", "Shadow map \"{}\" has no renderer texture resource, cannot use it",
                               map->NiceName());
            }
        }

        // With a bound of 2 and 5 maps that light the shape, the first two were tried above and
        // the message speaks of 5 lights, at most 2 maps, and 3 lights without shadows.
        if (lighting > bound && scene && scene->InternalShadowMapsOfOneShapeSaid.First())
            WritelnWarning("Shadow Maps",
                           "Shape \"{}\" is lit by {} lights that cast shadows, but a shape receives at most {} "
                           "shadow maps: {} of them light it without shadows",
                           FDrawing.Shape.NiceName(), lighting, bound, lighting - bound);
    }

    // Takes a unit only if the joint matrices are read from a texture. For the other ways of
    // moving a skin, or with no skin on the graphics card, nothing is bound.
    void EnableJointTexture()
    {
        TSkinNode* skin = FDrawing.GpuSkin();
        if (!skin || skin->InternalMeshCalculation() != TSkinNode::TInternalMeshCalculation::mcGpuTexture)
            return;

        if (const std::optional<int> unit = Bind(&skin->InternalJointTexture()))
            FShader.SkinJointTextureUnit = *unit;
        else
            WritelnWarning("Skin", "Skin \"{}\" has no renderer texture resource for joint texture, cannot use it",
                           skin->NiceName());
    }

    // The first source that applies decides alone: the surface shader, then a material with a
    // normal texture, then the appearance. A surface shader without a normal texture therefore
    // means no bump mapping, even if the appearance has a normal map.
    void EnableBumpMapping(const TAppearanceNode& appearance)
    {
        const auto* material = NodeCast<TAbstractOneSidedMaterialNode>(appearance.FdMaterial.Value());
        if (const TCommonSurfaceShaderNode* surface = appearance.InternalCommonSurfaceShader())
            EnableNormalMap(surface->NormalTexture(), surface->NormalTextureCoordinatesId(), 1,
                            surface->NormalTextureParallaxHeight());
        else if (material && material->NormalTexture())
            EnableNormalMap(material->NormalTexture(), TexCoordIndex(material->NormalTextureMapping()),
                            material->NormalScale(), FDrawing.Options.BumpMappingParallaxHeight());
        else
            EnableNormalMap(appearance.NormalMap(), 0, 1, appearance.HeightMapScale());
    }

    /// The main texture of each material is bound already, and only asks for its coordinates here.
    void EnableSurfaceTextures(const TAppearanceNode& appearance)
    {
        // As with bump mapping, a surface shader hides the textures of the material next to it.
        // The order of the calls in each branch is also the order in which units are given out, so
        // when they run short the last textures are the ones left out.
        const TX3DNode* material = appearance.FdMaterial.Value();
        if (const TCommonSurfaceShaderNode* surface = appearance.InternalCommonSurfaceShader()) {
            EnableSurfaceShader(*surface);
        } else if (const auto* phong = NodeCast<TMaterialNode>(material)) {
            EnableMapped(stEmissive, phong->EmissiveTexture(), phong->EmissiveTextureMapping());
            EnableMapped(stAmbient, phong->AmbientTexture(), phong->AmbientTextureMapping());
            EnableMapped(stSpecular, phong->SpecularTexture(), phong->SpecularTextureMapping());
            EnableMapped(stShininess, phong->ShininessTexture(), phong->ShininessTextureMapping());
            EnableMapped(stOcclusion, phong->OcclusionTexture(), phong->OcclusionTextureMapping());
            RequireMapping(phong->DiffuseTexture(), phong->DiffuseTextureMapping());
        } else if (const auto* physical = NodeCast<TPhysicalMaterialNode>(material)) {
            EnableMapped(stEmissive, physical->EmissiveTexture(), physical->EmissiveTextureMapping());
            EnableMapped(stMetallicRoughness, physical->MetallicRoughnessTexture(),
                         physical->MetallicRoughnessTextureMapping());
            EnableMapped(stOcclusion, physical->OcclusionTexture(), physical->OcclusionTextureMapping());
            RequireMapping(physical->BaseTexture(), physical->BaseTextureMapping());
        } else if (const auto* unlit = NodeCast<TUnlitMaterialNode>(material)) {
            RequireMapping(unlit->EmissiveTexture(), unlit->EmissiveTextureMapping());
        }
    }

private:
    void SayShiningFromElsewhere(TTarnScene& scene, const TGeneratedShadowMapNode& map, size_t elsewhere) const
    {
        const TAbstractPunctualLightNode* light = map.Light();
        // Said once for each light, not for each shape: the shape named in the message is just the
        // first one that met the case.
        if (!scene.InternalShadowMapPlacesSaid.First(light))
            return;
        WritelnWarning("Shadow Maps",
                       "Light \"{}\" shines on shape \"{}\" also from other places than the one that its shadow "
                       "map is made from: {} of its instances light it without shadows",
                       light->NiceName(), FDrawing.Shape.NiceName(), elsewhere);
    }

    /// The resource may be gone with another shape that had the same texture, so it is prepared again if need be.
    TTextureResource* Resource(TAbstractTextureNode* node) const
    {
        if (!node || TTextureResources::Get(node))
            return TTextureResources::Get(node);
        if (!HasFreeUnit())
            return nullptr;

        // Loading binds the texture, which must not push out one that has its unit already.
        ActiveTexture(FDrawing.BoundTextureUnits);
        return TTextureResources::Prepare(FDrawing.Options, node);
    }

    // Texture units count from 0, so with a maximum of 8 the last one that can be handed out is
    // unit 7, while BoundTextureUnits is still 7.
    bool HasFreeUnit() const { return FDrawing.BoundTextureUnits < GLFeatures->MaxTextureUnits(); }

    // Returns the unit that was used and moves the count on only after success. With 2 units
    // bound, the texture goes to unit 2 and the count becomes 3; after a failure the next texture
    // gets the same unit.
    std::optional<int> Bind(TAbstractTextureNode* node)
    {
        const TTextureResource* resource = Resource(node);
        if (!resource || !HasFreeUnit() || !resource->Bind(FDrawing.BoundTextureUnits))
            return std::nullopt;
        return FDrawing.BoundTextureUnits++;
    }

    // Leaves the count alone, since its callers differ: EnableSingle moves it on only after
    // success, EnableMulti also after a failure.
    bool EnableOnFreeUnit(TX3DNode* node, const TTextureEnv& env)
    {
        auto* single = NodeCast<TAbstractSingleTextureNode>(node);
        TTextureResource* resource = Resource(single);
        return resource && resource->Enable(*single, FDrawing.BoundTextureUnits, FShader, env);
    }

    /// False when the texture is not drawn.
    bool EnableSingle(TAbstractTextureNode* node, TColorSource source)
    {
        TTextureEnv env = TTextureEnv::Init(TCombine::coModulate);
        env.RGB.Source = env.Alpha.Source = source;
        if (!node || !HasFreeUnit() || !EnableOnFreeUnit(node, env))
            return false;

        SetModulatingCombiner();
        // The color textures use the set of coordinates with the number of their unit. A main
        // texture on unit 1, after the glyphs on unit 0, thus asks for index 1, which makes two
        // sets.
        RequireTexCoord(FDrawing.BoundTextureUnits++);
        return true;
    }

    /// Each item has its unit, whether or not it can be shown: the texture coordinates go by the same numbers.
    void EnableMulti(const TMultiTextureNode& multi)
    {
        // The lists of modes, sources and functions may be shorter than the list of textures. The
        // missing entries are read as empty text, not past the end.
        const auto item = [](const TMFString& field, size_t index) {
            return index < field.Count() ? std::string_view(field.Items()[index]) : std::string_view();
        };
        // Without multitexturing only unit 0 exists for this loop, so a text whose glyphs already
        // hold it shows none of the items.
        const uint32_t unitCount = GLFeatures->UseMultiTexturing ? GLFeatures->MaxTextureUnits() : 1;
        FShader.MultiTextureColor = Vector4(multi.Color(), multi.Alpha());

        // The limit is on the units of the whole drawing, not on the items. With 8 units and
        // glyphs on unit 0, the items 0 to 6 go to units 1 to 7 and any further ones are dropped.
        for (size_t i = 0; i < multi.FdTexture.Count() && FDrawing.BoundTextureUnits < unitCount; ++i) {
            const auto env = TTextureEnv::Init(item(multi.FdMode, i), item(multi.FdSource, i),
                                               item(multi.FdFunction, i), FDrawing.IsFirst());
            // An item can be enabled and still have a mode that switches it off, so both are
            // checked. Its unit is then disabled but still counted, which keeps the later items on
            // their numbers.
            if (EnableOnFreeUnit(multi.FdTexture.Items()[i], env) && !env.Disabled)
                SetTextureCombiner(env, FShader.MultiTextureColor);
            else
                DisableTexture(FDrawing.BoundTextureUnits);
            RequireTexCoord(FDrawing.BoundTextureUnits++);
        }
    }

    void EnableNormalMap(TAbstractTextureNode* node, int texCoordIndex, float scale, float heightMapScale)
    {
        const TBumpMapping mode = EffectiveBumpMapping(FDrawing.Options);
        // The mode is checked before binding, so that a normal map that will not be used takes no
        // unit from the surface textures that follow.
        const std::optional<int> unit = node && mode != TBumpMapping::bmNone ? Bind(node) : std::nullopt;
        if (!unit)
            return;

        // An index below 0 means that no mapping was found, and the first set is used. The shader
        // and the arrays must be given the same index, or the tangent data would be made for other
        // coordinates than those sampled.
        texCoordIndex = std::max(texCoordIndex, 0);
        RequireTexCoord(texCoordIndex);
        FDrawing.Needs.ShapeBumpMappingUsed = true;
        FDrawing.Needs.ShapeBumpMappingTextureCoordinatesId = texCoordIndex;

        // An alpha channel in the normal map is taken as its height map. The mode passed on is
        // still the one asked for; this flag tells the shader whether there are heights to use.
        const bool heightMapInAlpha = node->AlphaChannelFinal() != TAlphaChannel::acNone;
        FShader.EnableBumpMapping(mode, *unit, texCoordIndex, scale, heightMapInAlpha, heightMapScale);
    }

    void EnableSurfaceShader(const TCommonSurfaceShaderNode& surface)
    {
        // The mask is only compared, never applied: another mask causes a warning on the first
        // drawing, and the texture is enabled all the same. The supported one is "a" for shininess
        // and "rgb" for the rest.
        const auto enable = [&](TSurfaceTexture kind, std::string_view name, TAbstractTextureNode* node,
                                int texCoordIndex, std::string_view mask) {
            const std::string_view supportedMask = kind == stShininess ? "a" : "rgb";
            if (node && mask != supportedMask && FDrawing.IsFirst())
                WritelnWarning("CommonSurfaceShader", "{}TextureChannelMask <> \"{}\" not implemented", name,
                               supportedMask);
            EnableSurfaceTexture(kind, node, texCoordIndex);
        };

        enable(stEmissive, "emissive", surface.EmissiveTexture(), surface.EmissiveTextureCoordinatesId(),
               surface.EmissiveTextureChannelMask());
        enable(stAmbient, "ambient", surface.AmbientTexture(), surface.AmbientTextureCoordinatesId(),
               surface.AmbientTextureChannelMask());
        enable(stSpecular, "specular", surface.SpecularTexture(), surface.SpecularTextureCoordinatesId(),
               surface.SpecularTextureChannelMask());
        enable(stShininess, "shininess", surface.ShininessTexture(), surface.ShininessTextureCoordinatesId(),
               surface.ShininessTextureChannelMask());

        // The diffuse texture gets no unit here, as it was bound with the color textures. Its
        // coordinates may have another number than its unit, so they are asked for separately.
        if (surface.DiffuseTexture() || surface.MultiDiffuseAlphaTexture())
            RequireTexCoord(surface.DiffuseTextureCoordinatesId());
    }

    void EnableMapped(TSurfaceTexture kind, TAbstractTextureNode* node, std::string_view mapping)
    {
        if (node)
            EnableSurfaceTexture(kind, node, TexCoordIndex(mapping));
    }

    void EnableSurfaceTexture(TSurfaceTexture kind, TAbstractTextureNode* node, int texCoordIndex)
    {
        // The type is looked up before a unit is taken. A texture without a type for shaders, or
        // one of type ttShader, is left out and leaves the count as it was.
        const TTextureResource* resource = Resource(node);
        const std::optional<TTextureType> type = resource ? resource->ShaderTextureType() : std::nullopt;
        if (!type || type == TTextureType::ttShader)
            return;

        if (const std::optional<int> unit = Bind(node)) {
            // Without a mapping it is sampled with the first coordinates, which may have to be generated.
            texCoordIndex = std::max(texCoordIndex, 0);
            FShader.EnableSurfaceTexture(kind, *type, *unit, texCoordIndex);
            RequireTexCoord(texCoordIndex);
        }
    }

    int TexCoordIndex(std::string_view mapping) const
    {
        return FDrawing.Geometry.FindTextureMapping(mapping).TexCoordIndex;
    }

    // An index of -1 asks for no coordinates at all here, unlike in EnableSurfaceTexture, where it
    // is raised to 0 first.
    void RequireMapping(const TAbstractTextureNode* node, std::string_view mapping)
    {
        if (node)
            RequireTexCoord(TexCoordIndex(mapping));
    }

    void RequireTexCoord(int64_t index)
    {
        // The index may come straight from the file.
        const int64_t count = std::clamp<int64_t>(index + 1, 0, GLFeatures->MaxTextureUnits());
        // Turns an index into a number of sets and only ever raises it: index 2 makes 3, and index
        // 0 after it leaves 3. The 64-bit parameter lets the largest int be increased without
        // overflow before the clamp cuts it to the number of units.
        FDrawing.Needs.TexCoordsNeeded = std::max<size_t>(FDrawing.Needs.TexCoordsNeeded, count);
    }

    // The count of bound units is kept in the drawing and not in this class, so that it outlives
    // this object and DisableShapeTextures can read it.
    TShapeDrawing& FDrawing;
    TShader& FShader;
};

// Points and indexed lines are drawn without textures, and so also without shadow maps, bump
// mapping and alpha test, which all depend on this answer in EnableShapeTextures.
bool IsTextured(const TAbstractGeometryNode& geometry)
{
    return !NodeCast<TPointSetNode>(&geometry) && !NodeCast<TIndexedLineSetNode>(&geometry);
}

void SetAlphaTest(const TShapeDrawing& drawing, bool enabled)
{
    // The context keeps its alpha test from one shape to the next, so a shape without one must
    // switch it off and not merely leave it.
    if (!enabled)
        return RenderContext->FixedFunctionAlphaTestDisable();

    const float cutoff = drawing.State.Appearance ? drawing.State.Appearance->AlphaCutoff() : 0.5f;
    RenderContext->FixedFunctionAlphaTestEnable(cutoff);
    // The shader needs the same cutoff as the fixed-function state. This is also what makes
    // Shader.AlphaTest() true, by which TShadowMapPrograms picks its program, so it must happen
    // before that choice.
    drawing.Shader.EnableAlphaTest(cutoff);
}

} // namespace

bool ShapeTextureForcesPhongShading(const TAppearanceNode& appearance)
{
    // With a surface shader the answer comes from its textures alone; the material and the
    // appearance's normal map are not looked at. The diffuse texture is missing from the list
    // because it does not force anything by itself.
    if (const TCommonSurfaceShaderNode* surface = appearance.InternalCommonSurfaceShader())
        return surface->AmbientTexture() || surface->EmissiveTexture() || surface->NormalTexture() ||
               surface->ShininessTexture() || surface->SpecularTexture();

    const auto* material = NodeCast<TAbstractOneSidedMaterialNode>(appearance.FdMaterial.Value());
    if (appearance.NormalMap() || (material && (material->EmissiveTexture() || material->NormalTexture())))
        return true;

    if (const auto* phong = NodeCast<TMaterialNode>(material))
        return phong->AmbientTexture() || phong->ShininessTexture() || phong->SpecularTexture() ||
               phong->OcclusionTexture();

    const auto* physical = NodeCast<TPhysicalMaterialNode>(material);
    // The cast gives null for any other material, and for none, so the check of the pointer makes
    // the answer false there.
    return physical && (physical->MetallicRoughnessTexture() || physical->OcclusionTexture());
}

void EnableShapeTextures(TShapeDrawing& drawing, bool bumpMappingAllowed)
{
    const TAppearanceNode* appearance = drawing.State.Appearance;
    // Must come before the textures, because whether the shape has a shader of its own decides
    // below which of them are bound.
    const TComposedShaderNode* ownShader =
        appearance ? drawing.Shader.EnableCustomShaderCode(appearance->FdShaders.Items()) : nullptr;

    // Neither that shader nor the fixed-function pipeline finds the plane of a triangle as it draws, and effects may
    // read the normals of the vertices.
    drawing.Needs.NormalsOfFlatFaces = ownShader || GLFeatures->EnableFixedFunction || !drawing.State.Effects.empty() ||
                                       (appearance && appearance->FdEffects.Count() > 0);

    TTextureUnits units(drawing);
    // Clears the value that was worked out as if the texture were drawn. EnableColorTextures sets
    // it again if that turns out to be so, and otherwise the material keeps its own color.
    drawing.TextureReplaces = {};
    bool textured = false;
    if (drawing.Options.Mode() != TRenderingMode::rmSolidColor) {
        const TMainTexture mainTexture = drawing.State.MainTexture(&drawing.Geometry);
        drawing.Shader.MainTextureMapping = mainTexture.TexCoordIndex;

        // A shader with textures of its own binds them itself, and gets no others.
        drawing.Needs.TexCoordsNeeded = ownShader ? TexCoordsForShader(drawing, *ownShader) : 0;
        // A need of 0 means either that there is no shader of its own or that it declares no
        // textures; both get the usual textures. A larger number means that the shader binds its
        // own, and the steps for textures below are skipped.
        textured = drawing.Needs.TexCoordsNeeded == 0 && drawing.Options.Textures() && IsTextured(drawing.Geometry);
        if (textured) {
            units.EnableColorTextures(mainTexture.Texture);
            // The small shadow map programs know no shadows, so maps bound for them would only use
            // up units. The color textures are still needed there, for the alpha test.
            if (!drawing.IntoShadowMapOnly())
                units.EnableShadowMaps();
        }
    }

    // Stands outside the checks for textures, because the joints move the vertices of an
    // untextured or solid-colored shape just as well. It comes before the normal map and surface
    // textures, which could otherwise take the last unit.
    units.EnableJointTexture();
    if (textured && appearance) {
        if (bumpMappingAllowed)
            units.EnableBumpMapping(*appearance);
        units.EnableSurfaceTextures(*appearance);
    }
    // The cutoff tests the alpha of the textures, so a shape marked acTest is drawn without the
    // test when its textures are off, in solid color for example.
    SetAlphaTest(drawing, textured && drawing.Shape.AlphaChannel() == TAlphaChannel::acTest);
}

void DisableShapeTextures(const TShapeDrawing& drawing)
{
    // Counts down to unit 0, so that with 3 units bound the order is 2, 1, 0 and the first unit is
    // the last one touched. The index is unsigned, hence the test on the count and the subtraction
    // in the call.
    for (uint32_t unit = drawing.BoundTextureUnits; unit > 0; --unit)
        DisableTexture(unit - 1);
}

} // namespace tarn
