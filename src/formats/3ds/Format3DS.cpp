#include "formats/3ds/Format3DS.h"

#include "base/Log.h"
#include "formats/3ds/Scene3DS.h"
#include "formats/ImportedGraph.h"
#include "math/NonFinite.h"
#include "x3d/graph/RootNode.h"
#include "x3d/io/ImportUtils.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/lighting/PointLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/navigation/CameraNodes.h"
#include "x3d/nodes/navigation/ViewpointNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/ShapeNodes.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TextureTransformNode.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

/// Of the film of 35 millimetres whose frame a 3D Studio camera's lens is given for, in millimetres.
constexpr float FrameHalfWidth = 18;

TNodeRef CameraToX3D(const TCamera3ds& camera, const std::string& baseUrl)
{
    const TCameraNodes nodes = MakeCameraNode(TX3DCameraVersion::cvVrml2_X3d, baseUrl, camera.Position,
                                              camera.Direction(), camera.Up(), camera.Up());
    nodes.Top->SetX3DName("Camera_" + camera.Name);
    // The lens spans the frame's width; X3D gives the angle to the smaller side of the window, as for Collada.
    if (camera.Lens > 0)
        if (auto* viewpoint = NodeCast<TViewpointNode>(nodes.Viewpoint.Get()))
            viewpoint->SetFieldOfView(2 * std::atan(FrameHalfWidth / camera.Lens));
    return nodes.Top;
}

template <class TLightNode>
TNodePtr<TLightNode> MakeLight(const TLight3ds& light, const std::string& baseUrl)
{
    auto node = MakeNode<TLightNode>("Light_" + light.Name, baseUrl);
    node->FdLocation.SetValue(light.Pos);
    node->SetColor(light.Col);
    if (!light.Enabled)
        node->SetOn(false);
    if (light.Multiplier != 1)
        node->SetIntensity(std::max(light.Multiplier, 0.0f));
    // Full until the inner range, then fading, and dark past the outer one.
    if (light.Attenuated) {
        if (light.InnerRange > 0)
            node->FdAttenuation.SetValue({0, 1 / light.InnerRange, 0});
        if (light.OuterRange > 0)
            node->FdRadius.SetValue(light.OuterRange);
    }
    return node;
}

TNodeRef LightToX3D(const TLight3ds& light, const std::string& baseUrl)
{
    if (!light.Spot)
        return MakeLight<TPointLightNode>(light, baseUrl);

    // The angles of the file span the whole cone, those of X3D half of it.
    const auto halfAngle = [](float degrees) {
        return std::clamp(static_cast<float>(DegToRad(degrees)) / 2, 0.0f, static_cast<float>(Pi / 2));
    };
    auto node = MakeLight<TSpotLightNode>(light, baseUrl);
    node->SetDirection(light.Spot->Target - light.Pos);
    node->SetCutOffAngle(halfAngle(light.Spot->Falloff));
    node->SetBeamWidth(halfAngle(light.Spot->Hotspot));
    return node;
}

TNodePtr<TImageTextureNode> MakeTexture(const TMaterialMap3ds& map, const std::string& baseUrl)
{
    auto texture = MakeNode<TImageTextureNode>({}, baseUrl);
    texture->FdUrl.SetValue({SearchTextureFile(baseUrl, map.MapUrl)});
    if (map.Clamp) {
        texture->SetRepeatS(false);
        texture->SetRepeatT(false);
    }
    return texture;
}

void AddTextures(TAppearanceNode& appearance, const TMaterialMap3ds& diffuse,
                 const std::optional<TMaterialMap3ds>& bump)
{
    const std::string& baseUrl = appearance.BaseUrl();
    appearance.SetTexture(MakeTexture(diffuse, baseUrl));

    const auto transform = MakeNode<TTextureTransformNode>({}, baseUrl);
    transform->SetScale(diffuse.Scale);
    if (diffuse.Offset != TVector2())
        transform->SetTranslation(diffuse.Offset);
    if (diffuse.Rotation != 0)
        transform->SetRotation(static_cast<float>(DegToRad(diffuse.Rotation)));
    appearance.SetTextureTransform(transform);

    if (!bump)
        return;
    appearance.SetNormalMap(MakeTexture(*bump, baseUrl));
    if (!Equals(bump->Scale, diffuse.Scale))
        WritelnWarning("VRML/X3D", "Texture scale for diffuse and normal (bump) maps is different in the 3DS file. "
                                   "Currently this is not correctly handled when converting to X3D");
}

