/*
 * Checks the STL reader and writer through strings of bytes built in memory, with no file on disk.
 * ReadStl gives points and normals, three of each to a triangle, while LoadModelBytes goes on to a
 * scene graph and SaveNode leads back from one to binary STL. Binary inputs come mostly from
 * BinaryTriangle, text inputs are joined from facets. Warnings are part of the results: a
 * TCapturedWarnings has to exist before the call whose messages it is to collect.
 */
#include "base/stream/OutputStream.h"
#include "formats/BinaryFiles.h"
#include "formats/Models.h"
#include "formats/stl/StlReader.h"
#include "scene/SceneCore.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/load/LoadSave.h"
#include "x3d/load/ModelOptions.h"

namespace tarn {
namespace {

using namespace testing;

// The count is written as given, but one triangle always follows: 80 bytes of header, 4 of count,
// 48 of vectors and 2 of attributes make 134. A count other than 1 thus makes a file that
// contradicts itself.
std::string BinaryTriangle(uint32_t declaredCount, uint16_t attributes = 0)
{
    TMemoryStream out;
    // The header starts with "solid", as a text file does, so that a reader going by the first
    // word would take these bytes for text.
    out.Write("solid" + std::string(StlHeaderSize - 5, ' '));
    out.WriteLE(declaredCount);
    // The first vector is the normal, left at zero, so the reader has to work it out from the
    // corners: (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
    for (const TVector3& vector : {TVector3(), TVector3(), TVector3(1, 0, 0), TVector3(0, 1, 0)})
        out.WriteLE(vector);
    out.WriteLE(attributes);
    return out.TakeContents();
}

TEST(Stl, ABinaryFileIsKnownByItsSize)
{
    const TCapturedWarnings warnings;
    const TStlTriangles triangles = ReadStl(BinaryTriangle(1));
    EXPECT_EQ(triangles.Points.at(1), TVector3(1, 0, 0));
    EXPECT_THAT(triangles.Normals, AllOf(SizeIs(3), Each(TVector3(0, 0, 1))));
    EXPECT_THAT(warnings.Texts(), IsEmpty());

    // Some programs keep a colour where the format has a facet's attributes, and some fill them with spaces.
    std::string colorInHeader = BinaryTriangle(1, 0x001F);
    // Six characters replace six, so the header keeps its length and the size still fits the
    // count.
    colorInHeader.replace(0, 6, "COLOR=");
    for (const std::string& bytes : {BinaryTriangle(1, 0x2020), BinaryTriangle(1, 0x801F), colorInHeader})
        EXPECT_THAT(ReadStl(bytes).Points, SizeIs(3));
    // Three reads give two warnings: 0x2020 is two space characters and passes silently, while
    // 0x801F, and 0x001F under a "COLOR=" header, count as colours.
    EXPECT_THAT(
        warnings.Texts(),
        ElementsAre("STL: The colours that the attributes of 1 facet of the binary file may give are not read",
                    "STL: The colours that the attributes of 1 facet of the binary file may give are not read"));
}

TEST(Stl, ABinaryFileOfAnotherSizeThanItsCountReadsTheTrianglesItHolds)
{
    // The base of the cases is 134 bytes long. For the wrapping count, 0x80000001 * 50 + 84 leaves
    // 134 modulo 2^32, so the size must be reckoned in more than 32 bits.
    const std::string one = BinaryTriangle(1);
    const std::tuple<std::string, size_t, const char*> cases[] = {
        {one + "pad", 1, "STL: STL binary file has 3 bytes after its 1 triangle, which are not read"},
        {one + std::string(60, '\0'), 1, "STL: STL binary file has 60 bytes after its 1 triangle, which are not read"},
        {BinaryTriangle(2), 1,
         "STL: STL binary file declares 2 triangles, but ends after 134 bytes; whole triangles read: 1"},
        {one.substr(0, one.size() - 1), 0,
         "STL: STL binary file declares 1 triangle, but ends after 133 bytes; whole triangles read: 0"},
        // With this count, the size wraps around to the true one in 32 bits.
        {BinaryTriangle(0x80000001), 1,
         "STL: STL binary file declares 2147483649 triangles, but ends after 134 bytes; whole triangles read: 1"},
    };
    for (const auto& [bytes, triangles, warning] : cases) {
        // Declared inside the loop, so that a case sees no messages of the case before.
        const TCapturedWarnings warnings;
        const TStlTriangles read = ReadStl(bytes);
        EXPECT_THAT(read.Normals, AllOf(SizeIs(3 * triangles), Each(TVector3(0, 0, 1)))) << bytes.size();
        EXPECT_THAT(read.Points, SizeIs(3 * triangles));
        EXPECT_THAT(warnings.Texts(), ElementsAre(warning));
    }
}

TEST(Stl, ATextThatGoesAstrayKeepsItsWholeFacets)
{
    // The normal has length 2 on purpose: a normal recomputed from the corners would have length
    // 1, so the checks for (0, 0, 2) prove that the file's own was kept.
    const std::string facet =
        "facet normal 0 0 2 outer loop\nvertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\n";
    const std::string start = "solid a b\n" + facet;
    const std::tuple<std::string, size_t, const char*> cases[] = {
        {"endsolid a b\n", 1, nullptr},
        {"endsolid a\n  solid c\n" + facet + facet + "endsolid c\nnot a solid", 3, nullptr},
        {"endsolid\nsolid c\n", 1, "STL: Unexpected end of the file, expected \"facet\" or \"endsolid\""},
        {"", 1, "STL: Unexpected end of the file, expected \"facet\" or \"endsolid\""},
        {"facet normal 0 0 1 outer", 1, "STL: Unexpected end of the file, expected \"loop\""},
        // The facets after the place are not read.
        {"facet normals\n" + facet, 1,
         "STL: Unexpected word \"normals\" at line 4, expected \"normal\"; the text is read no further"},
        // Keywords are read in any letter case.
        {"FACET Normal 0 0 2 OUTER LOOP VERTEX 0 0 0 Vertex 1 0 0 vertex 0 1 0 ENDLOOP EndFacet\nENDSOLID", 2, nullptr},
        {"endloop\n" + facet, 1,
         "STL: Unexpected word \"endloop\" at line 4, expected \"facet\" or \"endsolid\"; the text is read no "
         "further"},
    };
    for (const auto& [ending, triangles, warning] : cases) {
        const TCapturedWarnings warnings;
        EXPECT_THAT(ReadStl(start + ending).Normals, AllOf(SizeIs(3 * triangles), Each(TVector3(0, 0, 2)))) << ending;
        // A null warning stands for a case that must stay silent, and is compared with an empty
        // list.
        EXPECT_EQ(warnings.Texts(), warning ? std::vector<std::string>{warning} : std::vector<std::string>());
    }
    // A malformed number raises, unlike a wrong keyword, which ends the reading with a warning and
    // keeps the facets before it.
    EXPECT_THROW(LoadModelBytes("a.stl", start + "facet normal 0 x"), EConvertError);
}

TEST(Stl, AFileOfNoTrianglesSaysItIsEmpty)
{
    // Cut after the count, which drops the triangle that BinaryTriangle appends and leaves 84
    // bytes that agree with a count of 0.
    const std::string binary = BinaryTriangle(0).substr(0, StlHeaderSize + 4);
    for (const std::string& bytes : {std::string("solid empty\nendsolid empty\n"), binary}) {
        const TCapturedWarnings warnings;
        LoadModelBytes("a.stl", bytes);
        EXPECT_THAT(warnings.Texts(), ElementsAre("STL: The file has no triangles: it shows nothing"));
    }
}

TEST(Stl, NumbersOfATextThatAreInfiniteOrNotANumberAreReadAsZero)
{
    // The last two are finite as written but too large: 1e400 overflows a double, and -1e39 fits a
    // double but not a float, whose limit is about 3.4e38.
    for (const std::string word : {"nan", "-nan", "NaN", "inf", "-Infinity", "1e400", "-1e39"}) {
        SCOPED_TRACE(word);
        // The word stands twice, as the normal's z and as the second corner's y, hence the 2
        // numbers in the warning.
        const std::string text = "solid\nfacet normal 0 0 " + word + " outer loop vertex 0 0 0 vertex 1 " + word +
                                 " 0 vertex 0 1 0 endloop endfacet\nendsolid\n";
        const TStlTriangles triangles = ReadStl(text);
        EXPECT_THAT(triangles.Points, ElementsAre(TVector3(), TVector3(1, 0, 0), TVector3(0, 1, 0)));
        // The normal, now 0, gives way to the corners' own.
        EXPECT_THAT(triangles.Normals, Each(TVector3(0, 0, 1)));

        const TCapturedWarnings warnings;
        LoadModelBytes("a.stl", text);
        EXPECT_THAT(warnings.Texts(),
                    ElementsAre("STL: 2 numbers of the file are infinite or not a number; they are read as 0"));
    }
    EXPECT_ERROR(LoadModelBytes("a.stl", "solid\nfacet normal 0 0 1\nouter loop vertex 0 abc 0"), EConvertError,
                 "Error at line 3: \"abc\" is an invalid float");
}

TEST(Stl, AUtf16TextIsReadAsText)
{
    const std::string text =
        "solid a\r\nfacet normal 0 0 1 outer loop\r\nvertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\r\n"
        "endsolid a\r\n";
    // Both byte orders must give the same three points and no warning, with the line ends of two
    // characters in the text as well.
    for (const std::endian order : {std::endian::little, std::endian::big}) {
        const TCapturedWarnings warnings;
        EXPECT_THAT(ReadStl(Utf16(text, order)).Points, ElementsAre(TVector3(), TVector3(1, 0, 0), TVector3(0, 1, 0)));
        EXPECT_THAT(warnings.Texts(), ElementsAre());
    }
}

TEST(Stl, AFacetFacesTheSideItsCornersRunCounterClockwiseFrom)
{
    // The normal given, the corners, the normal read.
    const std::tuple<std::string, std::string, TVector3> cases[] = {
        {"0 0 2", "0 0 0 vertex 1 0 0 vertex 0 1 0", TVector3(0, 0, 2)},
        {"0 0 0", "0 0 0 vertex 2 0 0 vertex 0 2 0", TVector3(0, 0, 1)},
        {"0 0 -1", "0 0 0 vertex 2 0 0 vertex 0 2 0", TVector3(0, 0, 1)},
        {"0.1 0.2 -0.9", "0 0 0 vertex 0 2 0 vertex 2 0 0", TVector3(0.1f, 0.2f, -0.9f)},
        {"0 -1 0", "0 0 0 vertex 1 0 0 vertex 2 0 0", TVector3(0, -1, 0)},
    };
    // A given normal is kept, length included, if it points to the corners' side or the corners
    // lie on one line. If it is zero or points the other way, the corners' unit normal replaces
    // it.
    for (const auto& [normal, corners, read] : cases) {
        const std::string text =
            "solid\nfacet normal " + normal + " outer loop vertex " + corners + " endloop endfacet endsolid";
        EXPECT_THAT(ReadStl(text).Normals, Each(IsNear(read))) << normal << ", " << corners;
    }

    // A whole file written with its normals inwards, as some tools do.
    TMemoryStream out;
    out.Write(std::string(StlHeaderSize, ' '));
    out.WriteLE(uint32_t{1});
    for (const TVector3& vector : {TVector3(0, 0, -1), TVector3(), TVector3(1, 0, 0), TVector3(0, 1, 0)})
        out.WriteLE(vector);
    out.WriteLE(uint16_t{0});
    EXPECT_THAT(ReadStl(out.Contents()).Normals, Each(TVector3(0, 0, 1)));
}

TEST(Stl, SavesActiveShapesInWorldCoordinatesWithTheirFrontOutwards)
{
    const auto root = LoadModelBytes("a.wrl", R"(#VRML V2.0 utf8
        Transform { translation 0 0 5 children Shape { geometry IndexedFaceSet {
            ccw FALSE coord Coordinate { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] } coordIndex [0 1 2 3] } } }
        Switch { choice Shape { geometry Box {} } })");
    // The root belongs to a scene while it is saved, and the last check makes sure that saving has
    // not taken it away.
    TTarnSceneCore shown;
    shown.Load(root);

