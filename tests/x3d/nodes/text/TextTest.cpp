/*
 * Lays out text and compares its quads, bounds, events and fonts with what the font style asks
 * for. Most tests load a Text node into a scene and ask for its proxy, the geometry with one
 * textured quad for each visible character, from which Points takes the corners. The old AsciiText
 * differs in taking its style from the traverse state instead of a field. Fonts are shared between
 * texts and partly global, so tests that change them must put them back.
 */
#include "fonts/Font.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/text/DefaultFonts.h"
#include "x3d/nodes/text/FontStyleNode.h"
#include "x3d/nodes/text/TextNode.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
#include "x3d/nodes/vrml1/AsciiTextNode_1.h"
#include "x3d/support/EventLog.h"
#include "x3d/support/PlacingScene.h"

#include <set>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct TextTest : testing::Test {
    // Loading again replaces the scene's model, so take the reference afresh after every call.
    TTextNode& Load(const std::string& fields)
    {
        Scene.Load("Shape { geometry DEF T Text { " + fields + " } }");
        return Scene.Find<TTextNode>("T");
    }

    TVector3List Points(TTextNode& text)
    {
        const TGeometryProxy proxy = text.Proxy(State);
        const auto points = proxy.Geometry->InternalCoordinates(State).Points;
        // Copies the points, because the proxy that owns them ends with this method.
        return {points.begin(), points.end()};
    }

    TCapturedWarnings Warnings;
    TPlacingScene Scene;
    TX3DGraphTraverseState State;
};

TEST_F(TextTest, GlyphsFillTheBoxThatTheJustificationPlaces)
{
    // LeftShare is how much of the width lies left of X 0. Two lines of size 2 are 4 high, so the
    // bottom is always Top - 4: centred text runs from -2 to 2, and END text from 0 up to 4.
    struct {
        std::string Justify;
        float LeftShare, Top;
    } const cases[] = {{R"("BEGIN" "BEGIN")", 0, 0}, {R"("MIDDLE" "MIDDLE")", 0.5, 2}, {R"("END" "END")", 1, 4}};

    for (const auto& [justify, leftShare, top] : cases) {
        SCOPED_TRACE(justify);
        TTextNode& text = Load(R"(string ["Wy", "Wy Wy"] fontStyle FontStyle { size 2 justify [)" + justify + "] }");
        const TBox3D box = text.LocalBoundingBox(State, {});
        const float width = box.Max().X - box.Min().X;
        EXPECT_THAT(box.Min(), IsNear(Vector3(-leftShare * width, top - 4, 0)));

        TBox3D glyphs;
        for (const TVector3& point : Points(text))
            glyphs.Include(point);
        // The quads do not meet the box exactly, hence the wide tolerance of 0.3.
        EXPECT_THAT(glyphs.Min(), IsNear(box.Min(), 0.3));
        EXPECT_THAT(glyphs.Max(), IsNear(box.Max(), 0.3));
    }
}

TEST_F(TextTest, ShownCharactersAreCountedAcrossLines)
{
    TTextNode& text = Load(R"(string ["ç b", "defgh"])");
    // The accented letter is one character although it has several bytes. A space counts towards
    // the limit but makes no quad: 5 characters are the three of the first line plus "de", which
    // gives 4 quads. -1 means no limit.
    for (const auto& [limit, quads] : {std::pair{-1, 7u}, {0, 0u}, {2, 1u}, {5, 4u}}) {
        text.SetMaxDisplayChars(limit);
        EXPECT_EQ(Points(text).size(), quads * 4) << limit;
    }
    // The limit of 5 from the last round still holds: 4 quads of two triangles.
    EXPECT_EQ(text.TrianglesCount(State, {}), 8u);
}

TEST_F(TextTest, MakingTheProxySendsTheBounds)
{
    TTextNode& text = Load(R"(string ["aa", "a"] fontStyle FontStyle { spacing 1.5 justify "MIDDLE" })");
    // These listeners must exist before Proxy is called, since that call sends the events.
    const TLastValue<TSFVec3f> origin(text.EventOrigin);
    const TLastValue<TSFVec2f> bounds(text.EventTextBounds);
    const TLastValue<TMFVec2f> lines(text.EventLineBounds);
    text.Proxy(State);

    // Centred text reaches equally far to both sides, so the right edge is half the width.
    const float width = text.LocalBoundingBox(State, {}).Max().X * 2;
    EXPECT_THAT(origin.Value(), IsNear(Vector3(-width / 2, -1.5, 0)));
    EXPECT_THAT(bounds.Value(), IsNear(Vector2(width, 3)));
    // A line's width is measured from the left edge of the whole text. The centred "a" is half as
    // wide as "aa" and ends at 0.75 of the width.
    EXPECT_THAT(lines.Items(), AreNear(TVector2List{{width, 1.5}, {width * 0.75f, 1.5}}));
}

