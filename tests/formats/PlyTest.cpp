/*
 * Builds small and large PLY files in memory, as text or in either binary byte order, loads them
 * with LoadModelBytes and checks the geometry of the first shape along with the warnings or errors
 * that the load gives. Put writes one list of values in whichever encoding is asked for, so a test
 * can state its data once and expect the same mesh from all three. TriangleFile and ManyFacesFile
 * build whole files on top of it, and ReadMesh copies the arrays out of a loaded scene for
 * comparison. A TCapturedWarnings has to exist before the load it observes, and it gathers the
 * warnings of all loads made while it lives, so its scope decides which messages an exact list
 * must name.
 */
#include "base/Parallel.h"
#include "base/stream/OutputStream.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "formats/Models.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/RenderingNodes.h"
#include "x3d/nodes/shape/AppearanceNode.h"

#include <limits>

namespace tarn {
namespace {

using namespace testing;

/// Writes values as a file of the format holds them.
void Put(TMemoryStream& out, const std::string& format, auto... values)
{
    // The C++ type of an argument decides how many bytes a binary file gets, so it has to match
    // the type the header declares: 7 goes with int, 9.0f with float, 0.5 * i with double. A
    // mismatch would leave the text right but shift all that follows in the binary files. The
    // comparison is exact, so "BINARY_LITTLE_ENDIAN" takes the second branch and is written
    // unswapped, as little-endian data should be.
    if (format == "ascii")
        ((out.WriteFloat(values), out.Write(' ')), ...);
    else
        (out.WriteLE(format == "binary_big_endian" ? SwapEndian(values) : values), ...);
}

/// One triangle, with an element and properties between its data that must be skipped.
std::string TriangleFile(const std::string& format)
{
    TMemoryStream out;
    // The first two lines end in \r\n and the rest in \n, so both endings occur within one header.
    // No z is declared, and the colours have three different types: uchar, char and float.
    out.Write("ply\r\nformat " + format +
              " 1.0\r\ncomment c\nelement vertex 3\nproperty double x\nproperty short y\nproperty float other\n"
              "property uchar red\nproperty char green\nproperty float blue\n"
              "element edge 1\nproperty list uchar ushort ends\n"
              "element face 1\nproperty int flags\nproperty list uchar uint vertex_index\nend_header\n");

    const auto put = [&](auto... values) { Put(out, format, values...); };
    // Vertex 2 becomes x = 1, y = -2, other = 9, and its colour 255, -128, 0.25. The value of
    // "other" stands between position and colour, so a reader that did not step over its four
    // bytes would take the wrong colours.
    for (int16_t i = 0; i < 3; ++i)
        put(0.5 * i, int16_t(-i), 9.0f, uint8_t{255}, int8_t{-128}, 0.25f);
    // An edge is a list of two ushort ends. Its length is known from its own count: in binary 1 +
    // 2 * 2 = 5 bytes have to be passed over before the faces begin.
    put(uint8_t{2}, uint16_t{0}, uint16_t{1});
    // The flags come before the list, so the corner count is not at the start of the face. The
    // corners run 2, 1, 0 to show that their order is kept.
    put(7, uint8_t{3}, 2u, 1u, 0u);
    return out.TakeContents();
}

TEST(Ply, TheThreeEncodingsGiveTheSameMesh)
{
    // The upper-case name checks that the format is matched without regard to case.
    for (const char* format : {"ascii", "BINARY_LITTLE_ENDIAN", "binary_big_endian"}) {
        SCOPED_TRACE(format);
        const std::string file = TriangleFile(format);
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.ply", file);

        const auto& faces = Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry());
        EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(2, 1, 0, -1));
        // The z that the file does not declare is read as 0.
        EXPECT_EQ(Expect<TCoordinateNode>(faces.FdCoord.Value()).FdPoint.Items().at(2), TVector3(1, -2, 0));
        // Integer colours are spread over the range of their type: the uchar 255 gives 1 and the
        // char -128, the lowest of its type, gives 0. The float 0.25 is taken as it is.
        EXPECT_EQ(Expect<TColorNode>(faces.FdColor.Value()).FdColor.Items().at(2), TVector3(1, 0, 0.25));
        // The list is exact and ordered: the skipped element first, then the property of the
        // vertices, then that of the faces. Anything else the load said would fail the test.
        EXPECT_THAT(warnings.Texts(),
                    ElementsAre(HasSubstr("\"edge\""), "PLY: The property \"other\" of the vertices is not read",
                                HasSubstr("\"flags\"")));

