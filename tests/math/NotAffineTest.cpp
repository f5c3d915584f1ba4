/*
 * Feeds matrices with an unusual last row to the decomposition and to the warning helper, and
 * checks both the parts they give and the exact text captured. A counting callback supplies the
 * subject's name, which shows whether a message was really built.
 */
#include "math/NotAffine.h"

#include "support/MathMatchers.h"
#include "support/Warnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(NotAffine, APerspectiveIsWarnedOfAndTheAffinePartTakenApart)
{
    TCapturedWarnings warnings;
    int named = 0;
    const auto subject = [&] {
        ++named;
        return std::string("Shape: the matrix");
    };

    // A last row of 0 0 0 2 only scales the whole matrix: it places as its half does, and is no news.
    TMatrix4 scaled = TranslationMatrix({2, 4, 6}) * ScalingMatrix({2, 2, 2});
    // Divided by this corner, the translation 2 4 6 becomes 1 2 3 and the scale 2 becomes 1.
    scaled.Data[3].W = 2;
    const TDecomposedMatrix halved = DecomposeAffinePart(scaled, "X3D", subject);
    EXPECT_THAT(halved.Translation, IsNear(TVector3(1, 2, 3)));
    EXPECT_THAT(halved.Scale, IsNear(TVector3(1, 1, 1)));
    // The callback must stay uncalled without a warning, so that a description costs nothing until
    // it is printed.
    EXPECT_EQ(named, 0);
    EXPECT_THAT(warnings.Take(), IsEmpty());

    TMatrix4 projection = TranslationMatrix({0, 3, 0});
    // Data is indexed by column, so this sets the third element of the last row.
    projection.Data[2].W = -1;
    const TDecomposedMatrix parts = DecomposeAffinePart(projection, "X3D", subject, "it is written without it");
    EXPECT_THAT(parts.Translation, IsNear(TVector3(0, 3, 0)));
    EXPECT_THAT(parts.Scale, IsNear(TVector3(1, 1, 1)));
    EXPECT_TRUE(WarnIfNotAffine(projection, "Collada", "A matrix"));
    // Only the decomposition took the callback; the direct call got its text ready made.
    EXPECT_EQ(named, 1);
    EXPECT_THAT(warnings.Take(),
                ElementsAre("X3D: Shape: the matrix is not affine, as its last row is 0 0 -1 1 and not 0 0 0 1: it is "
                            "written without it",
                            "Collada: A matrix is not affine, as its last row is 0 0 -1 1 and not 0 0 0 1: only its "
                            "affine part is applied, without the perspective"));
}

} // namespace
} // namespace tarn
