/*
 * Checks the reader of Wavefront OBJ and its material libraries by loading short texts and
 * comparing shapes, indexes, materials and the ordered list of warnings. Many tests go through
 * LoadModelBytes or LoadWithLibrary, which write temporary files and load them as a scene; Expect
 * then casts a node, and throws when it is of another class. Some later tests call
 * ReadWavefrontModel directly, to compare a text read in pieces with the same text read whole.
 * File indexes count from 1, or back from the last item when negative, while the nodes count from
 * 0 and end a face or line with -1.
 */
#include "base/Guards.h"
#include "base/Parallel.h"
#include "base/text/Format.h"
#include "base/url/Protocols.h"
#include "formats/BinaryFiles.h"
#include "formats/Models.h"
#include "formats/Register.h"
#include "formats/obj/ObjFormat.h"
#include "formats/obj/WavefrontLines.h"
#include "formats/obj/WavefrontModel.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/load/LoadSave.h"
#include "x3d/load/ModelFormat.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/shape/ShapeNodes.h"
#include "x3d/nodes/texturing/TexturingNodes.h"
#include "x3d/nodes/texturing3d/TextureTransform3DNode.h"

namespace tarn {
namespace {

using namespace testing;

// Three points and no face. It ends with a line break because tests append lines to it, and a
// vertex added after it is number 4.
const std::string Triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

TIndexedFaceSetNode& FacesAt(const TX3DRootNode& root, size_t index)
{
    return Expect<TIndexedFaceSetNode>(ShapeAt(root, index).Geometry());
}

TNodePtr<TX3DRootNode> LoadWithLibrary(std::string_view library, const std::string& faces)
{
    // The library's folder has to last until the load returns. LoadModelBytes puts the OBJ in a
    // folder of its own, so the mtllib line carries the path that Write returns, and the space in
    // the name is part of each test that comes here.
    const TTemporaryFolder folder;
    return LoadModelBytes("a.obj", "mtllib " + folder.Write("my materials.mtl", library) + "\n" + Triangle + faces);
}

TEST(Obj, FacesWithOtherKindsOfIndexBeginANewShape)
{
    const TCapturedWarnings warnings;
    // The text mixes \r\n, \n and a lone \r as line ends, and "F" with "f". Faces with points
    // alone, with both other indexes and with normals alone give the three shapes; -1 -2 -3 names
    // the points 2, 1, 0.
    const auto root = LoadModelBytes("a.obj", Triangle + "vt 0 0\r\nvn 0 0 1 # up\r"
                                                         "F 1 2 3\nf -1 -2 -3\n"
                                                         "f 1/1/1 2/1/1 3/-1/1\n"
                                                         "f 1//1 2//1 3//1\nf 1/1/1 2//1 3/1/1");
    ASSERT_EQ(root->FdChildren.Count(), 3u);
    EXPECT_THAT(FacesAt(*root, 0).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 2, 1, 0, -1));
    EXPECT_FALSE(FacesAt(*root, 0).Normal());
    EXPECT_THAT(FacesAt(*root, 1).FdTexCoordIndex.Items(), ElementsAre(0, 0, 0, -1));
    EXPECT_FALSE(FacesAt(*root, 2).TexCoord());
    // Two faces of three corners and a -1 each make 8: the last face loses its texture coordinates
    // and joins the shape of normals alone before it.
    EXPECT_EQ(FacesAt(*root, 2).FdNormalIndex.Count(), 8u);
    EXPECT_EQ(FacesAt(*root, 0).FdCoord.Value(), FacesAt(*root, 2).FdCoord.Value());
    // The last face has texture coordinates at two corners of three.
    EXPECT_THAT(warnings.Texts(), ElementsAre("Wavefront OBJ: Left out the texture coordinates or normals of 1 face of "
                                              "which some corners have them and others do not"));
}

TEST(Obj, AFaceOfTextureCoordinatesOrNormalsThatTheFileLacksKeepsItsPointsWithoutThem)
{
    TCapturedWarnings warnings;
    // The text has no "vt" line, so the texture indexes 1 to 3 name nothing. The points exist, and
    // that is enough to keep the face.
    const auto root = LoadModelBytes("a.obj", Triangle + "f 1/1 2/2 3/3");
    ASSERT_EQ(root->FdChildren.Count(), 1u);
    EXPECT_THAT(FacesAt(*root, 0).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_FALSE(FacesAt(*root, 0).TexCoord());
    EXPECT_THAT(FacesAt(*root, 0).FdTexCoordIndex.Items(), IsEmpty());
    EXPECT_THAT(warnings.Take(), ElementsAre("Wavefront OBJ: Left out the texture coordinates of 1 face that names "
                                             "texture coordinates that the file does not have"));

    // As a cube of normals and no texture coordinates, whose corners name both, does.
    const auto normals = LoadModelBytes("a.obj", Triangle + "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nf 1/1/1 2/2/2 3/3/3\n"
                                                            "f 3/3/3 2/2/2 1/1/1\n");
    ASSERT_EQ(normals->FdChildren.Count(), 1u);
    EXPECT_THAT(FacesAt(*normals, 0).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 2, 1, 0, -1));
    EXPECT_FALSE(FacesAt(*normals, 0).TexCoord());
    EXPECT_THAT(FacesAt(*normals, 0).FdNormalIndex.Items(), ElementsAre(0, 1, 2, -1, 2, 1, 0, -1));
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("Left out the texture coordinates of 2 faces")));

    // Of a shape of both, the faces that lose one make a shape of their own, of the same material.
    const auto mixed = LoadWithLibrary("newmtl A\n", "usemtl A\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n"
                                                     "f 1/1/2 2/1/2 3/1/2\nf 3/1/1 2/1/1 1/1/1\nf 1/1/0 2/1/1 3/1/1\n"
                                                     "f 4/1/1 2/1/1 3/1/1");
    // Normal 2 is past the only normal and 0 names none, so the second and fourth faces lose their
    // normals and gather in the second shape. The first and third stay together in the first
    // shape, although the second stands between them in the file. The fifth face names point 4 of
    // 3 and goes altogether.
    ASSERT_EQ(mixed->FdChildren.Count(), 2u);
    EXPECT_THAT(FacesAt(*mixed, 0).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 2, 1, 0, -1));
    EXPECT_THAT(FacesAt(*mixed, 0).FdNormalIndex.Items(), ElementsAre(0, 0, 0, -1, 0, 0, 0, -1));
    EXPECT_THAT(FacesAt(*mixed, 1).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 0, 1, 2, -1));
    EXPECT_THAT(FacesAt(*mixed, 1).FdTexCoordIndex.Items(), ElementsAre(0, 0, 0, -1, 0, 0, 0, -1));
    EXPECT_FALSE(FacesAt(*mixed, 1).Normal());
    EXPECT_EQ(ShapeAt(*mixed, 0).Appearance()->X3DName(), "Material_A");
    // The node pointers are compared: splitting the faces does not build a second appearance for
    // material A.
    EXPECT_EQ(ShapeAt(*mixed, 0).Appearance(), ShapeAt(*mixed, 1).Appearance());
    EXPECT_THAT(warnings.Take(),
                ElementsAre("Wavefront OBJ: Left out 1 face that names points that the file does not have",
                            "Wavefront OBJ: Left out the normals of 2 faces that name normals that the file does not "
                            "have"));
}