        // Three bytes less takes the last corner away in each encoding. The text ends in "2 1 0 "
        // and is left with "2 1"; in binary one byte remains of the four of the last uint.
        EXPECT_THROW(LoadModelBytes("cut.ply", file.substr(0, file.size() - 3)), EReadError);
    }
}

// Header and data alike are separated by \r with no \n anywhere, so a reader that looks for \n
// alone would see the whole file as one line.
TEST(Ply, ATextWhoseLinesEndInACarriageReturnAloneIsRead)
{
    const auto root = LoadModelBytes("a.ply", "ply\rformat ascii 1.0\rcomment c\relement vertex 3\rproperty float x\r"
                                              "property float y\rproperty float z\relement face 1\r"
                                              "property list uchar int vertex_indices\rend_header\r"
                                              "0 0 0\r1 0 0\r0 1 0\r3 0 1 2\r");
    const auto& faces = Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry());
    EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_THAT(Expect<TCoordinateNode>(faces.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector3(), TVector3(1, 0, 0), TVector3(0, 1, 0)));
}

// A strip gives a triangle for each corner from its third on, and every second one has its first
// two corners swapped so that all face the same way. In 0 1 2 3 that is 0 1 2 and then 2 1 3, not
// 1 2 3.
TEST(Ply, StripsOfTrianglesAreDrawnAsTheirTriangles)
{
    for (const std::string format : {"ascii", "binary_little_endian", "binary_big_endian"}) {
        SCOPED_TRACE(format);
        TMemoryStream out;
        out.Write("ply\nformat " + format +
                  " 1.0\nelement vertex 6\nproperty float x\nproperty float y\nproperty float z\n"
                  "element tristrips 1\nproperty list int int vertex_indices\nend_header\n");
        // The six vertices form a ladder: (0, 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1).
        for (int i = 0; i < 6; ++i)
            Put(out, format, float(i / 2), float(i % 2), 0.0f);
        // Two strips, the first joined to itself again by a triangle that has no area.
        Put(out, format, 9, 0, 1, 2, 3, 3, -1, 4, 5, 2);
        // The repeated 3 makes the triangle 2 3 3, which is dropped without a warning. The -1
        // starts a new strip, so 4 5 2 begins with an unswapped triangle again.
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.ply", out.TakeContents());
        const auto& faces = Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry());
        EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 2, 1, 3, -1, 4, 5, 2, -1));
        EXPECT_THAT(warnings.Texts(), IsEmpty());
    }
}

// With unsigned indexes a strip cannot hold -1, so the largest uint, which has the same 32 bits,
// stands for it. In the list of a plain face the same value is no separator but an index past the
// vertices, and the face is left out.
TEST(Ply, TheLargestUnsignedIndexRestartsAStripAndNamesNoVertexOfAFace)
{
    constexpr uint32_t Restart = std::numeric_limits<uint32_t>::max();
    for (const std::string format : {"ascii", "binary_little_endian", "binary_big_endian"}) {
        SCOPED_TRACE(format);
        TMemoryStream out;
        out.Write("ply\nformat " + format +
                  " 1.0\nelement vertex 6\nproperty float x\nproperty float y\nproperty float z\n"
                  "element tristrips 1\nproperty list int uint vertex_indices\n"
                  "element face 2\nproperty list uchar uint vertex_indices\nend_header\n");
        for (int i = 0; i < 6; ++i)
            Put(out, format, float(i / 2), float(i % 2), 0.0f);
        // Seven entries: the strips 0 1 2 and 3 4 5 with the restart between them.
        Put(out, format, 7, 0u, 1u, 2u, Restart, 3u, 4u, 5u);
        // The first face has the restart value as a corner and is dropped; the second is whole and
        // shows that reading goes on at the right place.
        Put(out, format, uint8_t{3}, 0u, 1u, Restart, uint8_t{3}, 3u, 4u, 5u);
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.ply", out.TakeContents());
        const auto& faces = Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry());
        // The triangles of the strips come first and those of the faces after them, so 3 4 5
        // appears twice: once from the second strip and once from the second face.
        EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 3, 4, 5, -1, 3, 4, 5, -1));
        EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Left out 1 face")));
    }
}

