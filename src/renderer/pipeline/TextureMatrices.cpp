/*
 * Hands texture transformations to the shader and, with fixed function, multiplies them into the
 * texture matrices of the units. `Apply` works out which matrix belongs to which unit, and
 * `FPushedUnits` remembers the units whose matrix was saved. `Restore` pops those and has to come
 * after the draw, or later shapes would inherit the matrices.
 */
#include "renderer/pipeline/TextureMatrices.h"

#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "renderer/pipeline/ShapeDrawing.h"
#include "renderer/textures/TextureResource.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"
#include "x3d/nodes/texturing/MultiTextureTransformNode.h"

#include <epoxy/gl.h>

namespace tarn {

void TTextureMatrices::Apply(const TShapeDrawing& drawing)
{
    const TX3DGraphTraverseState& state = drawing.State;
    const TAbstractTextureTransformNode* transform = state.Appearance ? state.Appearance->TextureTransform() : nullptr;
    if (state.ShapeNode && !transform)
        return;

    // The glyphs of a text take the first unit.
    uint32_t unit = drawing.Shape.OriginalGeometry().FontTextureNode() ? 1 : 0;

    if (!state.ShapeNode) {
        Enable(drawing, unit, state.Vrml1TextureTransform());
    } else if (const auto* multi = NodeCast<TMultiTextureTransformNode>(transform)) {
        // The unit advances even past an item that is null or rejected, so later ones stay with
        // their textures: in a text's list of A, null, B, A goes to unit 1 and B to unit 3.
        for (const TX3DNode* item : multi->FdTextureTransform) {
            if (NodeCast<TMultiTextureTransformNode>(item)) {
                if (drawing.IsFirst())
                    WritelnWarning("VRML/X3D", "MultiTextureTransform.textureTransform list cannot contain another "
                                               "MultiTextureTransform instance");
            } else if (const auto* single = NodeCast<TAbstractTextureTransformNode>(item)) {
                Enable(drawing, unit, single->TransformMatrix());
            }
            ++unit;
        }
    } else {
        // A single transform has no effect on a multi-texture, or without a texture.
        const TAbstractTextureNode* texture = state.MainTexture().Texture;
        if (texture && !NodeCast<TMultiTextureNode>(texture))
            Enable(drawing, unit, transform->TransformMatrix());
    }
}

void TTextureMatrices::Enable(const TShapeDrawing& drawing, uint32_t textureUnit, const TMatrix4& matrix)
{
    if (textureUnit >= GLFeatures->MaxTextureUnits())
        return;

    if (GLFeatures->EnableFixedFunction)
        MultiplyFixedFunction(textureUnit, matrix);
    drawing.Shader.EnableTextureTransform(textureUnit, matrix);
}

void TTextureMatrices::MultiplyFixedFunction(uint32_t textureUnit, const TMatrix4& matrix)
{
    ActiveTexture(textureUnit);
    glMatrixMode(GL_TEXTURE);
    // Saved only the first time: further matrices for the unit multiply onto the same level, and
    // one pop undoes them all. The last one multiplied acts on the coordinates first.
    if (!Contains(FPushedUnits, textureUnit)) {
        FPushedUnits.push_back(textureUnit);
        glPushMatrix();
    }
    glMultMatrix(matrix);
    glMatrixMode(GL_MODELVIEW);
}

void TTextureMatrices::Restore()
{
    for (const uint32_t unit : FPushedUnits) {
        ActiveTexture(unit);
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    // Makes a second call harmless and lets the next shape save its matrices anew.
    FPushedUnits.clear();
}

} // namespace tarn