TNodePtr<TAppearanceNode> MaterialToX3D(const TMaterial3ds& material, const std::string& baseUrl)
{
    const auto phong = MakeNode<TMaterialNode>({}, baseUrl);
    phong->SetDiffuseColor(material.DiffuseColor);
    // X3D holds an ambient intensity within 1, and so cannot say that the ambient colour is brighter than the diffuse
    // one. Nothing else holds the rest: a brighter ambient shows as bright as X3D allows, here as in other browsers.
    const float ambientIntensity = AmbientIntensity(material.AmbientColor, material.DiffuseColor);
    if (ambientIntensity > 1)
        WritelnWarning("3DS",
                       "The ambient colour of the material \"{}\" is {:.1f} times as bright as its diffuse colour, "
                       "more than X3D can hold: it is taken as bright as the diffuse colour",
                       material.Name, ambientIntensity);
    phong->SetAmbientIntensity(std::min(ambientIntensity, 1.0f));
    phong->SetSpecularColor(material.SpecularColor * material.ShininessStrength);
    phong->SetShininess(material.Shininess);
    phong->SetTransparency(material.Transparency);
    // Over a texture the glow would hide it: that is told of when read.
    if (!material.TextureMap1 && material.SelfIllumination > 0)
        phong->SetEmissiveColor(material.DiffuseColor * material.SelfIllumination);

    auto appearance = MakeNode<TAppearanceNode>("Material_" + material.Name, baseUrl);
    appearance->SetMaterial(phong);
    if (material.TextureMap1)
        AddTextures(*appearance, *material.TextureMap1, material.TextureMapBump);
    return appearance;
}

/// Leaves out, counting them in `check`, the faces that name a vertex past the `pointCount` of their object.
TNodePtr<TIndexedFaceSetNode> MakeFaces(std::span<const TFace3ds> run, size_t pointCount, TFaceCheck& check)
{
    std::vector<int32_t> coordIndex;
    coordIndex.reserve(run.size() * 4);
    for (const TFace3ds& face : run) {
        const std::array<int32_t, 3> corners = {face.VertsIndices[0], face.VertsIndices[1], face.VertsIndices[2]};
        if (check.Keeps(corners, pointCount))
            coordIndex.insert(coordIndex.end(), {corners[0], corners[1], corners[2], -1});
    }

    auto faces = MakeNode<TIndexedFaceSetNode>();
    faces->SetCreaseAngle(NiceCreaseAngle);
    faces->SetSolid(false);
    faces->FdCoordIndex.SetValue(std::move(coordIndex));
    return faces;
}

/// A shape for each run of faces with one material; all of them share the vertices. Faces without a material get the
/// last appearance, which is the default one, and are smooth. Counts the faces that were left out in `check`; a run
/// that has none left gets no shape. The shapes of a hidden mesh are kept in a switch that shows none of them.
void AddTrimesh(TX3DRootNode& root, TTrimesh3ds mesh, std::span<const TNodePtr<TAppearanceNode>> appearances,
                std::span<const TMaterial3ds> materials, TFaceCheck& check)
{
    TNodePtr<TSwitchNode> hidden;
    const size_t pointCount = mesh.Positions.size();
    const auto coord = MakeNode<TCoordinateNode>("Coord_Trimesh_" + mesh.Name);
    coord->FdPoint.SetValue(std::move(mesh.Positions));

    TNodePtr<TTextureCoordinateNode> texCoord;
    if (mesh.TexCoords) {
        texCoord = MakeNode<TTextureCoordinateNode>("TexCoord_Trimesh_" + mesh.Name);
        texCoord->FdPoint.SetValue(std::move(*mesh.TexCoords));
    }

    for (auto start = mesh.Faces.begin(); start != mesh.Faces.end();) {
        const std::optional<size_t> material = start->FaceMaterialIndex;
        const auto end = std::find_if(start, mesh.Faces.end(),
                                      [&](const TFace3ds& face) { return face.FaceMaterialIndex != material; });

        const auto faces = MakeFaces({start, end}, pointCount, check);
        start = end;
        if (faces->FdCoordIndex.Count() == 0)
            continue;
        faces->FdTexCoord.SetValue(texCoord);
        faces->SetCoord(coord);
        if (material && materials[*material].Flat)
            faces->SetCreaseAngle(0);

        const auto shape = MakeNode<TShapeNode>();
        shape->SetGeometry(faces);
        shape->SetAppearance(appearances[material.value_or(appearances.size() - 1)]);
        if (!mesh.Hidden) {
            root.FdChildren.Add(shape);
            continue;
        }
        if (!hidden) {
            hidden = MakeNode<TSwitchNode>();
            hidden->SetWhichChoice(-1);
            root.FdChildren.Add(hidden);
        }
        hidden->FdChildren.Add(shape);
    }
}

