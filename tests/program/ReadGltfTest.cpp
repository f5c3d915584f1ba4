/*
 * Runs the program on small glTF models and checks its exit code, its warnings, the X3D that it
 * writes and the pictures that it draws. Apart from one skinned model taken from the fixtures, the
 * models are one square, edited as text and written to a temporary folder of the test. The program
 * runs inside that folder, so models name each other by bare file names and the messages begin
 * with those names. Pictures are compared either as whole files, for equality, or by counting the
 * pixels that differ from the background.
 */
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <set>

namespace tarn {
namespace {

using testing::HasSubstr;
using testing::Not;

/// A square of two triangles facing the camera, on indices of one byte each in a buffer of their own. The accessors
/// after the first two are there to be used by a case: 2 blue colours with an alpha of 0.2, 3 the same blue without
/// alpha and the normals, 4 texture coordinates, 5 tangents, 6 and 7 the keys and values of a move. The glTF validator
/// finds nothing wrong with it.
const std::string Square =
    R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
    R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
    R"("accessors":[{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3","min":[-1,-1,0],"max":[1,1,0]},)"
    R"({"bufferView":1,"componentType":5121,"count":6,"type":"SCALAR"},)"
    R"({"bufferView":2,"componentType":5126,"count":4,"type":"VEC4"},)"
    R"({"bufferView":3,"componentType":5126,"count":4,"type":"VEC3"},)"
    R"({"bufferView":4,"componentType":5126,"count":4,"type":"VEC2"},)"
    R"({"bufferView":5,"componentType":5126,"count":4,"type":"VEC4"},)"
    R"({"bufferView":6,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},)"
    R"({"bufferView":7,"componentType":5126,"count":2,"type":"VEC3"}],)"
    R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":48,"target":34962},)"
    R"({"buffer":1,"byteLength":6,"target":34963},{"buffer":0,"byteOffset":48,"byteLength":64,"target":34962},)"
    R"({"buffer":0,"byteOffset":112,"byteLength":48,"target":34962},)"
    R"({"buffer":0,"byteOffset":160,"byteLength":32,"target":34962},)"
    R"({"buffer":0,"byteOffset":192,"byteLength":64,"target":34962},{"buffer":0,"byteOffset":256,"byteLength":8},)"
    R"({"buffer":0,"byteOffset":264,"byteLength":24}],)"
    R"("buffers":[{"byteLength":288,"uri":"data:application/octet-stream;base64,)"
    "AACAvwAAgL8AAAAAAACAPwAAgL8AAAAAAACAPwAAgD8AAAAAAACAvwAAgD8AAAAAAAAAAAAAAAAAAIA/zcxMPgAAAAAAAAAAAACAP83MTD4AAAAA"
    "AAAAAAAAgD/NzEw+AAAAAAAAAAAAAIA/zcxMPgAAAAAAAAAAAACAPwAAAAAAAAAAAACAPwAAAAAAAAAAAACAPwAAAAAAAAAAAACAPwAAAAAAAIA/"
    "AACAPwAAgD8AAIA/AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAACAPwAAgD8AAAAAAAAAAAAAgD8AAIA/AAAAAAAAAAAAAIA/AACAPwAAAAAAAAAA"
    "AACAPwAAAAAAAIA/AAAAAAAAAAAAAAAAAAAAAAAAgD8AAAAA"
    R"("},{"byteLength":6,"uri":"data:application/octet-stream;base64,AAECAAID"}]})";

/// The square with each replacement made once.
std::string SquareWith(std::initializer_list<std::pair<std::string_view, std::string_view>> replacements)
{
    // The replacements work on the text in the order given, so a later one also sees what earlier
    // ones inserted. Only the first match is changed: a text that occurs more than once has to be
    // given with enough around it to pick the right place.
    std::string model = Square;
    for (const auto& [from, to] : replacements) {
        const size_t at = model.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // A text that is not found fails the test but not the function, which goes on with the
        // other replacements. An ASSERT could not be used here, as it returns without a value.
        if (at != std::string::npos)
            model.replace(at, from.size(), to);
    }
    return model;
}

/// The buffer of the square's indices as a data URL holds them.
std::string Base64(const std::vector<uint8_t>& bytes)
{
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Three bytes make 24 bits, written as four digits of six bits. At the end the bytes that are
    // lacking count as 0, and with n bytes left the first n + 1 digits are written and the rest
    // become "=". The bytes 0, 1, 2, 0, 2, 3 give "AAECAAID", the text in the square; the two
    // bytes 3, 1 give "AwE=".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t group = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        // The subtraction cannot wrap around, as i is below the size throughout the loop.
        for (size_t digit = 0; digit < 4; ++digit)
            text += digit <= bytes.size() - i ? Digits[(group >> (18 - 6 * digit)) & 63] : '=';
    }
    return text;
}

TRunResult RunIn(const TTemporaryFolder& folder, const std::string& arguments)
{
    // Changing the folder first lets the arguments be bare names, and the tests that compare whole
    // warnings count on finding such a name at their start. LP_NUM_THREADS limits Mesa's software
    // renderer to four threads.
    return RunShell("cd '" + folder.Path() + "' && LP_NUM_THREADS=4 marlo3d " + arguments);
}

