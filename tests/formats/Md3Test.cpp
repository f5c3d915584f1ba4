/*
 * Builds small MD3 files byte by byte and checks what the reader makes of them. Model() lays out a
 * whole file, and several tests overwrite four bytes of it at a computed offset, so its layout and
 * their constants must change together. Some tests call ReadMd3 to look at numbers or errors;
 * others load a full scene, where skin and animation files beside the model take part.
 */
#include "base/text/Format.h"
#include "base/url/Uri.h"
#include "formats/BinaryFiles.h"
#include "formats/Models.h"
#include "formats/md3/Md3Model.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/eventutilities/IntegerSequencerNode.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/interpolation/PositionInterpolatorNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <functional>
#include <limits>

namespace tarn {
namespace {

using namespace testing;

constexpr auto Integers = Packed<int32_t>;

// The count is of vertex records, one for each vertex of each surface in each frame: 2 surfaces of
// one vertex over 93 frames give 186.
std::string NormalsNotRead(size_t vertices)
{
    return FormatDot("MD3: The normal of a vertex is not read ({} times): normals are computed from the faces",
                     vertices);
}

std::string Name(std::string text)
{
    // Pads with zero bytes, or cuts, so that the name takes exactly 64 bytes and the offsets after
    // it hold.
    text.resize(64);
    return text;
}

/// One tag, which is at X = frame number, and two surfaces of one vertex, which has that X too, and one triangle of
/// `corners`.
std::string Model(int frames, const std::array<int32_t, 3>& corners = {0, 0, 0})
{
    std::string tags;
    std::string vertices;
    for (int frame = 0; frame < frames; ++frame) {
        tags += Name("tag") + Packed<float>({static_cast<float>(frame), 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
        // A coordinate is stored in 64ths: 64 * frame reads back as X = frame, 128 as 2 and -64 as
        // -1.
        vertices += Packed<int16_t>({static_cast<int16_t>(64 * frame), 128, -64, 0});
    }
    // The offsets count from the start of the surface: a header of 108 bytes, one triangle of 12,
    // one shader of 68 and one texture coordinate of 8 put the tables at 108, 120, 188 and 196.
    // Each frame then adds a vertex of 8 bytes.
    const std::string surface = "IDP3" + Name("body") +
                                Integers({0, frames, 1, 1, 1, 108, 120, 188, 196, 196 + 8 * frames}) +
                                Integers({corners[0], corners[1], corners[2]}) + Name("Shader") + Integers({0}) +
                                Packed<float>({0.5f, 0.25f}) + vertices;
    return "IDP3" + Integers({15}) + Name("lower") + Integers({0, frames, 1, 2, 0, 0, 108, 108 + 112 * frames, 0}) +
           tags + surface + surface;
}

TEST(Md3, FramesAreSwitchedAndTexturedByTheSkin)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    // The skin line writes the shader "Shader" in another case and names a .tga in another folder;
    // the file found is red.jpg beside the model. The line "tag," names no texture and gives no
    // warning.
    folder.Write("lower_red.skin", "tag,\nno comma\nshader , models/players/red.tga\n");
    folder.Write("red.jpg", "");
    const TCapturedWarnings warnings;
    const auto root = LoadNode(AbsoluteUri(folder.Write("lower.md3", Model(2))) + "#Skin:red");

    // Child 1 of the switch is the second frame, so X is 1. V is flipped: 0.25 in the file becomes
    // 0.75.
    TX3DNode& frame = *Expect<TSwitchNode>(root->FdChildren.Item(0)).FdChildren.Item(1);
    EXPECT_THAT(FindNode<TCoordinateNode>(frame).FdPoint.Items(), ElementsAre(Vector3(1, 2, -1)));
    EXPECT_THAT(FindNode<TTextureCoordinateNode>(frame).FdPoint.Items(), ElementsAre(Vector2(0.5, 0.75)));
    EXPECT_THAT(FindNode<TIndexedFaceSetNode>(frame).FdTexCoordIndex.Items(), ElementsAre(0, 0, 0, -1));
    EXPECT_THAT(FindNode<TImageTextureNode>(frame).FdUrl.Items(), ElementsAre("red.jpg"));
    EXPECT_EQ(&FindNode<TImageTextureNode>(frame), &FindNode<TImageTextureNode>(*root));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("MD3: Unexpected line in MD3 .skin file (no comma): no comma", NormalsNotRead(4)));
}

TEST(Md3, TrianglesThatNameMissingVerticesAreLeftOutOnce)
{
    // A surface has one vertex, so 0 is the only index that exists. Both surfaces hold the
    // triangle, and one warning counts the two.
    for (const std::array<int32_t, 3>& corners : {std::array{0, 0, 1}, std::array{-1, 0, 0}}) {
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.md3", Model(1, corners));
        EXPECT_THAT(FindNode<TIndexedFaceSetNode>(*root).FdCoordIndex.Items(), IsEmpty());
        EXPECT_THAT(warnings.Texts(), ElementsAre("MD3: Left out 2 faces that name points that the file does not have",
                                                  NormalsNotRead(2)));
    }
}

TEST(Md3, ConfiguredAnimationsAreShiftedForLegsAndKeptWithinTheFrames)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    // The legs move back by the first frame of LEGS_WALKCR less that of TORSO_GESTURE, 153 - 90 =
    // 63. So 153 becomes 90, 155 becomes 92, the last of the 93 frames, and 62 becomes -1, which
    // drops LEGS_EARLY. TORSO_GESTURE would run from 90 to 129, past the end.
    folder.Write("animation.cfg", "sex m\n// first count\n1 2 3 4 5 // FIVE\n-1 2 0 10 // NEGATIVE\n"
                                  "90 40 0 15 // TORSO_GESTURE\n153 -2 0 20 // LEGS_WALKCR slowly\n"
                                  "155 1 0 0 // LEGS_IDLE\n62 2 0 10 // LEGS_EARLY\n");
    const TCapturedWarnings warnings;
    const auto root = LoadNode(folder.Write("lower.md3", Model(93)));