TEST(Obj, ALineThatEndsInABackslashGoesOnInTheNext)
{
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    // Joined, each variant is the same square: with \n or \r\n after the backslash, with blanks
    // between the backslash and the line end, with several joins, with a join before or right
    // after the keyword, and with a backslash at the very end of the text.
    for (const char* faces : {"f 1 2 \\\n3 4\n", "f 1 2 \\\r\n3 4\r\n", "f 1 2\\ \t\n3 4", "f 1 \\\n2 \\\n3 4",
                              "f \\\n1 2 3 4", "\\\nf 1 2 3 4", "f 1 2 3 4 \\"}) {
        TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.obj", square + faces);
        ASSERT_EQ(root->FdChildren.Count(), 1u) << faces;
        EXPECT_THAT(FacesAt(*root, 0).FdCoordIndex.Items(), ElementsAre(0, 1, 2, 3, -1)) << faces;
        EXPECT_THAT(warnings.Texts(), IsEmpty()) << faces;
    }

    // A backslash in a comment does not reach past the comment.
    const auto commented = LoadModelBytes("a.obj", square + "# C:\\models\\\nf 1 2 3 # \\\nf 1 2 3\n");
    // Were the backslash to join there, each of the two comments would swallow the face on the
    // next line, and fewer than two faces would be left.
    EXPECT_THAT(FacesAt(*commented, 0).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 0, 1, 2, -1));
    // The lines of an error count as they are in the file.
    EXPECT_ERROR(LoadModelBytes("a.obj", square + "f 1 2 \\\n3 4\n  f 1 2 x"), EError, "Error at line 7:");

    // Libraries are joined in the same way. Left unjoined, the Kd line would hold a single number,
    // and the colour could not come out as red.
    const auto library = LoadWithLibrary("newmtl A\nKd 1 \\\n0 0\n", "usemtl A\nf 1 2 3\n");
    EXPECT_EQ(Expect<TMaterialNode>(ShapeAt(*library, 0).Appearance()->Material()).DiffuseColor(), TVector3(1, 0, 0));
}

TEST(Obj, AFileThatHoldsNothingOfOBJSaysSo)
{
    // The verdict depends on how much was understood: nothing but blanks, nothing but comments, no
    // known keyword, or known keywords without a vertex or a usable face. One known keyword, even
    // a bare "f", leaves out the guess of another format, and the unknown ones are then warned of
    // first. The "#VRML" line is a comment, so "Shape" is the first word there; for the bytes that
    // begin with 0x89 no word is quoted.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {"Wavefront OBJ: The file is empty: it shows nothing"}},
        {" \r\n\t\n", {"Wavefront OBJ: The file is empty: it shows nothing"}},
        {"# nothing\n\n#", {"Wavefront OBJ: The file holds nothing but comments: it shows nothing"}},
        {"#VRML V2.0 utf8\nShape { geometry Box {} }\n",
         {"Wavefront OBJ: The file holds no line that OBJ knows, such as \"v\" or \"f\" (the first begins with "
          "\"Shape\"): it may be of another format, and shows nothing"}},
        {"\x89PNG\r\n\x1a\n",
         {"Wavefront OBJ: The file holds no line that OBJ knows, such as \"v\" or \"f\": it may be of another "
          "format, and shows nothing"}},
        {"g group\ns 1\nusemtl (null)\nvp 0.5\n",
         {"Wavefront OBJ: \"vp\" is not read",
          "Wavefront OBJ: The file has no vertices and no faces: it shows nothing"}},
        {"Shape {}\nf\n",
         {"Wavefront OBJ: \"Shape\" is not read",
          "Wavefront OBJ: The file has no vertices and no faces: it shows nothing"}},
    };
    for (const auto& [text, warning] : cases) {
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.obj", text);
        EXPECT_EQ(root->FdChildren.Count(), 0u) << text;
        EXPECT_EQ(warnings.Texts(), warning) << text;
    }
}

TEST(Obj, Utf16ReadsAsUtf8InEitherByteOrder)
{
    for (const std::endian order : {std::endian::little, std::endian::big}) {
        const TTemporaryFolder folder;
        // Library and OBJ are both UTF-16 in the same order, and the non-ASCII name has to come
        // out alike from both for usemtl to find the material.
        const std::string library = folder.Write("m.mtl", Utf16("newmtl taş\r\nKd 1 0 0\r\n", order));
        const auto root = LoadModelBytes(
            "a.obj", Utf16("mtllib " + library + "\r\n" + Triangle + "usemtl taş\r\nf 1 2 3\r\n", order));

        ASSERT_EQ(root->FdChildren.Count(), 1u);
        EXPECT_THAT(FacesAt(*root, 0).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
        EXPECT_EQ(ShapeAt(*root, 0).Appearance()->X3DName(), "Material_taş");
        EXPECT_EQ(Expect<TMaterialNode>(ShapeAt(*root, 0).Appearance()->Material()).DiffuseColor(), TVector3(1, 0, 0));
    }
}

TEST(Obj, NumbersReadAlikeHoweverTheyAreSpaced)
{
    // Tabs, runs of blanks, an exponent, a number without a leading zero and a last line without
    // an end occur here. The -1 of the first face is the last point, index 2.
    const auto root = LoadModelBytes("a.obj", "v 1.5e1 -.5 2\nv\t0  1 \t-3\nv 0 0 1\nf 1  2\t-1\nf 3 1 2");
    const TIndexedFaceSetNode& faces = FacesAt(*root, 0);
    EXPECT_THAT(Expect<TCoordinateNode>(faces.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector3(15, -0.5, 2), TVector3(0, 1, -3), TVector3(0, 0, 1)));
    EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 2, 0, 1, -1));
}

TEST(Obj, AWeightMovesNoPointAndVertexColoursAreKept)
{
    const TCapturedWarnings warnings;
    // The colour of a vertex is the same with a weight or without. A vertex without one, among vertices of colours, is
    // white.
    const auto root = LoadModelBytes("a.obj", "v 2 4 6 2\nv 1 0 0 0 .5 .5 .5\nv 0 1 0 .5 0 0\nv 0 0 1 2 .25 1 0\n"
                                              "vt NaN 0.5 7\nvt 0.25\nf 1/1 2/1 3/2 4/2\nf 2 3 4\n");
    // The count of numbers on a "v" line decides: 4 are a point and a weight, 6 a point and a
    // colour, 7 a point, a weight and a colour. The weight is dropped, not divided by: "2 4 6 2"
    // stays (2, 4, 6) and does not become (1, 2, 3). One face has texture coordinates and the
    // other has none, hence two shapes.
    ASSERT_EQ(root->FdChildren.Count(), 2u);
    const TIndexedFaceSetNode& faces = FacesAt(*root, 0);
    EXPECT_THAT(Expect<TCoordinateNode>(faces.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector3(2, 4, 6), TVector3(1, 0, 0), TVector3(0, 1, 0), TVector3(0, 0, 1)));
    EXPECT_EQ(faces.FdColor.Value(), FacesAt(*root, 1).FdColor.Value());
    const TIndexedFaceSetNode& colored = FacesAt(*root, 1);
    EXPECT_THAT(Expect<TColorNode>(colored.FdColor.Value()).FdColor.Items(),
                ElementsAre(TVector3(1, 1, 1), TVector3(0.5, 0.5, 0.5), TVector3(0.5, 0, 0), TVector3(0.25, 1, 0)));
    EXPECT_TRUE(colored.ColorPerVertex());
    // With no index of its own, the colour list is read through the coordinate index, so it needs
    // one colour for each point, in the same order.
    EXPECT_THAT(colored.FdColorIndex.Items(), IsEmpty());
    // NaN becomes 0 and is counted; the third number, 7, is dropped.
    EXPECT_EQ(Expect<TTextureCoordinateNode>(faces.FdTexCoord.Value()).FdPoint.Items()[0], TVector2(0, 0.5));
    // Only u is required.
    EXPECT_EQ(Expect<TTextureCoordinateNode>(faces.FdTexCoord.Value()).FdPoint.Items().back(), TVector2(0.25, 0));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Wavefront OBJ: 1 number of the file is infinite or not a number, and is read as 0"));

    // Colours that are all white change nothing, and are left out as before.
    const auto white = LoadModelBytes("a.obj", "v 0 0 0 1 1 1\nv 1 0 0 1 1 1\nv 0 1 0 1 1 1\nf 1 2 3\n");
    EXPECT_FALSE(FacesAt(*white, 0).Color());
}

