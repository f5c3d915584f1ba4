/*
 * Checks the counting of infinite and NaN numbers and the single warning that sums it up. The
 * table covers singular and plural for each outcome, then mixtures, where the message gives a
 * total followed by the share of each outcome.
 */
#include "math/NonFinite.h"

#include "support/Warnings.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using namespace testing;

TEST(NonFinite, OneWarningSaysWhatBecameOfTheNumbers)
{
    const std::pair<TNonFiniteCount, std::string> cases[] = {
        {{.ReadAsZero = 1}, "1 number of the file is infinite or not a number, and is read as 0"},
        {{.ReadAsZero = 3}, "3 numbers of the file are infinite or not a number; they are read as 0"},
        {{.KeptDefault = 1}, "1 number of the file is infinite or not a number, and keeps its default"},
        {{.KeptDefault = 2}, "2 numbers of the file are infinite or not a number; they keep their defaults"},
        {{.LeftOut = 1}, "1 number of the file is infinite or not a number, and leaves out its frame"},
        {{.LeftOut = 2}, "2 numbers of the file are infinite or not a number; they leave out their frames"},
        {{.ReadAsZero = 2, .KeptDefault = 1},
         "3 numbers of the file are infinite or not a number: 2 are read as 0 and 1 keeps its default"},
        {{.ReadAsZero = 1, .KeptDefault = 2, .LeftOut = 1},
         "4 numbers of the file are infinite or not a number: 1 is read as 0, 2 keep their defaults and 1 leaves "
         "out its frame"},
        {{.KeptDefault = 1, .LeftOut = 3},
         "4 numbers of the file are infinite or not a number: 1 keeps its default and 3 leave out their frames"}};
    for (const auto& [count, text] : cases) {
        // A fresh capture for each case keeps earlier warnings out, so ElementsAre also proves
        // that exactly one was given.
        const TCapturedWarnings warnings;
        WarnOfNonFinite("Test", count, "the file", "frame");
        EXPECT_THAT(warnings.Texts(), ElementsAre("Test: " + text));
    }

    const TCapturedWarnings warnings;
    WarnOfNonFinite("Test", TNonFiniteCount{});
    EXPECT_THAT(warnings.Texts(), IsEmpty());
}

TEST(NonFinite, ADefaultOfZeroIsTheNumberReadAsZero)
{
    TNonFiniteCount count;
    count.KeepDefault(0);
    count.KeepDefault(1);
    // -0.0 compares equal to 0, so it joins the first call under ReadAsZero, and the default 1
    // alone counts as kept.
    count.KeepDefault(-0.0);
    EXPECT_EQ(count.ReadAsZero, 2u);
    EXPECT_EQ(count.KeptDefault, 1u);
}

} // namespace
} // namespace tarn
