/*
 * Assembles Collada documents from nested XML strings, loads them and checks the lights,
 * materials, textures and line sets of the resulting X3D scene. Load covers the usual case: it
 * joins an effect, a material, the shared mesh and the shared light library into one scene, and
 * the caller supplies the contents of the effect's profile and of the scene's node. Tests that
 * need another binding or file version build the document themselves. ShapeOf and FacesMaterial
 * then lead from a kind of geometry to its appearance. Most tests run a table of cases and attach
 * the input to a failed check, so that the failing row can be told.
 */
#include "formats/Models.h"
#include "formats/XmlText.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/lighting/LightingNodes.h"
#include "x3d/nodes/navigation/NavigationNodes.h"
#include "x3d/nodes/rendering/RenderingNodes.h"
#include "x3d/nodes/shape/ShapeNodes.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"

// How the lights of a Collada file light its surfaces, and the surfaces that its effects make.

namespace tarn {
namespace {

using namespace testing;

// One triangle over three points and one line along its first edge, both naming the material
// symbol "s". Some tests cut this text at "<vertices", "<p>0 1 2" or "<triangles material='s'>",
// so those pieces must stay as they are written and keep their first places.
const std::string Mesh =
    Nested({"library_geometries", "geometry id='g'", "mesh"},
           "<source id='p'><float_array id='a' count='9'>0 0 0 1 0 0 0 1 0</float_array>"
           "<technique_common><accessor source='#a' count='3' stride='3'><param name='X' type='float'/>"
           "<param name='Y' type='float'/><param name='Z' type='float'/></accessor></technique_common></source>"
           "<vertices id='v'><input semantic='POSITION' source='#p'/></vertices>"
           "<triangles material='s'><input semantic='VERTEX' source='#v' offset='0'/><p>0 1 2</p></triangles>"
           "<lines material='s'><input semantic='VERTEX' source='#v' offset='0'/><p>0 1</p></lines>");

// These are definitions and light nothing by themselves; a test switches one on by placing an
// instance_light in the node. The ambient colour (0.5, 0.25, 1) differs in its three channels, so
// that a product with it can be recognised in the expected values.
const std::string Lights =
    Element("library_lights", Nested({"light id='sun'", "technique_common", "directional", "color"}, "1 1 1") +
                                  Nested({"light id='sky'", "technique_common", "ambient", "color"}, "0.5 0.25 1") +
                                  Nested({"light id='spot'", "technique_common", "spot"},
                                         "<color>1 1 1</color><falloff_angle>40</falloff_angle>"));

/// A triangle and a line bound to material "m" of effect "e", whose <profile_COMMON> holds `profile`, in a scene whose
/// node holds `node` beside them.
TNodePtr<TX3DRootNode> Load(const std::string& profile, const std::string& node = {}, const std::string& libraries = {},
                            const std::string& mesh = Mesh)
{
    // The mesh names the symbol "s", and this binding leads it to material "m", which instantiates
    // effect "e". The ids here, in the mesh and in the effect library have to agree, or the
    // surface loses its material.
    const std::string instance = Nested({"instance_geometry url='#g'", "bind_material", "technique_common"},
                                        "<instance_material symbol='s' target='#m'/>");
    // The light library goes into the file in every case, so a test without an instance_light also
    // shows that an unplaced light has no effect.
    const std::string file =
        Nested({"library_effects", "effect id='e'", "profile_COMMON"}, profile) +
        Nested({"library_materials", "material id='m'"}, "<instance_effect url='#e'/>") + mesh + Lights + libraries +
        Nested({"library_visual_scenes", "visual_scene id='s'", "node id='top'"}, instance + node) +
        "<scene><instance_visual_scene url='#s'/></scene>";
    return LoadModelBytes("a.dae", Element("COLLADA version='1.4.1'", file));
}

// The values are the channels of the shading model, as Color writes them; a channel that is not
// passed is absent from the file, which several tests rely on.
std::string Phong(const std::string& values)
{
    return Nested({"technique sid='t'", "phong"}, values);
}

std::string Lambert(const std::string& values)
{
    return Nested({"technique sid='t'", "lambert"}, values);
}

std::string Color(const std::string& channel, const std::string& color)
{
    return Nested({channel, "color"}, color);
}

/// The shape of the geometry of that class.
template <class TGeometry>
const TShapeNode& ShapeOf(TX3DRootNode& root)
{
    // Climbs from the first geometry of the class to the nearest shape above it. The predicate
    // accepts shape nodes alone, which is what makes the static cast valid; the result is
    // dereferenced unchecked, so the geometry has to lie under a shape.
    return static_cast<const TShapeNode&>(
        *SearchUpwards(FindNode<TGeometry>(root), [](TX3DNode& node) { return node.Is<TShapeNode>(); }));
}

// Besides giving the material, this asserts that the faces have a lit one, and one test calls it
// for that alone.
const TMaterialNode& FacesMaterial(TX3DRootNode& root)
{
    return Expect<TMaterialNode>(ShapeOf<TIndexedFaceSetNode>(root).Appearance()->Material());
}

// The expected vector lists the headlight value of the navigation nodes found: empty when there is
// none, true when a camera alone brings one, false as soon as a light is placed, be it directional
// or ambient.
TEST(ColladaLighting, TheLightsOfTheSceneTurnTheHeadlightOff)
{
    const std::string camera = Element(
        "library_cameras", Nested({"camera id='c'", "optics", "technique_common", "perspective", "yfov"}, "45"));
    const std::tuple<std::string, std::string, std::vector<bool>> cases[] = {
        // Without lights the viewer's headlight shows the model; a light only in the library lights nothing.
        {"", "", {}},
        {"<instance_camera url='#c'/>", camera, {true}},
        {"<instance_light url='#sun'/>", "", {false}},
        {"<instance_light url='#sky'/>", "", {false}},
        // The camera's own navigation keeps its sizes, and loses the headlight.
        {"<instance_camera url='#c'/><instance_light url='#sun'/>", camera, {false}},
    };
    for (const auto& [node, libraries, headlights] : cases) {
        const auto root = Load(Phong(Color("diffuse", "1 0 0 1")), node, libraries);
        std::vector<bool> found;
        // The structured bindings are captured through initialisers because C++17 does not let a
        // lambda capture them by their plain names. The camera library is non-empty exactly in the
        // rows with a camera, so the checks inside use it as the sign that a camera is present.
        EnumerateNodes<TNavigationInfoNode>(
            *root,
            [&found, &libraries = libraries, &node = node](TNavigationInfoNode& info) {
                found.push_back(info.FdHeadlight.Value());
                // The viewer fits the avatar to the model and keeps its own speed, as without a NavigationInfo,
                // unless a camera sizes them.
                EXPECT_EQ(info.FdAvatarSize.Items().empty(), libraries.empty()) << node;
                // A speed of 2 is expected of the navigation made for lights alone, and 1 once a
                // camera sizes the avatar.
                EXPECT_EQ(info.FdSpeed.Value(), libraries.empty() ? 2 : 1) << node;
            },
            TChildren::Active);
        EXPECT_EQ(found, headlights) << node;
    }
}

// Emission stands in for ambient light: it is the material's emission plus its ambient colour
// times the sum of the ambient lights, cut off at 1. With ambient (1, 0.8, 0.5), emission (0.75,
// 0, 0.75) and the sky (0.5, 0.25, 1) that is (1.25, 0.2, 1.25), shown as (1, 0.2, 1).
TEST(ColladaLighting, AColourLeftOutShowsNothingButInAmbientLightAndAmbientLightShowsTheAmbientColourAlone)
{
    // Placing the sky twice doubles it to (1, 0.5, 2), so a white ambient colour gives (1, 0.5,
    // 1). An ambient colour left out counts as 0.3 grey in ambient light: 0.3 times the sky is
    // (0.15, 0.075, 0.3).
    const std::string sky = "<instance_light url='#sky'/>";
    const std::string sun = "<instance_light url='#sun'/>";
    // No X3D ambient light reaches a surface of a scene that has lights, nor the viewer's global one: what the ambient
    // lights give is emitted.
    const std::tuple<std::string, std::string, TVector3, TVector3, float> cases[] = {
        // profile, lights, diffuse, emission, ambient intensity
        {Phong(Color("emission", "0 0 1 1")), sun, {0, 0, 0}, {0, 0, 1}, 0},
        {Phong(Color("specular", "1 0 0 1")), sun, {0, 0, 0}, {0, 0, 0}, 0},
        // The ambient colour in the ambient light, and in none. A diffuse colour left out is grey in ambient light.
        {Phong(Color("ambient", "1 0.8 0.5 1")), sky, {0.7f, 0.7f, 0.7f}, {0.5f, 0.2f, 0.5f}, 0},
        {Phong(Color("ambient", "1 0.8 0.5 1") + Color("emission", "0.75 0 0.75 1")),
         sky + sun,
         {0.7f, 0.7f, 0.7f},
         {1, 0.2f, 1},
         0},
        {Phong(Color("ambient", "1 1 1 1")), sun, {0, 0, 0}, {0, 0, 0}, 0},
        // With a diffuse colour as well, the ambient light still shows the ambient colour alone.
        {Phong(Color("ambient", "1 0.5 1 1") + Color("diffuse", "0.5 0.5 1 1")),
         sky,
         {0.5f, 0.5f, 1},
         {0.5f, 0.125f, 1},
         0},
        {Lambert(Color("ambient", "1 1 1 1") + Color("diffuse", "0.5 0.5 1 1")),
         sky + sky,
         {0.5f, 0.5f, 1},
         {1, 0.5f, 1},
         0},
        // An ambient colour left out is grey in the ambient light; without one, nothing shows of it.
        {Phong(Color("diffuse", "0.5 0.5 1 1")), sky, {0.5f, 0.5f, 1}, {0.15f, 0.075f, 0.3f}, 0},
        {Phong(Color("emission", "0 0 1 1")), sky, {0.7f, 0.7f, 0.7f}, {0.15f, 0.075f, 1}, 0},
        {Phong(Color("diffuse", "0.5 0.5 1 1")), sun, {0.5f, 0.5f, 1}, {0, 0, 0}, 0},
        // A parameter that nothing sets gives nothing, as a channel left out.
        {Phong("<diffuse><param ref='missing'/></diffuse>"), sun, {0, 0, 0}, {0, 0, 0}, 0},
        // Without lights the viewer's headlight lights the model as it would an X3D scene.
        {Phong(Color("ambient", "1 0.5 0 1") + Color("diffuse", "0.5 0.5 1 1")), "", {0.5f, 0.5f, 1}, {0, 0, 0}, 0.5f},
    };
    for (const auto& [profile, lights, diffuse, emission, ambient] : cases) {
        const TCapturedWarnings warnings;
        const auto root = Load(profile, lights);
        const TMaterialNode& material = FacesMaterial(*root);
        EXPECT_THAT(material.FdDiffuseColor.Value(), IsNear(diffuse)) << profile;
        EXPECT_THAT(material.FdEmissiveColor.Value(), IsNear(emission)) << profile;
        // The intensity is 0 in the rows with a light, since the ambient part has already gone
        // into the emission and would otherwise count twice. The last row has no light, and its
        // ambient colour becomes an intensity instead.
        EXPECT_FLOAT_EQ(material.FdAmbientIntensity.Value(), ambient) << profile;
    }
}

// In this older layout the colours are named parameters of a shader program, not channels of an
// effect, and the ambient rule must hold for them too: (1, 0.5, 0) times the sky (0.5, 0.25, 1) is
// (0.5, 0.125, 0).
TEST(ColladaLighting, AnOldMaterialShowsItsAmbientColourInAmbientLight)
{
    const std::string program =
        "<param name='AMBIENT' type='float3'>1 0.5 0</param><param name='DIFFUSE' type='float3'>0 0 1</param>";
    // The triangles name the material "#m" directly, without a symbol that an instance binds, so
    // the shared mesh cannot serve here.
    const std::string mesh = Nested({"library type='GEOMETRY'", "geometry id='g'", "mesh"},
                                    "<source id='p'><float_array id='a' count='9'>0 0 0 1 0 0 0 1 0</float_array>"
                                    "<technique_common><accessor source='#a' count='3' stride='3'>"
                                    "<param name='X' type='float'/><param name='Y' type='float'/>"
                                    "<param name='Z' type='float'/></accessor></technique_common></source>"
                                    "<vertices id='v'><input semantic='POSITION' source='#p'/></vertices>"
                                    "<triangles material='#m'><input semantic='VERTEX' source='#v'/><p>0 1 2</p>"
                                    "</triangles>");
    const std::string file =
        Nested({"library type='MATERIAL'", "material id='m'", "shader", "technique", "pass", "program"}, program) +
        mesh + Lights + Nested({"scene", "node"}, "<instance url='#g'/><instance_light url='#sky'/>");
    const auto root = LoadModelBytes("old.dae", Element("COLLADA version='1.3.1'", file));
    const TMaterialNode& material = FacesMaterial(*root);
    EXPECT_THAT(material.FdEmissiveColor.Value(), IsNear(Vector3(0.5f, 0.125f, 0)));
    EXPECT_EQ(material.FdDiffuseColor.Value(), Vector3(0, 0, 1));
    EXPECT_EQ(material.FdAmbientIntensity.Value(), 0);
}

// Faces that end up without a material are given a plain one, and its colour depends on the
// lights: full white under the scene's own lights, the X3D defaults under the viewer's headlight.
TEST(ColladaLighting, TheLightsOfTheSceneShowFacesWithoutAMaterialWhite)
{
    // The mesh's primitives name a material that the instance does not bind.
    const std::string instance = "<instance_geometry url='#g'/>";
    const std::pair<std::string, TVector3> cases[] = {
        {"<instance_light url='#sun'/>", {1, 1, 1}},
        // The headlight shows them as faces without a material of any other format.
        {"", {0.8f, 0.8f, 0.8f}},
    };
    for (const auto& [lights, diffuse] : cases) {
        const std::string file =
            Mesh + Lights +
            Nested({"library_visual_scenes", "visual_scene id='s'", "node id='top'"}, instance + lights) +
            "<scene><instance_visual_scene url='#s'/></scene>";
        const auto root = LoadModelBytes("a.dae", Element("COLLADA version='1.4.1'", file));
        const TMaterialNode& material = FacesMaterial(*root);
        EXPECT_THAT(material.FdDiffuseColor.Value(), IsNear(diffuse)) << lights;
        // 0.2 is X3D's default ambient intensity, as 0.8 is its default diffuse grey; with a light
        // in the scene the intensity drops to 0 as for other materials.
        EXPECT_FLOAT_EQ(material.FdAmbientIntensity.Value(), lights.empty() ? 0.2f : 0) << lights;
    }
}

TEST(ColladaLighting, TheFalloffOfASpotLightIsTheWholeCone)
{
    const auto root = Load(Phong(""), "<instance_light url='#spot'/>");
    // Collada's angle of 40 degrees spans the cone from side to side, whereas X3D measures from
    // the axis, so 20 degrees are left, which is 0.349 radians.
    EXPECT_FLOAT_EQ(FindNode<TSpotLightNode>(*root).FdCutOffAngle.Value(), 0.34906584f);
}

// A factor per unit becomes a factor per metre when divided by the unit's length, once for the
// linear part and twice for the quadratic: 1 / 0.01 = 100 and 2 / (0.01 x 0.01) = 20000. The
// constant part stays at its default of 1, as it has no length in it.
TEST(ColladaLighting, LightsDimByTheDistanceInTheUnitsOfTheFile)
{
    // The engine measures the distance in metres, which a unit of a centimetre, and one of the light's own, shorten.
    const std::string point = "<point><linear_attenuation>1</linear_attenuation>"
                              "<quadratic_attenuation>2</quadratic_attenuation></point>";
    // The second light carries an asset of its own with a unit of one metre. It must override the
    // file's centimetre, so its factors come through unchanged.
    const std::pair<std::string, TVector3> cases[] = {
        {Nested({"light id='l'", "technique_common"}, point), {1, 100, 20000}},
        {"<light id='l'><asset><unit meter='1'/></asset>" + Element("technique_common", point) + "</light>", {1, 1, 2}},
    };
    for (const auto& [light, attenuation] : cases) {
        const std::string file =
            "<asset><unit meter='0.01'/></asset>" + Element("library_lights", light) +
            Nested({"library_visual_scenes", "visual_scene id='s'", "node"}, "<instance_light url='#l'/>") +
            "<scene><instance_visual_scene url='#s'/></scene>";
        const auto root = LoadModelBytes("a.dae", Element("COLLADA version='1.4.1'", file));
        EXPECT_THAT(FindNode<TPointLightNode>(*root).FdAttenuation.Value(), IsNear(attenuation)) << light;
    }
}

// Lines without normals cannot be lit, so their colour is the diffuse colour plus the emission,
// cut off at 1: (0.5, 0.5, 0) and (0.75, 0, 0.25) give (1, 0.5, 0.25). The file's transparency of
// 0.75 acts as opacity here, which leaves 0.25 in X3D's sense.
TEST(ColladaLighting, LinesShowTheColoursOfALitMaterialUnlit)
{
    const std::tuple<std::string, TVector3, float> cases[] = {
        {Phong(Color("diffuse", "1 0 0 1")), {1, 0, 0}, 0},
        {Phong(Color("diffuse", "0.5 0.5 0 1") + Color("emission", "0.75 0 0.25 1") +
               Nested({"transparency", "float"}, "0.75")),
         {1, 0.5f, 0.25f},
         0.25f},
        {Phong(Color("emission", "0 0 1 1")), {0, 0, 1}, 0},
    };
    for (const auto& [profile, color, transparency] : cases) {
        const auto root = Load(profile);
        // The lines get an unlit material that is a separate node, because the faces of the same
        // effect must go on being lit.
        const auto& material = Expect<TUnlitMaterialNode>(ShapeOf<TIndexedLineSetNode>(*root).Appearance()->Material());
        EXPECT_THAT(material.FdEmissiveColor.Value(), IsNear(color)) << profile;
        EXPECT_FLOAT_EQ(material.FdTransparency.Value(), transparency) << profile;
        // The faces keep the lit material.
        FacesMaterial(*root);
    }

    // An unlit material is shown by lines as it is.
    const auto constant = Load(Nested({"technique sid='t'", "constant"}, Color("emission", "0 1 0 1")));
    // Compares addresses: with an effect that is unlit from the start, lines and faces share one
    // material node and no second one is made for the lines.
    EXPECT_EQ(ShapeOf<TIndexedLineSetNode>(*constant).Appearance()->Material(),
              ShapeOf<TIndexedFaceSetNode>(*constant).Appearance()->Material());
}

/// A mesh of three points (0 0 0, 1 0 0, 0 1 0) as vertices `v` and two normals (0 0 1, 1 0 0) as source `n`, with
/// `primitives`.
std::string ThreePointsAndTwoNormals(const std::string& primitives)
{
    // The caller's primitives come after the vertices and both sources. Points and normals have
    // separate offsets, so a list of indices is read in pairs, point first and normal second.
    return Nested({"library_geometries", "geometry id='g'", "mesh"},
                  "<source id='p'><float_array id='a' count='9'>0 0 0 1 0 0 0 1 0</float_array>"
                  "<technique_common><accessor source='#a' count='3' stride='3'><param name='X' type='float'/>"
                  "<param name='Y' type='float'/><param name='Z' type='float'/></accessor></technique_common></source>"
                  "<source id='n'><float_array id='b' count='6'>0 0 1 1 0 0</float_array>"
                  "<technique_common><accessor source='#b' count='2' stride='3'><param name='X' type='float'/>"
                  "<param name='Y' type='float'/><param name='Z' type='float'/></accessor></technique_common></source>"
                  "<vertices id='v'><input semantic='POSITION' source='#p'/></vertices>" +
                      primitives);
}

// The pairs are (0, 0), (1, 0), (1, 1) and (2, 1). X3D's coordinates and normals are matched here
// one to one, so point 1 has to appear twice, which makes four points out of three and the indices
// 0 1 and 2 3.
TEST(ColladaLighting, LinesOfNormalsAreLitAsTheSurfaceThatHoldsThem)
{
    // Two lines that meet at point 1 with a normal each there: the point is given once for each of its normals.
    const std::string mesh = ThreePointsAndTwoNormals(
        "<triangles material='s'><input semantic='VERTEX' source='#v' offset='0'/><p>0 1 2</p></triangles>"
        "<lines material='s'><input semantic='VERTEX' source='#v' offset='0'/>"
        "<input semantic='NORMAL' source='#n' offset='1'/><p>0 0 1 0 1 1 2 1</p></lines>");
    // The sampler names its image straight away, with no surface parameter between them. The image
    // library is passed in the untextured round as well, where nothing refers to it.
    const std::string sampler = "<newparam sid='i'><sampler2D><instance_image url='#image'/></sampler2D></newparam>";
    const std::string images = Nested({"library_images", "image id='image'", "init_from"}, "a.png");
    for (const bool textured : {false, true}) {
        const auto root = Load(textured ? sampler + Phong("<diffuse><texture texture='i' texcoord='t'/></diffuse>")
                                        : Phong(Color("diffuse", "1 0 0 1")),
                               "", images, mesh);
        const auto& lines = FindNode<TIndexedLineSetNode>(*root);
        EXPECT_THAT(Expect<TCoordinateNode>(lines.FdCoord.Value()).FdPoint.Items(),
                    ElementsAre(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)));
        EXPECT_THAT(Expect<TNormalNode>(lines.FdNormal.Value()).FdVector.Items(),
                    ElementsAre(Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(1, 0, 0)));
        EXPECT_THAT(lines.FdCoordIndex.Items(), ElementsAre(0, 1, -1, 2, 3, -1));
        // The lines show the lit material of the faces, without the texture, which their points' colours show.
        const TAppearanceNode& appearance = *ShapeOf<TIndexedLineSetNode>(*root).Appearance();
        // The lines need coordinates of their own: the points repeated for the normals would not
        // fit the indices of the faces.
        EXPECT_NE(lines.FdCoord.Value(), FindNode<TIndexedFaceSetNode>(*root).FdCoord.Value());
        // Equal addresses mean that a line with normals is lit by the very node of the faces,
        // unlike a line without normals, which gets an unlit one.
        EXPECT_EQ(appearance.Material(), &FacesMaterial(*root));
        EXPECT_EQ(appearance.Texture(), nullptr);
    }
}

// The direction of a segment does not count when repeats are looked for, so 1-0 replaces 0-1. Its
// place changes too: the surviving order is 1-2, then 1-0.
TEST(ColladaLighting, ASegmentWrittenAgainShowsTheNormalsOfItsLastWriting)
{
    // Segment 0-1 is written first with normal 0, last the other way round with normal 1; segment 1-2 once.
    const std::string mesh = ThreePointsAndTwoNormals(
        "<lines material='s'><input semantic='VERTEX' source='#v' offset='0'/>"
        "<input semantic='NORMAL' source='#n' offset='1'/><p>0 0 1 0 1 1 2 1 1 1 0 1</p></lines>");
    const auto root = Load(Phong(Color("diffuse", "1 0 0 1")), "", "", mesh);
    const auto& lines = FindNode<TIndexedLineSetNode>(*root);
    // Point 1 with normal 1 is used by both segments and stored once, so three points suffice. The
    // pair of point 0 and normal 0 belonged to the dropped writing and leaves nothing behind.
    EXPECT_THAT(Expect<TCoordinateNode>(lines.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 0)));
    EXPECT_THAT(Expect<TNormalNode>(lines.FdNormal.Value()).FdVector.Items(),
                ElementsAre(Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 0)));
    EXPECT_THAT(lines.FdCoordIndex.Items(), ElementsAre(0, 1, -1, 0, 2, -1));
}

