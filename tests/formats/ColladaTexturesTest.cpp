#include "base/Guards.h"
#include "base/url/Uri.h"
#include "formats/Models.h"
#include "formats/XmlText.h"
#include "formats/collada/ColladaOpacity.h"
#include "images/ImageFiles.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/Version.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/ColorRGBANode.h"
#include "x3d/nodes/rendering/IndexedLineSetNode.h"
#include "x3d/nodes/shape/ShapeNodes.h"
#include "x3d/nodes/tarnengine/EffectNode.h"
#include "x3d/nodes/tarnengine/EffectPartNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

// The opacity that a texture of <transparent> gives in each of Collada's opaque modes, and the colours that a texture
// gives lines.

namespace tarn {
namespace {

using namespace testing;

/// A triangle of material "m" and a second one of material "n", which show effects "e" and "f" with these profiles, or
/// else `primitives` of the points, the texture coordinates "uv" (the middles of the pixels of the images) and the
/// colours "c", (0.5, 1, 0.5) and (1, 0.5, 0.25); `vertices` are further inputs of the <vertices>.
/// The folder holds "colors.png", opaque red, and "alphas.png", whose two pixels are (60, 120, 180, 51) and white.
class ColladaTextures : public Test {
protected:
    ColladaTextures()
    {
        RegisterAllFormats();
        TRGBAlphaImage colors(2, 1);
        colors.Clear(TVector4Byte(255, 0, 0, 255));
        SaveImage(colors, AbsoluteUri(Folder.Path("colors.png")));
        TRGBAlphaImage alphas(2, 1);
        *alphas.PixelPtr(0, 0) = TVector4Byte(60, 120, 180, 51);
        *alphas.PixelPtr(1, 0) = TVector4Byte(255, 255, 255, 255);
        SaveImage(alphas, AbsoluteUri(Folder.Path("alphas.png")));
    }

    TNodePtr<TX3DRootNode> Load(const std::string& profile, const std::string& other = {}, std::string primitives = {},
                                const std::string& uv = "0.25 0.5 0.75 0.5", const std::string& vertices = {}) const
    {
        std::string samplers;
        for (const std::string name : {"colors", "alphas", "missing"})
            samplers += Nested({"newparam sid='" + name + "-surface'", "surface type='2D'", "init_from"}, name) +
                        Nested({"newparam sid='" + name + "'", "sampler2D", "source"}, name + "-surface");
        const std::string triangles = "<input semantic='VERTEX' source='#v' offset='0'/><p>0 1 2</p>";
        if (primitives.empty())
            primitives = Element("triangles material='s'", triangles) + Element("triangles material='t'", triangles);
        const std::string file =
            Element("library_images", Nested({"image id='colors'", "init_from"}, "colors.png") +
                                          Nested({"image id='alphas'", "init_from"}, "alphas.png") +
                                          Nested({"image id='missing'", "init_from"}, "missing.png")) +
            Element("library_effects",
                    Nested({"effect id='e'", "profile_COMMON"}, samplers + profile) +
                        Nested({"effect id='f'", "profile_COMMON"}, samplers + (other.empty() ? profile : other))) +
            Element("library_materials", Element("material id='m'", "<instance_effect url='#e'/>") +
                                             Element("material id='n'", "<instance_effect url='#f'/>")) +
            Nested({"library_geometries", "geometry id='g'", "mesh"},
                   "<source id='p'><float_array id='a' count='9'>0 0 0 1 0 0 0 1 0</float_array>"
                   "<technique_common><accessor source='#a' count='3' stride='3'><param name='X' type='float'/>"
                   "<param name='Y' type='float'/><param name='Z' type='float'/></accessor></technique_common>"
                   "</source><source id='uv'><float_array id='uva' count='4'>" +
                       uv +
                       "</float_array><technique_common><accessor source='#uva' count='2' stride='2'><param name='S' "
                       "type='float'/>"
                       "<param name='T' type='float'/></accessor></technique_common></source>"
                       "<source id='c'><float_array id='ca' count='6'>0.5 1 0.5 1 0.5 0.25</float_array>"
                       "<technique_common><accessor source='#ca' count='2' stride='3'><param name='R' type='float'/>"
                       "<param name='G' type='float'/><param name='B' type='float'/></accessor></technique_common>"
                       "</source><vertices id='v'><input semantic='POSITION' source='#p'/>" +
                       vertices + "</vertices>" + primitives) +
            Nested({"library_visual_scenes", "visual_scene id='s'", "node", "instance_geometry url='#g'",
                    "bind_material", "technique_common"},
                   Element("instance_material symbol='s' target='#m'", Bindings) +
                       "<instance_material symbol='t' target='#n'/>") +
            "<scene><instance_visual_scene url='#s'/></scene>";
        return LoadNode(AbsoluteUri(Folder.Write("a.dae", Element("COLLADA version='1.4.1'", file))));
    }

