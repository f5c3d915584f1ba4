/*
 * Checks the list of scene warnings: its limit, messages of several lines, the changed flag and
 * the dropping of what came before a mark.
 */
#include "viewer/SceneWarnings.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

TEST(SceneWarnings, KeepsAThousandAndSaysThatThereWereMore)
{
    TSceneWarnings warnings;
    EXPECT_TRUE(warnings.Add("first\nof two lines"));
    for (int i = 1; i < 1500; ++i)
        warnings.Add("again");

    // Of 1500 messages 1000 are kept, and the closing notice counts as one more. The first takes
    // two lines, so there are 2 + 999 + 1 = 1002.
    EXPECT_EQ(warnings.Caption(), "1001 uyarı");
    ASSERT_EQ(warnings.Lines().size(), 1002u);
    EXPECT_THAT(warnings.Lines()[0], "first");
    EXPECT_THAT(warnings.Lines()[1], "of two lines");
    EXPECT_THAT(warnings.Lines().back(), testing::StartsWith("Sahne 1000 uyarı üretti. Tüm uyarılar için günlük"));
    EXPECT_FALSE(warnings.Add("dropped"));

    EXPECT_TRUE(warnings.TakeChanged());
    EXPECT_FALSE(warnings.TakeChanged());
}

TEST(SceneWarnings, DropsThoseOfTheModelBefore)
{
    TSceneWarnings warnings;
    warnings.Add("old\nof two lines");
    const TSceneWarnings::TMark mark = warnings.Mark();
    warnings.Add("new");
    warnings.DropBefore(mark);
    EXPECT_EQ(warnings.Caption(), "1 uyarı");
    EXPECT_THAT(warnings.Lines(), testing::ElementsAre("new"));
}

} // namespace
} // namespace tarn
