/*
 * Turns what a scene says about generated texture coordinates into what the renderer takes: a
 * generation kind, planes or a projector function. A mode name gives the kind, and only "BOUNDS"
 * needs the state for that, as it depends on whether the texture of the unit is 3D. The planes for
 * bounds map a box to the range from 0 to 1 by RampPlane, one coordinate for each plane. The
 * functions keep no state between calls.
 */
#include "scene/geometry/TextureGeneration.h"

#include "base/Log.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/lighting/AbstractPunctualLightNode.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/tarnengine/ProjectedTextureCoordinateNode.h"
#include "x3d/nodes/tarnengine/ShaderTextureNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateGeneratorNode.h"
#include "x3d/nodes/texturing3d/AbstractTexture3DNode.h"

#include <cmath>

namespace tarn {
namespace {

using enum TTextureCoordinateGeneration;

// Multiplied with a point (x, y, z, 1), these give x, y and z back unchanged.
constexpr TTextureGenerationVectors IdentityPlanes = {TVector4(1, 0, 0, 0), TVector4(0, 1, 0, 0), TVector4(0, 0, 1, 0)};

// Names are compared exactly, case included. "BOUNDS" is not among them, because its meaning
// depends on the texture.
constexpr std::pair<std::string_view, TTextureCoordinateGeneration> Modes[] = {
    {"SPHERE", tgSphereMap},
    {"COORD", tgCoord},
    {"COORD-EYE", tgCoordEye},
    {"CAMERASPACEPOSITION", tgCoordEye},
    {"CAMERASPACENORMAL", tgCameraSpaceNormal},
    {"WORLDSPACENORMAL", tgWorldSpaceNormal},
    {"CAMERASPACEREFLECTIONVECTOR", tgCameraSpaceReflectionVector},
    {"WORLDSPACEREFLECTIONVECTOR", tgWorldSpaceReflectionVector},
    {"PROJECTION", tgProjection},
    {"BOUNDS2D", tgBounds2d},
    {"BOUNDS3D", tgBounds3d},
    {"MIRROR-PLANE", tgMirrorPlane},
};

bool IsSingleTexture3D(const TX3DNode* texture)
{
    // The class of a shader texture does not tell its dimensions, so its default coordinates
    // decide.
    const auto* shaderTexture = NodeCast<TShaderTextureNode>(texture);
    return NodeCast<TAbstractTexture3DNode>(texture) ||
           (shaderTexture && shaderTexture->DefaultTexCoord() == "BOUNDS3D");
}

/// The plane whose value is 0 at `start` on the axis, and 1 a `length` further.
TVector4 RampPlane(int axis, float start, float length)
{
    TVector4 plane;
    // With start 2 and length 4 the plane is 0.25 * x - 0.5, which is 0 at x = 2 and 1 at x = 6.
    plane[axis] = 1 / length;
    plane.W = -start / length;
    // A length of 0, or one so small that the division overflows, gives the zero plane rather than
    // infinities.
    return std::isfinite(plane[axis]) && std::isfinite(plane.W) ? plane : TVector4();
}

} // namespace

bool IsTexture3D(const TX3DGraphTraverseState& state, size_t textureUnit)
{
    const TAbstractTextureNode* texture = state.MainTexture().Texture;
    // Each unit has its own child of a multi-texture, and a unit past the last child has none. Any
    // other texture is on unit 0 alone.
    if (const auto* multiple = NodeCast<TMultiTextureNode>(texture))
        return textureUnit < multiple->FdTexture.Count() && IsSingleTexture3D(multiple->FdTexture.Items()[textureUnit]);
    return textureUnit == 0 && IsSingleTexture3D(texture);
}

TTextureCoordinateGeneration GenerationOfMode(std::string_view mode, const TX3DGraphTraverseState& state,
                                              size_t textureUnit)
{
    if (mode == "BOUNDS")
        return IsTexture3D(state, textureUnit) ? tgBounds3d : tgBounds2d;

    for (const auto& [name, generation] : Modes) {
        if (mode == name)
            return generation;
    }
    WritelnWarning("X3D", "Unsupported TextureCoordinateGenerator.mode: \"{}\", will use \"COORD\" instead", mode);
    return tgCoord;
}

TTextureGenerationVectors Bounds2DPlanes(const TBox3D& box, TAbstractGeometryNode& geometry)
{
    // An empty box has no extent to scale by, so the coordinates of the point are used as they
    // are.
    if (box.IsEmpty())
        return IdentityPlanes;

    const auto [s, t] = geometry.GetTextureBounds2DST(box.Size());
    // T is divided by the length along S too, which keeps the proportions of the image: on a box
    // of 4 by 2, with S along the longer side, T ends at 0.5.
    const float length = box.Size()[s];
    return {RampPlane(s, box.Min()[s], length), RampPlane(t, box.Min()[t], length), IdentityPlanes[2]};
}

TTextureGenerationVectors Bounds3DPlanes(const TBox3D& box)
{
    if (box.IsEmpty())
        return IdentityPlanes;

    const TVector3 size = box.Size();
    // Z starts at its maximum with a negative length: for Z from 1 to 5 the plane is -0.25 * z +
    // 1.25, which is 0 at 5 and 1 at 1.
    return {RampPlane(0, box.Min().X, size.X), RampPlane(1, box.Min().Y, size.Y), RampPlane(2, box.Max().Z, -size.Z)};
}

TProjectorMatrixFunction GetProjectorMatrixFunction(const TTextureCoordinateGeneratorNode& generator)
{
    if (const auto* light = NodeCast<TAbstractPunctualLightNode>(generator.FdProjectedLight.Value()))
        return Bind<&TAbstractPunctualLightNode::GetProjectorMatrix>(light);

    WritelnWarning("X3D", "Using TextureCoordinateGenerator.mode = \"PROJECTION\", but "
                          "TextureCoordinateGenerator.projectedLight is NULL or incorrect");
    return {};
}

TProjectorMatrixFunction GetProjectorMatrixFunction(const TProjectedTextureCoordinateNode& projected)
{
    // Unlike the generator above, this node may name a viewpoint as well as a light.
    const TX3DNode* projector = projected.FdProjector.Value();
    if (const auto* light = NodeCast<TAbstractPunctualLightNode>(projector))
        return Bind<&TAbstractPunctualLightNode::GetProjectorMatrix>(light);
    if (const auto* viewpoint = NodeCast<TAbstractViewpointNode>(projector))
        return Bind<&TAbstractViewpointNode::GetProjectorMatrix>(viewpoint);

    WritelnWarning("X3D", "ProjectedTextureCoordinate.projector is NULL or incorrect");
    return {};
}

} // namespace tarn
