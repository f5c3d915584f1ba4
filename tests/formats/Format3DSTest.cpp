#include "formats/3ds/Scene3DS.h"
#include "formats/BinaryFiles.h"
#include "formats/Models.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/lighting/PointLightNode.h"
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

std::string Chunk(uint16_t id, const std::string& content)
{
    return Words({id}) + Packed({static_cast<uint32_t>(content.size() + 6)}) + content;
}

std::string File(const std::string& editor)
{
    return Chunk(0x4D4D, Chunk(0x3D3D, editor));
}

std::string Object(const std::string& name, uint16_t kind, const std::string& content)
{
    return Chunk(0x4000, name + '\0' + Chunk(kind, content));
}

std::string Material(const std::string& name, const std::string& properties = "")
{
    return Chunk(0xAFFF, properties + Chunk(0xA000, name + '\0'));
}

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
    const std::string faces = Words({5, 0, 1, 2, 7, 3, 4, 5, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return Object("box", 0x4100,
                  Chunk(0x4140, Words({6}) + Floats({0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0.5f, 0.5f})) + vertices +
                      Chunk(0x4120, faces + materials));
}

TEST(Format3DS, RunsOfOneMaterialBecomeShapes)
{
    const std::string properties = Chunk(0xA020, Chunk(0x0011, {'\xFF', 0, '\x33'})) +
                                   Chunk(0xA050, Chunk(0x0030, Words({25}))) +
                                   Chunk(0xA200, Chunk(0xA300, {"ta\xFE.png", 8}) + Chunk(0xA356, Floats({2})));
    const auto root = LoadModelBytes("a.3ds", File(FiveFaces(FacesOf("A", {0, 1, 3}) + FacesOf("B", {2})) +
                                                   Material("A", properties) + Material("B")));

    ASSERT_EQ(root->FdChildren.Count(), 4u);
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
    const std::string file = File(Object("lamp", 0x4600, Floats({1, 2, 3}) + Chunk(0x0010, Floats({0, 1, 0}))) +
                                  Object("eye", 0x4700, Floats({0, 0, 0, 0, 0, 5, 90, 35})));
    EXPECT_THAT(ReadScene3DS(file).Cameras.at(0).Up(), IsNear(Vector3(-1, 0, 0)));

    const auto root = LoadModelBytes("a.3ds", file);
    EXPECT_EQ(root->FdChildren.Item(0)->X3DName(), "Camera_eye");
    const auto& light = Expect<TPointLightNode>(root->FdChildren.Item(1));
    EXPECT_EQ(light.FdLocation.Value(), Vector3(1, 2, 3));
    EXPECT_EQ(light.FdColor.Value(), Vector3(0, 1, 0));
}

TEST(Format3DS, NumbersThatAreInfiniteOrNotANumberAreReadAsZeroButATextureScaleKeepsItsDefault)
{
    for (const float odd : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
        const std::string properties = Chunk(0xA020, Chunk(0x0010, Floats({1, odd, 1}))) +
                                       Chunk(0xA200, Chunk(0xA300, {"a.png", 6}) + Chunk(0xA354, Floats({odd})));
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
        EXPECT_THAT(warnings.Texts(), ElementsAre("3DS: 6 numbers of the file are infinite or not a number: 5 are read "
                                                  "as 0 and 1 keeps its default"));
    }
}

TEST(Format3DS, AMeshOfTextureCoordinatesAloneHasNoPointsForItsFaces)
{
    const TCapturedWarnings warnings;
    const auto root = LoadModelBytes("a.3ds", File(Object("x", 0x4100,
                                                          Chunk(0x4140, Words({3}) + Floats({0, 0, 1, 0, 1, 1})) +
                                                              Chunk(0x4120, Words({1, 0, 1, 2, 0})))));
    EXPECT_EQ(root->FdChildren.Count(), 0u);
    EXPECT_THAT(warnings.Texts(), ElementsAre("3DS: Left out 1 face that names points that the file does not have"));
}

TEST(Format3DS, RefusesBrokenFiles)
{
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

    const std::string whole = File(FiveFaces(""));
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_ERROR(ReadScene3DS(whole.substr(0, size)), EReadError, "ends early") << size;
}

} // namespace
} // namespace tarn