    static std::string Texture(const std::string& channel, const std::string& sampler)
    {
        return Nested({channel, "texture texture='" + sampler + "' texcoord='uv'"}, "");
    }

    /// The children of the <instance_material> of "s".
    std::string Bindings;
    TTemporaryFolder Folder;
};

std::vector<const TAppearanceNode*> Appearances(TX3DRootNode& root)
{
    std::vector<const TAppearanceNode*> found;
    EnumerateNodes<TShapeNode>(root, [&](TShapeNode& shape) { found.push_back(shape.Appearance()); });
    return found;
}

TEST(ColladaOpacity, EachModeTakesTheAlphaOrEachChannelTimesTheFactor)
{
    const TVector4 texel(60 / 255.0f, 120 / 255.0f, 180 / 255.0f, 0.2f);
    const std::tuple<std::string, float, TVector3, float> cases[] = {
        // mode, factor, the opacity of each channel, the one alpha
        {"A_ONE", 0.5f, {0.1f, 0.1f, 0.1f}, 0.1f},
        {"A_ZERO", 0.5f, {0.9f, 0.9f, 0.9f}, 0.9f},
        // The alpha of red, green and blue is their luminance.
        {"RGB_ONE", 0.5f, {30 / 255.0f, 60 / 255.0f, 90 / 255.0f}, 0.21878f},
        {"RGB_ZERO", 0.5f, {225 / 255.0f, 195 / 255.0f, 165 / 255.0f}, 0.78122f},
        {"RGB_ZERO", 1, {195 / 255.0f, 135 / 255.0f, 75 / 255.0f}, 0.56245f},
        // Within 0 and 1, whatever the factor.
        {"RGB_ONE", 4, {0.94118f, 1, 1}, 1},
        {"A_ZERO", -1, {1, 1, 1}, 1},
    };
    for (const auto& [mode, factor, channels, alpha] : cases) {
        const TColladaOpacity opacity = ColladaOpacity(texel, mode, factor);
        EXPECT_THAT(opacity.Channels, IsNear(channels)) << mode << " " << factor;
        EXPECT_NEAR(opacity.Alpha, alpha, 1e-4f) << mode << " " << factor;
    }
}

TEST_F(ColladaTextures, EachModeShowsTheOpacityOfTheTextureByItsImageTimesTheFactor)
{
    const std::tuple<std::string, std::string, std::string, size_t> cases[] = {
        // mode, factor, what the texture's effect makes the alpha of a texel, the warnings of the two effects (with one
        // of the model that red, green and blue blend by their luminance)
        {"A_ZERO", "0.5", "1.0 - texture_color.a * 0.500000", 0},
        {"RGB_ONE", "0.5", "dot(texture_color.rgb, vec3(0.2126, 0.7152, 0.0722)) * 0.500000", 1},
        {"RGB_ZERO", "1", "1.0 - dot(texture_color.rgb, vec3(0.2126, 0.7152, 0.0722)) * 1.000000", 1},
        // A factor of 0 is opaque where it takes one minus the value, and as 1 where it would hide the surface.
        {"A_ZERO", "0", "1.0 - texture_color.a * 0.000000", 0},
        {"RGB_ONE", "0", "dot(texture_color.rgb, vec3(0.2126, 0.7152, 0.0722)) * 1.000000", 3},
    };
    for (const auto& [mode, factor, opacity, said] : cases) {
        const std::string values =
            Texture("transparent opaque='" + mode + "'", "alphas") + Nested({"transparency", "float"}, factor);
        // The colour of another texture, of the same one, or of the material; lit and unlit.
        const std::tuple<std::string, std::string, std::string> colors[] = {
            {"phong", Texture("diffuse", "colors"), "colors.png"},
            {"phong", Texture("diffuse", "alphas"), "alphas.png"},
            {"lambert", Nested({"diffuse", "color"}, "0 0 1 1"), ""},
            {"constant", Texture("emission", "colors"), "colors.png"},
        };
        for (const auto& [shading, color, url] : colors) {
            const TCapturedWarnings warnings;
            const auto root = Load(Nested({"technique sid='t'", shading}, color + values));
            const TAppearanceNode& appearance = *Appearances(*root).at(0);
            const auto& textures = Expect<TMultiTextureNode>(appearance.Texture());
            const std::string context = mode + " " + factor + " " + color;
            ASSERT_EQ(textures.FdTexture.Count(), url.empty() ? 1 : 2) << context;
            if (!url.empty()) {
                EXPECT_THAT(Expect<TImageTextureNode>(textures.FdTexture.Item(0)).FdUrl.Items(), ElementsAre(url));
                EXPECT_THAT(textures.FdMode.Items(), ElementsAre("MODULATE,SELECTARG2", "SELECTARG2,MODULATE"));
            }
            // The model's image, by the name that the file gives it, whose texels the effect makes the opacity.
            const auto& shown = Expect<TImageTextureNode>(textures.FdTexture.Items().back());
            EXPECT_THAT(shown.FdUrl.Items(), ElementsAre("alphas.png")) << context;
            ASSERT_EQ(shown.FdEffects.Count(), 1) << context;
            const auto& parts = Expect<TEffectNode>(shown.FdEffects.Item(0)).FdParts;
            ASSERT_EQ(parts.Count(), 1) << context;
            EXPECT_THAT(Expect<TEffectPartNode>(parts.Item(0)).FdUrl.Items(),
                        ElementsAre(HasSubstr("texture_color = vec4(1.0, 1.0, 1.0, clamp(" + opacity + ", 0.0, 1.0))")))
                << context;
            // The texture holds the factor, and the surface blends where the image has no alpha.
            const auto* unlit = NodeCast<TUnlitMaterialNode>(appearance.Material());
            EXPECT_EQ(unlit ? unlit->FdTransparency.Value()
                            : Expect<TMaterialNode>(appearance.Material()).FdTransparency.Value(),
                      0)
                << context;
            EXPECT_EQ(appearance.AlphaMode(), TAlphaMode::amBlend) << context;
            EXPECT_EQ(warnings.Texts().size(), said) << context << ": " << PrintToString(warnings.Texts());
        }
    }
}

TEST_F(ColladaTextures, TheTexturesOfTheColourAndTheOpacityAreShownByTheSetsBoundToThem)
{
    // Set 0 names the coordinates 0 1 0 of "uv" at the three corners, set 1 the coordinates 1 0 0.
    const std::string triangle =
        Element("triangles material='s'", "<input semantic='VERTEX' source='#v' offset='0'/>"
                                          "<input semantic='TEXCOORD' source='#uv' offset='1' set='0'/>"
                                          "<input semantic='TEXCOORD' source='#uv' offset='2' set='1'/>"
                                          "<p>0 0 1 1 1 0 2 0 0</p>");
    const auto bind = [](const std::string& name, const std::string& set) {
        return "<bind_vertex_input semantic='" + name + "' input_semantic='TEXCOORD' input_set='" + set + "'/>";
    };
    const auto texture = [](const std::string& channel, const std::string& sampler, const std::string& texCoord) {
        return Nested({channel, "texture texture='" + sampler + "' texcoord='" + texCoord + "'"}, "");
    };
    const std::vector<TVector2> uv = {{0.25f, 0.5f}, {0.75f, 0.5f}};
    const std::vector<int> first = {0, 1, 0};
    const std::vector<int> second = {1, 0, 0};
    const std::tuple<std::string, std::string, std::string, const std::vector<int>*> cases[] = {
        // the texcoord of the opacity's texture, the bindings, the coordinates of the colour's corners and of the
        // opacity's, if they are another set
        {"B", bind("A", "0") + bind("B", "1"), "0", &second},
        {"B", bind("A", "1") + bind("B", "0"), "1", &first},
        // An unbound set is the first.
        {"B", bind("A", "1"), "1", &first},
        // One set for both, or one name: the surface has one set, as ever.
        {"B", bind("A", "1") + bind("B", "1"), "1", nullptr},
        {"B", "", "0", nullptr},
        {"A", bind("A", "1"), "1", nullptr},
    };
    for (const auto& [opacityTexCoord, bindings, colorSet, opacityCorners] : cases)
        for (const std::string shading : {"phong", "constant"}) {
            Bindings = bindings;
            const std::string channel = shading == "phong" ? "diffuse" : "emission";
            const auto root = Load(Nested({"technique sid='t'", shading},
                                          texture(channel, "colors", "A") +
                                              texture("transparent opaque='A_ZERO'", "alphas", opacityTexCoord)),
                                   {}, triangle);
            const std::string context = shading + " " + bindings + " " + opacityTexCoord;
            const auto& faces = Expect<TIndexedFaceSetNode>(FindNode<TShapeNode>(*root, TChildren::Active).Geometry());
            const std::vector<int>& colorCorners = colorSet == "0" ? first : second;
            // The texture coordinates of each corner, by the set of each texture.
            const auto corners = [&](const TTextureCoordinateNode& coordinates) {
                std::vector<TVector2> found;
                for (const int32_t i : faces.FdTexCoordIndex.Items())
                    if (i >= 0)
                        found.push_back(coordinates.FdPoint.Items().at(size_t(i)));
                return found;
            };
            const auto expected = [&](const std::vector<int>& indexes) {
                std::vector<TVector2> points;
                for (const int i : indexes)
                    points.push_back(uv[size_t(i)]);
                return points;
            };
            if (!opacityCorners) {
                EXPECT_THAT(corners(Expect<TTextureCoordinateNode>(faces.FdTexCoord.Value())),
                            AreNear(expected(colorCorners)))
                    << context;
                continue;
            }
            const auto& both = Expect<TMultiTextureCoordinateNode>(faces.FdTexCoord.Value());
            ASSERT_EQ(both.FdTexCoord.Count(), 2) << context;
            EXPECT_THAT(corners(Expect<TTextureCoordinateNode>(both.FdTexCoord.Item(0))),
                        AreNear(expected(colorCorners)))
                << context;
            EXPECT_THAT(corners(Expect<TTextureCoordinateNode>(both.FdTexCoord.Item(1))),
                        AreNear(expected(*opacityCorners)))
                << context;
            EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1)) << context;
        }
}

