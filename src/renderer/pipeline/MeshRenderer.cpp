/*
 * Draws one shape from arrays that are already up to date, either through the fixed-function
 * pipeline or with a shader program. `Prepare` must come before `Draw`: it sets the culling,
 * completes the shader from the arrays and the material, and only then picks the program that
 * `Draw` gives its matrices and material. The two must agree on whether the shape has one flat
 * colour, so both ask `FlatColor`. The destructor undoes the state set for the arrays, even when
 * nothing was drawn.
 */
#include "renderer/pipeline/MeshRenderer.h"

#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "glbase/RenderContext.h"
#include "math/TransformMatrices.h"
#include "renderer/cache/X3DGLSLProgram.h"
#include "renderer/pipeline/ShapeDrawing.h"
#include "renderer/pipeline/TexCoordGeneration.h"
#include "renderer/pipeline/VertexArrays.h"
#include "x3d/graph/MaterialInfo.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/tarnengine/SkinNode.h"

#include <epoxy/gl.h>

namespace tarn {

namespace {

float OcclusionStrength(const TAppearanceNode* appearance)
{
    const TX3DNode* material = appearance ? appearance->FdMaterial.Value() : nullptr;
    if (const auto* phong = NodeCast<TMaterialNode>(material))
        return phong->OcclusionStrength();

    const auto* physical = NodeCast<TPhysicalMaterialNode>(material);
    return physical ? physical->OcclusionStrength() : 1;
}

void SetPhongUniforms(const TX3DGLSLProgram& program, const TPhongMaterialInfo& material, TTextureReplaces replaced)
{
    const float opacity = material.OpacityUnder(replaced);
    const TTarnColorRGB emissive = material.EmissiveColor();

    program.UniformTarn_MaterialDiffuseAlpha.SetValue(Vector4(material.MainColorUnder(replaced), opacity));
    program.UniformTarn_MaterialShininess.SetValue(material.ShininessExp());
    program.UniformTarn_MaterialReflectedHighlight.SetValue(material.ReflectedHighlight());
    program.UniformTarn_MaterialAmbient.SetValue(material.AmbientColorUnder(replaced));
    program.UniformTarn_MaterialSpecular.SetValue(material.SpecularColor());
    program.UniformTarn_MaterialEmissive.SetValue(emissive);
    program.UniformTarn_GlobalAmbient.SetValue(RenderContext->GlobalAmbient());
    program.UniformTarn_UnlitColor.SetValue(Vector4(emissive, opacity));
}

// Takes no replaced colours, unlike the Phong one, because `ApplyMaterial` in the renderer works
// those out for Phong materials only.
void SetPhysicalUniforms(const TX3DGLSLProgram& program, const TPhysicalMaterialInfo& material)
{
    program.UniformTarn_MaterialBaseAlpha.SetValue(Vector4(material.BaseColor(), material.Opacity()));
    program.UniformTarn_MaterialEmissive.SetValue(material.EmissiveColor());
    program.UniformTarn_MaterialMetallic.SetValue(material.Metallic());
    program.UniformTarn_MaterialRoughness.SetValue(material.Roughness());
}

} // namespace

TMeshRenderer::TMeshRenderer(TShapeDrawing& drawing, TShapeCache& cache)
    : FDrawing(drawing), FShader(drawing.Shader), FCache(cache), FArrays(cache.Arrays()),
      FShapeModelView(drawing.Shader.SceneModelView * drawing.State.Transform())
{}

TMeshRenderer::~TMeshRenderer()
{
    // The next shape sets its material before its own `Prepare` runs. Were this still on, OpenGL
    // would go on taking the diffuse colour from the current colour and ignore the one in that
    // material.
    if (GLFeatures->EnableFixedFunction)
        glDisable(GL_COLOR_MATERIAL);
    DisableTexCoordGeneration(FDrawing, FArrays);
}

void TMeshRenderer::Prepare(TTextureMatrices& textureMatrices, int pass, TX3DGLSLProgram* shadowMapProgram)
{
    FForShadowMap = shadowMapProgram != nullptr;
    SetFaceCulling();
    EnableTexCoordGeneration(FDrawing, FArrays, textureMatrices);
    // Needs `FForShadowMap`, which `FlatColor` reads, and must precede `GeneratedProgram`, which
    // looks for a program by the features that the shader has by then.
    CompleteShader();

    // Without lighting, OpenGL uses the colours of the vertices directly, so only a lit shape
    // needs them fed into its material. `FProgram` stays null on this path, which ends `Prepare`
    // early below.
    if (GLFeatures->EnableFixedFunction)
        GLSetEnabled(GL_COLOR_MATERIAL, FDrawing.Lighting && PerVertexColor());
    else
        FProgram = FForShadowMap ? shadowMapProgram : GeneratedProgram(pass);

    RenderContext->SetCurrentProgram(FProgram);
    if (!FProgram)
        return;

    if (!FForShadowMap)
        FShader.SetDynamicUniforms(*FProgram);
    FProgram->PrepareTextures(FDrawing.Options, FDrawing.BoundTextureUnits);
    FProgram->SetupUniforms(FDrawing.BoundTextureUnits);
}

size_t TMeshRenderer::Draw()
{
    if (GLFeatures->EnableFixedFunction) {
        if (FArrays.ForcedUnlitColor && FDrawing.Options.Mode() == TRenderingMode::rmFull)
            glColorv(*FArrays.ForcedUnlitColor);
        return DrawFixedFunction(FCache, FShader.NeedsNormals(), PerVertexColor());
    }

    // The cache entry may hold no program, and the shape is then left out and counts as no draw
    // calls.
    if (!FProgram)
        return 0;

    FProgram->UniformTarn_ModelViewMatrix.SetValue(FShapeModelView);
    FProgram->UniformTarn_ProjectionMatrix.SetValue(RenderContext->ProjectionMatrix());
    // OpenGL gives -1 for a uniform that the linked program does not use, and the normal matrix is
    // then not worth working out.
    if (FProgram->UniformTarn_NormalMatrix.Location != -1)
        FProgram->UniformTarn_NormalMatrix.SetValue(ModelViewToNormalMatrix(FShapeModelView));
    SetMaterialUniforms();
    return DrawWithProgram(FCache, *FProgram, FShapeModelView);
}

bool TMeshRenderer::PerVertexColor() const
{
    // A texture that takes the place of the diffuse colour takes that of the colours of the vertices too.
    return FDrawing.Options.Mode() == TRenderingMode::rmFull && FArrays.ColorType() != TColorPerVertexType::ctNone &&
           !FDrawing.TextureReplaces.DiffuseColor;
}

// The first case that fits wins, so the order matters: a shadow map ignores every colour, a solid
// colour beats the material, and a colour forced by the arrays beats the material's emission but
// not the main colour used when the options turn lighting off.
std::optional<TVector4> TMeshRenderer::FlatColor() const
{
    const TTarnRenderOptions& options = FDrawing.Options;
    const TMaterialInfo* material = FShader.Material;
    constexpr TVector4 OpaqueWhite = {1, 1, 1, 1};

    if (FForShadowMap)
        return OpaqueWhite;
    if (options.Mode() == TRenderingMode::rmSolidColor)
        return Vector4(options.SolidColor(), 1.0f);
    if (material && !options.Lighting())
        return Vector4(material->MainColorUnder(FDrawing.TextureReplaces),
                       material->OpacityUnder(FDrawing.TextureReplaces));
    if (FArrays.ForcedUnlitColor)
        return FArrays.ForcedUnlitColor;
    if (!material)
        return OpaqueWhite;
    if (FDrawing.MaterialModel == TLightingModel::lmUnlit)
        return Vector4(material->EmissiveColor(), material->Opacity());
    // VRML 1.0 lines without normals take no light, so their emission alone would leave them black.
    if (!FDrawing.Lighting && material->EmissiveColor() == BlackRGB && !FDrawing.Geometry.Lit(FDrawing.State))
        return Vector4(material->MainColor(), material->Opacity());
    // Getting here means that there is a material and that its model is not `lmUnlit`.
    // `SetMaterialUniforms` dereferences and casts the material on the strength of that.
    return std::nullopt;
}

void TMeshRenderer::SetFaceCulling() const
{
    const bool mirrored = FDrawing.Options.RobustNegativeScale() && FDrawing.State.MirrorsFaces(FShapeModelView, true);
    RenderContext->SetCullFace(FArrays.CullFace);
    // A mirroring transform reverses the winding of each face on the screen. Arrays with
    // counter-clockwise fronts that are mirrored give true != true, so clockwise faces count as
    // the front; clockwise arrays that are mirrored give counter-clockwise ones.
    RenderContext->SetFrontFaceCcw(FArrays.FrontFaceCcw != mirrored);
}

void TMeshRenderer::CompleteShader() const
{
    // Such a coordinate is the amount of fog itself.
    if (FArrays.FogCoordOffset() && FArrays.FogDirectValues)
        FShader.ModifyFog(TFogType::ftLinear, TFogCoordinateSource::fcPassedCoordinate, 1);

    if (PerVertexColor())
        FShader.EnableColorPerVertex(FArrays.ColorMode(), FArrays.ColorType());
    if (FArrays.FlatFaces())
        FShader.EnableFlatFaces();

    if (const TSkinNode* skin = FDrawing.GpuSkin(); skin && FDrawing.Geometry.SkinWeightsJoints())
        FShader.EnableSkinnedAnimation(skin->InternalJointMatrix());

    // An unlit program gets its colour from the single uniform that `SetMaterialUniforms` sets
    // when `FlatColor` has a value. Nothing that `FlatColor` reads may change between the two
    // calls, or the program would miss its values.
    FShader.LightingModel = FlatColor() ? TLightingModel::lmUnlit : FDrawing.MaterialModel;
    // Asks for the model of the material, not the one just given to the shader, so a physical
    // material drawn in a flat colour still counts as physical here.
    FShader.ColorSpaceLinear =
        ColorSpace == TColorSpace::csLinear || (ColorSpace == TColorSpace::csLinearWhenPhysicalMaterial &&
                                                FDrawing.MaterialModel == TLightingModel::lmPhysical);

    if (const TAppearanceNode* appearance = FDrawing.State.Appearance)
        FShader.EnableAppearanceEffects(appearance->FdEffects.Items());
    FShader.EnableGroupEffects(FDrawing.State.Effects.Items());
}

TX3DGLSLProgram* TMeshRenderer::GeneratedProgram(int pass) const
{
    TProgramReference& program = FDrawing.Shape.ProgramCache.At(pass);
    // While the features stay the same, the shape reuses its program without a search in the
    // shared cache. `program` refers to the slot in the shape, so the assignment also stores the
    // new one for the next drawing in this pass.
    if (!program || program.Key() != FShader.Features())
        program = RendererCache().Program(FShader, FDrawing.Shape);
    return program->ShaderProgram.get();
}

void TMeshRenderer::SetMaterialUniforms() const
{
    if (const std::optional<TVector4> color = FlatColor())
        FProgram->UniformTarn_MaterialEmissiveAlpha.SetValue(*color);
    else if (FDrawing.MaterialModel == TLightingModel::lmPhong)
        SetPhongUniforms(*FProgram, static_cast<const TPhongMaterialInfo&>(*FShader.Material),
                         FDrawing.TextureReplaces);
    else
        SetPhysicalUniforms(*FProgram, static_cast<const TPhysicalMaterialInfo&>(*FShader.Material));

    if (FProgram->UniformTarn_MaterialOcclusionStrength.Location != -1)
        FProgram->UniformTarn_MaterialOcclusionStrength.SetValue(OcclusionStrength(FDrawing.State.Appearance));
}

} // namespace tarn
