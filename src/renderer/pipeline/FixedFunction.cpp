/*
 * Sets the lighting, material and fog of OpenGL's fixed-function pipeline for `TRenderer`. Its
 * begin and end bracket a pass; between them the material is set for a shape before it is drawn,
 * and the fog only when it differs from the last one set. A lit shape's material goes into the
 * lighting equation, an unlit one's into the current colour.
 */
#include "renderer/pipeline/FixedFunction.h"

#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "renderer/pipeline/ShapeDrawing.h"
#include "renderer/pipeline/ShapeFog.h"
#include "renderer/textures/TextureCombiner.h"
#include "renderer/textures/TextureResource.h"
#include "x3d/graph/MaterialInfo.h"

#include <epoxy/gl.h>

namespace tarn {

namespace {

void ActivateFirstUnit()
{
    ActiveTexture(0);
    if (GLFeatures->UseMultiTexturing)
        glClientActiveTexture(GL_TEXTURE0);
}

// A material that is not Phong gives only its main colour, as diffuse. The other terms are still
// set, to black and 0, since OpenGL would otherwise keep those of the shape before.
void SetLitMaterial(const TMaterialInfo& material, const TPhongMaterialInfo* phong, TTextureReplaces replaced)
{
    const auto set = [&](GLenum parameter, const TTarnColorRGB& color) {
        glMaterialv(GL_FRONT_AND_BACK, parameter, Vector4(color, material.OpacityUnder(replaced)));
    };

    set(GL_DIFFUSE, material.MainColorUnder(replaced));
    set(GL_AMBIENT, phong ? phong->AmbientColorUnder(replaced) : BlackRGB);
    set(GL_SPECULAR, phong ? phong->SpecularColor() : BlackRGB);
    set(GL_EMISSION, phong ? phong->EmissiveColor() : BlackRGB);
    // Fixed function has only the half way highlight.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, phong ? phong->HalfWayShininessExp() : 0);
}

} // namespace

void FixedFunctionBegin()
{
    for (uint32_t unit = 0; unit < GLFeatures->MaxTextureUnits(); ++unit)
        DisableTexture(unit);
    ActivateFirstUnit();

    for (const GLenum capability :
         {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q, GL_COLOR_MATERIAL, GL_FOG})
        glDisable(capability);

    // Only chooses what the colours of vertices replace. `TMeshRenderer::Prepare` turns the
    // replacing on, and the ambient, specular and emission then stay as `SetLitMaterial` left
    // them.
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_NORMALIZE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
}

void FixedFunctionEnd()
{
    for (uint32_t light = 0; light < GLFeatures->MaxLights; ++light)
        glDisable(GL_LIGHT0 + light);
    // `TRenderer::RenderEnd` forgets its fog too, so both sides start the next pass with none.
    glDisable(GL_FOG);

    ActivateFirstUnit();
    SetModulatingCombiner();
}

void SetFixedFunctionMaterial(const TShapeDrawing& drawing)
{
    if (drawing.Options.Mode() == TRenderingMode::rmSolidColor)
        glColorv(drawing.Options.SolidColor());
    if (drawing.Options.Mode() != TRenderingMode::rmFull)
        return;

    const TMaterialInfo* material = drawing.Shader.Material;
    const auto* phong = dynamic_cast<const TPhongMaterialInfo*>(material);
    if (!material)
        glColorv(WhiteRGB);
    else if (drawing.Lighting)
        SetLitMaterial(*material, phong, drawing.TextureReplaces);
    else
        glColorv(Vector4(phong && phong->PureEmissive() ? phong->EmissiveColor()
                                                        : material->MainColorUnder(drawing.TextureReplaces),
                         material->OpacityUnder(drawing.TextureReplaces)));
}

void SetFixedFunctionFog(const std::optional<TShapeFog>& fog)
{
    GLSetEnabled(GL_FOG, fog.has_value());
    if (!fog)
        return;

    glFogv(GL_FOG_COLOR, Vector4(fog->Color, 1.0f));
    glHint(GL_FOG_HINT, GL_NICEST);
    if (fog->Type == TFogType::ftLinear) {
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 0);
        glFogf(GL_FOG_END, fog->VisibilityRange);
    } else {
        // Leaves 5% of the colour at the range of visibility.
        glFogi(GL_FOG_MODE, GL_EXP);
        // A range of 60 gives a density of 0.05, and at that distance exp(-0.05 * 60) = exp(-3),
        // about 0.0498.
        glFogf(GL_FOG_DENSITY, 3 / fog->VisibilityRange);
    }
}

} // namespace tarn