/// Converts an X3D model of these statements, which inlines a model of `folder`, and expects it to read without a word.
void ExpectReadQuietly(const TTemporaryFolder& folder, const std::string& statements)
{
    // The models that the statements inline must already be in the folder. The file has a fixed
    // name, so a second call in one test replaces the first one's. The imports and routes of the
    // callers are what is tested: a complaint about one of them would appear among the errors.
    folder.Write("inlining.x3dv", "#X3D V4.0 utf8\nPROFILE Immersive\n" + statements);
    const TRunResult result = RunIn(folder, "inlining.x3dv --write");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Errors, "");
}

/// The bytes of the model's picture, which is left in the folder by the model's name with ".png" added.
std::string PictureFile(const TTemporaryFolder& folder, const std::string& model)
{
    // The size of 120 by 90 is part of what the tests expect: the orthographic camera test works
    // out its pixel counts from it. Two results are equal only if the saved files agree byte for
    // byte, which is stricter than looking alike.
    const TRunResult result = RunIn(folder, model + " --geometry 120x90 --screenshot 0 " + model + ".png");
    EXPECT_EQ(result.ExitCode, 0) << model << ": " << result.Errors;
    return folder.Read(model + ".png");
}

std::unique_ptr<TTarnImage> Picture(const TTemporaryFolder& folder, const std::string& model)
{
    // The bytes returned are not needed, only the file that the call leaves behind. The program
    // runs anew each time, so a picture wanted both as pixels and as bytes can be read from the
    // folder afterwards, as the skinning test does.
    PictureFile(folder, model);
    RegisterImages();
    return LoadImage(folder.Path(model + ".png"));
}

/// The pixels that are not the colour of the corner, where the square is not.
size_t CoveredPixels(const TTarnImage& image)
{
    // The top left pixel stands for the background, so a model must leave that corner free; one
    // that covered it would have the background counted instead. The comparison is exact and takes
    // the first three bytes of a pixel, so the slightest shade counts as covered.
    size_t count = 0;
    for (int y = 0; y < int(image.Height()); ++y)
        for (int x = 0; x < int(image.Width()); ++x)
            count += !std::equal(image.PixelPtr(x, y), image.PixelPtr(x, y) + 3, image.PixelPtr(0, 0));
    return count;
}

TEST(ReadGltf, AModelThatNeedsWhatIsNotReadIsRefusedNamingIt)
{
    const TTemporaryFolder folder;
    // The first occurrence of From in the square becomes To. Message is looked for only when the
    // exit code is not 0.
    struct TCase {
        std::string_view From, To;
        int ExitCode;
        std::string Message;
    };
    // Several cases come close to one that passes. With a known and an unknown extension required,
    // the message has to name the unknown one. The 5 stands before an extension that is refused by
    // itself in the first case, and it is the 5 that has to be reported. A minVersion of 2.1 is
    // refused, while a version of 2.1 whose minVersion is 2.0 is read.
    const TCase cases[] = {
        {R"("scene":0,)",
         R"("scene":0,"extensionsUsed":["KHR_draco_mesh_compression"],"extensionsRequired":["KHR_draco_mesh_compression"],)",
         1, R"(extension "KHR_draco_mesh_compression")"},
        {R"("scene":0,)",
         R"("scene":0,"extensionsUsed":["KHR_texture_transform","EXT_made_up"],"extensionsRequired":["KHR_texture_transform","EXT_made_up"],)",
         1, R"(extension "EXT_made_up")"},
        {R"("scene":0,)",
         R"("scene":0,"extensionsUsed":["KHR_draco_mesh_compression"],"extensionsRequired":[5,"KHR_draco_mesh_compression"],)",
         1, "/extensionsRequired/0 is not a text"},
        {R"("version":"2.0")", R"("version":"2.0","minVersion":"2.1")", 1, R"(/asset/minVersion is "2.1")"},
        {R"("version":"2.0")", R"("version":"3.0")", 1, R"(/asset/version is "3.0")"},
        {R"("version":"2.0")", R"("version":"x")", 1, R"(must be given as "major.minor": /asset/version is "x")"},
        {R"("version":"2.0")", R"("version":"2.0","minVersion":"2")", 1,
         R"(must be given as "major.minor": /asset/minVersion is "2")"},
        {R"("version":"2.0")", R"("version":"2.0","minVersion":2.1)", 1, "/asset/minVersion is not a text"},
        // What the program reads passes.
        {R"("scene":0,)",
         R"("scene":0,"extensionsUsed":["KHR_texture_transform"],"extensionsRequired":["KHR_texture_transform"],)", 0,
         ""},
        // Attributes of integers are read as all others are.
        {R"("scene":0,)",
         R"("scene":0,"extensionsUsed":["KHR_mesh_quantization"],"extensionsRequired":["KHR_mesh_quantization"],)", 0,
         ""},
        {R"("version":"2.0")", R"("version":"2.1","minVersion":"2.0")", 0, ""},
    };
    for (const TCase& test : cases) {
        folder.Write("needs.gltf", SquareWith({{test.From, test.To}}));
        const TRunResult result = RunIn(folder, "needs.gltf --write");
        EXPECT_EQ(result.ExitCode, test.ExitCode) << test.To;
        // A model that passes must still hold the six indices of the square, not merely end
        // without an error. One that is refused must write nothing at all, so that no part of a
        // scene is taken for the result.
        if (test.ExitCode == 0) {
            EXPECT_EQ(result.Errors, "");
            EXPECT_THAT(result.Output, HasSubstr("0, 1, 2, 0, 2, 3,"));
        } else {
            EXPECT_THAT(result.Errors, HasSubstr(test.Message));
            EXPECT_EQ(result.Output, "");
        }
    }
}

