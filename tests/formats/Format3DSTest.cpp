/*
 * Builds 3DS files as strings of nested chunks and checks the X3D nodes, warnings and errors that
 * come of reading them. Chunk writes the header, the other helpers nest its results, and File
 * wraps the whole. Most tests hand that string to LoadModelBytes and search the graph it returns;
 * some call ReadScene3DS, which stops before nodes are made. Where warnings matter, a
 * TCapturedWarnings must exist before the load.
 */
#include "formats/3ds/Scene3DS.h"
#include "formats/BinaryFiles.h"
#include "formats/Models.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/lighting/PointLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/ShapeNodes.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureTransformNode.h"

#include <limits>

namespace tarn {
namespace {

using namespace testing;

constexpr auto Words = Packed<uint16_t>;
constexpr auto Floats = Packed<float>;

// The header is two bytes of id and four of length, and the length counts the header too, hence
// the 6: an empty chunk says 6, and OneVertex, with 2 + 12 bytes of content, says 20. Inner chunks
// must be finished before the outer one is built.
std::string Chunk(uint16_t id, const std::string& content)
{
    return Words({id}) + Packed({static_cast<uint32_t>(content.size() + 6)}) + content;
}

// The keyframer string stands after the editor chunk, not inside it, and must be a whole chunk
// itself, as Keyframer returns, or empty.
std::string File(const std::string& editor, const std::string& keyframer = "")
{
    return Chunk(0x4D4D, Chunk(0x3D3D, editor) + keyframer);
}

// The zero that ends the name is appended as a char, since a string literal holding just a zero
// would append nothing. One inner chunk follows the name; an object with more is built by hand.
std::string Object(const std::string& name, uint16_t kind, const std::string& content)
{
    return Chunk(0x4000, name + '\0' + Chunk(kind, content));
}

// The name chunk comes last, so a reader meets the properties before it knows whose they are.
std::string Material(const std::string& name, const std::string& properties = "")
{
    return Chunk(0xAFFF, properties + Chunk(0xA000, name + '\0'));
}

// The faces are numbered from 0 in the face list of the chunk that this one is nested in. Their
// count comes from the list itself, so the two agree.
std::string FacesOf(const std::string& material, std::initializer_list<uint16_t> faces)
{
    return Chunk(0x4130, material + '\0' + Words({static_cast<uint16_t>(faces.size())}) + Words(faces));
}

const std::string OneVertex = Chunk(0x4110, Words({1}) + Floats({1, 2, 3}));

/// Of six vertices, the first at 1 2 3.
std::string FiveFaces(const std::string& materials)
{
    const std::string vertices =
        Chunk(0x4110, Words({6}) + Floats({1, 2, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}));
    // After the count of 5 each face takes four words, three vertex numbers and one more: 0 1 2
    // with 7, then 3 4 5 with 7. The last three faces name vertex 0 three times; without area they
    // still count as faces that can carry a material.
    const std::string faces = Words({5, 0, 1, 2, 7, 3, 4, 5, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Texture coordinates stand before the vertices here, so the reader cannot rely on the
    // vertices coming first. Both counts are 6, as a mesh whose counts differ is refused.
    return Object("box", 0x4100,
                  Chunk(0x4140, Words({6}) + Floats({0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0.5f, 0.5f})) + vertices +
                      Chunk(0x4120, faces + materials));
}

// Faces 0 and 1 are of A, 2 of B, 3 of A again and 4 of none, so in order they make four runs and
// four shapes. Grouping by material would make three.
TEST(Format3DS, RunsOfOneMaterialBecomeShapes)
{
    // The bytes FF 00 33 become 1, 0, 0.2, as 0x33 is 51 of 255, and the 25 is a percentage. The
    // length 8 takes in the closing zero of the file name, whose byte FE is expected as ş, its
    // letter in the Turkish code pages. The float 2 scales the first texture axis alone.
    const std::string properties = Chunk(0xA020, Chunk(0x0011, {'\xFF', 0, '\x33'})) +
                                   Chunk(0xA050, Chunk(0x0030, Words({25}))) +
                                   Chunk(0xA200, Chunk(0xA300, {"ta\xFE.png", 8}) + Chunk(0xA356, Floats({2})));
    // Both materials follow the mesh that names them, so the names cannot be matched while the
    // mesh is being read.
    const auto root = LoadModelBytes("a.3ds", File(FiveFaces(FacesOf("A", {0, 1, 3}) + FacesOf("B", {2})) +
                                                   Material("A", properties) + Material("B")));

    ASSERT_EQ(root->FdChildren.Count(), 4u);
    // Pointers are compared: the two runs of A must share one appearance node, not hold two equal
    // ones.
    EXPECT_EQ(ShapeAt(*root, 0).Appearance(), ShapeAt(*root, 2).Appearance());
    EXPECT_EQ(ShapeAt(*root, 1).Appearance()->X3DName(), "Material_B");
    // Faces without a material are lit, with the default material, as in every other format: with no appearance at
    // all they would be drawn in flat white.
    EXPECT_THAT(FindNode<TMaterialNode>(ShapeAt(*root, 3)).FdDiffuseColor.Value(), IsNear(Vector3(0.8f, 0.8f, 0.8f)));
    EXPECT_EQ(ShapeAt(*root, 3).Appearance()->Texture(), nullptr);

    TShapeNode& first = ShapeAt(*root, 0);
    EXPECT_THAT(FindNode<TIndexedFaceSetNode>(first).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 3, 4, 5, -1));
    EXPECT_EQ(FindNode<TCoordinateNode>(first).FdPoint.Items().at(0), Vector3(1, 2, 3));
    EXPECT_THAT(FindNode<TMaterialNode>(first).FdDiffuseColor.Value(), IsNear(Vector3(1, 0, 0.2f)));
    EXPECT_EQ(FindNode<TMaterialNode>(first).FdTransparency.Value(), 0.25f);
    EXPECT_THAT(FindNode<TImageTextureNode>(first).FdUrl.Items(), ElementsAre("taş.png"));
    EXPECT_EQ(FindNode<TTextureTransformNode>(first).FdScale.Value(), Vector2(2, 1));
}

// The strength is a percentage that multiplies the highlight colour: left out it counts as full,
// 40 gives 0.4, and 250 is capped at 1. With a white highlight one float stands for all three
// components.
TEST(Format3DS, TheHighlightIsAsStrongAsTheMaterialSays)
{
    const std::string white = Chunk(0xA030, Chunk(0x0011, {'\xFF', '\xFF', '\xFF'}));
    // A strength of 0 is how 3D Studio saves a material without a highlight: over a texture, a full one paints it
    // white.
    const std::pair<std::string, float> cases[] = {{white, 1},
                                                   {white + Chunk(0xA041, Chunk(0x0030, Words({0}))), 0},
                                                   {white + Chunk(0xA041, Chunk(0x0030, Words({40}))), 0.4f},
                                                   {white + Chunk(0xA041, Chunk(0x0030, Words({250}))), 1}};
    for (const auto& [properties, specular] : cases) {
        const auto root =
            LoadModelBytes("a.3ds", File(FiveFaces(FacesOf("A", {0, 1, 2, 3, 4})) + Material("A", properties)));
        EXPECT_THAT(FindNode<TMaterialNode>(ShapeAt(*root, 0)).FdSpecularColor.Value(),
                    IsNear(Vector3(specular, specular, specular)))
            << specular;
    }
}

TEST(Format3DS, CamerasComeBeforeLightsAndAreBanked)
{
    // The lamp is written first, yet the camera must become child 0. The camera's floats are its
    // position, target, bank in degrees and lens in millimetres, so it looks from the origin along
    // +Z.
    const std::string file = File(Object("lamp", 0x4600, Floats({1, 2, 3}) + Chunk(0x0010, Floats({0, 1, 0}))) +
                                  Object("eye", 0x4700, Floats({0, 0, 0, 0, 0, 5, 90, 35})));
    // The bank of 90 degrees turns the up vector a quarter round the line of sight, here onto -X.
    EXPECT_THAT(ReadScene3DS(file).Cameras.at(0).Up(), IsNear(Vector3(-1, 0, 0)));

    const auto root = LoadModelBytes("a.3ds", file);
    EXPECT_EQ(root->FdChildren.Item(0)->X3DName(), "Camera_eye");
    const auto& light = Expect<TPointLightNode>(root->FdChildren.Item(1));
    EXPECT_EQ(light.FdLocation.Value(), Vector3(1, 2, 3));
    EXPECT_EQ(light.FdColor.Value(), Vector3(0, 1, 0));

    // The lens of 43.456 mm spans 45 degrees of the frame; a camera cut short of its lens keeps X3D's angle, 45 too.
    for (const auto& [camera, angle] :
         {std::pair(Floats({0, 0, 0, 0, 0, 5, 0, 43.456f}), 45.0), std::pair(Floats({0, 0, 0, 0, 0, 5, 0, 18}), 90.0),
          std::pair(Floats({0, 0, 0, 0, 0, 5, 0}), 45.0)}) {
        // The expected angles follow 2 * atan(18 / lens): 18 / 43.456 is 0.4142, the tangent of
        // 22.5 degrees, which doubles to 45, and 18 / 18 is the tangent of 45, which doubles to
        // 90. The third camera ends after seven floats, before its lens.
        const auto viewed = LoadModelBytes("a.3ds", File(Object("eye", 0x4700, camera)));
        EXPECT_NEAR(RadToDeg(FindNode<TViewpointNode>(*viewed).FieldOfView()), angle, 1e-3);
    }
}

// An odd number costs its own component and leaves the neighbours alone. The texture scale falls
// back to 1, as a scale of 0 would give all points the same coordinate along that axis.
TEST(Format3DS, NumbersThatAreInfiniteOrNotANumberAreReadAsZeroButATextureScaleKeepsItsDefault)
{
    for (const float odd : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
        const std::string properties = Chunk(0xA020, Chunk(0x0010, Floats({1, odd, 1}))) +
                                       Chunk(0xA200, Chunk(0xA300, {"a.png", 6}) + Chunk(0xA354, Floats({odd})));
        // With its two odd numbers read as 0 the camera looks from the origin along -Z without a
        // bank, which is the default orientation of a viewpoint.
        const std::string file = File(Object("lamp", 0x4600, Floats({odd, 2, 3}) + Chunk(0x0010, Floats({0, 1, odd}))) +
                                      Object("eye", 0x4700, Floats({0, 0, 0, odd, 0, -5, odd, 35})) +
                                      FiveFaces(FacesOf("A", {0, 1, 2, 3, 4})) + Material("A", properties));
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.3ds", file);

        const auto& light = FindNode<TPointLightNode>(*root);
        EXPECT_EQ(light.FdLocation.Value(), Vector3(0, 2, 3));
        EXPECT_EQ(light.FdColor.Value(), Vector3(0, 1, 0));
        EXPECT_EQ(FindNode<TMaterialNode>(*root).FdDiffuseColor.Value(), Vector3(1, 0, 1));
        EXPECT_EQ(FindNode<TTextureTransformNode>(*root).FdScale.Value(), Vector2(1, 1));
        EXPECT_THAT(FindNode<TViewpointNode>(*root).FdOrientation.Value(),
                    IsNear(TViewpointNode().FdOrientation.Value()));
        // The six are one each in the diffuse colour, the texture scale, the lamp's position, the
        // lamp's colour, the camera's target and its bank.
        EXPECT_THAT(warnings.Texts(), ElementsAre("3DS: 6 numbers of the file are infinite or not a number: 5 are read "
                                                  "as 0 and 1 keeps its default"));
    }
}

// The face 0 1 2 would pass if it were checked against the three texture coordinates. It is
// checked against the points, of which there are none, so the face is dropped and the mesh leaves
// no shape.
TEST(Format3DS, AMeshOfTextureCoordinatesAloneHasNoPointsForItsFaces)
{
    const TCapturedWarnings warnings;
    const auto root = LoadModelBytes("a.3ds", File(Object("x", 0x4100,
                                                          Chunk(0x4140, Words({3}) + Floats({0, 0, 1, 0, 1, 1})) +
                                                              Chunk(0x4120, Words({1, 0, 1, 2, 0})))));
    EXPECT_EQ(root->FdChildren.Count(), 0u);
    EXPECT_THAT(warnings.Texts(), ElementsAre("3DS: Left out 1 face that names points that the file does not have"));
}

TEST(Format3DS, LightsAreSpotsOffDimmedAndFadingAsTheFileSays)
{
    // The target less the lamp's position, 1 2 13 less 1 2 3, gives the direction 0 0 10, which is
    // not scaled to unit length. The angles are full cones in degrees, while X3D measures from the
    // axis: 60 becomes a cut-off of Pi / 6 and 30 a beam width of Pi / 12.
    const std::string spot = Chunk(0x4610, Floats({1, 2, 13, 30, 60}) + Chunk(0x4650, ""));
    // The 4 in chunk 0x4659 becomes a linear attenuation of 1 / 4, by which the light keeps full
    // strength up to a distance of 4 and fades beyond it, as far as the radius of 20.
    const std::string light = Floats({1, 2, 3}) + Chunk(0x0011, {'\xFF', 0, 0}) + spot + Chunk(0x4620, "") +
                              Chunk(0x465B, Floats({0.5f})) + Chunk(0x4625, "") + Chunk(0x4659, Floats({4})) +
                              Chunk(0x465A, Floats({20}));
    const TCapturedWarnings warnings;
    // This lamp has none of the other settings and so shows the defaults, lit and with constant
    // attenuation. Its intensity is not a number and is read as 0, so it is on but gives no light.
    const std::string shadowed = Floats({0, 0, 0}) + Chunk(0x4630, "") + Chunk(0x465B, Floats({std::nanf("")}));
    const auto root = LoadModelBytes("a.3ds", File(Object("spot", 0x4600, light) + Object("lamp", 0x4600, shadowed)));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("3DS: Shadows of lights are not read",
                            "3DS: 1 number of the file is infinite or not a number, and is read as 0"));

    const auto& node = Expect<TSpotLightNode>(root->FdChildren.Item(0));
    EXPECT_EQ(node.FdLocation.Value(), Vector3(1, 2, 3));
    EXPECT_EQ(node.FdColor.Value(), Vector3(1, 0, 0));
    EXPECT_EQ(node.FdDirection.Value(), Vector3(0, 0, 10));
    EXPECT_NEAR(node.FdCutOffAngle.Value(), Pi / 6, 1e-6);
    EXPECT_NEAR(node.FdBeamWidth.Value(), Pi / 12, 1e-6);
    EXPECT_FALSE(node.FdOn.Value());
    EXPECT_EQ(node.FdIntensity.Value(), 0.5f);
    EXPECT_THAT(node.FdAttenuation.Value(), IsNear(Vector3(0, 0.25f, 0)));
    EXPECT_EQ(node.FdRadius.Value(), 20);

    const auto& lamp = Expect<TPointLightNode>(root->FdChildren.Item(1));
    EXPECT_TRUE(lamp.FdOn.Value());
    EXPECT_EQ(lamp.FdIntensity.Value(), 0);
    EXPECT_EQ(lamp.FdAttenuation.Value(), Vector3(1, 0, 0));
}

// A hidden object goes under a switch whose choice of -1 draws no child, so its geometry can still
// be found in the graph.
TEST(Format3DS, AHiddenObjectIsKeptButNotShown)
{
    const std::string vertices = Chunk(0x4110, Words({3}) + Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}));
    const std::string mesh = Chunk(0x4100, vertices + Chunk(0x4120, Words({1, 0, 1, 2, 0})));
    // Put together with Chunk, as Object leaves no room for the chunk 0x4010 between the name and
    // the mesh.
    const auto root =
        LoadModelBytes("a.3ds", File(Chunk(0x4000, std::string("ghost") + '\0' + Chunk(0x4010, "") + mesh)));