    TTarnSceneSaveOptions options;
    // Longer than the header has room for: it must be cut, or the size would not be 184, which is
    // 84 + 2 * 50 for the square's two triangles.
    options.Generator = std::string(100, 'g');
    TMemoryStream out;
    SaveNode(*root, out, "model/stl", &options);

    EXPECT_THAT(out.Contents(), AllOf(SizeIs(184), StartsWith("Binary STL generated by g")));
    const TStlTriangles triangles = ReadStl(out.Contents());
    EXPECT_THAT(triangles.Points, Each(Field(&TVector3::Z, 5)));
    // The points run counterclockwise seen from +z, but ccw is FALSE, so the front is towards -z.
    // The Box adds nothing, since a Switch chooses no child by default.
    EXPECT_THAT(triangles.Normals, Each(TVector3(0, 0, -1)));
    EXPECT_EQ(root->Scene(), &shown);
}

TEST(Stl, SavesTheFrontOutwardsUnderAMirror)
{
    // The first two scales mirror, having a negative determinant. The third negates two axes,
    // which is a plain half turn, and shows that a minus sign alone must not reverse the corners.
    for (const std::string scale : {"-1 1 1", "-1 -1 -1", "-1 -1 1"}) {
        SCOPED_TRACE(scale);
        const auto root = LoadModelBytes("a.wrl", "#VRML V2.0 utf8\nTransform { scale " + scale +
                                                      " children [ Shape { geometry Box {} }\n"
                                                      "Transform { translation 0 0 5 children Shape { geometry "
                                                      "IndexedFaceSet { ccw FALSE coord Coordinate { point "
                                                      "[0 0 0, 1 0 0, 1 1 0, 0 1 0] } coordIndex [0 1 2 3] } } } ] }");
        TMemoryStream out;
        SaveNode(*root, out, "model/stl");

        const TStlTriangles triangles = ReadStl(out.Contents());
        // One normal for each corner.
        ASSERT_EQ(triangles.Normals.size(), 42u);
        // The box gives the first 12 triangles and is centred on the origin, so a normal points
        // outwards when its dot product with the triangle's centre is positive.
        for (size_t i = 0; i < 12; ++i) {
            const TVector3 centre =
                (triangles.Points[3 * i] + triangles.Points[3 * i + 1] + triangles.Points[3 * i + 2]) / 3;
            EXPECT_GT(DotProduct(triangles.Normals[3 * i], centre), 0) << i;
        }
        // The square's front is towards -z, and of the three scales just "-1 -1 -1" negates z and
        // turns it to +z.
        const float towardsZ = scale == "-1 -1 -1" ? 1 : -1;
        EXPECT_THAT(std::span(triangles.Normals).subspan(36), Each(IsNear(TVector3(0, 0, towardsZ))));
    }
}

} // namespace
} // namespace tarn