TEST_F(TextTest, AGivenGeneratorReplacesTheSecondTextureCoordinates)
{
    const TGeometryProxy proxy = Load(R"(string "a" texCoord DEF G TextureCoordinateGenerator {})").Proxy(State);
    const TMFNode& all = NodeCast<TMultiTextureCoordinateNode>(proxy.Geometry->TexCoordField()->Value())->FdTexCoord;
    // The count stays 2, so the generator takes over the second place and is not added as a third.
    ASSERT_EQ(all.Count(), 2u);
    EXPECT_EQ(all.Item(1)->X3DName(), "G");
}

TEST_F(TextTest, OddWordsOfAStyleWarn)
{
    // An unknown family is passed over for the next one in the list. "right" is accepted despite
    // its case and counts as END, while the unknown "UP" falls back to FIRST.
    Load(R"(fontStyle DEF F FontStyle { family ["Fancy", "SANS"] justify ["right", "UP"] })");
    auto& style = Scene.Find<TFontStyleNode>("F");

    EXPECT_EQ(style.Family(), TX3DFontFamily::ffSans);
    EXPECT_EQ(style.Justify(), TX3DFontJustify::fjEnd);
    EXPECT_EQ(style.JustifyMinor(), TX3DFontJustify::fjFirst);
    // The setter writes both words anew, so the old "right" turns into the proper "END".
    style.SetJustifyMinor(TX3DFontJustify::fjMiddle);
    EXPECT_THAT(style.FdJustify.Items(), ElementsAre("END", "MIDDLE"));
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("\"Fancy\" not supported"), HasSubstr("in uppercase"),
                                             HasSubstr("use \"END\" instead"), HasSubstr("\"UP\" not supported")));
}

TEST_F(TextTest, ACustomFontServesWhileItLivesAndKeepsItsSize)
{
    TTextNode& text = Load(R"(string "il" fontStyle DEF F FontStyle {})");
    const TVector3List standard = Points(text);
    const auto* standardTexture = text.FontTextureNode();
    const auto other = MakeNode<TTextNode>();
    // Texts with the same default font share one texture node.
    EXPECT_EQ(other->FontTextureNode(), standardTexture);
    {
        TTarnFont font(Font_Default3D_MonoB());
        font.SetSize(7);
        Scene.Find<TFontStyleNode>("F").SetCustomFont(&font);
        text.FontChanged();
        EXPECT_NE(text.FontTextureNode(), standardTexture);
        EXPECT_NE(Points(text), standard);
        // The text uses the font at its own size without changing the size set on the font object.
        EXPECT_EQ(font.Size(), 7);
    }
    // The custom font was destroyed at the brace above. The text must have let go of it by itself
    // and be back at the standard font.
    EXPECT_EQ(Points(text), standard);
}

TEST(DefaultFonts, EveryFamilyAndStyleGetsItsOwnFont)
{
    // The table is global, so it is saved here and restored at the end. The checks in between are
    // EXPECTs, which never leave the test early.
    const auto before = DefaultFontData;
    FontsInitialize();
    using enum TX3DFontFamily;
    const std::tuple<TX3DFontFamily, bool, bool, TFontDataAccessor> cases[] = {
        {ffSerif, false, false, Font_Default3D_Serif},     {ffSerif, false, true, Font_Default3D_SerifI},
        {ffSans, true, false, Font_Default3D_SansB},       {ffSans, true, true, Font_Default3D_SansBI},
        {ffTypeWriter, true, false, Font_Default3D_MonoB},
    };
    for (const auto& [family, bold, italic, font] : cases)
        EXPECT_EQ(DefaultFontData[DefaultFontIndex(family, bold, italic)], font) << int(family) << bold << italic;
    // A set drops duplicates, so equal sizes prove that no two entries share a font.
    EXPECT_EQ(std::set(DefaultFontData.begin(), DefaultFontData.end()).size(), DefaultFontCount);
    DefaultFontData = before;
}

TEST_F(TextTest, AsciiTextMakesFacesInAStateOfItsOwn)
{
    const auto root = ModelFromText("#VRML V1.0 ascii\nSeparator { FontStyle { size 2 } "
                                    "AsciiText { string \"ab\" justification RIGHT } }");
    // In VRML 1.0 the FontStyle is a sibling that acts through the state, so the text must be
    // asked with the state found at its place.
    const auto [text, state] = *TryFindNodeState<TAsciiTextNode_1>(*root);
    const TGeometryProxy proxy = text->Proxy(state);

    EXPECT_THAT(proxy.Geometry->CoordIndexField()->Items(), ElementsAre(0, 1, 2, 3, -1, 4, 5, 6, 7, -1));
    // The points live in the proxy's own state; the state passed in does not have them.
    EXPECT_EQ(proxy.Geometry->InternalCoordinates(*proxy.State).Points.size(), 8u);
    EXPECT_NE(text->FontTextureNode(), nullptr);

    const TBox3D box = text->LocalBoundingBox(state, proxy);
    // RIGHT puts the right edge at X 0, and the single line is as high as the font size.
    EXPECT_EQ(box.Max().X, 0);
    EXPECT_FLOAT_EQ(box.Max().Y - box.Min().Y, 2);
}

} // namespace
} // namespace tarn