    ASSERT_EQ(root->FdChildren.Count(), 1u);
    const auto& hidden = Expect<TSwitchNode>(root->FdChildren.Item(0));
    EXPECT_EQ(hidden.FdWhichChoice.Value(), -1);
    ASSERT_EQ(hidden.FdChildren.Count(), 1u);
    EXPECT_THAT(FindNode<TIndexedFaceSetNode>(Expect<TShapeNode>(hidden.FdChildren.Item(0))).FdCoordIndex.Items(),
                ElementsAre(0, 1, 2, -1));
}

TEST(Format3DS, MaterialsGlowAreFlatAndPlaceTheirTextures)
{
    // The 0.25 and 0.5 become the two parts of the translation, the 90 degrees a rotation of Pi /
    // 2, and the flag 0x10 turns repeating off along both axes.
    const std::string map = Chunk(0xA300, std::string("t.png") + '\0') + Chunk(0xA358, Floats({0.25f})) +
                            Chunk(0xA35A, Floats({0.5f})) + Chunk(0xA35C, Floats({90})) + Chunk(0xA351, Words({0x10}));
    // The glow is the diffuse colour times a percentage: 1, 0.5, 0 at 50 gives 0.5, 0.25, 0. The
    // word 1 in chunk 0xA100 makes the faces flat, which shows as a crease angle of 0.
    const std::string glowing = Chunk(0xA020, Chunk(0x0010, Floats({1, 0.5f, 0}))) +
                                Chunk(0xA084, Chunk(0x0030, Words({50}))) + Chunk(0xA100, Words({1}));
    const auto root =
        LoadModelBytes("a.3ds", File(FiveFaces(FacesOf("G", {0, 1}) + FacesOf("T", {2, 3, 4})) +
                                     Material("G", glowing) + Material("T", Chunk(0xA200, map) + Chunk(0xA081, ""))));

    TShapeNode& glowingShape = ShapeAt(*root, 0);
    EXPECT_THAT(FindNode<TMaterialNode>(glowingShape).FdEmissiveColor.Value(), IsNear(Vector3(0.5f, 0.25f, 0)));
    EXPECT_EQ(FindNode<TIndexedFaceSetNode>(glowingShape).FdCreaseAngle.Value(), 0);

    // This material has no chunk 0xA100, so the crease angle is 0.5; its chunk 0xA081 makes the
    // faces visible from both sides.
    TShapeNode& textured = ShapeAt(*root, 1);
    EXPECT_EQ(FindNode<TIndexedFaceSetNode>(textured).FdCreaseAngle.Value(), 0.5f);
    EXPECT_EQ(FindNode<TIndexedFaceSetNode>(textured).FdSolid.Value(), false);
    const auto& transform = FindNode<TTextureTransformNode>(textured);
    EXPECT_EQ(transform.FdTranslation.Value(), Vector2(0.25f, 0.5f));
    EXPECT_NEAR(transform.FdRotation.Value(), Pi / 2, 1e-6);
    EXPECT_FALSE(FindNode<TImageTextureNode>(textured).FdRepeatS.Value());
    EXPECT_FALSE(FindNode<TImageTextureNode>(textured).FdRepeatT.Value());
}