TEST(Obj, NormalsThatAreAllZeroAreNotReadAndOneNormalOfZeroIsKept)
{
    TCapturedWarnings warnings;
    // "-0" counts as zero too. The indexes go together with the normals, since they would
    // otherwise point into a list that is not there.
    const auto zero = LoadModelBytes("a.obj", Triangle + "vn 0 0 0\nvn 0 -0 0\nf 1//1 2//2 3//1\n");
    EXPECT_EQ(FacesAt(*zero, 0).FdNormal.Value(), nullptr);
    EXPECT_THAT(FacesAt(*zero, 0).FdNormalIndex.Items(), IsEmpty());
    EXPECT_THAT(
        warnings.Take(),
        ElementsAre("Wavefront OBJ: The normals (vn) are all 0 0 0, which has no direction: they are not read"));
    // One normal with a direction keeps the whole list, the zero one included, so that the indexes
    // 1 and 2 still name the same items.
    const auto one = LoadModelBytes("a.obj", Triangle + "vn 0 0 0\nvn 0 0 1\nf 1//1 2//2 3//1\n");
    EXPECT_NE(FacesAt(*one, 0).FdNormal.Value(), nullptr);
    EXPECT_THAT(warnings.Take(), IsEmpty());
}

TEST(Obj, ColoursPastZeroToOneAreClampedAndThoseNotReadAreSaid)
{
    const TCapturedWarnings warnings;
    // Kd 255 128 0 becomes (1, 1, 0) and Ka -1 becomes 0: these are the two clamped colours. The
    // 255 of Tf is not among them and gives no warning.
    const auto root = LoadWithLibrary("newmtl A\nKd 255 128 0\nKa -1\nKs spectral a.rfl\nKe xyz 1 1 1\nTf 255 0 0\n"
                                      "norm n.png\nmap_bump b.png\nnewmtl B\nbump b.png\nnorm n.png\n",
                                      "v 0 0 1 255 0 0\nusemtl A\nf 1 2 4\nusemtl B\nf 1 2 3\n");
    const auto& material = Expect<TMaterialNode>(ShapeAt(*root, 0).Appearance()->Material());
    EXPECT_EQ(material.DiffuseColor(), TVector3(1, 1, 0));
    EXPECT_EQ(material.AmbientIntensity(), 0);
    EXPECT_EQ(material.SpecularColor(), TVector3(1, 1, 1));
    // In material A "norm" comes before the bump map and in B after it; the normal map wins in
    // both orders.
    for (size_t shape = 0; shape < 2; ++shape)
        EXPECT_THAT(Expect<TImageTextureNode>(
                        Expect<TMaterialNode>(ShapeAt(*root, shape).Appearance()->Material()).NormalTexture())
                        .FdUrl.Items(),
                    ElementsAre("n.png"));
    // Only the fourth point has a colour, 255 0 0, which is clamped to red; the others are filled
    // in with white.
    EXPECT_THAT(Expect<TColorNode>(FacesAt(*root, 0).FdColor.Value()).FdColor.Items(),
                ElementsAre(TVector3(1, 1, 1), TVector3(1, 1, 1), TVector3(1, 1, 1), TVector3(1, 0, 0)));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Wavefront OBJ Material: Colours given as \"spectral\" are not read: they are white",
                            "Wavefront OBJ Material: Colours given as \"xyz\" are not read: they are white",
                            "Wavefront OBJ Material: Clamped 2 colours that go past 0 to 1, as colours written 0 to "
                            "255 do",
                            "Wavefront OBJ Material: 2 bump maps of a material that has a normal map (norm) are not "
                            "drawn",
                            "Wavefront OBJ: Clamped 1 vertex colour that goes past 0 to 1, as colours written 0 to "
                            "255 do"));
}

TEST(Obj, AVertexColourOfWordsIsLeftOutAndOneOfNoNumbersIsBlack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"nan nan nan", "Wavefront OBJ: 3 numbers of the file are infinite or not a number; they are read as 0"},
        {"NaN 1 1", "Wavefront OBJ: 1 number of the file is infinite or not a number, and is read as 0"},
        {"1 1 x", "Wavefront OBJ: Left out 1 vertex colour that is not three numbers"},
    };
    // The other two points are grey, which keeps the colour list from being all white and left
    // out, so its first entry can be looked at.
    for (const auto& [color, warning] : cases) {
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.obj", "v 0.5 0.5 -0.5 " + std::string(color) +
                                                      "\nv 0 0 0 .5 .5 .5\nv 1 0 0 .5 .5 .5\nf 1 2 3");
        const TIndexedFaceSetNode& faces = FacesAt(*root, 0);
        EXPECT_EQ(Expect<TCoordinateNode>(faces.FdCoord.Value()).FdPoint.Items()[0], TVector3(0.5, 0.5, -0.5));
        // The first character of the case tells the expected colour: "1" is the white of a colour
        // left out, "n" is black, and "N" is (0, 1, 1), as only its first number is replaced.
        EXPECT_EQ(Expect<TColorNode>(faces.FdColor.Value()).FdColor.Items()[0],
                  color[0] == '1' ? TVector3(1, 1, 1) : TVector3(0, color[0] == 'N', color[0] == 'N'));
        EXPECT_THAT(warnings.Texts(), ElementsAre(warning)) << color;
    }
}

TEST(Obj, NumbersThatAreInfiniteOrNotANumberAreReadAsZero)
{
    // Old Windows programs write them with a "#", which begins no comment there.
    for (const std::string word :
         {"nan", "-nan", "NaN", "inf", "-Infinity", "1e400", "-1e39", "1.#IND", "-1.#IND00", "1.#QNAN0", "1.#INF"}) {
        // The word stands in a point, a weight, a texture coordinate and a normal; all but the
        // weight are counted, which makes 3. 1e400 and -1e39 are ordinary numbers too large for a
        // float, and count as infinite.
        SCOPED_TRACE(word);
        const TCapturedWarnings warnings;
        // Not a w, which a point does not need.
        const auto root = LoadModelBytes("a.obj", "v 0 0 0\nv 1 " + word + " 0 # x\nv 0 2 0 " + word + "\nvt " + word +
                                                      " 1\nvn 0 1 " + word + "\nf 1/1/1 2/1/1 3/1/1\n");
        const TIndexedFaceSetNode& faces = FacesAt(*root, 0);
        EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
        EXPECT_THAT(Expect<TCoordinateNode>(faces.FdCoord.Value()).FdPoint.Items(),
                    ElementsAre(TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 2, 0)));
        EXPECT_THAT(Expect<TTextureCoordinateNode>(faces.FdTexCoord.Value()).FdPoint.Items(),
                    ElementsAre(TVector2(0, 1)));
        EXPECT_THAT(Expect<TNormalNode>(faces.FdNormal.Value()).FdVector.Items(), ElementsAre(TVector3(0, 1, 0)));
        EXPECT_THAT(
            warnings.Texts(),
            ElementsAre("Wavefront OBJ: 3 numbers of the file are infinite or not a number; they are read as 0"));
    }
    // A word that is not one of theirs is still no number, and a "#" after a number is a comment.
    EXPECT_ERROR(LoadModelBytes("a.obj", Triangle + "v 1 1.#INDEX 0"), EError, "is an invalid float");
    // "0#IND" is the number 0 and a comment, and "1.#" is the weight 1 and a comment, so both
    // points keep their values.
    const auto commented = LoadModelBytes("a.obj", "v 0 0 0\nv 1 0 0#IND\nv 0 1 0 1.#\nf 1 2 3");
    EXPECT_EQ(Expect<TCoordinateNode>(FacesAt(*commented, 0).FdCoord.Value()).FdPoint.Items()[2], TVector3(0, 1, 0));
}

