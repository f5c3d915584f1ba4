/*
 * Sets up computed texture coordinates for the units whose entry in the arrays is not explicit,
 * and turns them off again. The generation mode decides between planes that yield one coordinate
 * each, a direction such as the normal or the reflection vector, and modes left wholly to the
 * shader. With fixed function, planes also go to glTexGen, and directions in world space change
 * the unit's texture matrix, which stays changed until `TTextureMatrices::Restore`. Disabling
 * walks the units again by the same test, so the arrays and `Needs.TexCoordsNeeded` must not
 * change between the two calls.
 */
#include "renderer/pipeline/TexCoordGeneration.h"

#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "renderer/pipeline/ShapeDrawing.h"
#include "renderer/pipeline/TextureMatrices.h"
#include "renderer/textures/TextureResource.h"
#include "transform/render/RenderingCamera.h"

#include <epoxy/gl.h>

namespace tarn {

namespace {

using enum TTextureCoordinateGeneration;

// Each coordinate is the dot product of its plane and (x, y, z, 1), so these copy the position: a
// vertex at (2, 5, 7) gets S = 2, T = 5 and R = 7.
constexpr TTextureGenerationVectors AxisPlanes = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

/// One plane for each coordinate, from S on.
void EnablePlanes(TShader& shader, uint32_t unit, TTexGenerationComponent space, std::span<const TVector4> planes)
{
    if (GLFeatures->EnableFixedFunction) {
        // OpenGL takes eye planes through the current matrix, and these are in eye space already.
        const bool eye = space == TTexGenerationComponent::tgEye;
        // The matrix mode has to be GL_MODELVIEW here, which is how `MultiplyFixedFunction` leaves
        // it.
        glPushMatrix();
        glLoadIdentity();
        // GL_S, GL_T, GL_R and GL_Q are consecutive values, so i = 2 sets R, and a fifth plane
        // would run past them.
        for (size_t i = 0; i < planes.size(); ++i) {
            glTexGeni(GL_S + i, GL_TEXTURE_GEN_MODE, eye ? GL_EYE_LINEAR : GL_OBJECT_LINEAR);
            glTexGenv(GL_S + i, eye ? GL_EYE_PLANE : GL_OBJECT_PLANE, planes[i]);
        }
        glPopMatrix();
    }

    for (size_t i = 0; i < planes.size(); ++i)
        shader.EnableTexGen(unit, space, int(i), planes[i]);
}

void EnableDirection(TShader& shader, uint32_t unit, TTexGenerationComplete direction, bool inWorldSpace,
                     TTextureMatrices& matrices)
{
    // Returns before the texture matrix is touched: the rotation is meant for directions and would
    // turn the positions that replace them.
    if (!GLFeatures->TextureCubeMap) {
        WritelnWarning("VRML/X3D",
                       "Rendering context doesn't support cube maps, cannot generate texture coordinates with mode = "
                       "\"{}\", will do \"COORD\" instead",
                       direction == TTexGenerationComplete::tgNormal ? "CAMERASPACENORMAL"
                                                                     : "CAMERASPACEREFLECTIONVECTOR");
        return EnablePlanes(shader, unit, TTexGenerationComponent::tgObject, AxisPlanes);
    }

    // Only the rotation: a Q of 0 would keep the translation out too, but some drivers divide by it even for cube maps.
    if (inWorldSpace && GLFeatures->EnableFixedFunction)
        matrices.MultiplyFixedFunction(unit, shader.RenderingCamera->RotationInverseMatrix());
    shader.EnableTexGen(unit, direction, inWorldSpace);
}

void EnableProjection(TShader& shader, uint32_t unit, const TProjectorMatrixFunction& projector)
{
    if (!projector)
        return;

    // Read from the right: from eye space to the world, through the projector, then the bias. Row
    // 0 times the eye position gives S, and row 3 gives Q, by which a projective lookup divides.
    const TMatrix4 fromEye = ProjectorBiasMatrix() * projector() * shader.RenderingCamera->InverseMatrix();
    const TVector4 planes[] = {fromEye.Row(0), fromEye.Row(1), fromEye.Row(2), fromEye.Row(3)};
    EnablePlanes(shader, unit, TTexGenerationComponent::tgEye, planes);
}

void EnableUnit(const TShapeDrawing& drawing, uint32_t unit, const TGeometryTexCoord& texCoord,
                TTextureMatrices& matrices)
{
    using enum TTexGenerationComplete;
    using enum TTexGenerationComponent;
    TShader& shader = drawing.Shader;
    const std::span<const TVector4> bounds = texCoord.GenerationBoundsVector;

    switch (texCoord.Generation) {
    case tgExplicit: return;
    // Two planes leave R and Q ungenerated.
    case tgBounds2d: return EnablePlanes(shader, unit, tgObject, bounds.first(2));
    case tgBounds3d: return EnablePlanes(shader, unit, tgObject, bounds);
    case tgCoord: return EnablePlanes(shader, unit, tgObject, AxisPlanes);
    case tgCoordEye: return EnablePlanes(shader, unit, tgEye, AxisPlanes);
    case tgSphereMap: return shader.EnableTexGen(unit, tgSphere);
    case tgCameraSpaceNormal: return EnableDirection(shader, unit, tgNormal, false, matrices);
    case tgWorldSpaceNormal: return EnableDirection(shader, unit, tgNormal, true, matrices);
    case tgCameraSpaceReflectionVector: return EnableDirection(shader, unit, tgReflection, false, matrices);
    case tgWorldSpaceReflectionVector: return EnableDirection(shader, unit, tgReflection, true, matrices);
    case tgProjection: return EnableProjection(shader, unit, texCoord.GenerationProjectorMatrix);
    case tgMirrorPlane:
        shader.MirrorPlaneUniforms = drawing.Shape.MirrorPlaneUniforms.get();
        return shader.EnableTexGen(unit, tgcMirrorPlane);
    }
}

/// Calls `visit(unit, texCoord)`. The arrays may have more units than this drawing needs.
void ForEachGeneratedUnit(const TShapeDrawing& drawing, const TGeometryArrays& arrays, auto visit)
{
    const auto texCoords = arrays.TexCoords();
    // With 4 units in the arrays, 2 needed and 8 supported, units 0 and 1 are looked at. An empty
    // entry is skipped but keeps its number.
    const size_t count =
        std::min<size_t>({texCoords.size(), drawing.Needs.TexCoordsNeeded, GLFeatures->MaxTextureUnits()});
    for (uint32_t unit = 0; unit < count; ++unit)
        if (texCoords[unit] && !texCoords[unit]->IsExplicit())
            visit(unit, *texCoords[unit]);
}

} // namespace

void EnableTexCoordGeneration(const TShapeDrawing& drawing, const TGeometryArrays& arrays, TTextureMatrices& matrices)
{
    ForEachGeneratedUnit(drawing, arrays, [&](uint32_t unit, const TGeometryTexCoord& texCoord) {
        // glTexGen changes the active unit, and `EnablePlanes` does not select one itself.
        if (GLFeatures->EnableFixedFunction)
            ActiveTexture(unit);
        EnableUnit(drawing, unit, texCoord, matrices);
    });
}

void DisableTexCoordGeneration(const TShapeDrawing& drawing, const TGeometryArrays& arrays)
{
    ForEachGeneratedUnit(drawing, arrays,
                         [&](uint32_t unit, const TGeometryTexCoord&) { drawing.Shader.DisableTexGen(unit); });
}

} // namespace tarn