// A file without vertices is no error: it loads, and a warning tells why nothing is seen.
TEST(Ply, AFileOfNoVerticesSaysItIsEmpty)
{
    const TCapturedWarnings warnings;
    const auto root = LoadModelBytes("a.ply", "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\n"
                                              "property float y\nproperty float z\nend_header\n");
    EXPECT_THAT(warnings.Texts(), ElementsAre("PLY: The file has no vertices: it shows nothing"));
}

// Normals are dropped as a whole or kept as a whole. If all of them are zero the field stays null
// and a warning is given; if one has a direction, the zero ones stay beside it, so that the
// normals still match the vertices by position.
TEST(Ply, NormalsThatAreAllZeroAreNotReadAndOneNormalOfZeroIsKept)
{
    const std::string header = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                               "property float z\nproperty float nx\nproperty float ny\nproperty float nz\n";
    const std::string faces = "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
    const TCapturedWarnings warnings;
    // The -0 in the third vertex counts as zero too, so it does not make that normal a direction.
    const auto root = LoadModelBytes("a.ply", header + faces + "0 0 0 0 0 0\n1 0 0 0 0 0\n0 1 0 0 -0 0\n3 0 1 2\n");
    EXPECT_EQ(Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry()).FdNormal.Value(), nullptr);
    // Points without normals are unlit, and so show.
    const auto points = LoadModelBytes("a.ply", header + "end_header\n0 0 0 0 0 0\n1 0 0 0 0 0\n0 1 0 0 0 0\n");
    // The header without the faces gives a point set, where normals also decide the lighting: with
    // none read, the appearance has no material.
    EXPECT_EQ(Expect<TPointSetNode>(ShapeAt(*points, 0).Geometry()).FdNormal.Value(), nullptr);
    EXPECT_EQ(ShapeAt(*points, 0).Appearance()->Material(), nullptr);
    const auto one = LoadModelBytes("a.ply", header + faces + "0 0 0 0 0 1\n1 0 0 0 0 0\n0 1 0 0 0 1\n3 0 1 2\n");
    EXPECT_NE(Expect<TIndexedFaceSetNode>(ShapeAt(*one, 0).Geometry()).FdNormal.Value(), nullptr);
    const std::string said =
        "PLY: The normals of the vertices are all 0 0 0, which has no direction: they are not read";
    // One capture spans the three loads: the message comes once for the mesh and once for the
    // points, and the load that keeps its normals adds nothing.
    EXPECT_THAT(warnings.Texts(), ElementsAre(said, said));
}

// Float colours are taken to run from 0 to 1 and are not divided by 255: 200 100 0.5 is clamped to
// 1 1 0.5, and -1 0 0 to 0 0 0.
TEST(Ply, ColoursOfFloatsPastZeroToOneAreClampedAndSaid)
{
    const TCapturedWarnings warnings;
    const auto root = LoadModelBytes("a.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                                              "property float y\nproperty float z\nproperty float red\n"
                                              "property float green\nproperty float blue\nelement face 1\n"
                                              "property list uchar int vertex_indices\nend_header\n"
                                              "0 0 0 200 100 0.5\n1 0 0 0 0 1\n0 1 0 -1 0 0\n3 0 1 2\n");
    EXPECT_THAT(
        Expect<TColorNode>(Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry()).FdColor.Value()).FdColor.Items(),
        ElementsAre(TVector3(1, 1, 0.5), TVector3(0, 0, 1), TVector3(0, 0, 0)));
    // The count is of colours, not of components: the first has two components out of range and
    // still counts once.
    EXPECT_THAT(warnings.Texts(), ElementsAre("PLY: Clamped 2 colours that go past 0 to 1"));
}