TEST(Obj, LinesAndPointsAreDrawnInTheColourOfTheirMaterial)
{
    const TCapturedWarnings warnings;
    const auto root =
        LoadWithLibrary("newmtl A\nKd 1 0 0\nd 0.5\n", "v 0 0 1 0 0 1\np 1 2\nl 1/1 2/1 3/1 -1\n"
                                                       "usemtl A\nL 2 3\nf 1 2 3\nl 3 4\nP 4 -1 9\nl 1\n");
    // The runs of lines of material A are one set, but for one of a vertex of its own colour, which shows it.
    ASSERT_EQ(root->FdChildren.Count(), 6u);
    const auto& points = Expect<TPointSetNode>(ShapeAt(*root, 0).Geometry());
    // A point set has no indexes and holds just the points it draws: two here, out of the four in
    // the file.
    EXPECT_THAT(Expect<TCoordinateNode>(points.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector3(0, 0, 0), TVector3(1, 0, 0)));
    EXPECT_FALSE(points.Color());
    const auto& lines = Expect<TIndexedLineSetNode>(ShapeAt(*root, 1).Geometry());
    // The number after the slash has no effect on a line, and -1 is the fourth point, index 3.
    EXPECT_THAT(lines.FdCoordIndex.Items(), ElementsAre(0, 1, 2, 3, -1));
    EXPECT_EQ(lines.FdCoord.Value(), FacesAt(*root, 3).FdCoord.Value());
    // Unlit, in the diffuse colour; one appearance for the lines and points of a material.
    const auto& unlit = Expect<TUnlitMaterialNode>(ShapeAt(*root, 1).Appearance()->Material());
    EXPECT_EQ(unlit.EmissiveColor(), TVector3(0.8f, 0.8f, 0.8f));
    EXPECT_THAT(Expect<TIndexedLineSetNode>(ShapeAt(*root, 2).Geometry()).FdCoordIndex.Items(), ElementsAre(1, 2, -1));
    const auto& colored = Expect<TIndexedLineSetNode>(ShapeAt(*root, 4).Geometry());
    EXPECT_THAT(colored.FdCoordIndex.Items(), ElementsAre(2, 3, -1));
    EXPECT_TRUE(colored.Color());
    const auto& red = Expect<TUnlitMaterialNode>(ShapeAt(*root, 2).Appearance()->Material());
    EXPECT_EQ(red.EmissiveColor(), TVector3(1, 0, 0));
    EXPECT_EQ(red.Transparency(), 0.5f);
    // Lines and points get an unlit material and faces a lit one, so material A has two
    // appearances: one for shapes 2 and 5, another for the face in shape 3.
    EXPECT_EQ(ShapeAt(*root, 2).Appearance(), ShapeAt(*root, 5).Appearance());
    EXPECT_EQ(Expect<TMaterialNode>(ShapeAt(*root, 3).Appearance()->Material()).DiffuseColor(), TVector3(1, 0, 0));
    // "P 4 -1 9" names the blue point twice and a ninth that does not exist; the rest of the line
    // is kept when one point is left out.
    EXPECT_THAT(
        Expect<TCoordinateNode>(Expect<TPointSetNode>(ShapeAt(*root, 5).Geometry()).FdCoord.Value()).FdPoint.Items(),
        ElementsAre(TVector3(0, 0, 1), TVector3(0, 0, 1)));
    EXPECT_THAT(Expect<TColorNode>(Expect<TPointSetNode>(ShapeAt(*root, 5).Geometry()).FdColor.Value()).FdColor.Items(),
                ElementsAre(TVector3(0, 0, 1), TVector3(0, 0, 1)));
    EXPECT_THAT(warnings.Texts(), ElementsAre("Wavefront OBJ: Left out 1 line of fewer than two points",
                                              "Wavefront OBJ: Left out 1 point that names points that the file does "
                                              "not have"));
}

TEST(Obj, LinesAndPointsBetweenFacesAreOneSetOfEachForEachMaterial)
{
    std::string switching;
    for (int i = 0; i < 1000; ++i)
        switching += "f 1 2 3\nl 1 2\np 3\n";
    // Each round adds 4 indexes of a face, 3 of a line and 1 point to the same three shapes: 4000,
    // 3000 and 1000 in the end. Kept in file order, the rounds would make 3000 shapes.
    const auto root = LoadWithLibrary("newmtl A\nKd 1 0 0\n", switching + "usemtl A\nl 2 3\nf 1 2 3\nl 1 3\n");
    ASSERT_EQ(root->FdChildren.Count(), 5u);
    EXPECT_EQ(FacesAt(*root, 0).FdCoordIndex.Count(), 4000u);
    EXPECT_EQ(Expect<TIndexedLineSetNode>(ShapeAt(*root, 1).Geometry()).FdCoordIndex.Count(), 3000u);
    EXPECT_EQ(
        Expect<TCoordinateNode>(Expect<TPointSetNode>(ShapeAt(*root, 2).Geometry()).FdCoord.Value()).FdPoint.Count(),
        1000u);
    EXPECT_THAT(Expect<TIndexedLineSetNode>(ShapeAt(*root, 3).Geometry()).FdCoordIndex.Items(),
                ElementsAre(1, 2, -1, 0, 2, -1));
    EXPECT_THAT(FacesAt(*root, 4).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));

    // Faces of another material, or lines of colours that others lack, are drawn apart, as they were.
    const auto apart = LoadWithLibrary("newmtl A\nKd 1 0 0\n", "v 0 0 1 1 0 0\nf 1 2 3\nl 1 2\nusemtl A\nf 1 2 3\n"
                                                               "usemtl (null)\nl 1 2\nf 1 2 3\nl 4 4\n");
    ASSERT_EQ(apart->FdChildren.Count(), 5u);
    EXPECT_THAT(Expect<TIndexedLineSetNode>(ShapeAt(*apart, 1).Geometry()).FdCoordIndex.Items(),
                ElementsAre(0, 1, -1, 0, 1, -1));
    EXPECT_THAT(FacesAt(*apart, 3).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_TRUE(Expect<TIndexedLineSetNode>(ShapeAt(*apart, 4).Geometry()).Color());
}

TEST(Obj, FacesOfFewerThanThreeCornersOrOfIndexesPast32BitsAreLeftOut)
{
    const TCapturedWarnings warnings;
    // Cut to 32 bits, -4294967297 would be -1 and 4294967297 would be 1, both of which name items
    // that exist; such an index has to count as missing instead. 2147483648 is one past the
    // largest signed 32-bit integer.
    const auto root =
        LoadModelBytes("a.obj", Triangle + "vt 0 0\nf 1\nf 1 2\nf 1 2 3\nf 1 2 2147483648\nf 1 2 -4294967297\n"
                                           "f 1 2 99999999999999999999999\nf 3/1 2/1 1/4294967297\n");
    ASSERT_EQ(root->FdChildren.Count(), 2u);
    EXPECT_THAT(FacesAt(*root, 0).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    // The last face keeps its points but not its texture coordinates. It makes a shape apart from
    // "f 1 2 3", although both now have points alone.
    EXPECT_THAT(FacesAt(*root, 1).FdCoordIndex.Items(), ElementsAre(2, 1, 0, -1));
    EXPECT_FALSE(FacesAt(*root, 1).TexCoord());
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Wavefront OBJ: Left out 3 faces that name points that the file does not have",
                            "Wavefront OBJ: Left out 2 faces of fewer than three corners",
                            "Wavefront OBJ: Left out the texture coordinates of 1 face that names texture coordinates "
                            "that the file does not have"));
}

TEST(Obj, EachKeywordThatIsNotReadIsNamedOnce)
{
    const TCapturedWarnings warnings;
    // Case does not make another keyword: "CSTYPE" falls under "cstype". The "g", "o" and "s"
    // lines are passed over without a warning.
    std::string text = Triangle + "g a\no b\ns 1\ncstype bezier\nCSTYPE rat bezier\nvp 0.5\nf 1 2 3\n";
    for (int i = 0; i < 12; ++i)
        text += "k" + std::to_string(i) + " x\n";
    LoadModelBytes("a.obj", text + "\x01\x02\n");
    // Ten keywords are named: these two and k0 to k7. Left over are k8 to k11 and the one of
    // control bytes, which are the 5 of the last warning.
    std::vector<std::string> expected = {"Wavefront OBJ: \"cstype\" is not read", "Wavefront OBJ: \"vp\" is not read"};
    for (int i = 0; i < 8; ++i)
        expected.push_back("Wavefront OBJ: \"k" + std::to_string(i) + "\" is not read");
    expected.push_back("Wavefront OBJ: Lines of 5 other keywords are not read either");
    EXPECT_EQ(warnings.Texts(), expected);
}