TEST(ReadGltf, FacesThatNameMissingPointsAreLeftOutWithOneWarning)
{
    const TTemporaryFolder folder;
    // Collects the paths of the written files, each after a space, as the arguments of a single
    // xmllint run after the loop.
    std::string validated;
    // Mode is the primitive mode of glTF: 1 separate lines, 3 a line strip, 4 separate triangles,
    // 5 a triangle strip, 6 a triangle fan. Written and Warning are parts of the output and of the
    // message, not the whole.
    struct TCase {
        int Mode;
        std::vector<uint8_t> Indices;
        std::string Geometry, Written, Warning;
    };
    // The square has the points 0 to 3. The strip 0 1 3 2 9 1 stands for the triangles 0 1 3, 1 3
    // 2, 3 2 9 and 2 9 1; the last two name 9 and go, and the second, being an odd one, is written
    // turned as 3 1 2. The line strip 0 1 2 9 3 0 loses the segments 2 9 and 9 3, and 3 0 after
    // them stays. In the third case no triangle remains, so the text expected is the end of a tag
    // instead of a list of indices.
    const TCase cases[] = {
        {4,
         {0, 1, 2, 0, 2, 9},
         "IndexedTriangleSet",
         R"(index="0 1 2">)",
         "Left out 1 face that names points that the file does not have"},
        // The value that an index of one byte keeps for restarting.
        {4,
         {0, 1, 2, 0, 2, 255},
         "IndexedTriangleSet",
         R"(index="0 1 2">)",
         "Left out 1 face that names the index 255, which glTF keeps for"},
        {4,
         {7, 1, 2, 0, 2, 8},
         "IndexedTriangleSet",
         R"(normalPerVertex="false">)",
         "Left out 2 faces that name points"},
        // The triangles of a strip that remain keep the way they face.
        {5, {0, 1, 3, 2, 9, 1}, "IndexedTriangleSet", R"(index="0 1 3 3 1 2">)", "Left out 2 faces that name points"},
        {6, {0, 1, 2, 3, 9, 1}, "IndexedTriangleSet", R"(index="0 1 2 0 2 3">)", "Left out 2 faces that name points"},
        {3,
         {0, 1, 2, 9, 3, 0},
         "IndexedLineSet",
         R"(coordIndex="0 1 -1 1 2 -1 3 0">)",
         "Left out 2 segments that name points"},
        {1,
         {0, 1, 2, 255, 3, 0},
         "IndexedLineSet",
         R"(coordIndex="0 1 -1 3 0">)",
         "Left out 1 segment that names the index 255, which glTF keeps for"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Written);
        const std::string mode = R"("indices":1,"mode":)" + std::to_string(test.Mode);
        // A case needs exactly six indices: they become eight digits like those they replace, and
        // the count of the accessor and the lengths of the buffer and its view stay as they are in
        // the square.
        folder.Write("holes.gltf", SquareWith({{R"("indices":1)", mode}, {"AAECAAID", Base64(test.Indices)}}));
        const TRunResult result = RunIn(folder, "holes.gltf --write --write-encoding xml");
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_THAT(result.Errors, HasSubstr(test.Warning));
        EXPECT_THAT(result.Errors, HasSubstr(" /meshes/0/primitives/0)\n"));
        // One line break means one warning for the primitive, however many faces were left out.
        // The check before it has the warning end with the place of that primitive.
        EXPECT_EQ(std::ranges::count(result.Errors, '\n'), 1) << result.Errors;
        EXPECT_THAT(result.Output, HasSubstr("<" + test.Geometry));
        EXPECT_THAT(result.Output, HasSubstr(test.Written));

        // The schema knows the versions up to 4.0.
        std::string xml = result.Output;
        // The 13 is the length of the text searched for, quotes included. A file that gives
        // another version is left as it is.
        if (const size_t version = xml.find(R"(version="4.1")"); version != std::string::npos)
            xml.replace(version, 13, R"(version="4.0")");
        // The loop takes its case by reference, so the difference of the addresses is the position
        // in the table. It gives each file a name of its own, which is needed because they are all
        // validated together later.
        validated += " " + folder.Write("holes-" + std::to_string(&test - cases) + ".x3d", xml);
    }
    // The schema is checked only where xmllint is installed; elsewhere the test goes on without
    // this part.
    if (RunShell("command -v xmllint").ExitCode == 0) {
        const TRunResult schema =
            RunShell("xmllint --noout --schema '" + FixturePath("program/schema/x3d-4.0.xsd") + "'" + validated);
        EXPECT_EQ(schema.ExitCode, 0) << schema.Errors;
    }

    // The viewer draws what remains of the square: one of its two triangles.
    folder.Write("whole.gltf", Square);
    // 200 names no point and is not the index kept for restarting, so the second triangle goes for
    // the plain reason.
    folder.Write("half.gltf", SquareWith({{"AAECAAID", Base64({0, 1, 2, 0, 2, 200})}}));
    const size_t whole = CoveredPixels(*Picture(folder, "whole.gltf"));
    const size_t half = CoveredPixels(*Picture(folder, "half.gltf"));
    // Without this the next check would also pass on two empty pictures, as 0 is half of 0. The
    // margin there is a tenth of the whole: of 3000 pixels, 1200 to 1800 may remain.
    EXPECT_GT(whole, 1000u);
    EXPECT_NEAR(double(half), whole / 2.0, whole / 10.0);
}

