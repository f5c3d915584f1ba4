/*
 * Checks the filter that removes faces naming points that do not exist, and takes from the other
 * faces the item lists whose numbers are out of range. Faces are runs of numbers ended by -1, and
 * the lists of texture coordinates, normals and colours run parallel to the points. Apply groups
 * the surviving faces into sets by what they lost, whole faces first, while the check object adds
 * up counts over its calls. WarnOfFacesLeftOut then turns those counts into messages.
 */
#include "math/FaceCheck.h"

#include "support/Warnings.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using namespace testing;
using enum TCornerItem;

TEST(FaceCheck, AFaceOfAMissingPointIsLeftOutAndCounted)
{
    TFaceCheck check;
    EXPECT_TRUE(check.Keeps(std::vector{0, 1, 2}, 3));
    EXPECT_FALSE(check.Keeps(std::vector{0, 1, 3}, 3));
    // A negative number names nothing.
    EXPECT_FALSE(check.Keeps(std::vector{0, -2, 1}, 3));
    // Each refused call counts one face, however many of its numbers are bad.
    EXPECT_EQ(check.LeftOutFaces(), 2u);
    EXPECT_FALSE(check.TookNothing());
}

TEST(FaceCheck, FacesOfMissingItemsLoseThoseAndComeAfterTheWholeOnes)
{
    // With 3 points, 1 texture coordinate and 1 normal, the first and fourth faces are whole. The
    // second loses its texture coordinates to the 5, the third is dropped for point 9, and the
    // fifth loses both lists to the 7 and the -3.
    TFaceLists faces{.Points = {0, 1, 2, -1, 0, 1, 2, -1, 0, 9, 2, -1, 2, 1, 0, -1, 1, 2, 0, -1}};
    faces[TexCoord] = {0, 0, 0, -1, 0, 5, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 7, -1};
    faces[Normal] = {0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, -3, 0, -1};
    TFaceCheck check;
    const std::vector<TFaceLists> kept = check.Apply(faces, {.Points = 3, .Items = {1, 1, 0}});

    ASSERT_EQ(kept.size(), 3u);
    EXPECT_THAT(kept[0].Points, ElementsAre(0, 1, 2, -1, 2, 1, 0, -1));
    EXPECT_THAT(kept[0][TexCoord], ElementsAre(0, 0, 0, -1, 0, 0, 0, -1));
    EXPECT_THAT(kept[0][Normal], SizeIs(8));
    EXPECT_THAT(kept[1].Points, ElementsAre(0, 1, 2, -1));
    EXPECT_THAT(kept[1][TexCoord], IsEmpty());
    EXPECT_THAT(kept[1][Normal], ElementsAre(0, 0, 0, -1));
    EXPECT_THAT(kept[2].Points, ElementsAre(1, 2, 0, -1));
    EXPECT_THAT(kept[2][TexCoord], IsEmpty());
    EXPECT_THAT(kept[2][Normal], IsEmpty());

    // The dropped face counts as left out and not as having lost items. Colours show 0 because the
    // faces came without any, so none could be lost.
    EXPECT_EQ(check.LeftOutFaces(), 1u);
    EXPECT_EQ(check.LostItems(TexCoord), 2u);
    EXPECT_EQ(check.LostItems(Normal), 1u);
    EXPECT_EQ(check.LostItems(Color), 0u);
}