TEST(Obj, AFaceOfNoCornersIsNone)
{
    const TCapturedWarnings warnings;
    // The bare "f" neither splits the shape nor counts as a face of fewer than three corners, as
    // "f 1" does.
    const auto root = LoadModelBytes("a.obj", Triangle + "f 1 2 3\nf\nf 3 2 1\n");
    ASSERT_EQ(root->FdChildren.Count(), 1u);
    EXPECT_THAT(FacesAt(*root, 0).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 2, 1, 0, -1));
    EXPECT_THAT(warnings.Texts(), IsEmpty());
}

TEST(Obj, RefusesMalformedLines)
{
    // These errors end the load, unlike an index that names nothing, which costs no more than its
    // face. Five numbers fit neither a point with a weight nor one with a colour. In the last case
    // "nan" is accepted as a number, and it is the "x" that is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"f /1 2 3", "vertex indexes"},
        {"f 1 2 x", "invalid integer"},
        {"v 1 2", "invalid float"},
        {"v 1 2 3 4 5", "5 components"},
        {"v 1 2 3 4 5 6 7 8", "Expected end of data"},
        {"v 1 2 3 x", "\"x\" is an invalid"},
        {"f 1 2x 3", "invalid integer"},
        {"v 1 2.5.5 3", "invalid float"},
        {"v 1 abc 3", "\"abc\" is an invalid"},
        {"vn 0 nan x", "\"x\" is an invalid"},
    };
    for (const auto& [line, message] : cases)
        EXPECT_ERROR(LoadModelBytes("a.obj", Triangle + line), EError, message);

    // A Kd before the first newmtl has no material to go to. In the next case two numbers are
    // refused, although one alone is read as grey.
    EXPECT_ERROR(LoadWithLibrary("Kd 1 1 1", ""), EInvalidOBJFile, "but it's diffuse color (Kd) specified");
    EXPECT_THROW(LoadWithLibrary("newmtl A\nKd 1 1", ""), EConvertError);
}

TEST(Obj, ShapesOfOneMaterialShareItsAppearance)
{
    const TCapturedWarnings warnings;
    // The face without a material and those of the unknown C fall into one shape, so the seven
    // faces make four: A, "B b", A again and the rest.
    const auto root =
        LoadWithLibrary("newmtl A\nKd 1 0 .5;\nKa .5 0 .25\nd 0.25\nNs 0\n"
                        "newmtl B b\nKd spectral x.rfl\n"
                        "newmtl A\nKd 0 0 0\n",
                        "usemtl A\nf 1 2 3\nusemtl A\nf 1 2 3\nusemtl B b\nf 1 2 3\nusemtl A\nf 1 2 3\n"
                        "usemtl (null)\nf 1 2 3\nusemtl C\nf 1 2 3\nusemtl C\nf 1 2 3\nmtllib missing.mtl");
    ASSERT_EQ(root->FdChildren.Count(), 4u);
    EXPECT_EQ(ShapeAt(*root, 0).Appearance(), ShapeAt(*root, 2).Appearance());
    EXPECT_EQ(ShapeAt(*root, 1).Appearance()->X3DName(), "Material_B b");
    EXPECT_EQ(ShapeAt(*root, 3).Appearance()->X3DName(), "");

    const auto& material = Expect<TMaterialNode>(ShapeAt(*root, 0).Appearance()->Material());
    EXPECT_EQ(material.DiffuseColor(), TVector3(1, 0, 0.5));
    // This agrees with the mean of Ka / Kd by component, with 0 where Kd is 0: (0.5 / 1 + 0 + 0.25
    // / 0.5) / 3 = 1 / 3.
    EXPECT_FLOAT_EQ(material.AmbientIntensity(), 1.0f / 3);
    EXPECT_EQ(material.Transparency(), 0.75);
    // Ns is divided by 128, and the 0 of the library is raised to 1 first.
    EXPECT_EQ(material.Shininess(), 1.0f / 128);
    // A name that no library gives is said once, however many faces use it; a material given twice keeps its first.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(HasSubstr("incorrect characters"), HasSubstr("(Ns) as zero"),
                            HasSubstr("\"spectral\" are not read"),
                            "Wavefront OBJ Material: The material \"A\" is given again; its first statement is used",
                            HasSubstr("Unknown material name \"C\""), HasSubstr("missing.mtl")));
}

TEST(Obj, ALibraryNamedAgainInAnotherWayIsReadOnce)
{
    const TTemporaryFolder folder;
    const std::string library = folder.Write("a.mtl", "newmtl A\nillum 0\n");
    const TCapturedWarnings warnings;
    // Both lines lead to the same file. Read twice, it would give the warning of illum 0 again and
    // another for a material given twice.
    LoadModelBytes("a.obj", "mtllib " + library + "\nmtllib " + folder.Path("./a.mtl") + "\n" + Triangle +
                                "usemtl A\nf 1 2 3\n");
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Wavefront OBJ Material: The illumination model 0, a colour without light, is drawn lit"));
}

TEST(Obj, AColourOfOneNumberIsGreyAndShininessStopsAtOne)
{
    const TCapturedWarnings warnings;
    const auto root = LoadWithLibrary("newmtl A\nKs 0.25\nKa 0\nKd .5 \nNs 1000\n", "usemtl A\nf 1 2 3\n");
    const auto& material = Expect<TMaterialNode>(ShapeAt(*root, 0).Appearance()->Material());
    EXPECT_EQ(material.SpecularColor(), TVector3(0.25f, 0.25f, 0.25f));
    EXPECT_EQ(material.DiffuseColor(), TVector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(material.AmbientIntensity(), 0);
    // 1000 / 128 is past 1 and stops there, without a warning.
    EXPECT_EQ(material.Shininess(), 1);
    EXPECT_THAT(warnings.Texts(), ElementsAre());
}

TEST(Obj, AMaterialStatementOfANumberThatCannotBeReadLeavesTheValueItHad)
{
    // Read as 0, a dissolve would hide the surface and a colour turn it black, a scale of a texture stretch one texel
    // over the surface; an offset of a texture goes with it.
    const TCapturedWarnings warnings;
    // Each of the eight bad numbers drops its whole statement, good numbers included: "Kd 0 1.#IND
    // 0" leaves the red set before it, and the two maps with a bad option leave a.png and its
    // scale. That first map gives two scales, so the third is 1. Ks and Ke had no earlier value
    // and stay black.
    const auto root = LoadWithLibrary("newmtl A\nKd 1 0 0\nd 0.5\nNs 64\nd nan\nKd 0 1.#IND 0\nKs inf\nNs -nan\n"
                                      "Ka 1.#QNAN\nKe 0 0 nan\nmap_Kd -s 2 2 a.png\nmap_Kd -s 1e39 1 1 b.png\n"
                                      "map_Kd -o nan 0 0 c.png\n",
                                      "usemtl A\nf 1 2 3\n");
    const TAppearanceNode& appearance = *ShapeAt(*root, 0).Appearance();
    const auto& material = Expect<TMaterialNode>(appearance.Material());
    EXPECT_THAT(Expect<TImageTextureNode>(material.DiffuseTexture()).FdUrl.Items(), ElementsAre("a.png"));
    EXPECT_EQ(Expect<TTextureTransform3DNode>(appearance.TextureTransform()).Scale(), TVector3(2, 2, 1));
    EXPECT_EQ(material.Transparency(), 0.5f);
    EXPECT_EQ(material.DiffuseColor(), TVector3(1, 0, 0));
    EXPECT_EQ(material.SpecularColor(), TVector3(0, 0, 0));
    EXPECT_EQ(material.EmissiveColor(), TVector3(0, 0, 0));
    EXPECT_EQ(material.Shininess(), 0.5f);
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Wavefront OBJ Material: 8 numbers of the library are infinite or not a number; they "
                            "keep their defaults"));
}