/// Makes 0 each number of the scene that is infinite or not a number, but the scale of a texture, which keeps its
/// default: at 0 it would stretch one texel over the whole surface.
TNonFiniteCount ZeroNonFinite(TScene3DS& scene)
{
    TNonFiniteCount count;
    for (TTrimesh3ds& mesh : scene.Trimeshes)
        count.ReadAsZero += ZeroNonFinite(mesh.Positions) + (mesh.TexCoords ? ZeroNonFinite(*mesh.TexCoords) : 0);
    for (TCamera3ds& camera : scene.Cameras)
        count.ReadAsZero += ZeroNonFiniteNumbers(camera.Position) + ZeroNonFiniteNumbers(camera.Target) +
                            ZeroNonFiniteNumbers(camera.Bank) + ZeroNonFiniteNumbers(camera.Lens);
    for (TLight3ds& light : scene.Lights) {
        count.ReadAsZero += ZeroNonFiniteNumbers(light.Pos) + ZeroNonFiniteNumbers(light.Col) +
                            ZeroNonFiniteNumbers(light.Multiplier) + ZeroNonFiniteNumbers(light.InnerRange) +
                            ZeroNonFiniteNumbers(light.OuterRange);
        if (light.Spot)
            count.ReadAsZero += ZeroNonFiniteNumbers(light.Spot->Target) + ZeroNonFiniteNumbers(light.Spot->Hotspot) +
                                ZeroNonFiniteNumbers(light.Spot->Falloff);
    }
    for (TMaterial3ds& material : scene.Materials) {
        count.ReadAsZero += ZeroNonFiniteNumbers(material.AmbientColor) + ZeroNonFiniteNumbers(material.DiffuseColor) +
                            ZeroNonFiniteNumbers(material.SpecularColor);
        for (std::optional<TMaterialMap3ds>* map : {&material.TextureMap1, &material.TextureMapBump})
            if (*map)
                for (float* scale : {&(*map)->Scale.X, &(*map)->Scale.Y})
                    if (!std::isfinite(*scale)) {
                        *scale = 1;
                        count.KeepDefault(1);
                    }
        if (material.TextureMap1)
            count.ReadAsZero += ZeroNonFiniteNumbers(material.TextureMap1->Offset) +
                                ZeroNonFiniteNumbers(material.TextureMap1->Rotation);
    }
    return count;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the type of every loader.
TNodePtr<TX3DRootNode> Load3DS(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    TScene3DS scene = ReadScene3DS(bytes);
    const TNonFiniteCount nonFinite = ZeroNonFinite(scene);
    if (scene.Trimeshes.empty() && scene.Cameras.empty() && scene.Lights.empty())
        WritelnWarning("3DS", "The file has no objects: it shows nothing");

    auto root = MakeImportedRoot(baseUrl);
    for (const TCamera3ds& camera : scene.Cameras)
        root->FdChildren.Add(CameraToX3D(camera, baseUrl));
    for (const TLight3ds& light : scene.Lights)
        root->FdChildren.Add(LightToX3D(light, baseUrl));

    std::vector<TNodePtr<TAppearanceNode>> appearances;
    for (const TMaterial3ds& material : scene.Materials)
        appearances.push_back(MaterialToX3D(material, baseUrl));
    // Faces without a material are meant to be lit as those of every other format are, not drawn in flat white.
    appearances.push_back(MakeDefaultAppearance());
    TFaceCheck check;
    for (TTrimesh3ds& mesh : scene.Trimeshes)
        AddTrimesh(*root, std::move(mesh), appearances, scene.Materials, check);
    WarnOfNonFinite("3DS", nonFinite);
    WarnOfFacesLeftOut("3DS", check);
    return root;
}

} // namespace

TModelFormat Format3DS()
{
    return {
        .MimeTypes = {"image/x-3ds"}, .FileFilterName = "3D Studio (*.3ds)", .Extensions = {".3ds"}, .OnLoad = Load3DS};
}

} // namespace tarn