// Colours given with the faces lead to one colour per face and FdColorPerVertex false. Colours of
// the vertices take precedence over them if a file has both.
TEST(Ply, ColoursOfTheFacesAreDrawnPerFace)
{
    const std::string header = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                               "property float z\n";
    const std::string faces = "element face 3\nproperty list uchar int vertex_indices\nproperty uchar red\n"
                              "property uchar green\nproperty uchar blue\nend_header\n";
    // The second face names vertex 7 of a file with three, so it is dropped. Its green must go as
    // well, or the last face would be drawn green instead of blue.
    const std::string data = "0 0 0\n1 0 0\n0 1 0\n3 0 1 2 255 0 0\n3 0 1 7 0 255 0\n3 2 1 0 0 0 255\n";
    {
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.ply", header + faces + data);
        const auto& set = Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry());
        // The colour of a face that is left out goes with it.
        EXPECT_THAT(set.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 2, 1, 0, -1));
        EXPECT_THAT(Expect<TColorNode>(set.FdColor.Value()).FdColor.Items(),
                    ElementsAre(TVector3(1, 0, 0), TVector3(0, 0, 1)));
        EXPECT_FALSE(set.FdColorPerVertex.Value());
        EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Left out 1 face")));
    }

    // The vertices' own colours are drawn rather than those of the faces.
    const TCapturedWarnings warnings;
    // The colour properties are put between header and faces, where they still belong to the
    // element "vertex". The three faces are all valid here, so that the one warning is about the
    // colours.
    const auto root =
        LoadModelBytes("a.ply", header + "property uchar red\nproperty uchar green\nproperty uchar blue\n" + faces +
                                    "0 0 0 9 9 9\n1 0 0 9 9 9\n0 1 0 9 9 9\n3 0 1 2 255 0 0\n"
                                    "3 0 1 2 0 255 0\n3 2 1 0 0 0 255\n");
    const auto& set = Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry());
    EXPECT_THAT(Expect<TColorNode>(set.FdColor.Value()).FdColor.Items(), SizeIs(3));
    // Vertices and faces are both three in number, so the size of the colour array does not tell
    // whose colours were taken; this flag does.
    EXPECT_TRUE(set.FdColorPerVertex.Value());
    EXPECT_THAT(
        warnings.Texts(),
        ElementsAre("PLY: The colours of the faces are not drawn, as their vertices have colours of their own"));
}

// A number that is not finite is replaced by 0 and counted, while the rest of the file is read as
// usual. A word that is no number at all is an error instead.
TEST(Ply, NumbersThatAreInfiniteOrNotANumberAreReadAsZero)
{
    const auto header = [](const std::string& format) {
        return "ply\nformat " + format +
               " 1.0\nelement vertex 3\nproperty float x\nproperty double y\nproperty float z\n"
               "property float nx\nproperty float ny\nproperty float nz\n"
               "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
    };
    // Every file passed here has the same shape: the y of vertex 1 and the nz of vertex 2 are not
    // finite, which makes the count of 2. The expected point (1, 0, 0) and normal (0, 0, 0) are
    // where the zeros end up.
    const auto expectRead = [](const std::string& file) {
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.ply", file);
        const auto& faces = Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry());
        EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
        EXPECT_THAT(Expect<TCoordinateNode>(faces.FdCoord.Value()).FdPoint.Items(),
                    ElementsAre(TVector3(), TVector3(1, 0, 0), TVector3(0, 1, 0)));
        EXPECT_THAT(Expect<TNormalNode>(faces.FdNormal.Value()).FdVector.Items(),
                    ElementsAre(TVector3(0, 0, 1), TVector3(0, 0, 1), TVector3(0, 0, 0)));
        EXPECT_THAT(warnings.Texts(),
                    ElementsAre("PLY: 2 numbers of the file are infinite or not a number; they are read as 0"));
    };

    // The last two are finite as written but too large to hold: 1e400 is past the range of a
    // double, and -1e39 fits a double but not a float, and is counted although y is declared
    // double.
    for (const std::string word : {"nan", "-nan", "NaN", "inf", "-Infinity", "1e400", "-1e39"}) {
        SCOPED_TRACE(word);
        expectRead(header("ascii") + "0 0 0 0 0 1\n1 " + word + " 0 0 0 1\n0 1 0 0 0 " + word + "\n3 0 1 2\n");
    }

    constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    for (const char* format : {"binary_little_endian", "binary_big_endian"}) {
        SCOPED_TRACE(format);
        TMemoryStream out;
        out.Write(header(format));
        const auto put = [&](auto... values) { Put(out, format, values...); };
        // The first twelve values are vertices 0 and 1. The y values are doubles, as the header
        // says, hence 0.0 without the f and the NaN widened to double.
        put(0.0f, 0.0, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, double{Nan}, 0.0f, 0.0f, 0.0f, 1.0f);
        put(0.0f, 1.0, 0.0f, 0.0f, 0.0f, -Infinity, uint8_t{3}, 0, 1, 2);
        expectRead(out.TakeContents());
    }

    EXPECT_ERROR(LoadModelBytes("a.ply", header("ascii") + "0 0 0 0 0 1\n1 abc 0 0 0 1\n"), EConvertError,
                 "Error at line 14: \"abc\" is an invalid float");
}