TEST_F(ColladaTextures, AnImageOfOpacityIsNotReadWithTheModelAndItsTexturesAreShared)
{
    static int reads = 0;
    const TLoadImageEvent count = [](std::string& url) { reads += url.ends_with("alphas.png"); };
    AddLoadImageListener(count);
    reads = 0;
    const std::string zero = Nested({"technique sid='t'", "phong"}, Texture("transparent opaque='RGB_ZERO'", "alphas"));
    const std::string one = Nested({"technique sid='t'", "phong"}, Texture("transparent opaque='RGB_ONE'", "alphas"));
    const auto same = Load(zero);
    const auto shown = Appearances(*same);
    EXPECT_EQ(Expect<TMultiTextureNode>(shown.at(0)->Texture()).FdTexture.Items().back(),
              Expect<TMultiTextureNode>(shown.at(1)->Texture()).FdTexture.Items().back());

    const auto modes = Load(zero, one);
    const auto apart = Appearances(*modes);
    EXPECT_NE(Expect<TMultiTextureNode>(apart.at(0)->Texture()).FdTexture.Items().back(),
              Expect<TMultiTextureNode>(apart.at(1)->Texture()).FdTexture.Items().back());
    EXPECT_EQ(reads, 0);
    RemoveLoadImageListener(count);
}