TEST(FaceCheck, FacesThatAllLoseTheSameKeepTheirOtherLists)
{
    // The last face has no closing -1 and still counts as a face.
    TFaceLists faces{.Points = {0, 1, 2, -1, 2, 1, 0}};
    faces[TexCoord] = {0, 1, 2, -1, 2, 1, 0};
    faces[Color] = {0, 0, 0, -1, 0, 0, 0};
    // The address has to be taken before the lists are moved into Apply, as it is what shows
    // afterwards that the storage was reused.
    const int32_t* points = faces.Points.data();
    TFaceCheck check;
    std::vector<TFaceLists> kept = check.Apply(std::move(faces), {.Points = 3, .Items = {0, 0, 1}});

    ASSERT_EQ(kept.size(), 1u);
    // Moved, not copied.
    EXPECT_EQ(kept[0].Points.data(), points);
    EXPECT_THAT(kept[0][TexCoord], IsEmpty());
    EXPECT_THAT(kept[0][Color], SizeIs(7));
    EXPECT_EQ(check.LostItems(TexCoord), 2u);
}

TEST(FaceCheck, TheLargestSetOfFacesKeepsTheListsItCameIn)
{
    // One bad item among many faces must not copy them all; the order of the sets stays.
    for (const bool badFirst : {false, true}) {
        TFaceLists faces{.Points = {0, 1, 2, -1, 2, 1, 0, -1, 1, 2, 0, -1}};
        faces[TexCoord] = {0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1};
        // A face takes four places with its -1, so index 0 is in the first face and index 9 in the
        // third. Either way two whole faces remain as the largest set.
        faces[TexCoord][badFirst ? 0 : 9] = 4;
        const int32_t* points = faces.Points.data();
        const int32_t* texCoords = faces[TexCoord].data();
        TFaceCheck check;
        std::vector<TFaceLists> kept = check.Apply(std::move(faces), {.Points = 3, .Items = {1, 0, 0}});

        ASSERT_EQ(kept.size(), 2u) << badFirst;
        EXPECT_EQ(kept[0].Points.data(), points) << badFirst;
        EXPECT_EQ(kept[0][TexCoord].data(), texCoords) << badFirst;
        EXPECT_THAT(kept[0].Points,
                    badFirst ? ElementsAre(2, 1, 0, -1, 1, 2, 0, -1) : ElementsAre(0, 1, 2, -1, 2, 1, 0, -1));
        EXPECT_THAT(kept[0][TexCoord], SizeIs(8));
        EXPECT_THAT(kept[1].Points, badFirst ? ElementsAre(0, 1, 2, -1) : ElementsAre(1, 2, 0, -1));
        EXPECT_THAT(kept[1][TexCoord], IsEmpty());
        EXPECT_EQ(check.LostItems(TexCoord), 1u);
    }

    // When most faces lose an item, theirs is the set that stays in place, after the whole faces.
    TFaceLists faces{.Points = {0, 1, 2, -1, 2, 1, 0, -1, 1, 2, 0, -1}};
    // There is one normal, so the 5s cost the first two faces their normals. Their set is the
    // larger and keeps the storage, yet it is still returned second.
    faces[Normal] = {5, 5, 5, -1, 5, 5, 5, -1, 0, 0, 0, -1};
    const int32_t* points = faces.Points.data();
    TFaceCheck check;
    const std::vector<TFaceLists> kept = check.Apply(std::move(faces), {.Points = 3, .Items = {0, 1, 0}});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_THAT(kept[0].Points, ElementsAre(1, 2, 0, -1));
    EXPECT_THAT(kept[0][Normal], ElementsAre(0, 0, 0, -1));
    EXPECT_EQ(kept[1].Points.data(), points);
    EXPECT_THAT(kept[1].Points, ElementsAre(0, 1, 2, -1, 2, 1, 0, -1));
    EXPECT_THAT(kept[1][Normal], IsEmpty());
}