std::string Keyframer(const std::string& nodes)
{
    return Chunk(0xB000, Chunk(0xB00A, Words({5}) + std::string("k") + '\0' + Packed<uint32_t>({100})) + nodes);
}

// A parent of 0xFFFF stands for none, while the 0 used in one case makes the node part of a
// hierarchy, which is warned about. The object it names need not be in the file.
std::string KeyframeNode(uint16_t parent, const std::string& more)
{
    return Chunk(0xB002,
                 Chunk(0xB030, Words({1})) + Chunk(0xB010, std::string("box") + '\0' + Words({0, 0, parent})) + more);
}

TEST(Format3DS, WhatIsNotReadIsToldOnceForEachKind)
{
    const std::string map = Chunk(0xA300, std::string("t.png") + '\0');
    const std::string textured = Chunk(0xA200, map) + Chunk(0xA084, Chunk(0x0030, Words({100})));
    std::string manyUnknown;
    // Twelve ids, 0x5000 to 0x500B: the first ten are named one by one and the last two share a
    // line, which bounds what a file full of unknown ids can say.
    for (uint16_t id = 0x5000; id < 0x500C; ++id)
        manyUnknown += Chunk(id, "");
    // Each row pairs a file with the full set of texts it gives; an empty list means silence. A
    // kind that occurs again is told once with its count, as fog is. Values matter as well as ids:
    // a falloff of 0 is silent and one of 40 is not, and a track of one key is still while a track
    // of two is animated. Opacity maps are counted across materials A and B.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        // Editor-only chunks, and details that change nothing of their own.
        {File(Chunk(0x3D3E, Packed<uint32_t>({3})) + Chunk(0x0100, Floats({1})) + Chunk(0x7001, "") +
                  Chunk(0x1200, Chunk(0x0010, Floats({0, 0, 1}))) +
                  Material("A", Chunk(0xA081, "") + Chunk(0xA100, Words({3}))),
              // A still track, and a header cut short, as the key frames were never read before.
              Keyframer(KeyframeNode(0xFFFF, Chunk(0xB020, Words({0}) + std::string(8, '\0') + Packed<uint32_t>({1}))) +
                        Chunk(0xB002, Chunk(0xB010, std::string("cut") + '\0')))),
         {}},
        {File(Chunk(0x2100, Chunk(0x0010, Floats({1, 1, 1}))) + Chunk(0x1201, "") + Chunk(0x2201, "") +
              Chunk(0x2201, "")),
         {"3DS: The ambient light is not read", "3DS: The background colour is not read",
          "3DS: Fog is not read (2 times)"}},
        {File(FiveFaces(Chunk(0x4150, Packed<uint32_t>({1, 1, 1, 1, 1}))) + Chunk(0x1234, "") + Chunk(0x1234, "")),
         {"3DS: Smoothing groups are not read", "3DS: Chunks of the unknown id 0x1234 are not read (2 times)"}},
        {File(manyUnknown),
         {"3DS: Chunks of the unknown id 0x5000 are not read", "3DS: Chunks of the unknown id 0x5001 are not read",
          "3DS: Chunks of the unknown id 0x5002 are not read", "3DS: Chunks of the unknown id 0x5003 are not read",
          "3DS: Chunks of the unknown id 0x5004 are not read", "3DS: Chunks of the unknown id 0x5005 are not read",
          "3DS: Chunks of the unknown id 0x5006 are not read", "3DS: Chunks of the unknown id 0x5007 are not read",
          "3DS: Chunks of the unknown id 0x5008 are not read", "3DS: Chunks of the unknown id 0x5009 are not read",
          "3DS: Chunks of other unknown ids are not read either (2 times)"}},
        {File(Material("A", Chunk(0xA210, map) + Chunk(0xA230, map) + Chunk(0xA085, "") +
                                Chunk(0xA052, Chunk(0x0030, Words({0})))) +
              Material("B",
                       textured + Chunk(0xA220, map) + Chunk(0xA210, map) + Chunk(0xA052, Chunk(0x0030, Words({40}))))),
         {"3DS: Opacity maps are not read (2 times)", "3DS: Wire-frame materials are not read",
          "3DS: Bump maps of materials without a texture map are not read", "3DS: Reflection maps are not read",
          "3DS: Transparency falloff is not read", "3DS: The self-illumination of textured materials is not read"}},
        {File(Material("A", Chunk(0xA200, map + Chunk(0x0030, Words({60})) + Chunk(0xA351, Words({0x2}))))),
         {"3DS: Maps of less than full strength are not read", "3DS: Mirrored tiling of maps is not read"}},
        {File(Object("eye", 0x4700, Floats({0, 0, 0, 0, 0, 5, 0, 35}) + Chunk(0x4720, Floats({1, 100}))) +
              Object("lamp", 0x4600, Floats({0, 0, 0}) + Chunk(0x4610, Floats({0, 0, 1, 30, 40}) + Chunk(0x4651, ""))) +
              Object("x", 0x4600, Floats({0, 0, 0}))),
         {"3DS: Rectangular spot lights are not read"}},
        {File("",
              Keyframer(KeyframeNode(0, Chunk(0xB013, Floats({1, 0, 0})) + Chunk(0xB011, std::string("copy") + '\0') +
                                            Chunk(0xB021, Words({0}) + std::string(8, '\0') + Packed<uint32_t>({2}))))),
         {"3DS: The hierarchy of the key-framer is not read",
          "3DS: Instances of objects, drawn more than once, are not read",
          "3DS: The key-frame animation (1 animated track) is not read: the model is shown without its motion"}},
    };
    for (const auto& [file, expected] : cases) {
        const TCapturedWarnings warnings;
        LoadModelBytes("a.3ds", file);
        // Most of these files have no object, which is said as well.
        std::vector<std::string> texts = warnings.Texts();
        std::erase(texts, "3DS: The file has no objects: it shows nothing");
        EXPECT_THAT(texts, UnorderedElementsAreArray(expected)) << expected.size();
    }
}