// The parameters stand inside the technique, not in the profile around it, and must be found
// there. The texture is reached in three steps: the sampler names the surface, the surface's
// init_planar names image "i", and that names a.png.
TEST(ColladaLighting, ParametersOfTheTechniqueAndPlanarSurfacesAreFound)
{
    const std::string image = Nested({"library_images", "image id='i'", "init_from"}, "a.png");
    const std::string surface =
        Nested({"newparam sid='surface'", "surface type='2D'", "init_planar"}, "<all ref='i'/>") +
        Nested({"newparam sid='sampler'", "sampler2D", "source"}, "surface");
    const TCapturedWarnings warnings;
    const auto root =
        Load(Nested({"technique sid='t'"},
                    surface + Nested({"newparam sid='glow'", "float4"}, "0 1 0 1") +
                        Element("lambert", "<emission><param ref='glow'/></emission>"
                                           "<diffuse><texture texture='sampler' texcoord='uv'/></diffuse>")),
             "", image);
    // The colour is a float4 behind a reference; its first three numbers become the emission and
    // the fourth has no place in it.
    EXPECT_EQ(FacesMaterial(*root).FdEmissiveColor.Value(), Vector3(0, 1, 0));
    EXPECT_THAT(FindNode<TImageTextureNode>(*root).FdUrl.Items(), ElementsAre("a.png"));
    EXPECT_THAT(warnings.Texts(), IsEmpty());
}