TEST(Obj, ADissolveThatDependsOnTheAngleIsDrawnAsItsFactor)
{
    const TCapturedWarnings warnings;
    const auto root = LoadWithLibrary("newmtl A\nd -halo 0.25\n", "usemtl A\nf 1 2 3\n");
    EXPECT_EQ(Expect<TMaterialNode>(ShapeAt(*root, 0).Appearance()->Material()).Transparency(), 0.75f);
    EXPECT_THAT(warnings.Texts(), ElementsAre("Wavefront OBJ Material: A dissolve of \"-halo\" is drawn as its factor "
                                              "at every angle"));
}

TEST(Obj, AShortTextureOptionDoesNotSwallowTheFileName)
{
    // "-s" can take three numbers and finds two here, so its arguments end at "a.png", which is no
    // number, and the third scale is 1. "ON" is accepted in capitals, and clamping turns repeating
    // off.
    const auto root = LoadWithLibrary("newmtl A\nmap_Kd -mm 0 1 -clamp ON -s 2 3 a.png", "usemtl A\nf 1 2 3");
    const TAppearanceNode& appearance = *ShapeAt(*root, 0).Appearance();
    const auto& texture = Expect<TImageTextureNode>(Expect<TMaterialNode>(appearance.Material()).DiffuseTexture());
    EXPECT_THAT(texture.FdUrl.Items(), ElementsAre("a.png"));
    EXPECT_FALSE(texture.RepeatS());
    EXPECT_EQ(Expect<TTextureTransform3DNode>(appearance.TextureTransform()).Scale(), TVector3(2, 3, 1));
}

TEST(Obj, EveryTextureOptionIsTakenWithItsArguments)
{
    // The bump multiplier is drawn as the normal map's scale.
    const std::tuple<const char*, const char*, float> lines[] = {
        {"map_bump -colorspace linear -bm 3 bumpmap.jpg", "bumpmap.jpg", 3},
        {"bump -imfchan l -texres 512 -boost 2 -type sphere b.png", "b.png", 1},
        {"map_bump -blendu off -blendv on -cc off -mm 0 1 -o 1 -s 1 1 -t 0.5 0.5 0.5 my bump.png", "my bump.png", 1},
        {"norm -bm -1 n.png", "n.png", 1},
    };
    // The options end at the first word that is neither an option nor an argument of one. The rest
    // of the line is the file name, so "my bump.png" keeps its space.
    for (const auto& [line, name, scale] : lines) {
        const TCapturedWarnings warnings;
        const auto root = LoadWithLibrary("newmtl A\n" + std::string(line), "usemtl A\nf 1 2 3");
        const auto& material = Expect<TMaterialNode>(ShapeAt(*root, 0).Appearance()->Material());
        EXPECT_THAT(Expect<TImageTextureNode>(material.NormalTexture()).FdUrl.Items(), ElementsAre(name)) << line;
        EXPECT_EQ(material.NormalScale(), scale) << line;
        // The bool is compared as 0 or 1: a warning is expected just for the line that has "-bm"
        // and yet a scale of 1, which is the one with the multiplier -1.
        EXPECT_EQ(warnings.Texts().size(), scale == 1 && std::string_view(line).find("-bm") != std::string_view::npos)
            << line;
    }
}

TEST(Obj, MaterialsGiveTheirEmissionAndNormalMapsAndSayWhatIsNotRead)
{
    const TCapturedWarnings warnings;
    // "map_d" stands before the first newmtl and is merely named as not read, whereas a Kd there
    // is an error. "refl" and "REFL" give one warning between them.
    const auto root = LoadWithLibrary("map_d x.png\nnewmtl A\nKe 0.5 0.25 0\nmap_Ke -s 2 2 glow.png\n"
                                      "norm normals.png\nbump height.png\nrefl -type sphere sky.png\nPr 0.5\n"
                                      "Pm 1\nmap_Pm metal.png\nREFL x\nPs 1\nKd 1.#QNAN 0 0\n",
                                      "usemtl A\nf 1 2 3");
    const auto& material = Expect<TMaterialNode>(ShapeAt(*root, 0).Appearance()->Material());
    EXPECT_EQ(material.EmissiveColor(), TVector3(0.5, 0.25, 0));
    EXPECT_THAT(Expect<TImageTextureNode>(material.EmissiveTexture()).FdUrl.Items(), ElementsAre("glow.png"));
    // A normal map is not replaced by a bump map.
    EXPECT_THAT(Expect<TImageTextureNode>(material.NormalTexture()).FdUrl.Items(), ElementsAre("normals.png"));
    EXPECT_EQ(material.DiffuseColor(), TVector3(0.8f, 0.8f, 0.8f));
    // The materials are Phong ones, which have no place for the values of physically based ones.
    EXPECT_THAT(
        warnings.Texts(),
        ElementsAre("Wavefront OBJ Material: 1 number of the library is infinite or not a number, and keeps its "
                    "default",
                    "Wavefront OBJ Material: 1 bump map of a material that has a normal map (norm) is not drawn",
                    "Wavefront OBJ Material: \"map_d\" is not read", "Wavefront OBJ Material: \"refl\" is not read",
                    "Wavefront OBJ Material: \"Pr\" is not read", "Wavefront OBJ Material: \"Pm\" is not read",
                    "Wavefront OBJ Material: \"map_Pm\" is not read", "Wavefront OBJ Material: \"Ps\" is not read"));

    ObjMaterialsAsPhong = false;
    const auto physical =
        LoadWithLibrary("newmtl A\nKe 1 0 0\nPr 0.25\nPm 0.5\nmap_Pm metal.png\n", "usemtl A\nf 1 2 3");
    // The flag outlives the test, so it is set back right after the load, before the calls of
    // Expect, which can throw.
    ObjMaterialsAsPhong = true;
    const auto& pbr = Expect<TPhysicalMaterialNode>(ShapeAt(*physical, 0).Appearance()->Material());
    EXPECT_EQ(pbr.EmissiveColor(), TVector3(1, 0, 0));
    EXPECT_EQ(pbr.Roughness(), 0.25f);
    EXPECT_EQ(pbr.Metallic(), 0.5f);
    EXPECT_THAT(Expect<TImageTextureNode>(pbr.MetallicRoughnessTexture()).FdUrl.Items(), ElementsAre("metal.png"));
}

TEST(Obj, TheIlluminationModelSaysWhetherHighlightsAreDrawn)
{
    const std::tuple<const char*, TVector3, size_t> cases[] = {{"illum 0", TVector3(), 1},
                                                               {"illum 1", TVector3(), 0},
                                                               {"illum 2", TVector3(1, 1, 1), 0},
                                                               {"illum 4", TVector3(1, 1, 1), 0},
                                                               {"", TVector3(1, 1, 1), 0}};
    for (const auto& [statement, specular, warnings] : cases) {
        SCOPED_TRACE(statement);
        const TCapturedWarnings said;
        // The illum line comes before Ks, so the model has to act on a highlight colour that is
        // given after it. The empty statement leaves a blank line and stands for a material
        // without illum.
        const auto root = LoadWithLibrary(FormatDot("newmtl A\n{}\nKs 1 1 1\n", statement), "usemtl A\nf 1 2 3");
        EXPECT_EQ(Expect<TMaterialNode>(ShapeAt(*root, 0).Appearance()->Material()).SpecularColor(), specular);
        EXPECT_EQ(said.Texts().size(), warnings);
    }
}