TEST(ReadGltf, APrimitiveWithoutPointsIsLeftOutWithAWarning)
{
    const TTemporaryFolder folder;
    // The first primitive stays as it was, and three are added that fail in different ways: no
    // POSITION, a POSITION beyond the accessors 0 to 7, and indices taken from accessor 2, which
    // holds colours of floating point numbers.
    folder.Write("unplaced.gltf",
                 SquareWith({{R"("indices":1}]}])", R"("indices":1},{"attributes":{"COLOR_0":3},"indices":1},)"
                                                    R"({"attributes":{"POSITION":9},"indices":1},)"
                                                    R"({"attributes":{"POSITION":0},"indices":2}]}])"}}));
    const TRunResult result = RunIn(folder, "unplaced.gltf --write");
    EXPECT_EQ(result.ExitCode, 0);
    // The whole text is compared, so the warnings must come in the order of the primitives and
    // nothing else may be said.
    EXPECT_EQ(result.Errors,
              "unplaced.gltf: Warning: glTF: /meshes/0/primitives/1 is left out: it has no POSITION attribute\n"
              "unplaced.gltf: Warning: glTF: /meshes/0/primitives/2 is left out: its POSITION is /accessors/9, which "
              "the file does not have\n"
              "unplaced.gltf: Warning: glTF: /meshes/0/primitives/3 is left out: its indices, /accessors/2, are not a "
              "SCALAR of unsigned integers, which glTF requires\n");
    // The primitive that can be drawn is kept although the others of its mesh are left out.
    EXPECT_THAT(result.Output, HasSubstr("Mesh0_Primitive0"));
    EXPECT_THAT(result.Output, Not(HasSubstr("Mesh0_Primitive1")));
}

TEST(ReadGltf, IndexedPointsAreThePointsTheirIndicesName)
{
    const TTemporaryFolder folder;
    // Each: the indices, and the points written for them.
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {{0, 1, 2, 0, 2, 3}, R"(point="-1 -1 0 1 -1 0 1 1 0 -1 1 0")"},
        {{3, 1}, R"(point="-1 1 0 1 -1 0")"},
        {{0, 1, 9, 1}, R"(point="-1 -1 0 1 -1 0 1 -1 0")"},
    };
    // The points are written out in the order of the indices, and a point named twice appears
    // twice. The indices 0, 1, 9, 1 give the corner 0 and then the corner 1 two times, with the
    // missing 9 passed over.
    for (const auto& [indices, points] : cases) {
        SCOPED_TRACE(points);
        // The number of indices varies here, so it has to change in three places that must agree:
        // the count of the accessor, the length of the buffer view and the length of the buffer.
        // The text after "byteLength":6 tells the view, which has a target, from the buffer, which
        // has a uri.
        folder.Write("points.gltf",
                     SquareWith({{R"("indices":1)", R"("indices":1,"mode":0)"},
                                 {R"("componentType":5121,"count":6)",
                                  R"("componentType":5121,"count":)" + std::to_string(indices.size())},
                                 {R"("byteLength":6,"target")",
                                  R"("byteLength":)" + std::to_string(indices.size()) + R"(,"target")"},
                                 {R"("byteLength":6,"uri":"data:application/octet-stream;base64,AAECAAID")",
                                  R"("byteLength":)" + std::to_string(indices.size()) +
                                      R"(,"uri":"data:application/octet-stream;base64,)" + Base64(indices) + "\""}}));
        const TRunResult result = RunIn(folder, "points.gltf --write --write-encoding xml");
        EXPECT_EQ(result.ExitCode, 0);
        // The case of four indices is the one with a missing point. Another case of that length
        // would be expected to warn as well.
        EXPECT_EQ(result.Errors, indices.size() == 4
                                     ? "points.gltf: Warning: glTF: /meshes/0/primitives/0/indices name 1 "
                                       "point that the primitive does not have, left out\n"
                                     : "");
        EXPECT_THAT(result.Output, HasSubstr("<PointSet"));
        EXPECT_THAT(result.Output, HasSubstr(points));
    }

    // The viewer shows two of the four corners.
    folder.Write("two.gltf",
                 SquareWith({{R"("indices":1)", R"("indices":1,"mode":0)"}, {"AAECAAID", Base64({0, 2, 0, 2, 0, 2})}}));
    // The indices of the square itself name all four corners, two of them twice. The two corners
    // of the other model lie opposite each other, so both models have the same bounds.
    folder.Write("four.gltf", SquareWith({{R"("indices":1)", R"("indices":1,"mode":0)"}}));
    const size_t four = CoveredPixels(*Picture(folder, "four.gltf"));
    EXPECT_GT(four, 0u);
    // The margin is a quarter of the count for four corners: if those cover 16 pixels, two may
    // cover 4 to 12.
    EXPECT_NEAR(double(CoveredPixels(*Picture(folder, "two.gltf"))), four / 2.0, four / 4.0);
}

