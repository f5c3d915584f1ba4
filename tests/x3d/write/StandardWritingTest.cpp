/*
 * Writes models with X3DExtensions switched off and checks that what standard X3D lacks is turned
 * into something that acts alike, or left out with all that refers to it. Several tests take the
 * outline with extensions first, write the standard form, then switch the extensions on again and
 * compare, since writing must not alter the graph. Where equal text would prove too little, the
 * output is read back and its effect is compared. The last test leaves the switch alone and is
 * about the version of the file.
 */
#include "base/Guards.h"
#include "math/Transformation.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/Version.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/instantreality/MatrixTransformNode.h"
#include "x3d/nodes/interpolation/CoordinateInterpolator2DNode.h"
#include "x3d/nodes/interpolation/PositionInterpolatorNode.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Standard interpolators are linear, so a step is made by doubling each key after the first: the
// first of the pair carries the old value and the second the new one. Three keys become 2 * 3 - 1
// = 5. Frames has two points for each key, so whole pairs of points are repeated: 3 keys with 6
// points. Slide has no steps and stays as it is.
TEST(StandardWriting, StepsHoldEachValueUntilTheNextKey)
{
    const auto root = ModelFromText(ClassicFile(R"(
        DEF Jump PositionInterpolator { interpolation "STEP" key [ 0 0.5 1 ] keyValue [ 1 0 0, 2 0 0, 3 0 0 ] }
        DEF Frames CoordinateInterpolator2D { interpolation "STEP" key [ 0 1 ] keyValue [ 1 1, 2 2, 3 3, 4 4 ] }
        DEF Slide PositionInterpolator { key [ 0 1 ] keyValue [ 0 0 0, 1 1 1 ] })"));
    const std::string withExtensions = Outline(*root);

    const TScopedValue standardOnly(X3DExtensions, false);
    const std::string standard = Outline(*root);
    EXPECT_EQ(standard, "DEF Jump PositionInterpolator { key [ 0, 0.5, 0.5, 1, 1, ] keyValue [ 1 0 0, 1 0 0, 2 0 0, "
                        "2 0 0, 3 0 0, ] } DEF Frames CoordinateInterpolator2D { key [ 0, 1, 1, ] keyValue [ 1 1, 2 2, "
                        "1 1, 2 2, 3 3, 4 4, ] } DEF Slide PositionInterpolator { key [ 0, 1, ] keyValue [ 0 0 0, "
                        "1 1 1, ] }");

    // What is read back moves in the steps, and the graph that was written is as it was.
    const auto read = ModelFromText(ModelToText(*root, ClassicMime));
    const auto& held = FindNodeByName<TPositionInterpolatorNode>(*read, "Jump");
    // Just before a doubled key the old value still holds, as at 0.49 and 0.99; at 1 the second of
    // the two equal keys wins and gives 3.
    for (const auto& [fraction, x] : {std::pair{0.0f, 1}, {0.25f, 1}, {0.49f, 1}, {0.75f, 2}, {0.99f, 2}, {1.0f, 3}})
        EXPECT_EQ(held.Interpolate(fraction), TVector3(float(x), 0, 0)) << fraction;
    // Lies within the scope of the guard above; the two are undone in reverse order, so the
    // setting from before the test comes back.
    const TScopedValue extensions(X3DExtensions, true);
    EXPECT_EQ(Outline(*root), withExtensions);
}

TEST(StandardWriting, AReflectedHighlightBecomesTheHalfWayOneThatFallsOffAlike)
{
    // The half way highlight of four times the power falls off alike, up to 128, the most that X3D has.
    const auto root = ModelFromText(ClassicFile(R"(
        Shape { appearance Appearance { material Material { shininess 0.125 reflectedHighlight TRUE } } }
        Shape { appearance Appearance { material Material { shininess 0.5 reflectedHighlight TRUE } } }
        Shape { appearance Appearance { material Material { shininess 0.125 } } })"));
    const std::string withExtensions = Outline(*root);
    EXPECT_THAT(withExtensions, HasSubstr("Material { shininess 0.5 reflectedHighlight TRUE }"));

    const TScopedValue standardOnly(X3DExtensions, false);
    // 0.125 stands for the power 16 of 128; four times that is 64, written as 0.5. Four times 0.5
    // would be 2 and is cut to 1. The third material has no reflected highlight and keeps its
    // number.
    EXPECT_EQ(Outline(*root), "Shape { appearance Appearance { material Material { shininess 0.5 } } } "
                              "Shape { appearance Appearance { material Material { shininess 1 } } } "
                              "Shape { appearance Appearance { material Material { shininess 0.125 } } }");
    const TScopedValue extensions(X3DExtensions, true);
    EXPECT_EQ(Outline(*root), withExtensions);
}

TEST(StandardWriting, AMatrixBecomesATransformThatPlacesAsTheSceneDoes)
{
    // A last row of 0 0 0 2 halves the whole matrix; a perspective is lost, and said to be.
    const auto root = ModelFromText(ClassicFile(R"(
        MatrixTransform { matrix 1 0 0 0  0 1 0 0  0 0 1 0  4 6 8 2 }
        MatrixTransform { matrix 1 0 0 0  0 1 0 0  0 0 1 -1  4 6 8 1 })"));
    TCapturedWarnings warnings;
    const TScopedValue standardOnly(X3DExtensions, false);
    // The file lists the matrix so that each group's fourth number belongs to the last row: 0 0 0
    // 2 in the first. Dividing by 2 turns 4 6 8 into 2 3 4 and the scale into 0.5.
    EXPECT_EQ(Outline(*root), "Transform { translation 2 3 4 scale 0.5 0.5 0.5 } Transform { translation 4 6 8 }");
    // Only the second matrix is spoken of: dividing the first one by 2 loses nothing.
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("last row is 0 0 -1 1 and not 0 0 0 1: it is written as a "
                                                        "Transform of its affine part, without the perspective")));
}

TEST(StandardWriting, AShearedMatrixBecomesATransformThatScalesAlongTurnedAxes)
{
    const auto root = ModelFromText(ClassicFile("DEF Skewed MatrixTransform { matrix 1 0 0 0  0.5 1 0 0  0 0.2 2 0  "
                                                "4 6 8 1 }"));
    const TMatrix4 matrix = FindNodeByName<TMatrixTransformNode>(*root, "Skewed").FdMatrix.Value();
    const TCapturedWarnings warnings;
    const TScopedValue standardOnly(X3DExtensions, false);
    const auto read = ModelFromText(ModelToText(*root, ClassicMime));
    const auto& transform = FindNodeByName<TTransformNode>(*read, "Skewed");
    TTransformation placed;
    // Compares the placement and not the fields, as different rotations, scales and scale
    // orientations can give the same matrix. The five fields are put together again the way a
    // Transform applies them.
    placed.Multiply(transform.FdCenter.Value(), transform.FdRotation.Value(), transform.FdScale.Value(),
                    transform.FdScaleOrientation.Value(), transform.FdTranslation.Value());
    EXPECT_THAT(placed.Transform, IsNear(matrix, 1e-5f));
    // A shear is still affine, so nothing is lost and nothing may be said.
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
}

TEST(StandardWriting, LeaveOutTheConnectionsOfFieldsThatAreLeftOut)
{
    const auto root = ModelFromText(ClassicFile(R"(
        PROTO Turning [ initializeOnly SFBool quaternions FALSE inputOnly SFFloat fraction ] {
            OrientationInterpolator { keyValueQuaternions IS quaternions set_fraction IS fraction } }
        DEF Timer TimeSensor { }
        DEF Turn OrientationInterpolator { }
        ROUTE Timer.isActive TO Turn.set_keyValueQuaternions
        ROUTE Timer.fraction_changed TO Turn.set_fraction)"));
    const std::string withExtensions = Outline(*root);
    // Makes sure that the connections are there to begin with; otherwise their absence from the
    // standard text would prove nothing.
    EXPECT_THAT(withExtensions, HasSubstr("keyValueQuaternions IS quaternions"));
    EXPECT_THAT(withExtensions, HasSubstr("ROUTE Timer.isActive TO Turn.set_keyValueQuaternions"));

    const TScopedValue standardOnly(X3DExtensions, false);
    const std::string standard = Outline(*root);
    // Only the IS and the ROUTE of the field that is left out go. Those of fraction, on the same
    // nodes, must stay.
    EXPECT_THAT(standard, HasSubstr("OrientationInterpolator { set_fraction IS fraction }"));
    EXPECT_THAT(standard, Not(HasSubstr("keyValueQuaternions")));
    EXPECT_THAT(standard, HasSubstr("ROUTE Timer.fraction_changed TO Turn.set_fraction"));
}

TEST(StandardWriting, LeaveOutFieldsDroppedSinceWhileTheyHoldTheirDefault)
{
    const auto root = ModelFromText(R"(<X3D profile='Full' version='3.3'><Scene>
        <GeoViewpoint description='at default' />
        <GeoViewpoint description='set' navType='"WALK"' headlight='false' />
        </Scene></X3D>)");
    const std::string xml = ModelToText(*root, XmlMime);
    // The description closes the element, so neither navType nor headlight was written for the
    // node that does not set them.
    EXPECT_THAT(xml, HasSubstr("<GeoViewpoint\n\t\tgeoSystem='\"GD\" \"WE\"'\n\t\tdescription=\"at default\" />"));
    // A value that was set is kept even though the field was dropped, since leaving it out would
    // change the model.
    EXPECT_THAT(xml, HasSubstr("navType='\"WALK\"'"));
    EXPECT_THAT(xml, HasSubstr("headlight=\"false\""));
}

} // namespace
} // namespace tarn