TEST(Obj, ALibraryLineNamesEachOfSeveralLibrariesOrOneWithSpaces)
{
    const TTemporaryFolder folder;
    folder.Write("a.mtl", "newmtl A\nKd 1 0 0\n");
    folder.Write("b.mtl", "newmtl B\nKd 0 1 0\n");
    folder.Write("a b.mtl", "newmtl A\nKd 0 0 1\n");
    TCapturedWarnings warnings;
    RegisterAllFormats();
    // The library names are looked for beside the OBJ, so it has to be written to the same folder.
    // The shapes follow the order of use, B then A, not the order of the libraries.
    const auto root = LoadNode(folder.Write("m.obj", "mtllib a.mtl  b.mtl missing.mtl\n" + Triangle +
                                                         "usemtl B\nf 1 2 3\nusemtl A\nf 1 2 3\n"));
    ASSERT_EQ(root->FdChildren.Count(), 2u);
    EXPECT_EQ(Expect<TMaterialNode>(ShapeAt(*root, 0).Appearance()->Material()).DiffuseColor(), TVector3(0, 1, 0));
    EXPECT_EQ(Expect<TMaterialNode>(ShapeAt(*root, 1).Appearance()->Material()).DiffuseColor(), TVector3(1, 0, 0));
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("\"missing.mtl\"")));

    // A name of which no part is there either is one that is missing.
    const auto spaced =
        LoadNode(folder.Write("n.obj", "mtllib a b.mtl\nmtllib no such.mtl\n" + Triangle + "usemtl A\nf 1 2 3\n"));
    // The rest of the line is one existing file name here, and it wins over its parts. Split, the
    // line would lead to b.mtl, which exists as well but has no material A.
    EXPECT_EQ(Expect<TMaterialNode>(ShapeAt(*spaced, 0).Appearance()->Material()).DiffuseColor(), TVector3(0, 0, 1));
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("library \"no such.mtl\"")));

    // A line longer than any file name is no one name: the warning names a few of its parts, not the whole line.
    std::string many = "mtllib";
    for (int i = 0; i < 1000; ++i)
        many += FormatDot(" m{}", i);
    LoadNode(folder.Write("o.obj", many + "\n" + Triangle + "f 1 2 3\n"));
    // Three names are quoted and 1000 - 3 = 997 are counted, which keeps the text under 300
    // characters.
    EXPECT_THAT(warnings.Take(),
                ElementsAre(AllOf(HasSubstr("Cannot load 1000 material libraries, \"m0\", \"m1\", \"m2\" and 997 more"),
                                  SizeIs(Lt(300)))));
}

TEST(Obj, EachLibraryIsLookedForOnceAndThoseMissingAreSaidInOneWarning)
{
    // Counts the requests for each URL. It is declared before the scope exit, so the protocol,
    // whose handler refers to it, is unregistered before the map is gone.
    std::map<std::string, int> lookups;
    RegisterUrlProtocol("counted", {.ReadEvent = [&](std::string_view url) -> TUrlContents {
                            ++lookups[std::string(url)];
                            if (url.ends_with("/my%20file.mtl"))
                                return {"newmtl A\nKd 1 0 0\n", "text/plain"};
                            throw EDownloadError("Not there");
                        }});
    const TScopeExit unregister([] { UnregisterUrlProtocol("counted"); });
    RegisterAllFormats();
    // The backslash before the blank keeps the two words one name, requested as "my%20file.mtl".
    // The thousand names after it are five different ones repeated.
    std::string line = "mtllib my\\ file.mtl";
    for (int i = 0; i < 1000; ++i)
        line += FormatDot(" missing{}.mtl", i % 5);
    const TCapturedWarnings warnings;
    const auto root = LoadNode(line + "\nmtllib missing0.mtl ./missing1.mtl\n" + Triangle + "usemtl A\nf 1 2 3\n",
                               "counted:/models/", "application/x-wavefront-obj");
    EXPECT_EQ(Expect<TMaterialNode>(ShapeAt(*root, 0).Appearance()->Material()).DiffuseColor(), TVector3(1, 0, 0));
    // "./missing1.mtl" resolves to a URL already asked for, so the second mtllib line makes no
    // request and gives no warning of its own.
    EXPECT_THAT(lookups, Each(Pair(_, 1)));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(AllOf(StartsWith("Wavefront OBJ Material: Cannot load 5 material libraries, "
                                             "\"missing0.mtl\", \"missing1.mtl\", \"missing2.mtl\" and 2 more; "
                                             "the first \"missing0.mtl\": "),
                                  EndsWith("Not there"))));
}

TEST(Obj, PastAHundredLibrariesLookedForInVainTheOthersAreNotLookedFor)
{
    size_t lookups = 0;
    RegisterUrlProtocol("counted", {.ReadEvent = [&](std::string_view) -> TUrlContents {
                            ++lookups;
                            throw EDownloadError("Not there");
                        }});
    const TScopeExit unregister([] { UnregisterUrlProtocol("counted"); });
    RegisterAllFormats();
    std::string line = "mtllib";
    // Of these 150 names 100 are requested and 50 are not, but the warning counts them all as not
    // loaded. The tally belongs to the file, not to the line, so late.mtl on the next line is not
    // requested either and gets a warning to itself.
    for (int i = 0; i < 150; ++i)
        line += FormatDot(" m{}.mtl", i);
    const TCapturedWarnings warnings;
    LoadNode(line + "\nmtllib late.mtl\n" + Triangle + "f 1 2 3\n", "counted:/models/", "application/x-wavefront-obj");
    EXPECT_EQ(lookups, 100u);
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(AllOf(StartsWith("Wavefront OBJ Material: Cannot load 150 material libraries, \"m0.mtl\", "
                                             "\"m1.mtl\", \"m2.mtl\" and 147 more; the first \"m0.mtl\": "),
                                  EndsWith("; 50 of them are not looked for, as 100 libraries of the file were looked "
                                           "for in vain")),
                            "Wavefront OBJ Material: Cannot load material library \"late.mtl\": not looked for, as 100 "
                            "libraries of the file were looked for in vain"));
}

/// What reading a text gives: the model, or the message of its error, and the warnings on the way.
struct TReading {
    TWavefrontModel Model;
    // Empty when the reading succeeded.
    std::string Error;
    std::vector<std::string> Warnings;
};

TReading ReadInPieces(const std::string& text, const std::string& baseUrl, size_t pieceBytes)
{
    const TCapturedWarnings warnings;
    TReading reading;
    try {
        // When the reader throws, the assignment does not happen, so Model stays as constructed
        // and two failed readings can be compared by their errors and warnings. A pieceBytes of
        // SIZE_MAX is larger than the text, which makes one piece of it.
        reading.Model = ReadWavefrontModel(text, baseUrl, pieceBytes);
    } catch (const std::exception& error) {
        reading.Error = error.what();
    }
    reading.Warnings = warnings.Texts();
    return reading;
}

// Compares exactly, without a tolerance, since the same digits have to give the same number
// however the text is cut. The materials are compared by their number and by the Material of each
// run.
void ExpectSameReadings(const TReading& a, const TReading& b)
{
    EXPECT_EQ(a.Error, b.Error);
    EXPECT_EQ(a.Warnings, b.Warnings);
    EXPECT_TRUE(PerfectlyEquals(a.Model.Verts, b.Model.Verts));
    EXPECT_TRUE(PerfectlyEquals(a.Model.TexCoords, b.Model.TexCoords));
    EXPECT_TRUE(PerfectlyEquals(a.Model.Normals, b.Model.Normals));
    EXPECT_TRUE(PerfectlyEquals(a.Model.Colors, b.Model.Colors));
    EXPECT_EQ(a.Model.Materials.size(), b.Model.Materials.size());
    // Returns from the function when the numbers of runs differ, so the loop does not index past
    // the shorter list.
    ASSERT_EQ(a.Model.Runs.size(), b.Model.Runs.size());
    for (size_t i = 0; i < a.Model.Runs.size(); ++i) {
        const TWavefrontRun& runA = a.Model.Runs[i];
        const TWavefrontRun& runB = b.Model.Runs[i];
        EXPECT_EQ(runA.Element, runB.Element) << i;
        EXPECT_EQ(runA.Material, runB.Material) << i;
        EXPECT_EQ(runA.VertIndices, runB.VertIndices) << i;
        EXPECT_EQ(runA.TexCoordIndices, runB.TexCoordIndices) << i;
        EXPECT_EQ(runA.NormalIndices, runB.NormalIndices) << i;
    }
}