TEST(ReadGltf, AnAttributeOfFewerItemsThanPointsIsLeftOutWithAWarning)
{
    const TTemporaryFolder folder;
    // The accessor of the normals is cut to two items while that of the texture coordinates keeps
    // four. The test can so tell that the short attribute alone is dropped, and not the primitive
    // or its other attributes.
    folder.Write("short.gltf", SquareWith({{R"("attributes":{"POSITION":0})",
                                            R"("attributes":{"POSITION":0,"NORMAL":3,"TEXCOORD_0":4})"},
                                           {R"("bufferView":3,"componentType":5126,"count":4)",
                                            R"("bufferView":3,"componentType":5126,"count":2)"}}));
    const TRunResult result = RunIn(folder, "short.gltf --write --write-encoding xml");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Errors,
              "short.gltf: Warning: glTF: /meshes/0/primitives/0/attributes/NORMAL is left out: it has 2 "
              "items for 4 points\n");
    EXPECT_THAT(result.Output, Not(HasSubstr("<Normal")));
    EXPECT_THAT(result.Output, HasSubstr("<TextureCoordinate"));
}

TEST(ReadGltf, MaterialsLookAsGltfMeansThem)
{
    const TTemporaryFolder folder;

    // Without a material the square is opaque: the alpha of its colours changes nothing.
    folder.Write("rgba.gltf", SquareWith({{R"("POSITION":0})", R"("POSITION":0,"COLOR_0":2})"}}));
    // Both models have the same blue, once with an alpha of 0.2 and once without alpha, so any use
    // of the alpha would show as a difference.
    folder.Write("rgb.gltf", SquareWith({{R"("POSITION":0})", R"("POSITION":0,"COLOR_0":3})"}}));
    EXPECT_TRUE(PictureFile(folder, "rgba.gltf") == PictureFile(folder, "rgb.gltf")) << "the pictures differ";

    // Specular-glossiness is the material, and the red of metallic-roughness only what other readers show.
    folder.Write("glossy.gltf",
                 SquareWith({{R"("indices":1)", R"("indices":1,"material":0)"},
                             {R"("scene":0,)",
                              R"("scene":0,"extensionsUsed":["KHR_materials_pbrSpecularGlossiness"],"materials":[{)"
                              R"("pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1]},"extensions":{)"
                              R"("KHR_materials_pbrSpecularGlossiness":{"diffuseFactor":[0,0,1,1],)"
                              R"("specularFactor":[0,0,0]}}}],)"}}));
    const std::unique_ptr<TTarnImage> glossy = Picture(folder, "glossy.gltf");
    // The middle of the picture lies on the square. Its bytes are red, green and blue in this
    // order: a strong blue shows that the diffuse colour was taken, and nearly no red that the
    // base colour was not.
    const uint8_t* middle = glossy->PixelPtr(glossy->Width() / 2, glossy->Height() / 2);
    EXPECT_GT(middle[2], 100);
    EXPECT_LT(middle[0], 20);
    const TRunResult glossyWritten = RunIn(folder, "glossy.gltf --write");
    EXPECT_EQ(glossyWritten.Errors, "");
    // Within the colours that there are.
    EXPECT_THAT(glossyWritten.Output, HasSubstr("baseColor 0 0 1\r\n"));

    // The scale of a normal texture makes its bumps stronger or weaker. The texture is 2 by 2 pixels of a slanted
    // normal.
    const auto bumped = [&](std::string_view scale) {
        // The scale is part of the name, so the pictures of different scales do not replace each
        // other.
        const std::string name = "bumped-" + std::string(scale) + ".gltf";
        folder.Write(
            name,
            SquareWith(
                {{R"("indices":1)", R"("indices":1,"material":0)"},
                 {R"("POSITION":0})", R"("POSITION":0,"NORMAL":3,"TEXCOORD_0":4,"TANGENT":5})"},
                 {R"("scene":0,)",
                  R"("scene":0,"images":[{"uri":"data:image/png;base64,)"
                  R"(iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGN41rAFiBggFAA7rghp3m5NEgAAAABJRU5ErkJggg==)"
                  R"("}],"textures":[{"source":0}],"materials":[{"normalTexture":{"index":0,"scale":)" +
                      std::string(scale) + "}}],"}}));
        return PictureFile(folder, name);
    };
    const std::string weak = bumped("0.2");
    EXPECT_TRUE(weak != bumped("1")) << "the pictures are the same";
    // A second run with the same scale must give the same file. This shows that the difference
    // found above comes from the scale and not from pictures that vary between runs.
    EXPECT_TRUE(weak == bumped("0.2")) << "the pictures differ";
}