TEST_F(ColladaTextures, WithoutExtensionsTheOpacityIsInThePixelsOfATextureOfBoundedSize)
{
    const TScopedValue standardOnly(X3DExtensions, false);
    const auto opacities = [](const TX3DNode* texture) {
        const auto& image = dynamic_cast<const TGrayscaleAlphaImage&>(
            Expect<TPixelTextureNode>(const_cast<TX3DNode*>(texture)).FdImage.Value());
        std::vector<int> alphas;
        for (const TVector2Byte& pixel : image.Pixels())
            alphas.push_back(pixel.X == 255 ? pixel.Y : -1);
        return alphas;
    };
    for (const auto& [mode, expected] :
         {std::pair<std::string, std::vector<int>>{"A_ZERO", {230, 128}}, {"RGB_ZERO", {199, 128}}}) {
        const auto root =
            Load(Nested({"technique sid='t'", "lambert"}, Texture("transparent opaque='" + mode + "'", "alphas") +
                                                              Nested({"transparency", "float"}, "0.5")));
        EXPECT_EQ(opacities(Expect<TMultiTextureNode>(Appearances(*root).at(0)->Texture()).FdTexture.Items().back()),
                  expected)
            << mode;
    }

    // A larger image is made smaller, as a conversion writes each pixel.
    TRGBAlphaImage wide(TColladaOpacityTextures::MaxPixelsSide * 2, 2);
    wide.Clear(TVector4Byte(0, 0, 0, 255));
    SaveImage(wide, AbsoluteUri(Folder.Path("alphas.png")));
    const TCapturedWarnings warnings;
    const auto root = Load(Nested({"technique sid='t'", "lambert"}, Texture("transparent opaque='A_ZERO'", "alphas")));
    const auto& texture = Expect<TPixelTextureNode>(
        Expect<TMultiTextureNode>(Appearances(*root).at(0)->Texture()).FdTexture.Items().back());
    EXPECT_EQ(texture.FdImage.Value().Width(), TColladaOpacityTextures::MaxPixelsSide);
    EXPECT_EQ(texture.FdImage.Value().Height(), 1u);
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("is written in pixels, as the engine's extensions are off")));
}