// A material has one emissive texture, so the ambient texture can take that place in ambient light
// when the surface has no emission of its own. The emission is then the ambient light's colour,
// which tints the texture. With an emission of (0, 1, 0) the texture stays out and the colour is
// kept as it is.
TEST(ColladaLighting, AnAmbientTextureShowsInAmbientLightWhereTheSurfaceEmitsNothingElse)
{
    const std::string image = Nested({"library_images", "image id='image'", "init_from"}, "a.png");
    const std::string ambient = "<ambient><texture texture='image'/></ambient>";
    const std::tuple<std::string, std::string, bool, TVector3> cases[] = {
        // profile, lights, whether the texture is emitted, the emission
        {Phong(ambient), "<instance_light url='#sky'/>", true, {0.5f, 0.25f, 1}},
        {Phong(ambient), "<instance_light url='#sun'/>", false, {0, 0, 0}},
        {Phong(ambient + Color("emission", "0 1 0 1")), "<instance_light url='#sky'/>", false, {0, 1, 0}},
    };
    for (const auto& [profile, lights, emitted, emission] : cases) {
        const auto root = Load(profile, lights, image);
        const TMaterialNode& material = FacesMaterial(*root);
        // The texture is expected in the ambient slot in all three rows, whether it is emitted or
        // not.
        EXPECT_THAT(Expect<TImageTextureNode>(material.AmbientTexture()).FdUrl.Items(), ElementsAre("a.png"));
        // Address comparison: when emitted, the same texture node sits in both slots.
        EXPECT_EQ(material.EmissiveTexture() == material.AmbientTexture(), emitted) << profile << lights;
        EXPECT_THAT(material.FdEmissiveColor.Value(), IsNear(emission)) << profile << lights;
    }
}