/// Enough vertices and faces that their reading is shared among threads, of values of many types. The faces are
/// triangles but for a quad at `quadAt`, when given.
std::string ManyFacesFile(const std::string& format, std::optional<size_t> quadAt = std::nullopt)
{
    // In binary a vertex takes 34 bytes and a triangle 13, so these counts give 680,000 and
    // 780,000 bytes of data. Tests below rely on both counts and on the 13 bytes.
    constexpr size_t Vertices = 20'000;
    constexpr size_t Faces = 60'000;
    TMemoryStream out;
    out.Write(FormatDot("ply\nformat {} 1.0\nelement vertex {}\nproperty double x\nproperty short y\n"
                        "property float z\nproperty uchar red\nproperty float green\nproperty ushort blue\n"
                        "property char alpha\nproperty float nx\nproperty float ny\nproperty float nz\n"
                        "element face {}\nproperty list uchar int vertex_indices\nend_header\n",
                        format, Vertices, Faces));

    const auto put = [&](auto... values) { Put(out, format, values...); };
    for (size_t i = 0; i < Vertices; ++i) {
        // Steps of 0.125 are exact in a float and in short decimal text, so text and binary can be
        // compared for equality. The different periods keep neighbouring properties from having
        // the same values. Green goes up to 8 * 0.125 = 1 and so needs no clamping.
        const auto step = [&](size_t period) { return float(i % period) * 0.125f; };
        put(double(step(1000)) - 60, int16_t(i % 65536 - 32768), step(777), uint8_t(i % 256), step(9), uint16_t(i * 7),
            int8_t(i % 256 - 128), step(3), step(5), -step(7));
    }
    for (size_t i = 0; i < Faces; ++i) {
        // Corners are numbered on through the file, three to a face, and the remainder keeps each
        // index below the number of vertices. Corner 3 of face i is therefore the same as corner 0
        // of face i + 1.
        const auto corner = [&](size_t k) { return int32_t((i * 3 + k) * 7 % Vertices); };
        // An empty optional equals no number, so without quadAt all faces are triangles. In binary
        // the quad takes 4 bytes more, and the faces after it no longer start at multiples of 13
        // bytes.
        if (i == quadAt)
            put(uint8_t{4}, corner(0), corner(1), corner(2), corner(3));
        else
            put(uint8_t{3}, corner(0), corner(1), corner(2));
    }
    return out.TakeContents();
}

// Holds its own arrays, as the nodes they come from go away with the scene when ReadMesh returns.
struct TReadMesh {
    std::vector<TVector3> Points;
    std::vector<TVector3> Normals;
    std::vector<TVector4> Colors;
    std::vector<int32_t> Indexes;
};