TEST(ReadGltf, AnOrthographicCameraSeesAsFarAsItsMagnificationsSay)
{
    const TTemporaryFolder folder;
    // Each: the half width and height that the camera sees, and the pixels of the square of 2 in the picture.
    const std::tuple<std::string, std::string, double> cases[] = {{"2", "1.5", 60 * 60}, {"4", "3", 30 * 30}};
    // A half width of 2 and a half height of 1.5 make a view of 4 by 3, which the picture of 120
    // by 90 shows at 30 pixels for each unit, so the square with its side of 2 covers 60 by 60.
    // Doubling both halves that to 30 by 30. The two views have the proportions of the picture, so
    // neither has to be widened to fit.
    for (const auto& [xmag, ymag, pixels] : cases) {
        folder.Write(
            "ortho.gltf",
            SquareWith({{R"("scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}])",
                         R"("scenes":[{"nodes":[0,1]}],"nodes":[{"mesh":0},{"camera":0,"translation":[0,0,4]}],)"
                         R"("cameras":[{"type":"orthographic","orthographic":{"xmag":)" +
                             xmag + R"(,"ymag":)" + ymag + R"(,"znear":0.1,"zfar":100}}])"}}));
        EXPECT_NEAR(double(CoveredPixels(*Picture(folder, "ortho.gltf"))), pixels, pixels / 10) << xmag;
    }
}

TEST(ReadGltf, APerspectiveCameraSeesItsAngleInHeightAlsoInAWindowHigherThanWide)
{
    const TTemporaryFolder folder;
    // From 4 away, the angle sees 4 in height: the square fills half the height of the window and all its width.
    folder.Write("high.gltf",
                 SquareWith({{R"("scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}])",
                              R"("scenes":[{"nodes":[0,1]}],"nodes":[{"mesh":0},{"camera":0,"translation":[0,0,4]}],)"
                              R"("cameras":[{"type":"perspective","perspective":{"yfov":0.9273,"znear":0.1}}])"}}));
    // The program is run directly because Picture has a fixed size that is wider than high.
    const TRunResult result = RunIn(folder, "high.gltf --geometry 100x200 --screenshot 0 high.png");
    // Without the picture there is nothing to load, so the test stops here instead of going on.
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    RegisterImages();
    const std::unique_ptr<TTarnImage> picture = LoadImage(folder.Path("high.png"));
    // The square reaches both sides of the window but leaves the top and the bottom free, so the
    // corner pixel is still background.
    EXPECT_NEAR(double(CoveredPixels(*picture)), 100 * 100, 1000);
}

TEST(ReadGltf, PointsOfNormalizedIntegersAreFramedAsTheyStand)
{
    const TTemporaryFolder folder;
    // The square's corners as shorts of the largest size, whose bounds are given as stored.
    folder.Write("whole.gltf", Square);
    // Normalized shorts are divided by 32767, which brings the corners back to -1 and 1. The
    // bounds in the file are still the stored 32767, and a camera placed by them undivided would
    // see the square as a speck. Three shorts take 6 bytes and the stride of 8 keeps each point on
    // a multiple of 4, so four points need 32 bytes. The new view is number 8 and the new buffer
    // number 2, as both are added at the end.
    folder.Write(
        "quantized.gltf",
        SquareWith({{R"("scene":0,)", R"("scene":0,"extensionsUsed":["KHR_mesh_quantization"],)"
                                      R"("extensionsRequired":["KHR_mesh_quantization"],)"},
                    {R"("bufferView":0,"componentType":5126,"count":4,"type":"VEC3","min":[-1,-1,0],"max":[1,1,0])",
                     R"("bufferView":8,"componentType":5122,"normalized":true,"count":4,"type":"VEC3",)"
                     R"("min":[-32767,-32767,0],"max":[32767,32767,0])"},
                    {R"("byteLength":24}],)",
                     R"("byteLength":24},{"buffer":2,"byteLength":32,"byteStride":8,"target":34962}],)"},
                    {R"(base64,AAECAAID"}]})", R"(base64,AAECAAID"},{"byteLength":32,"uri":)"
                                               R"("data:application/octet-stream;base64,)"
                                               R"(AYABgAAAAAD/fwGAAAAAAP9//38AAAAAAYD/fwAAAAA="}]})"}}));
    EXPECT_TRUE(PictureFile(folder, "quantized.gltf") == PictureFile(folder, "whole.gltf")) << "the pictures differ";
}