TEST(Obj, ALargeTextReadInPiecesGivesWhatItGivesReadWhole)
{
    const TTemporaryFolder folder;
    folder.Write("lib.mtl", "newmtl A\nKd 1 0 0\nnewmtl B\nKd 0 1 0\n");
    const std::string baseUrl = folder.Path("a.obj");
    // Every kind of line, with the switches of state, the warnings given once and the indexes that count back.
    const std::string block = "# a comment\nmtllib lib.mtl\nmtllib missing.mtl\n"
                              "v 0 0 0\nv 1 0 0\r\nV 0 1 0 1 1 1\n\rv 2 4 6 2\nv 0 0 1 .5 0 0\nv 1.5e1 -.5 2\r"
                              "v 0 0 1 0 0 0\nvt 0 0\nvt NaN 0.5 7\nvt 1 1\nvn 0 0 1 # up\nvn 0 1 0\n\n"
                              "g group\no object\ns 1\nf 1 2 3\nf -1 -2 -3\nf 1 \\\n 2 \\\r\n3\nusemtl A\n"
                              "f 1/1/1 2/2/2 3/-1/-2\n"
                              "f 1//1 2//2 -3//-1\nf 1/1 2/2 3/3\nusemtl B\nf 1 2 3 4\nusemtl A\nf 1 2 3\n"
                              "usemtl (null)\nf 5 6 7\n   \t\nusemtl C\nf 1 2 3\nl 1 2\nf\nF\t4 5 6\r\np 1 2\nP 3\n"
                              "f 1 2\nf 1 2 99999999999\ncstype bezier\nl 1\nv 1 1.#IND 1\n";
    const std::string text = "\xEF\xBB\xBF" + block + block + block;

    // The text is three copies of the block. 8 points in each make 24, and since some have
    // colours, all 24 get one. Each block has a NaN and a 1.#IND, which makes the 6 numbers. The
    // missing library, the unknown material and the unread keyword are said once, not three times.
    const TReading whole = ReadInPieces(text, baseUrl, SIZE_MAX);
    EXPECT_EQ(whole.Error, "");
    EXPECT_EQ(whole.Model.Verts.size(), 24u);
    EXPECT_EQ(whole.Model.Colors.size(), 24u);
    EXPECT_EQ(whole.Model.Runs.size(), 30u);
    EXPECT_THAT(
        whole.Warnings,
        ElementsAre(HasSubstr("missing.mtl"), HasSubstr("\"C\""), HasSubstr("6 numbers of the file are infinite"),
                    HasSubstr("Left out 3 faces that name"), HasSubstr("Left out 3 faces of fewer than three corners"),
                    HasSubstr("Left out 3 lines of fewer than two points"), HasSubstr("\"cstype\" is not read")));

    // Pieces of 1 or 7 bytes are shorter than many of the lines, so their nominal bounds fall
    // inside numbers, between \r and \n and after a joining backslash. With one thread or four,
    // the results have to be put together in the order of the text.
    for (const size_t threads : {1, 4})
        for (const size_t pieceBytes : {1, 7, 30, 100, 400}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, pieces of " << pieceBytes);
            const TThreadLimit limit(threads);
            ExpectSameReadings(whole, ReadInPieces(text, baseUrl, pieceBytes));
        }

    // A line in error ends the reading wherever it is, after the warnings of the lines before it. An index that names
    // no item, 0 or one that counts back past the first item, takes that item from its face, or the face itself for a
    // vertex, wherever the pieces start.
    folder.Write("bad.mtl", "Kd 1 1 1");
    // The flag tells whether the line stops the reading. bad.mtl does, because its Kd comes before
    // any newmtl. "f -22 1 2" counts back past the start when it leads the text, but after the 24
    // points of the text it names the third, since 24 - 22 = 2 counted from 0.
    for (const auto& [error, refused] : std::initializer_list<std::pair<const char*, bool>>{
             {"f /1 2 3", true},
             {"f 1 2 x", true},
             {"v 1 2", true},
             {"v 1 2 3 4 5", true},
             {"vt nan x", true},
             {"vn 1 2", true},
             {"usemtl A\nmtllib bad.mtl", true},
             {"f 0 1 2", false},
             {"f 1/0 2/1 3/1", false},
             {"f -22 1 2", false},
             {"f -1 -1 -1\nv 0 0 0\nf 1 -1 -1\nv 1 1 1\nf -25 1 2", false}}) {
        // At the head, the line comes before the points of the text; after it, the indexes and
        // warnings gathered so far count, and one more block follows. The inner brackets join "\n"
        // to the string first, as two char pointers cannot be added.
        for (const std::string& wrong : {error + ("\n" + text), text + error + "\n" + block}) {
            const TReading wholeWrong = ReadInPieces(wrong, baseUrl, SIZE_MAX);
            EXPECT_EQ(wholeWrong.Error != "", refused) << error;
            if (!refused) {
                EXPECT_THAT(wholeWrong.Warnings, Contains(StartsWith("Wavefront OBJ: Left out "))) << error;
            }
            for (const size_t pieceBytes : {1, 30, 400}) {
                SCOPED_TRACE(testing::Message() << error << ", pieces of " << pieceBytes);
                ExpectSameReadings(wholeWrong, ReadInPieces(wrong, baseUrl, pieceBytes));
            }
        }
    }
}

TEST(Obj, AListOfMegabytesKeepsEveryItemAsItGrowsPieceByPiece)
{
    // Enough indexes that the list moves to larger room several times, megabytes at a time; the block does not repeat
    // at any power of two.
    std::string block;
    TInt32List blockIndexes;
    for (int32_t face = 1; face <= 1000; ++face) {
        block += "f " + std::to_string(face) + ' ' + std::to_string(face + 1) + ' ' + std::to_string(face + 2) + '\n';
        // Face n gives n - 1, n, n + 1 and -1, so "f 1 2 3" gives 0 1 2 -1.
        blockIndexes.insert(blockIndexes.end(), {face - 1, face, face + 1, -1});
    }
    // The points that the faces name: faces of points that are not there are left out.
    std::string text;
    for (int point = 0; point < 1002; ++point)
        text += "v 0 0 0\n";
    TInt32List expected;
    // 600 blocks of 1000 faces with 4 indexes each are 2,400,000 numbers, or 9.6 million bytes.
    for (int i = 0; i < 600; ++i) {
        text += block;
        expected.insert(expected.end(), blockIndexes.begin(), blockIndexes.end());
    }

    const TThreadLimit limit(4);
    // The pieces are of 65,536 bytes. Faces of one kind and material have to join across them,
    // hence the single run; a piece lost, doubled or out of order would show in the list of
    // indexes.
    const TReading reading = ReadInPieces(text, "", size_t{1} << 16);
    EXPECT_EQ(reading.Error, "");
    ASSERT_EQ(reading.Model.Runs.size(), 1u);
    EXPECT_TRUE(reading.Model.Runs[0].VertIndices == expected);
}

TEST(Obj, IsNeitherOfferedNorWrittenOverBySaving)
{
    const TTemporaryFolder folder;
    const std::string path = folder.Write("a.obj", Triangle);
    // LoadModelBytes registers the formats, which the save and the filter lists below depend on,
    // so it has to come first.
    const auto root = LoadModelBytes("b.obj", Triangle);

    EXPECT_ERROR(SaveNode(*root, path), EError, "Cannot save model format");
    // The refused save has left the contents of the existing file as they were.
    EXPECT_EQ(folder.Read("a.obj"), Triangle);
    EXPECT_THAT(ModelFormats().LoadFileFilters(), HasSubstr("*.obj"));
    EXPECT_THAT(ModelFormats().SaveFileFilters(), Not(HasSubstr("*.obj")));
}

} // namespace
} // namespace tarn