// Two textures are combined in a multi-texture where one supplies the colour and the other the
// opacity. In X3D the part of a mode before the comma is for the colour and the part after it for
// the alpha; MODULATE multiplies, and SELECTARG2 passes on what came in.
TEST(ColladaLighting, ATextureOfItsOwnMakesTheSurfaceTransparentByItsAlpha)
{
    const std::string images = Element("library_images", Nested({"image id='colors'", "init_from"}, "c.png") +
                                                             Nested({"image id='alphas'", "init_from"}, "a.png"));
    std::string samplers;
    // Declaring the loop variable as a string turns the literals into strings, which the additions
    // below need. For "colors" it yields the parameters "colors-surface" and "colors", and the
    // second is what a texture element refers to.
    for (const std::string name : {"colors", "alphas"})
        samplers += Nested({"newparam sid='" + name + "-surface'", "surface type='2D'", "init_from"}, name) +
                    Nested({"newparam sid='" + name + "'", "sampler2D", "source"}, name + "-surface");
    const auto texture = [](const std::string& channel, const std::string& sampler) {
        return Nested({channel, "texture texture='" + sampler + "' texcoord='uv'"}, "");
    };
    // In the first row c.png multiplies the colour and leaves the alpha, then a.png does the
    // reverse. The second row has a plain diffuse colour, so a.png is the sole texture and must
    // not touch that colour.
    const std::tuple<std::string, std::vector<std::string>, std::vector<std::string>, float> cases[] = {
        // The colours of one texture, the alpha of another.
        {texture("diffuse", "colors") + texture("transparent", "alphas") + Nested({"transparency", "float"}, "0.5"),
         {"c.png", "a.png"},
         {"MODULATE,SELECTARG2", "SELECTARG2,MODULATE"},
         0.5f},
        {Color("diffuse", "0 0 1 1") + texture("transparent opaque='A_ONE'", "alphas"),
         {"a.png"},
         {"SELECTARG2,MODULATE"},
         0},
    };
    for (const auto& [values, urls, modes, transparency] : cases) {
        const TCapturedWarnings warnings;
        const auto root = Load(samplers + Phong(values), "", images);
        // The expected class is a multi-texture in the row with one image as well: a plain texture
        // there could not keep the image's colours out.
        const auto& textures = Expect<TMultiTextureNode>(ShapeOf<TIndexedFaceSetNode>(*root).Appearance()->Texture());
        std::vector<std::string> found;
        for (TX3DNode* image : textures.FdTexture)
            found.push_back(Expect<TImageTextureNode>(image).FdUrl.Items().at(0));
        EXPECT_EQ(found, urls) << values;
        EXPECT_EQ(textures.FdMode.Items(), modes) << values;
        EXPECT_FLOAT_EQ(FacesMaterial(*root).FdTransparency.Value(), transparency) << values;
        EXPECT_THAT(warnings.Texts(), IsEmpty());
    }

    // An unlit surface shows the textures of its appearance as its emission.
    const auto constant = Load(samplers + Nested({"technique sid='t'", "constant"},
                                                 texture("emission", "colors") + texture("transparent", "alphas")),
                               "", images);
    const auto& shown = Expect<TMultiTextureNode>(ShapeOf<TIndexedFaceSetNode>(*constant).Appearance()->Texture());
    EXPECT_EQ(shown.FdTexture.Count(), 2);
    // The textures hang on the appearance alone; in the emissive slot too they would be a second
    // source for the same picture.
    EXPECT_EQ(FindNode<TUnlitMaterialNode>(*constant).EmissiveTexture(), nullptr);
}