/// The colours of the points of lines, opaque where they are RGB, and whether they are RGBA.
std::pair<std::vector<TVector4>, bool> LineColors(const TIndexedLineSetNode& lines)
{
    if (const auto* rgba = NodeCast<TColorRGBANode>(lines.FdColor.Value()))
        return {rgba->FdColor.Items(), true};
    std::vector<TVector4> colors;
    if (const auto* rgb = NodeCast<TColorNode>(lines.FdColor.Value()))
        for (const TVector3& color : rgb->FdColor.Items())
            colors.push_back(Vector4(color, 1));
    return {colors, false};
}

TEST_F(ColladaTextures, LinesAreColouredAtEachPointByTheTextureOfTheirMaterial)
{
    const std::string vertex = "<input semantic='VERTEX' source='#v' offset='0'/>";
    const std::string uv = "<input semantic='TEXCOORD' source='#uv' offset='1'/>";
    // The second line names texture coordinates that the file lacks; the strip has none.
    const std::string lines = Element("lines material='s'", vertex + uv + "<p>0 0 1 1 1 1 2 7</p>") +
                              Element("linestrips material='s'", vertex + "<p>0 1 2</p>");
    const auto root = Load(Nested({"technique sid='t'", "lambert"},
                                  Texture("diffuse", "alphas") + Nested({"emission", "color"}, "0 0.25 0 1")),
                           {}, lines);
    std::vector<const TIndexedLineSetNode*> found;
    EnumerateNodes<TIndexedLineSetNode>(
        *root, [&](TIndexedLineSetNode& line) { found.push_back(&line); }, TChildren::Active);
    ASSERT_EQ(found.size(), 2u);
    // The texture's colour times the diffuse colour, over the emission, with the texture's alpha.
    EXPECT_THAT(LineColors(*found[0]),
                Pair(AreNear(std::vector<TVector4>{
                         {60 / 255.0f, 120 / 255.0f + 0.25f, 180 / 255.0f, 0.2f}, {1, 1, 1, 1}, {1, 1, 1, 1}}),
                     true));
    EXPECT_THAT(found[0]->FdCoordIndex.Items(), ElementsAre(0, 1, -1, 1, 2, -1));
    EXPECT_THAT(found[0]->FdColorIndex.Items(), ElementsAre(0, 1, -1, 1, 2, -1));
    EXPECT_EQ(found[1]->FdColor.Value(), nullptr);

    // A point at an edge of a repeating texture shows the pixel of that edge, and one beyond it the pixel that
    // repeating reaches.
    const auto edges = Load(Nested({"technique sid='t'", "lambert"}, Texture("diffuse", "alphas")), {},
                            Element("lines material='s'", vertex + uv + "<p>0 0 1 1</p>"), "0 0.5 1.75 0.5");
    EXPECT_THAT(LineColors(FindNode<TIndexedLineSetNode>(*edges, TChildren::Active)).first,
                AreNear(std::vector<TVector4>{{60 / 255.0f, 120 / 255.0f, 180 / 255.0f, 0.2f}, {1, 1, 1, 1}}));
}