TEST(Format3DS, AFileOfNoObjectsSaysItIsEmpty)
{
    const TCapturedWarnings warnings;
    LoadModelBytes("a.3ds", File(Material("A")));
    EXPECT_THAT(warnings.Texts(), ElementsAre("3DS: The file has no objects: it shows nothing"));
}

TEST(Format3DS, RefusesBrokenFiles)
{
    // A length of 0 is less than the chunk's own header of 6 bytes, and a reader that took it
    // would not move on. Five faces are numbered 0 to 4, so 5 is out of range. The rows with faces
    // 5 and 1, 1 lack a material A as well, so the faces must be checked before the name is looked
    // up.
    const std::pair<std::string, std::string> cases[] = {
        {Chunk(0x3D3D, ""), "First chunk id <> CHUNK_MAIN"},
        {File(Words({0x1234, 0, 0})), "Invalid chunk length 0"},
        {File(Object("x", 0x1234, "")), "No object recorded under the name x"},
        {File(Object("x", 0x4100, OneVertex + Chunk(0x4140, Words({0})))), "Different VertexCount"},
        {File(FiveFaces(FacesOf("A", {0}))), "Material \"A\" used but does not exist"},
        {File(FiveFaces(FacesOf("A", {5}))), "Invalid face number for material A"},
        {File(FiveFaces(FacesOf("A", {1, 1}))), "Duplicate material specification for face"},
        {File(Material("A") + Material("A")), "Duplicate material A specification"},
        {File(Chunk(0xAFFF, "")), "Unnamed material"}};
    for (const auto& broken : cases)
        EXPECT_ERROR(ReadScene3DS(broken.first), EInvalid3dsFile, broken.second);

    // The file is cut at every length from 0 to one byte short, in headers and lists alike, and
    // each cut must give the same error. It names no material, so no other error gets in the way.
    const std::string whole = File(FiveFaces(""));
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_ERROR(ReadScene3DS(whole.substr(0, size)), EReadError, "ends early") << size;
}

} // namespace
} // namespace tarn