// The instance says which set of texture coordinates a texture's name stands for. The set is
// chosen when the binding's semantic equals the texture's texcoord and the primitive has that set;
// otherwise the first set listed is used.
TEST(ColladaLighting, AnInstanceBindsTheTextureToASetOfTextureCoordinates)
{
    std::string mesh = Mesh;
    // Each pass inserts in front of the same marks, so the second pass lands after the first and
    // the primitive lists set 1 before set 0. Thus a fallback gives t1, which differs from the
    // answer for set 0. The second mark matches the triangles and not the line, whose indices end
    // after 0 1.
    for (const std::string set : {"1", "0"}) {
        mesh.insert(mesh.find("<vertices"),
                    "<source id='t" + set + "'><float_array id='ta" + set +
                        "' count='6'>0 0 1 0 0 1</float_array><technique_common><accessor source='#ta" + set +
                        "' count='3' stride='2'><param name='S' type='float'/><param name='T' type='float'/>"
                        "</accessor></technique_common></source>");
        mesh.insert(mesh.find("<p>0 1 2"),
                    "<input semantic='TEXCOORD' source='#t" + set + "' offset='0' set='" + set + "'/>");
    }
    const std::string images = Nested({"library_images", "image id='i'", "init_from"}, "a.png");
    const std::string samplers = Nested({"newparam sid='surface'", "surface type='2D'", "init_from"}, "i") +
                                 Nested({"newparam sid='sampler'", "sampler2D", "source"}, "surface");
    const std::pair<std::string, std::string> cases[] = {
        {"semantic='CHANNEL2' input_semantic='TEXCOORD' input_set='0'", "t0"},
        {"semantic='CHANNEL2' input_semantic='TEXCOORD' input_set='1'", "t1"},
        // A set that the primitive does not have, and a binding of another name.
        {"semantic='CHANNEL2' input_semantic='TEXCOORD' input_set='100'", "t1"},
        {"semantic='CHANNEL1' input_semantic='TEXCOORD' input_set='0'", "t1"},
    };
    // The texture of the colour, or of the opacity alone.
    for (const std::string channel : {"diffuse", "transparent"})
        for (const auto& [binding, coordinates] : cases) {
            // The channel is either the colour or the opacity, so a surface whose sole texture is
            // that of its opacity must obey the binding too.
            const std::string profile =
                samplers + Phong("<" + channel + "><texture texture='sampler' texcoord='CHANNEL2'/></" + channel + ">");
            const std::string instance =
                Nested({"instance_geometry url='#g'", "bind_material", "technique_common"},
                       Nested({"instance_material symbol='s' target='#m'"}, "<bind_vertex_input " + binding + "/>"));
            const std::string file =
                Nested({"library_effects", "effect id='e'", "profile_COMMON"}, profile) +
                Nested({"library_materials", "material id='m'"}, "<instance_effect url='#e'/>") + images + mesh +
                Nested({"library_visual_scenes", "visual_scene id='s'", "node id='top'"}, instance) +
                "<scene><instance_visual_scene url='#s'/></scene>";
            const auto root = LoadModelBytes("a.dae", Element("COLLADA version='1.4.1'", file));
            // The coordinate node carries the id of its source as its name, which tells whether t0
            // or t1 was taken.
            EXPECT_EQ(FindNode<TIndexedFaceSetNode>(*root, TChildren::Active).FdTexCoord.Value()->X3DName(),
                      coordinates)
                << channel << " " << binding;
        }
}