TReadMesh ReadMesh(std::string_view file)
{
    const auto root = LoadModelBytes("a.ply", file);
    const auto& faces = Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry());
    // The file has to declare normals and an alpha, as the nodes asked for are TNormalNode and
    // TColorRGBANode.
    return {Expect<TCoordinateNode>(faces.FdCoord.Value()).FdPoint.Items(),
            Expect<TNormalNode>(faces.FdNormal.Value()).FdVector.Items(),
            Expect<TColorRGBANode>(faces.FdColor.Value()).FdColor.Items(), faces.FdCoordIndex.Items()};
}

// The text is read once as the reference, and its own values are checked by hand first; otherwise
// a fault common to both ways of reading would pass unseen.
TEST(Ply, BinaryRecordsGiveWhatTheirTextGivesOnAnyNumberOfThreads)
{
    const TReadMesh text = ReadMesh(ManyFacesFile("ascii"));
    // Three corners and the closing -1 for each face.
    ASSERT_EQ(text.Indexes.size(), 60'000u * 4);
    // For i = 1001: x is 1 * 0.125 - 60, y is 1001 - 32768, and z is 1001 % 777 = 224 steps of
    // 0.125, which is 28.
    EXPECT_EQ(text.Points.at(1001), TVector3(-59.875f, -31767, 28));
    // For i = 2 the blue ushort 14 is divided by 65535, and the alpha char 2 - 128 = -126 lies 2
    // above the lowest char, which gives 2 / 255.
    EXPECT_THAT(text.Colors.at(2), IsNear(TVector4(2 / 255.0f, 0.25f, 14 / 65535.0f, 2 / 255.0f)));

    for (const char* format : {"binary_little_endian", "binary_big_endian"}) {
        SCOPED_TRACE(format);
        const std::string file = ManyFacesFile(format);
        for (const size_t threads : {size_t{1}, size_t{4}, ProcessorCount()}) {
            SCOPED_TRACE(threads);
            // Has to stay in scope across ReadMesh, as it is the reading that the limit is meant
            // for.
            const TThreadLimit limit(threads);
            const TReadMesh binary = ReadMesh(file);
            EXPECT_TRUE(binary.Points == text.Points);
            EXPECT_TRUE(binary.Normals == text.Normals);
            EXPECT_TRUE(binary.Colors == text.Colors);
            EXPECT_TRUE(binary.Indexes == text.Indexes);
        }
    }
}

// A single quad among triangles breaks the even size of the face records. The faces before it, the
// quad itself and those after it must all come out right, wherever it stands.
TEST(Ply, FacesOfAnotherSizePartWayAreReadAsTheyCome)
{
    // The same formula as in ManyFacesFile, but with corners numbered through the whole file; the
    // two have to be changed together.
    const auto corner = [](size_t number) { return int32_t(number * 7 % 20'000); };
    // Soon, and far into the faces.
    for (const size_t quadAt : {10, 50'000}) {
        SCOPED_TRACE(quadAt);
        const TReadMesh mesh = ReadMesh(ManyFacesFile("binary_little_endian", quadAt));
        // The quad adds one corner to the four entries that each face has otherwise.
        ASSERT_EQ(mesh.Indexes.size(), 60'000u * 4 + 1);
        // The window begins one face before the quad. For quadAt = 10, first is 27 and the window
        // starts at entry 36: corners 27 to 29, -1, then the quad with 30 to 33, -1, then 33 and
        // 34 of the next face. Corner first + 6 appears twice because the quad ends on the corner
        // where the next triangle begins.
        const size_t first = (quadAt - 1) * 3;
        EXPECT_THAT(std::span(mesh.Indexes).subspan((quadAt - 1) * 4, 11),
                    ElementsAre(corner(first), corner(first + 1), corner(first + 2), -1, corner(first + 3),
                                corner(first + 4), corner(first + 5), corner(first + 6), -1, corner(first + 6),
                                corner(first + 7)));
        EXPECT_EQ(mesh.Indexes.back(), -1);
    }
}

TEST(Ply, ShortBinaryRecordsFailAsTheyDid)
{
    const std::string file = ManyFacesFile("binary_little_endian");
    // The faces are the last data of the file, so a cut longer than this reaches into the
    // vertices.
    constexpr size_t FaceBytes = 60'000 * 13;
    // The cuts go from the end backwards. A cut of FaceBytes - 50'000 leaves 50,000 bytes for
    // 60,000 faces; FaceBytes + 1 takes one byte of the last vertex; FaceBytes + 500'000 leaves
    // 180,000 bytes for 20,000 vertices of 34 bytes. The messages tell a count that cannot fit
    // from data that stops part way.
    const std::pair<size_t, const char*> cases[] = {
        {1, "The file ends early: its PLY data stops after"},
        {1000, "The file ends early: its PLY data stops after"},
        // Fewer bytes than faces.
        {FaceBytes - 50'000, "too short for 60000 items of the element \"face\""},
        {FaceBytes + 1, "in the element \"vertex\""},
        {FaceBytes + 500'000, "too short for 20000 items of the element \"vertex\""},
    };
    for (const auto& [cut, message] : cases)
        EXPECT_ERROR(LoadModelBytes("a.ply", file.substr(0, file.size() - cut)), EReadError, message) << cut;
}

// The vertices have no x, y or z at all and still load. A colour is 0.5 + 0.282095 * f_dc, and the
// opacity goes through the logistic function: 1 gives 0.782095, an opacity of 0 gives 0.5 and one
// of 2 gives 0.880797.
TEST(Ply, SplatsWithoutFacesAreColouredPoints)
{
    for (const std::string format : {"ascii", "binary_little_endian", "binary_big_endian"}) {
        SCOPED_TRACE(format);
        TMemoryStream out;
        out.Write("ply\nformat " + format +
                  " 1.0\nelement vertex 2\nproperty float f_dc_0\nproperty float f_dc_1\nproperty float f_dc_2\n"
                  "property float opacity\nelement face 0\nproperty list uchar int vertex_indices\nend_header\n");
        Put(out, format, 0.0f, 1.0f, 0.0f, 0.0f, -2.0f, 3.0f, -1.8f, 2.0f);
        const auto root = LoadModelBytes("a.ply", out.TakeContents());
        const auto& points = Expect<TPointSetNode>(ShapeAt(*root, 0).Geometry());
        const auto& colors = Expect<TColorRGBANode>(points.FdColor.Value()).FdColor.Items();
        EXPECT_THAT(colors.at(0), IsNear(TVector4(0.5, 0.782095, 0.5, 0.5)));
        // Beyond what a colour holds, as the harmonics may be.
        EXPECT_THAT(colors.at(1), IsNear(TVector4(0, 1, 0, 0.880797)));
    }
}

// The diffuse_ names stand for red, green and blue, whatever their case, as "Diffuse_Green" shows.
// With no faces in the file the result is a point set.
TEST(Ply, ColoursNamedAsDiffuseAreTheVertexColours)
{
    const TCapturedWarnings warnings;
    const auto root = LoadModelBytes("a.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                                              "property float y\nproperty float z\nproperty uchar diffuse_red\n"
                                              "property uchar Diffuse_Green\nproperty uchar diffuse_blue\n"
                                              "property float psz\nend_header\n0 0 0 255 0 0 1\n1 0 0 0 255 0 1\n"
                                              "0 1 0 0 0 255 1\n");
    const auto& points = Expect<TPointSetNode>(ShapeAt(*root, 0).Geometry());
    EXPECT_THAT(Expect<TColorNode>(points.FdColor.Value()).FdColor.Items(),
                ElementsAre(TVector3(1, 0, 0), TVector3(0, 1, 0), TVector3(0, 0, 1)));
    EXPECT_THAT(warnings.Texts(), ElementsAre("PLY: The property \"psz\" of the vertices is not read"));
}

TEST(Ply, PartsOfNormalsAndColoursThatLackTheOthersAndElementsReplacedAreSaidNotRead)
{
    // Each case lacks part of a set: nz, blue, the three colours that an alpha belongs to, or the
    // other two harmonics. A part alone gives no colours or normals, and its properties are named
    // in one warning.
    const std::pair<const char*, const char*> cases[] = {
        {"nx ny", R"(The 2 properties "nx", "ny" of the vertices are not read)"},
        {"red green", R"(The 2 properties "red", "green" of the vertices are not read)"},
        {"alpha", R"(The property "alpha" of the vertices is not read)"},
        {"f_dc_0 opacity", R"(The 2 properties "f_dc_0", "opacity" of the vertices are not read)"},
    };
    for (const auto& [properties, warning] : cases) {
        SCOPED_TRACE(properties);
        std::string header = "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\n";
        for (const std::string_view name : CreateTokens(properties))
            header += FormatDot("property float {}\n", name);
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.ply", header + "end_header\n");
        const auto& points = Expect<TPointSetNode>(ShapeAt(*root, 0).Geometry());
        EXPECT_EQ(points.FdColor.Value(), nullptr);
        EXPECT_EQ(points.FdNormal.Value(), nullptr);
        // The vertex count of 0 keeps the files free of data but brings a second warning, which
        // comes after the one on the properties.
        EXPECT_THAT(warnings.Texts(),
                    ElementsAre(std::string("PLY: ") + warning, "PLY: The file has no vertices: it shows nothing"));
    }

    // The points of a first element of vertices are not drawn either.
    const TCapturedWarnings warnings;
    // The value 1 belongs to the first element and has to be passed over, so that 2 and 3 become
    // the two points of the last one.
    const auto root = LoadModelBytes("a.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n"
                                              "element vertex 2\nproperty float x\nend_header\n1\n2\n3\n");
    EXPECT_EQ(
        Expect<TCoordinateNode>(Expect<TPointSetNode>(ShapeAt(*root, 0).Geometry()).FdCoord.Value()).FdPoint.Count(),
        2u);
    EXPECT_THAT(warnings.Texts(), ElementsAre("PLY: The file has 2 elements \"vertex\": only the last is read"));
}

// The warning names the first ten properties and counts the rest, 12 - 10 = 2. The list is
// searched rather than matched whole, as the file also has no vertices and says so.
TEST(Ply, ManyPropertiesOfTheVerticesThatAreNotReadAreNamedInOneWarning)
{
    std::string header = "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\n";
    for (int i = 0; i < 12; ++i)
        header += FormatDot("property float f_rest_{}\n", i);
    const TCapturedWarnings warnings;
    LoadModelBytes("a.ply", header + "end_header\n");
    EXPECT_THAT(warnings.Texts(),
                testing::Contains(
                    "PLY: The 12 properties \"f_rest_0\", \"f_rest_1\", \"f_rest_2\", \"f_rest_3\", \"f_rest_4\", "
                    "\"f_rest_5\", \"f_rest_6\", \"f_rest_7\", \"f_rest_8\", \"f_rest_9\" and 2 more of the vertices "
                    "are not read"));
}

TEST(Ply, RefusesBadHeaders)
{
    // The second and third files have no end_header, and the third no format either, yet they fail
    // on the unknown word: a line is judged as it is read. In the sixth, the three lines take 4 +
    // 13 + 17 = 34 bytes, so the missing next line would begin at byte 34. The last declares two
    // billion vertices with no data after the header.
    const std::pair<const char*, const char*> cases[] = {
        {"", "must start with"},
        {"ply\nformat text\n", "Unknown PLY format \"text\""},
        {"ply\nelement vertex 0\nproperty long x\n", "Unknown PLY property type \"long\""},
        {"ply\nelement vertex 0\nend_header\n", "missing \"format\""},
        {"ply\nformat ascii\nend_header\n", "missing \"vertex\""},
        {"ply\nformat ascii\nelement vertex 0\n", "the text that begins at byte 34 has no end"},
        {"ply\nformat ascii\nelement vertex 2000000000\nend_header\n", "too short"},
    };
    for (const auto& [file, message] : cases)
        EXPECT_ERROR(LoadModelBytes("a.ply", file), EReadError, message);
}

} // namespace
} // namespace tarn