TEST_F(ColladaTextures, LinesOfAnOpaqueTextureStayOpaqueBetweenItsPixels)
{
    // Between four pixels of an opaque image the first point's alpha, mixed from their weights, misses 1 by a
    // rounding; lines so textured must not blend, which would draw those behind them over them.
    TRGBAlphaImage opaque(2, 2);
    opaque.Clear(TVector4Byte(255, 0, 0, 255));
    *opaque.PixelPtr(1, 1) = TVector4Byte(0, 0, 255, 255);
    SaveImage(opaque, AbsoluteUri(Folder.Path("colors.png")));
    const auto root = Load(Nested({"technique sid='t'", "lambert"}, Texture("diffuse", "colors")), {},
                           Element("lines material='s'", "<input semantic='VERTEX' source='#v' offset='0'/>"
                                                         "<input semantic='TEXCOORD' source='#uv' offset='1'/>"
                                                         "<p>0 0 1 1</p>"),
                           "0.26 0.38 0.75 0.75");
    const auto [colors, rgba] = LineColors(FindNode<TIndexedLineSetNode>(*root, TChildren::Active));
    EXPECT_FALSE(rgba);
    EXPECT_THAT(colors, AreNear(std::vector<TVector4>{{0.9948f, 0, 0.0052f, 1}, {0, 0, 1, 1}}));
}