    const auto& walk = FindNodeByName<TIntegerSequencerNode>(*root, "LEGS_WALKCR_IntegerSequencer");
    EXPECT_THAT(walk.FdKey.Items(), ElementsAre(0, 0.5));
    EXPECT_THAT(walk.FdKeyValue.Items(), ElementsAre(90, 91));
    // Two frames at 20 a second take 0.1 seconds; the 93 frames of "animation" take 3.1, which is
    // 30 a second.
    EXPECT_EQ(FindNodeByName<TTimeSensorNode>(*root, "LEGS_WALKCR").FdCycleInterval.Value(), 0.1);
    EXPECT_EQ(FindNodeByName<TTimeSensorNode>(*root, "animation").FdCycleInterval.Value(), 3.1);
    EXPECT_THAT(FindNodeByName<TPositionInterpolatorNode>(*root, "tag_LEGS_IDLE_Origin").FdKeyValue.Items(),
                ElementsAre(Vector3(92, 0, 0)));
    for (const char* dropped : {"FIVE", "NEGATIVE", "TORSO_GESTURE", "LEGS_EARLY"})
        EXPECT_EQ(TryFindNodeByName<TTimeSensorNode>(*root, dropped), nullptr) << dropped;
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(NormalsNotRead(2 * 93), HasSubstr("not 4 items before comment"),
                            "MD3: The sign of a negative frame count in animation.cfg is not read (1 times)"));
}

TEST(Md3, WhatIsNotDrawnIsSaidOncePerFile)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    folder.Write("animation.cfg", "sex m\nfootsteps boot\n0 4 4 10 // ALL_LOOP\n0 4 0 10 // ONCE\n"
                                  "0 4 2 10 // LAST_TWO\n4 4 1 10 // LAST_ONE\n");
    // The first surface gets a second shader, whose record the next tables share.
    constexpr size_t SurfaceShaderCount = 108 + 112 * 8 + 76;
    const TCapturedWarnings warnings;
    // The new count is written over the old one in place, so nothing after it moves. Loop counts
    // of 4 out of 4 and of 0 pass without a warning; 2 and 1 out of 4 are the two warned of.
    LoadNode(folder.Write("lower.md3", Model(8).replace(SurfaceShaderCount, 4, Integers({2}))));
    EXPECT_THAT(
        warnings.Texts(),
        ElementsAre(NormalsNotRead(2 * 8), "MD3: A shader after the first of a surface is not read (1 times)",
                    "MD3: Looping only the last frames of an animation of animation.cfg is not read (2 times)"));
}

TEST(Md3, NumbersThatAreInfiniteOrNotANumberAreReadAsZero)
{
    constexpr size_t Tag = 108 + 64;
    constexpr size_t TexCoords = 108 + 112 + 188;
    const std::pair<size_t, std::function<float(const TMd3Model&)>> places[] = {
        {Tag + 4, [](const TMd3Model& model) { return model.Tags[0].Origin.Y; }},
        {Tag + 12, [](const TMd3Model& model) { return model.Tags[0].Orientation(0, 0); }},
        {TexCoords, [](const TMd3Model& model) { return model.Surfaces[0].TextureCoords[0].X; }}};
    for (const auto& [offset, number] : places)
        for (const float odd : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
            const TMd3Model model = ReadMd3(Model(1).replace(offset, 4, Packed({odd})));
            EXPECT_EQ(number(model), 0) << offset;
            // Origin.Y is 0 in an untouched model too, so for that place it is this count that
            // shows the number was caught.
            EXPECT_EQ(model.NonFinite, 1u) << offset;
        }

    const TCapturedWarnings warnings;
    const std::string odd = Packed({std::numeric_limits<float>::infinity()});
    LoadModelBytes("a.md3", Model(1).replace(Tag, 4, odd).replace(TexCoords + 4, 4, odd));
    EXPECT_THAT(
        warnings.Texts(),
        ElementsAre("MD3: 2 numbers of the file are infinite or not a number; they are read as 0", NormalsNotRead(2)));
}

TEST(Md3, RefusesHeadersThatLie)
{
    const auto readWith = [](size_t offset, int32_t value) { ReadMd3(Model(1).replace(offset, 4, Integers({value}))); };
    constexpr size_t Surface = 108 + 112;

    EXPECT_ERROR(readWith(4, 16), EInvalidMD3, "Only supported version");
    EXPECT_ERROR(readWith(Surface, 0), EInvalidMD3, "must be \"IDP3\"");
    EXPECT_ERROR(readWith(Surface + 72, 2), EInvalidMD3, "count (2) is different than model's frame count (1)");
    EXPECT_THROW(readWith(Surface + 104, 0), EReadError);

    // INT32_MAX times the size of a record does not fit 32 bits, so a count like that has to be
    // refused without the product wrapping to a small number.
    for (const int32_t lie : {-1, INT32_MAX}) {
        for (const size_t offset : {76, 80, 84, 96, 100})
            EXPECT_THROW(readWith(offset, lie), EError) << offset;
        for (size_t offset = 76; offset <= 104; offset += 4)
            EXPECT_THROW(readWith(Surface + offset, lie), EError) << offset;
    }
    EXPECT_NO_THROW(LoadModelBytes("empty.md3", Model(0)));
}

} // namespace
} // namespace tarn