TEST(ReadGltf, FacesWithoutNormalsAreShadedFlat)
{
    const TTemporaryFolder folder;
    // The square folded: the corner at the top left raised towards the camera, which tilts one triangle. Of a material
    // that is no metal, as metals hardly show which way they face.
    folder.Write(
        "folded.gltf",
        SquareWith({{R"("max":[1,1,0])", R"("max":[1,1,3])"},
                    {R"("indices":1)", R"("indices":1,"material":0)"},
                    {R"("scene":0,)", R"("scene":0,"materials":[{"pbrMetallicRoughness":{"metallicFactor":0}}],)"},
                    {"AACAvwAAgL8AAAAAAACAPwAAgL8AAAAAAACAPwAAgD8AAAAAAACAvwAAgD8AAAAA",
                     "AACAvwAAgL8AAAAAAACAPwAAgL8AAAAAAACAPwAAgD8AAAAAAACAvwAAgD8AAEBA"}}));
    // Each triangle is of one colour, and the two differ.
    const std::unique_ptr<TTarnImage> folded = Picture(folder, "folded.gltf");
    // A set keeps each colour once, however many pixels have it.
    std::set<std::array<uint8_t, 3>> colors;
    for (int y = 0; y < int(folded->Height()); ++y)
        for (int x = 0; x < int(folded->Width()); ++x) {
            const uint8_t* pixel = folded->PixelPtr(x, y);
            colors.insert({pixel[0], pixel[1], pixel[2]});
        }
    // The three are the background and one for each triangle. Normals smoothed across the fold
    // would add shades in between, and triangles shaded alike would leave two.
    EXPECT_EQ(colors.size(), 3u);
}

TEST(ReadGltf, MorphTargetsOfFixedWeightsShowTheWeightedShapeAlsoWhenConverted)
{
    const TTemporaryFolder folder;
    // The square folded as above, once in its points and once by a target that raises the corner, of weight 1. The glTF
    // validator finds nothing wrong with either.
    const auto square = [](std::string_view points, std::string_view top) {
        // The bounds of an accessor have to agree with its points, so the largest height is given
        // along with them: 3 for the folded square and 0 for the flat one.
        return SquareWith(
            {{R"("max":[1,1,0])", R"("max":[1,1,)" + std::string(top) + "]"},
             {R"("indices":1)", R"("indices":1,"material":0)"},
             {R"("scene":0,)", R"("scene":0,"materials":[{"pbrMetallicRoughness":{"metallicFactor":0}}],)"},
             {"AACAvwAAgL8AAAAAAACAPwAAgL8AAAAAAACAPwAAgD8AAAAAAACAvwAAgD8AAAAA", points}});
    };
    folder.Write("folded.gltf", square("AACAvwAAgL8AAAAAAACAPwAAgL8AAAAAAACAPwAAgD8AAAAAAACAvwAAgD8AAEBA", "3"));
    std::string morphed = square("AACAvwAAgL8AAAAAAACAPwAAgL8AAAAAAACAPwAAgD8AAAAAAACAvwAAgD8AAAAA", "0");
    // These edits need the result of the lambda: "indices":1 is followed by a comma only once the
    // material has been added. The target becomes accessor 8 on view 8 and buffer 2, each added at
    // the end of its list. A text that is not found makes replace throw, as npos lies beyond the
    // end.
    for (const auto& [from, to] :
         {std::pair<std::string_view, std::string_view>{R"("indices":1,)",
                                                        R"("indices":1,"targets":[{"POSITION":8}],)"},
          {R"("primitives")", R"("weights":[1],"primitives")"},
          {R"("count":2,"type":"VEC3"})",
           R"("count":2,"type":"VEC3"},)"
           R"({"bufferView":8,"componentType":5126,"count":4,"type":"VEC3","min":[0,0,0],"max":[0,0,3]})"},
          {R"("byteLength":24}],)", R"("byteLength":24},{"buffer":2,"byteLength":48,"target":34962}],)"},
          {R"(base64,AAECAAID"}]})",
           R"(base64,AAECAAID"},{"byteLength":48,"uri":"data:application/octet-stream;base64,)"
           R"(AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEBA"}]})"}})
        morphed.replace(morphed.find(from), from.size(), to);
    folder.Write("morphed.gltf", morphed);

    // The folded square is the measure for all that follows. The target raises the corner by 3 and
    // its weight is 1, so the height becomes 0 + 1 * 3, the same as in the folded points.
    const std::string expected = PictureFile(folder, "folded.gltf");
    EXPECT_TRUE(PictureFile(folder, "morphed.gltf") == expected) << "the morphed square is not folded";
    for (const auto& [encoding, name] : {std::pair{"xml", "morphed.x3d"}, {"classic", "morphed.x3dv"}}) {
        const TRunResult result = RunIn(folder, "morphed.gltf --write --write-encoding " + std::string(encoding));
        EXPECT_EQ(result.Errors, "");
        // The conversion is drawn from its own file, whose ending fits the encoding, so a shape
        // lost in writing shows even if the glTF itself is drawn well.
        folder.Write(name, result.Output);
        EXPECT_TRUE(PictureFile(folder, name) == expected) << encoding;
    }
}

