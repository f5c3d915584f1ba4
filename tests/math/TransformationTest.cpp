/*
 * Checks the matrix helpers and TTransformation, which gathers steps into a matrix, its inverse,
 * an average scale and a flag for uniform scale. The four are kept up together with each step, so
 * the tests look at the inverse and the scale as well as the matrix. Matrices multiply column
 * vectors: the rightmost factor acts first, and a new step is appended on the right.
 * Decompositions are judged by composing their parts again, as different parts can make the same
 * matrix. The later tests feed singular, perspective and infinite matrices, after which the
 * transformation must still be affine.
 */
#include "math/Transformation.h"

#include "math/TransformMatrices.h"
#include "support/MathMatchers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace tarn {
namespace {

constexpr TVector4 SomeRotation{1, 2, -1, 0.8f};

// Multiplies the parts back together so that a point is scaled first, then rotated, then moved. It
// is the reference against which decompositions and appended steps are compared.
TMatrix4 Compose(const TDecomposedMatrix& parts)
{
    return TranslationMatrix(parts.Translation) * RotationMatrix(parts.Rotation) * ScalingMatrix(parts.Scale);
}

TEST(TransformMatrices, CameraLooksAlongMinusZ)
{
    // The up vector 3 2 0 is not perpendicular to the view direction -1 0 0 and is straightened to
    // 0 1 0. The right side is then -Z, and the point, at -5 1 -3 from the eye, lies 3 right, 1 up
    // and 5 ahead.
    const TMatrix4 camera = LookAtMatrix({5, 1, 0}, {0, 1, 0}, {3, 2, 0});
    EXPECT_THAT(camera.MultPoint({0, 2, -3}), IsNear(Vector3(3, 1, -5)));

    const TViewVectors view{{5, 1, 0}, {-1, 0, 0}, {0, 1, 0}};
    EXPECT_THAT(view.Matrix(), IsNear(camera));
    EXPECT_THAT(view.RotationMatrix(), IsNear(FastLookDirMatrix(view.Direction, view.Up)));
}

TEST(TransformMatrices, NormalsStayOrthogonalToTheirSurface)
{
    // An uneven scale after the rotation bends right angles, so a normal moved like a direction
    // would no longer be perpendicular. The normal 1 1 0 and the direction 1 -1 3 start with a
    // product of 0.
    const TMatrix4 m = ScalingMatrix({1, 5, 2}) * RotationMatrix(SomeRotation);
    EXPECT_NEAR(DotProduct(ModelViewToNormalMatrix(m) * Vector3(1, 1, 0), m.MultDirection({1, -1, 3})), 0, 1e-5);
    // With no inverse to build from, the result is zero and not infinite.
    EXPECT_EQ(ModelViewToNormalMatrix(TMatrix4::Zero()), TMatrix3::Zero());
}

TEST(TransformMatrices, ApproximateScaleKeepsOnlyACommonSign)
{
    // The sizes are averaged, and the result is negative only if each factor is: 1, -2 and 3 give
    // 2, as does 0, 3, -3.
    EXPECT_EQ(Approximate3DScale(-1, -2, -3), -2);
    EXPECT_EQ(Approximate3DScale(1, -2, 3), 2);
    EXPECT_EQ(Approximate3DScale(0, 3, -3), 2);
    // The sign is not recovered from a matrix, even when all three axes are mirrored.
    EXPECT_EQ(Approximate3DScale(ScalingMatrix({-2, -2, -2})), 2);
    EXPECT_EQ(Approximate2DScale(-1, 3), 2);
    EXPECT_EQ(Approximate2DScale(-1, -3), -2);
}

TEST(TransformMatrices, DecomposedPartsComposeToTheMatrix)
{
    // One, two and three mirrored axes and one, two and three flattened ones; a flattened axis
    // leaves no direction in the matrix from which to read the rotation.
    const TVector3 scales[] = {{2, 3, 4},  {-2, 3, 4}, {2, -3, -4}, {-2, -3, -4}, {2, 0, 4},
                               {-2, 3, 0}, {0, 0, -4}, {0, 3, 0},   {2, 0, 0},    {0, 0, 0}};
    // A rotation in general position, none at all, and a third of a turn that swaps the axes round
    // in a cycle.
    for (const TVector4& rotation : {SomeRotation, Vector4(0, 1, 0, 0), Vector4(1, 1, 1, 2.0943951f)})
        for (const TVector3& scale : scales) {
            const TMatrix4 m = Compose({{1, 2, 3}, rotation, scale});
            // The parts themselves may differ from those put in: a scale mirrored on two axes is
            // the same as a half turn.
            EXPECT_THAT(Compose(MatrixDecompose(m)), IsNear(m)) << scale.ToString();
        }
}

TEST(TransformMatrices, ShearDecomposesIntoAScaleAlongTurnedAxes)
{
    TMatrix4 skew = TranslationMatrix({1, 2, 3});
    // An element off the diagonal slants one axis towards another, which no rotation with a scale
    // along the coordinate axes can do.
    skew(0, 1) = 0.5f;
    TMatrix4 mirroredSkew = skew * ScalingMatrix({1, -2, 1});
    mirroredSkew(2, 0) = 0.3f;
    // Stretching unevenly between two different rotations also leaves the axes slanted, here
    // without writing an element by hand.
    const TMatrix4 turnedScale =
        RotationMatrix(SomeRotation) * ScalingMatrix({3, 1, 0.2f}) * RotationMatrix({0, 1, 1, 0.7f});
    for (const TMatrix4& m : {skew, mirroredSkew, turnedScale}) {
        EXPECT_TRUE(HasShear(m));
        const auto parts = MatrixDecomposeWithShear(m);
        ASSERT_TRUE(parts);
        // As an X3D Transform places by them.
        TTransformation placed;
        placed.Multiply({}, parts->Parts.Rotation, parts->Parts.Scale, parts->ScaleOrientation,
                        parts->Parts.Translation);
        EXPECT_THAT(placed.Transform, IsNear(m));
    }

    // An uneven or mirrored scale before a rotation keeps the axes at right angles, so it must not
    // be taken for shear.
    EXPECT_FALSE(HasShear(Compose({{1, 2, 3}, SomeRotation, {2, -3, 0.5f}})));
    TMatrix4 flat = skew;
    // The third axis now lies in the plane of the other two, so the matrix is singular and no
    // parts are returned.
    flat.Data[2] = flat.Data[0] + flat.Data[1];
    EXPECT_FALSE(MatrixDecomposeWithShear(flat));
}

TEST(TransformMatrices, PlainMirrorDecomposesWithoutRotation)
{
    // Mirroring X alone equals mirroring all axes after a half turn around X, so a decomposition
    // could return that pair. The exact comparisons demand the plain form.
    for (const TVector3& scale : {Vector3(-1, 1, 1), Vector3(1, 2, -3)}) {
        const TDecomposedMatrix parts = MatrixDecompose(ScalingMatrix(scale));
        EXPECT_EQ(parts.Scale, scale);
        EXPECT_EQ(parts.Rotation.W, 0);
    }
}

TEST(Transformation, ScalesAroundTheCenter)
{
    TTransformation t;
    t.Multiply({1, 0, 0}, {0, 0, 1, 0}, {2, 2, 2}, {0, 0, 1, 0}, {});
    // Measured from the centre at X = 1, the point is 1 away and ends 2 away, at 3.
    EXPECT_EQ(t.Transform.MultPoint({2, 0, 0}), Vector3(3, 0, 0));
    EXPECT_EQ(t.Scale, 2);
    EXPECT_TRUE(t.UniformScale);

    t.Multiply({0, 0, 1, 0}, {1, 4, 1}, {});
    // The new factors 1 4 1 average to 2, which multiplies the 2 from before. Uneven factors clear
    // the flag.
    EXPECT_EQ(t.Scale, 4);
    EXPECT_FALSE(t.UniformScale);
}

TEST(Transformation, AppendsInX3DOrderAndKeepsTheInverse)
{
    const TVector3 center(1, -1, 2), scale(2, 0.5f, 3), translation(4, 5, -1);
    const TVector4 orientation(0, 1, 1, 0.4f);
    // An uneven scale and a rotation already in place make a step multiplied on the wrong side
    // show up.
    const TMatrix4 outer = Compose({{1, 0, 0}, {1, 0, 0, 1}, {1, 2, 1}});

    TTransformation t;
    t.MultiplyMatrix(outer);
    t.Multiply(center, SomeRotation, scale, orientation, translation);

    // Read from the right: move the centre to the origin, turn into the scale's axes, scale, turn
    // back, rotate, and move to the final place. For a rotation the transpose is the inverse.
    EXPECT_THAT(t.Transform, IsNear(outer * TranslationMatrix(translation + center) * RotationMatrix(SomeRotation) *
                                    RotationMatrix(orientation) * ScalingMatrix(scale) *
                                    RotationMatrix(orientation).Transpose() * TranslationMatrix(-center)));
    EXPECT_THAT(t.InverseTransform * t.Transform, IsNear(TMatrix4::Identity()));
}

TEST(Transformation, SingularStepsLeaveTheInverseFinite)
{
    TTransformation t;
    t.Multiply({0, 0, 1, 0}, {2, 0, 4}, {1, 2, 3});
    t.MultiplyMatrix(TMatrix4::Zero());
    // The zero on one axis keeps the whole scale out of the inverse, the 2 and the 4 included;
    // only the translation is undone. The zero matrix then leaves the inverse as it was.
    EXPECT_EQ(t.InverseTransform, TranslationMatrix({-1, -2, -3}));
    // The average of 2 0 4 is 2, and the zero matrix brings it to 0.
    EXPECT_EQ(t.Scale, 0);
}

/// The identity with this last row and translation.
TMatrix4 WithLastRow(const TVector4& row, const TVector3& translation = {})
{
    TMatrix4 m = TranslationMatrix(translation);
    // The matrix is stored by columns, so the last row is spread over their W components.
    for (int column = 0; column < 4; ++column)
        m.Data[column].W = row[column];
    return m;
}

TEST(TransformMatrices, AffinePartOfAMatrixWithAnotherLastRow)
{
    // A last row of 0 0 0 w only scales the matrix: the affine part moves every point as the matrix does.
    const TMatrix4 scaled = WithLastRow({0, 0, 0, 2}, {2, 4, 6});
    EXPECT_TRUE(IsAffineUpToScale(scaled));
    EXPECT_THAT(AffinePart(scaled), IsNear(TranslationMatrix({1, 2, 3}) * ScalingMatrix({0.5f, 0.5f, 0.5f})));
    // Both take 4 2 -2 to 3 3 2: the full matrix by (4 + 2) / 2 on X, the affine part by 4 / 2 +
    // 1.
    EXPECT_THAT(AffinePart(scaled).MultPoint(TVector3(4, 2, -2)), IsNear(scaled.MultPoint(TVector3(4, 2, -2))));

    // A perspective is dropped; what the matrix does at the origin stays.
    for (const TVector4& row : {TVector4(0, 0, -1, 0), TVector4(0, 0, -1, 1), TVector4(1, 0, 0, 0)}) {
        const TMatrix4 projection = WithLastRow(row, {2, 0, 0});
        EXPECT_FALSE(IsAffineUpToScale(projection)) << row.ToString();
        // Two of these rows have a corner of 0, by which nothing may be divided; the third has 1.
        // The translation stays 2 in each case.
        EXPECT_EQ(AffinePart(projection), TranslationMatrix({2, 0, 0})) << row.ToString();
    }
    // A corner other than 0 still divides the rest when the perspective is dropped, here by 4.
    EXPECT_EQ(AffinePart(WithLastRow({0, 0, -1, 4})), ScalingMatrix({0.25f, 0.25f, 0.25f}));

    const TMatrix4 affine = TranslationMatrix({1, 2, 3}) * RotationMatrix(SomeRotation);
    EXPECT_TRUE(IsAffineUpToScale(affine));
    // The comparison is exact: a matrix that is already affine must not pick up rounding errors.
    EXPECT_EQ(AffinePart(affine), affine);

    // A corner so small that the division would make the matrix infinite counts as zero.
    const TMatrix4 tiny = WithLastRow({0, 0, 0, 1e-30f}, {2, 0, 0}) * ScalingMatrix({1e10f, 1, 1});
    EXPECT_FALSE(IsAffineUpToScale(tiny));
    EXPECT_EQ(AffinePart(tiny), TranslationMatrix({2, 0, 0}) * ScalingMatrix({1e10f, 1, 1}));
}

TEST(Transformation, MatrixThatIsNotAffineLeavesEveryPointAndDirectionTransformable)
{
    TTransformation t;
    t.Translate({0, 1, 0});
    t.MultiplyMatrix(WithLastRow({0, 0, -1, 0}, {2, 0, 0}));

    EXPECT_TRUE(t.Transform.IsAffine());
    // The matrix has a corner of 0, so its translation is taken undivided and adds to the earlier
    // step: 2 1 0.
    EXPECT_THAT(t.Transform, IsNear(TranslationMatrix({2, 1, 0})));
    EXPECT_THAT(t.InverseTransform * t.Transform, IsNear(TMatrix4::Identity()));
    EXPECT_THAT(t.Transform.MultDirection(TVector3(0, 0, 1)), IsNear(TVector3(0, 0, 1)));
    EXPECT_THAT(t.Transform.MultPoint(TVector3(0, 0, 0)), IsNear(TVector3(2, 1, 0)));
}

TEST(Transformation, ElementsPastTheRangeOfAFloatLeaveDirectionsTransformable)
{
    // Scales whose product is past the range of a float, given in steps of either kind; 0 times an infinite element
    // must not make the last row NaN.
    TMatrix4 infinite = TMatrix4::Identity();
    infinite.Data[0].X = std::numeric_limits<float>::infinity();
    for (const auto& append :
         std::vector<std::function<void(TTransformation&)>>{[](TTransformation& t) {
                                                                // Fifteen such steps multiply to 1e-450, which sinks
                                                                // to zero, while the inverse grows past any float.
                                                                t.MultiplyMatrix(ScalingMatrix({1e-30f, 1, 1}));
                                                            },
                                                            [](TTransformation& t) {
                                                                // Here the factors multiply to 1e-45, whose inverse
                                                                // 1e45 is also out of range, and a rotation mixes
                                                                // the axes at each step.
                                                                t.Multiply(SomeRotation, {1e-3f, 1, 1}, {});
                                                            },
                                                            [&](TTransformation& t) { t.MultiplyMatrix(infinite); }}) {
        TTransformation t;
        for (int i = 0; i < 15; ++i)
            append(t);
        // An ordinary step at the end multiplies the extreme elements with zeros and adds a
        // translation, which is where a NaN could spread.
        t.Multiply(SomeRotation, {2, 2, 2}, {1, 0, 0});
        // Other elements may be infinite by now, so the checks ask only for an intact last row and
        // for directions that transform without an exception.
        EXPECT_TRUE(t.Transform.IsAffine());
        EXPECT_TRUE(t.InverseTransform.IsAffine());
        EXPECT_NO_THROW(t.Transform.MultDirection(TVector3(0, 0, 1)));
        EXPECT_NO_THROW(t.InverseTransform.MultDirection(TVector3(0, 0, 1)));
    }
}

TEST(Transformation, ScaleToIdentityKeepsTranslationAndRotation)
{
    TTransformation t;
    t.Multiply(SomeRotation, {2, 3, 4}, {1, 2, 3});
    // Taking out the uneven scale has to renew the inverse, Scale and UniformScale along with the
    // matrix, as the checks below show.
    t.ScaleToIdentity();
    EXPECT_THAT(t.Transform, IsNear(Compose({{1, 2, 3}, SomeRotation, {1, 1, 1}})));
    EXPECT_THAT(t.InverseTransform * t.Transform, IsNear(TMatrix4::Identity()));
    EXPECT_TRUE(t.UniformScale && t.Scale == 1);
}

} // namespace
} // namespace tarn