TEST(FaceCheck, FacesThatNameWhatThereIsAreGivenBackAsTheyAre)
{
    TFaceCheck check;
    // The two -1 in a row enclose a face without points, which is passed through unchanged and
    // counted nowhere.
    TFaceLists faces{.Points = {0, 1, 2, -1, -1, 2, 1, 0}};
    faces[Normal] = {0, 1, 2, -1, -1, 2, 1, 0};
    const std::vector<TFaceLists> kept = check.Apply(faces, {.Points = 3, .Items = {0, 3, 0}});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Points, faces.Points);
    EXPECT_EQ(kept[0][Normal], faces[Normal]);
    EXPECT_TRUE(check.TookNothing());

    // A negative number names no item, where the face goes on.
    TFaceLists negative{.Points = {0, 1, 2, -1}};
    // The -1 stands where the points have a 1, so it cannot end the face and is a bad item number.
    negative[Normal] = {0, -1, 2, -1};
    const std::vector<TFaceLists> lost = check.Apply(negative, {.Points = 3, .Items = {0, 3, 0}});
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_THAT(lost[0][Normal], IsEmpty());
    EXPECT_EQ(check.LostItems(Normal), 1u);

    EXPECT_THAT(check.Apply({}, {}), IsEmpty());
    // Faces without points alone give no set at all and are not counted, so the total of 1 below
    // comes from point 5.
    EXPECT_THAT(check.Apply({.Points = {-1, -1}}, {}), IsEmpty());
    EXPECT_THAT(check.Apply({.Points = {5, -1}}, {.Points = 3}), IsEmpty());
    EXPECT_EQ(check.LeftOutFaces(), 1u);
}

TEST(FaceCheck, AListThatDoesNotGoWithThePointsIsLostByAllFaces)
{
    TFaceLists faces{.Points = {0, 1, 2, -1, 2, 1, 0, -1}};
    // Three numbers cannot run parallel to eight, so the whole list is unusable even though each
    // number is in range. The loss is counted once per face, giving 2.
    faces[Normal] = {0, 1, 2};
    TFaceCheck check;
    const std::vector<TFaceLists> kept = check.Apply(faces, {.Points = 3, .Items = {0, 3, 0}});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Points, faces.Points);
    EXPECT_THAT(kept[0][Normal], IsEmpty());
    EXPECT_EQ(check.LostItems(Normal), 2u);
}

TEST(FaceCheck, WarnsOfEachCountThatIsNotZeroInOneWording)
{
    TCapturedWarnings warnings;
    TFaceCheck none;
    WarnOfFacesLeftOut("PLY", none);
    EXPECT_THAT(warnings.Take(), IsEmpty());

    TFaceCheck check;
    // This call supplies the one left-out face. The next adds a face whose point and normal exist
    // but whose texture coordinate 3 and colour 1 do not, so normals get no warning.
    check.Keeps(std::vector{4}, 1);
    check.Apply({.Points = {0, -1}, .Items = {std::vector{3, -1}, std::vector{0, -1}, std::vector{1, -1}}},
                {.Points = 1, .Items = {1, 1, 1}});
    WarnOfFacesLeftOut("OBJ", check);
    EXPECT_THAT(warnings.Take(),
                ElementsAre("OBJ: Left out 1 face that names points that the file does not have",
                            "OBJ: Left out the texture coordinates of 1 face that names texture coordinates that the "
                            "file does not have",
                            "OBJ: Left out the colours of 1 face that names colours that the file does not have"));

    // Adding the check to itself doubles each count, which brings out the plural wording.
    check += check;
    WarnOfFacesLeftOut("X3D", check, {.Face = "fan", .Owner = "the TriangleFanSet of 1 points", .First = "here"});
    EXPECT_THAT(warnings.Take(), Contains("X3D: Left out 2 fans that name points that the TriangleFanSet of 1 points "
                                          "does not have (the first in here)"));
    TFaceCheck one;
    // Counts a face directly, without testing any numbers. With a single face the place is given
    // as "in", not as "the first in".
    one.CountLeftOut();
    WarnOfFacesLeftOut("glTF", one, {.First = "/meshes/0/primitives/1"});
    EXPECT_THAT(warnings.Take(), ElementsAre("glTF: Left out 1 face that names points that the file does not have (in "
                                             "/meshes/0/primitives/1)"));
}

} // namespace
} // namespace tarn
