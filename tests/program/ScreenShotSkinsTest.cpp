#include "base/stream/Base64.h"
#include "base/text/Format.h"
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace tarn {
namespace {

template <class T>
void Append(std::string& bytes, std::initializer_list<T> values)
{
    for (const T value : values) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.append(raw, sizeof(T));
    }
}

/// A triangle about the origin, used by two nodes whose skins have their joints 2 to the right and 2 to the left of
/// where they were bound, seen from 10 in front.
std::string TwoSkinsOfOneMesh()
{
    std::string bytes;
    Append<float>(bytes, {-0.5f, 0, 0, 0.5f, 0, 0, 0, 1, 0});
    Append<float>(bytes, {0, 0, 1, 0, 0, 1, 0, 0, 1});
    bytes.append(12, '\0');
    Append<float>(bytes, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    Append<float>(bytes, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    return FormatDot(
        R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],
"nodes":[{{"children":[1,2,3,4,5]}},{{"mesh":0,"skin":0}},{{"mesh":0,"skin":1}},{{"children":[6]}},{{"children":[7]}},
  {{"camera":0,"translation":[0,0,10]}},{{"translation":[2,0,0]}},{{"translation":[-2,0,0]}}],
"cameras":[{{"type":"perspective","perspective":{{"yfov":0.8,"znear":1,"zfar":100}}}}],
"meshes":[{{"primitives":[{{"attributes":{{"POSITION":0,"NORMAL":1,"JOINTS_0":2,"WEIGHTS_0":3}}}}]}}],
"skins":[{{"skeleton":3,"joints":[6],"inverseBindMatrices":4}},{{"skeleton":4,"joints":[7],"inverseBindMatrices":4}}],
"buffers":[{{"byteLength":{},"uri":"data:application/octet-stream;base64,{}"}}],
"bufferViews":[{{"buffer":0,"byteOffset":0,"byteLength":36}},{{"buffer":0,"byteOffset":36,"byteLength":36}},
  {{"buffer":0,"byteOffset":72,"byteLength":12}},{{"buffer":0,"byteOffset":84,"byteLength":48}},
  {{"buffer":0,"byteOffset":132,"byteLength":64}}],
"accessors":[{{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}},
  {{"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"}},
  {{"bufferView":2,"componentType":5121,"count":3,"type":"VEC4"}},
  {{"bufferView":3,"componentType":5126,"count":3,"type":"VEC4"}},
  {{"bufferView":4,"componentType":5126,"count":1,"type":"MAT4"}}]}})",
        bytes.size(), EncodeBase64(bytes));
}

/// A square of one-sided material to the right of the middle, facing the camera 5 in front, skinned to a bone; the
/// armature above the bone and the mesh is scaled by `armatureScale`, the bone by `boneScale`.
std::string SkinnedSquare(std::string_view armatureScale, std::string_view boneScale)
{
    std::string bytes;
    Append<float>(bytes, {0.2f, -0.5f, 0, 1.2f, -0.5f, 0, 1.2f, 0.5f, 0, 0.2f, 0.5f, 0});
    Append<float>(bytes, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    Append<uint16_t>(bytes, {0, 1, 2, 0, 2, 3});
    bytes.append(16, '\0');
    Append<float>(bytes, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    return FormatDot(
        R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0,3]}}],
"nodes":[{{"scale":[{}],"children":[1,2]}},{{"scale":[{}]}},{{"mesh":0,"skin":0}},{{"camera":0,"translation":[0,0,5]}}],
"cameras":[{{"type":"perspective","perspective":{{"yfov":0.8,"znear":0.1,"zfar":100}}}}],
"meshes":[{{"primitives":[{{"attributes":{{"POSITION":0,"NORMAL":1,"JOINTS_0":3,"WEIGHTS_0":4}},"indices":2,
  "material":0}}]}}],
"materials":[{{"pbrMetallicRoughness":{{"baseColorFactor":[0.9,0.2,0.2,1],"metallicFactor":0}}}}],
"skins":[{{"joints":[1]}}],
"buffers":[{{"byteLength":{},"uri":"data:application/octet-stream;base64,{}"}}],
"bufferViews":[{{"buffer":0,"byteOffset":0,"byteLength":48}},{{"buffer":0,"byteOffset":48,"byteLength":48}},
  {{"buffer":0,"byteOffset":96,"byteLength":12}},{{"buffer":0,"byteOffset":108,"byteLength":16}},
  {{"buffer":0,"byteOffset":124,"byteLength":64}}],