TEST(ReadGltf, ASkinnedModelUnderATransformMovesByItOnce)
{
    const TTemporaryFolder folder;
    const std::string skinned = RunShell("cat '" + FixturePath("program/models/skinned.gltf") + "'").Output;
    std::string unskinned = skinned;
    const std::string skin = ",\n   \"skin\": 0";
    // The comma before the entry is removed with it, which keeps the JSON valid. The two models
    // then differ in nothing but the skin.
    unskinned.replace(unskinned.find(skin), skin.size(), "");
    folder.Write("skinned.gltf", skinned);
    folder.Write("unskinned.gltf", unskinned);
    // Both are inlined under the same move and seen from the same fixed viewpoint, so the place of
    // the model in the picture shows how far it moved. A move applied twice to the skinned one
    // would put it 1 further to the right.
    for (const std::string name : {"skinned", "unskinned"})
        folder.Write(name + ".x3dv", "#X3D V4.0 utf8\nPROFILE Interchange\nViewpoint { position 1 0.5 6 }\n"
                                     "Transform { translation 1 0 0 children Inline { url \"" +
                                         name + ".gltf\" } }\n");
    const std::unique_ptr<TTarnImage> moved = Picture(folder, "skinned.x3dv");
    EXPECT_GT(CoveredPixels(*moved), 100u);
    // The picture of the skinned model is already in the folder from the call above and is read
    // without running the program again. That it covers more than 100 pixels rules out two empty
    // pictures that agree.
    EXPECT_TRUE(folder.Read("skinned.x3dv.png") == PictureFile(folder, "unskinned.x3dv")) << "the pictures differ";
}

TEST(ReadGltf, EachAnimationIsKeptUnderANameOfItsOwn)
{
    const TTemporaryFolder folder;
    const std::string move =
        R"({"samplers":[{"input":6,"output":7}],"channels":[{"sampler":0,"target":{"node":0,"path":"translation"}}]})";
    // The closing brace is cut off, the name is added after the last entry and the brace is put
    // back.
    const std::string named = move.substr(0, move.size() - 1) + R"(,"name":"Hop"})";
    // The animations stand in the order unnamed, Hop, unnamed, Hop, so names repeat without being
    // neighbours.
    folder.Write("moves.gltf",
                 SquareWith({{R"("nodes":[{"mesh":0}])", R"("nodes":[{"mesh":0}],"animations":[)" + move + "," + named +
                                                             "," + move + "," + named + "]"}}));

    const TRunResult written = RunIn(folder, "moves.gltf --write");
    EXPECT_EQ(written.Errors, "");
    // The number counts the uses of one name and not the animations: the fourth animation is
    // Hop_2. An animation without a name is treated as if it were called "unnamed".
    for (const std::string name : {"unnamed", "unnamed_2", "Hop", "Hop_2"})
        EXPECT_THAT(written.Output, HasSubstr("DEF " + name + " TimeSensor"));

    // A model that inlines it can play each.
    ExpectReadQuietly(folder, "DEF I Inline { url \"moves.gltf\" }\n"
                              "IMPORT I.unnamed AS First\nIMPORT I.unnamed_2 AS Second\n"
                              "IMPORT I.Hop AS Third\nIMPORT I.Hop_2 AS Fourth\n"
                              "ROUTE First.isActive TO Second.set_enabled\n"
                              "ROUTE Third.isActive TO Fourth.set_enabled\n");
}

TEST(ReadGltf, ANameOfANodeItsMeshAndMaterialIsExportedOnceForTheNode)
{
    const TTemporaryFolder folder;
    // The node, its mesh and its material all get the name Sq, so three things compete for one
    // exported name.
    folder.Write("named.gltf", SquareWith({{R"("nodes":[{"mesh":0}])", R"("nodes":[{"mesh":0,"name":"Sq"}])"},
                                           {R"("meshes":[{"primitives")", R"("meshes":[{"name":"Sq","primitives")"},
                                           {R"("indices":1)", R"("indices":1,"material":0)"},
                                           {R"("scene":0,)", R"("scene":0,"materials":[{"name":"Sq"}],)"}}));
    const TRunResult written = RunIn(folder, "named.gltf --write");
    EXPECT_EQ(written.Errors, "");
    // The line break directly after the name rules out a longer name or an AS part. The next check
    // refuses anything else that is exported under this name.
    EXPECT_THAT(written.Output, HasSubstr("EXPORT Sq\r\n"));
    EXPECT_THAT(written.Output, Not(HasSubstr(" AS Sq")));

    // A model that inlines it moves the node by that name.
    ExpectReadQuietly(folder, "DEF I Inline { url \"named.gltf\" }\nIMPORT I.Sq AS Moved\n"
                              "DEF P PositionInterpolator { key [ 0 1 ] keyValue [ 0 0 0 1 0 0 ] }\n"
                              "ROUTE P.value_changed TO Moved.set_translation\n");
}

} // namespace
} // namespace tarn