TEST_F(ColladaTextures, LinesTakeTheColourAndOpacityOfEveryTextureAtEachPoint)
{
    const std::string points = Element("lines material='s'", "<input semantic='VERTEX' source='#v' offset='0'/>"
                                                             "<input semantic='TEXCOORD' source='#uv' offset='1'/>"
                                                             "<p>0 0 1 1</p>");
    const auto opacity = [](const std::string& mode, const std::string& texture) {
        return Texture("transparent opaque='" + mode + "'", texture) + Nested({"transparency", "float"}, "0.5");
    };
    const TVector4 light(60 / 255.0f, 120 / 255.0f, 180 / 255.0f, 0.2f);
    const std::tuple<std::string, std::string, std::vector<TVector4>, bool, float> cases[] = {
        // shading, its values, the colours of the two points, whether they hold an opacity, the transparency of the
        // lines' material
        {"constant", Texture("emission", "colors"), {{1, 0, 0, 1}, {1, 0, 0, 1}}, false, 0},
        // The alpha of the texture of the colour, as on a surface.
        {"constant", Texture("emission", "alphas"), {light, {1, 1, 1, 1}}, true, 0},
        {"lambert", Texture("diffuse", "alphas"), {light, {1, 1, 1, 1}}, true, 0},
        // The opacity of a texture of <transparent> in each mode; the factor is in the texture.
        {"lambert",
         Texture("diffuse", "colors") + opacity("A_ZERO", "alphas"),
         {{1, 0, 0, 230 / 255.0f}, {1, 0, 0, 128 / 255.0f}},
         true,
         0},
        {"constant",
         Texture("emission", "colors") + opacity("A_ZERO", "alphas"),
         {{1, 0, 0, 230 / 255.0f}, {1, 0, 0, 128 / 255.0f}},
         true,
         0},
        {"phong",
         Nested({"diffuse", "color"}, "0 0 1 1") + opacity("RGB_ONE", "alphas"),
         {{0, 0, 1, 56 / 255.0f}, {0, 0, 1, 128 / 255.0f}},
         true,
         0},
        {"lambert",
         Texture("diffuse", "colors") + opacity("RGB_ZERO", "alphas"),
         {{1, 0, 0, 199 / 255.0f}, {1, 0, 0, 128 / 255.0f}},
         true,
         0},
        // A_ONE takes the texture's alpha times the material's opacity, which holds the factor.
        {"lambert",
         Texture("diffuse", "colors") + opacity("A_ONE", "alphas"),
         {{1, 0, 0, 0.1f}, {1, 0, 0, 0.5f}},
         true,
         0.5f},
        // A lit material's emission texture colours its emission, beside the diffuse colour and its texture.
        {"lambert",
         Texture("emission", "alphas") + Nested({"diffuse", "color"}, "0.25 0 0 1"),
         {{60 / 255.0f + 0.25f, 120 / 255.0f, 180 / 255.0f, 1}, {1, 1, 1, 1}},
         false,
         0},
        {"phong",
         Texture("emission", "alphas") + Texture("diffuse", "colors"),
         {{1, 120 / 255.0f, 180 / 255.0f, 1}, {1, 1, 1, 1}},
         false,
         0},
        // A plain colour of <transparent> is the material's.
        {"lambert",
         Texture("diffuse", "colors") + Nested({"transparent", "color"}, "0 0 0 0.5"),
         {{1, 0, 0, 1}, {1, 0, 0, 1}},
         false,
         0.5f},
    };
    for (const auto& [shading, values, colors, rgba, transparency] : cases) {
        const auto root = Load(Nested({"technique sid='t'", shading}, values), {}, points);
        const auto& shape = FindNode<TShapeNode>(*root, TChildren::Active);
        const auto& lines = Expect<TIndexedLineSetNode>(shape.Geometry());
        const std::string context = shading + " " + values;
        EXPECT_THAT(LineColors(lines), Pair(AreNear(colors, 0.003), rgba)) << context;
        EXPECT_THAT(lines.FdColorIndex.Items(), ElementsAre(0, 1, -1)) << context;
        const auto& appearance = Expect<TAppearanceNode>(shape.Appearance());
        const auto& material = Expect<TUnlitMaterialNode>(appearance.Material());
        EXPECT_FLOAT_EQ(material.FdTransparency.Value(), transparency) << context;
        // Lines have no texture coordinates to show a texture by.
        EXPECT_EQ(appearance.Texture(), nullptr) << context;
        EXPECT_EQ(material.EmissiveTexture(), nullptr) << context;
    }
}