"accessors":[{{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3"}},
  {{"bufferView":1,"componentType":5126,"count":4,"type":"VEC3"}},
  {{"bufferView":2,"componentType":5123,"count":6,"type":"SCALAR"}},
  {{"bufferView":3,"componentType":5121,"count":4,"type":"VEC4"}},
  {{"bufferView":4,"componentType":5126,"count":4,"type":"VEC4"}}]}})",
        armatureScale, boneScale, bytes.size(), EncodeBase64(bytes));
}

TEST(ScreenShotSkins, ASkinWhoseJointsMirrorShowsTheFrontOfItsFacesLitTheSame)
{
    const TTemporaryFolder folder;
    const auto picture = [&](const std::string& model, const std::string& options) {
        const TRunResult result =
            RunShell("cd '" + folder.Path() + "' && LP_NUM_THREADS=4 marlo3d " + folder.Write("skin.gltf", model) +
                     " " + options + " --geometry 200x150 --screenshot 0 skin.png");
        EXPECT_EQ(result.ExitCode, 0) << result.Errors;
        RegisterImages();
        return LoadImage(folder.Path("skin.png"));
    };
    // With shaders the skin is drawn on the GPU; without them it rewrites the points of its shape.
    for (const std::string options : {"", "--capabilities force-fixed-function"}) {
        SCOPED_TRACE(options);
        const std::unique_ptr<TTarnImage> plain = picture(SkinnedSquare("1,1,1", "1,1,1"), options);
        for (const auto& [armature, bone] : {std::pair{"-1,1,1", "1,1,1"}, std::pair{"1,1,1", "-1,1,1"}}) {
            SCOPED_TRACE(std::string(armature) + " " + bone);
            const std::unique_ptr<TTarnImage> mirrored = picture(SkinnedSquare(armature, bone), options);
            int drawn = 0, unlike = 0;
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 200; ++x) {
                    const uint8_t* pixel = plain->PixelPtr(x, y);
                    drawn += std::memcmp(pixel, plain->PixelPtr(0, 0), 3) != 0;
                    unlike += std::memcmp(pixel, mirrored->PixelPtr(199 - x, y), 3) != 0;
                }
            EXPECT_GT(drawn, 500);
            // Edges may land a pixel apart.
            EXPECT_LT(unlike, drawn / 10);
        }
    }
}

TEST(ScreenShotSkins, TwoSkinsOfOneMeshBothShowWhereTheProcessorSkins)
{
    // Without shaders the skins rewrite the points of their shapes; so do they with shaders for shadow volumes, which
    // are built from those points, and which are known to be cast only once the first frame is drawn.
    const TTemporaryFolder folder;
    folder.Write("skins.gltf", TwoSkinsOfOneMesh());
    folder.Write("shadows.x3dv", "#X3D V4.0 utf8\nPROFILE Interchange\nViewpoint { position 0 0 10 fieldOfView 0.8 }\n"
                                 "DirectionalLight { direction 0 0 -1 shadowVolumes TRUE shadowVolumesMain TRUE }\n"
                                 "Inline { url \"skins.gltf\" }\n");
    for (const char* run : {"skins.gltf --capabilities force-fixed-function", "shadows.x3dv"}) {
        SCOPED_TRACE(run);
        const TRunResult result = RunShell("cd '" + folder.Path() + "' && LP_NUM_THREADS=4 marlo3d " + run +
                                           " --geometry 400x300 --screenshot 0 skins.png");
        ASSERT_EQ(result.ExitCode, 0) << result.Errors;

        RegisterImages();
        const std::unique_ptr<TTarnImage> image = LoadImage(folder.Path("skins.png"));
        // What is drawn in a band of columns.
        const auto drawnIn = [&](int fromX, int toX) {
            int count = 0;
            for (int y = 0; y < 300; ++y)
                for (int x = fromX; x < toX; ++x)
                    count += std::memcmp(image->PixelPtr(x, y), image->PixelPtr(0, 0), 3) != 0;
            return count;
        };
        // Each triangle, 2 from the middle, covers some hundreds of pixels, and nothing lies between them.
        EXPECT_GT(drawnIn(0, 180), 200);
        EXPECT_GT(drawnIn(220, 400), 200);
        EXPECT_EQ(drawnIn(180, 220), 0);
    }
}

} // namespace
} // namespace tarn