// A colour node either multiplies the material's colour or replaces it. The choice follows from
// whether the triangles name a material, though the instance binds "s" in both cases.
TEST(ColladaLighting, VertexColoursMultiplyTheDiffuseColour)
{
    const auto load = [](const std::string& material) {
        // Replacing zero characters inserts the colour source ahead of the vertices, in a copy,
        // because the shared mesh is constant and used by other tests. There is one colour for
        // each of the three points.
        const std::string mesh = std::string(Mesh).replace(
            Mesh.find("<vertices"), 0,
            "<source id='c'><float_array id='ca' count='9'>1 0.5 0 1 0.5 0 1 0.5 0</float_array><technique_common>"
            "<accessor source='#ca' count='3' stride='3'><param name='R' type='float'/><param name='G' "
            "type='float'/><param name='B' type='float'/></accessor></technique_common></source>");
        const std::string triangles = "<triangles material='s'>";
        // The opening tag is rewritten with the attribute passed in, which has to bring its own
        // leading space. The colour input shares offset 0 with the points, so the index list needs
        // no change.
        return Load(Phong(Color("diffuse", "0.5 0.5 0.5 1")), "", "",
                    std::string(mesh).replace(mesh.find(triangles), triangles.size(),
                                              "<triangles" + material +
                                                  "><input semantic='COLOR' source='#c' "
                                                  "offset='0'/>"));
    };
    // A shape without a material shows the colours as they are.
    EXPECT_EQ(FindNode<TColorNode>(*load(" material='s'")).Mode(), TColorMode::cmModulate);
    // Without the material attribute there is no diffuse colour to multiply, so the vertex colours
    // stand alone.
    EXPECT_EQ(FindNode<TColorNode>(*load("")).Mode(), TColorMode::cmReplace);
}

} // namespace
} // namespace tarn