TEST_F(ColladaTextures, TheColoursOfTheirPointsMultiplyTheMaterialOfLines)
{
    const std::string vertex = "<input semantic='VERTEX' source='#v' offset='0'/>";
    const std::string inputs = vertex + "<input semantic='TEXCOORD' source='#uv' offset='1'/>"
                                        "<input semantic='COLOR' source='#c' offset='2'/>";
    // The last point names a colour that the file lacks.
    const std::string p = "<p>0 0 0 1 1 1 1 1 1 2 1 5</p>";
    const TVector3 first(0.5f, 1, 0.5f);
    const TVector3 second(1, 0.5f, 0.25f);
    const std::tuple<std::string, std::string, std::vector<TVector3>> cases[] = {
        // values of a lambert or constant shading, the colours of the points (1, 1 without a colour and 1, 2)
        {"lambert",
         Nested({"diffuse", "color"}, "0.5 0.5 0.5 1") + Nested({"emission", "color"}, "0.1 0.1 0.1 1"),
         {{0.35f, 0.6f, 0.35f}, {0.6f, 0.35f, 0.225f}, {0.6f, 0.6f, 0.6f}}},
        {"lambert", Texture("diffuse", "colors"), {{0.5f, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
        {"constant",
         Nested({"emission", "color"}, "0.5 0.5 1 1"),
         {{0.25f, 0.5f, 0.5f}, {0.5f, 0.25f, 0.25f}, {0.5f, 0.5f, 1}}},
    };
    for (const auto& [shading, values, colors] : cases) {
        const auto root =
            Load(Nested({"technique sid='t'", shading}, values), {}, Element("lines material='s'", inputs + p));
        const auto& lines = Expect<TIndexedLineSetNode>(FindNode<TShapeNode>(*root, TChildren::Active).Geometry());
        const auto& shown = Expect<TColorNode>(lines.FdColor.Value());
        EXPECT_THAT(shown.FdColor.Items(), AreNear(colors)) << values;
        EXPECT_THAT(lines.FdColorIndex.Items(), ElementsAre(0, 1, -1, 1, 2, -1)) << values;
    }

    // Without a material the colours are shown as they are; those of the <vertices> go with the points.
    const std::tuple<std::string, std::string, std::vector<int32_t>> bare[] = {
        {"", Element("lines", inputs + p), {0, 1, -1, 1, 5, -1}},
        {"<input semantic='COLOR' source='#c'/>", Element("lines", vertex + "<p>0 1 1 2</p>"), {0, 1, -1, 1, 2, -1}},
    };
    for (const auto& [vertices, primitives, index] : bare) {
        const auto root =
            Load(Nested({"technique sid='t'", "lambert"}, ""), {}, primitives, "0.25 0.5 0.75 0.5", vertices);
        const auto& shape = FindNode<TShapeNode>(*root, TChildren::Active);
        EXPECT_EQ(shape.Appearance()->Material(), nullptr);
        const auto& lines = Expect<TIndexedLineSetNode>(shape.Geometry());
        EXPECT_THAT(Expect<TColorNode>(lines.FdColor.Value()).FdColor.Items(), AreNear(std::vector{first, second}));
        EXPECT_THAT(lines.FdColorIndex.Items(), ElementsAreArray(index)) << primitives;
    }

    // Colours of the <vertices> under a material.
    const auto root = Load(Nested({"technique sid='t'", "constant"}, Nested({"emission", "color"}, "0.5 0.5 1 1")), {},
                           Element("lines material='s'", vertex + "<p>0 1</p>"), "0.25 0.5 0.75 0.5",
                           "<input semantic='COLOR' source='#c'/>");
    const auto& lines = Expect<TIndexedLineSetNode>(FindNode<TShapeNode>(*root, TChildren::Active).Geometry());
    EXPECT_THAT(Expect<TColorNode>(lines.FdColor.Value()).FdColor.Items(),
                AreNear(std::vector<TVector3>{{0.25f, 0.5f, 0.5f}, {0.5f, 0.25f, 0.25f}}));
}

} // namespace
} // namespace tarn
