/*
 * Checks how a viewport that picks its own navigation chooses between walking, flying, examining,
 * 2D and none, and what it carries over when it switches. The type comes either from
 * SetNavigationType or from the NavigationInfo of the loaded scene, which is read when
 * RequiredNavigation is asked for a navigation and, with automatic navigation on, again when the
 * node changes. Walking and flying share one walk navigation object and differ in its settings, so
 * the tests look at the address of the navigation as well as at the type read back.
 */
#include "viewport/navigation/AutoNavigationViewport.h"

#include "scene/bindables/BindableStack.h"
#include "viewport/navigation/Navigation2D.h"
#include "viewport/navigation/NavigationFixture.h"
#include "viewport/navigation/WalkNavigation.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

namespace tarn {
namespace {

using enum TNavigationType;

class AutoNavigationViewport : public TNavigationFixtureOf<TTarnAutoNavigationViewport> {
protected:
    void LoadNavigationInfo(const std::string& fields) { Load("NavigationInfo { " + fields + " }\n" + Floor()); }
};

struct TTypeStrings {
    std::string Types;
    TNavigationType Expected;
    std::vector<std::string> Warnings;
};

class NavigationInfoTypes : public AutoNavigationViewport, public testing::WithParamInterface<TTypeStrings> {};

TEST_P(NavigationInfoTypes, TakeTheFirstKnownString)
{
    LoadNavigationInfo("type " + GetParam().Types);
    // Capturing starts after the load, so the texts compared come from the choice of the type
    // alone.
    TCapturedWarnings warnings;
    EXPECT_EQ(NavigationTypeFromNavigationInfo(Scene), GetParam().Expected);
    EXPECT_EQ(warnings.Texts(), GetParam().Warnings);
}

// Matching respects case, so "walk" is unknown and falls back to examining. "ANY" is passed over
// without a warning, which lets a "PLANE" after it win; alone it leaves ntExamine. An unknown
// string costs one warning and the search goes on, while FLY before WALK ends it at the first
// match.
INSTANTIATE_TEST_SUITE_P(
    , NavigationInfoTypes,
    testing::Values(TTypeStrings{R"(["ANY"])", ntExamine, {}},
                    TTypeStrings{R"(["FOO", "WALK"])", ntWalk, {"X3D: Unknown NavigationInfo.type \"FOO\""}},
                    TTypeStrings{R"(["walk"])", ntExamine, {"X3D: Unknown NavigationInfo.type \"walk\""}},
                    TTypeStrings{R"(["LOOKAT"])",
                                 ntExamine,
                                 {"X3D: TODO: Navigation type \"LOOKAT\" is not yet supported, treating like "
                                  "\"EXAMINE\""}},
                    TTypeStrings{R"(["ARCHITECTURE"])", ntTurntable, {}}, TTypeStrings{R"(["ANY", "PLANE"])", nt2D, {}},
                    TTypeStrings{R"(["FLY", "WALK"])", ntFly, {}}));

TEST_F(AutoNavigationViewport, TheDefaultNavigationTakesTheNavigationInfo)
{
    LoadNavigationInfo("type \"WALK\" avatarSize [1, 1.6, 0.3] speed 3");
    TTarnNavigation& navigation = Viewport.RequiredNavigation();
    ASSERT_EQ(&navigation, &Viewport.InternalWalkNavigation());
    EXPECT_EQ(Viewport.NavigationType(), ntWalk);

    const TTarnWalkNavigation& walk = Viewport.InternalWalkNavigation();
    EXPECT_EQ(walk.Radius(), 1);
    // The 1.6 asked for is too low for a radius of 1 and gets raised: 1.01 / (0.5 * 0.98) = 2.061,
    // which fits a head bobbing of 0.02.
    EXPECT_NEAR(walk.PreferredHeight(), 2.061f, 0.001f);
    EXPECT_FLOAT_EQ(walk.ClimbHeight(), 0.3f);
    EXPECT_EQ(walk.MoveSpeed(), 3);
    EXPECT_EQ(Viewport.InternalExamineNavigation().Radius(), 1);
    EXPECT_TRUE(walk.IsTransient());
}

TEST_F(AutoNavigationViewport, TheHeightLeavesRoomForTheSphereAtTheLowestOfTheHeadBobbing)
{
    LoadNavigationInfo("type \"WALK\" avatarSize [1, 1.6] headBobbing 0.2");
    Viewport.RequiredNavigation();
    // 0.8 is 1 - headBobbing, so the least height is 1.01 / 0.4 = 2.525, and it replaces the 1.6
    // of the node.
    EXPECT_NEAR(Viewport.InternalWalkNavigation().PreferredHeight(), 1.01f / (0.5f * 0.8f), 0.001f);
}

TEST_F(AutoNavigationViewport, WithoutASceneItExamines)
{
    Viewport.Items().SetMainScene(nullptr);
    EXPECT_EQ(&Viewport.RequiredNavigation(), &Viewport.InternalExamineNavigation());
    EXPECT_FLOAT_EQ(Viewport.InternalExamineNavigation().Radius(), 0.1f);
}

TEST_F(AutoNavigationViewport, SwitchingCopiesTheCommonSettingsAndResetsInputAndTurntable)
{
    Viewport.SetNavigationType(ntWalk);
    TTarnWalkNavigation& walk = Viewport.InternalWalkNavigation();
    walk.SetRadius(0.7f);
    // The narrowed input and the turntable mode must not survive the switch, unlike the radius:
    // examining would otherwise start with part of its controls missing or changed.
    walk.SetInput(TNavigationInput::niNormal);
    Viewport.InternalExamineNavigation().SetTurntable(true);

    Viewport.SetNavigationType(ntExamine);
    const TTarnExamineNavigation& examine = Viewport.InternalExamineNavigation();
    EXPECT_EQ(Viewport.Navigation(), &examine);
    EXPECT_FLOAT_EQ(examine.Radius(), 0.7f);
    EXPECT_EQ(examine.Input(), AllNavigationInputs);
    EXPECT_FALSE(examine.Turntable());

    // Flying is the same walk object with gravity off, so the reference taken before the switches
    // still shows the result.
    Viewport.SetNavigationType(ntFly);
    EXPECT_EQ(Viewport.NavigationType(), ntFly);
    EXPECT_FALSE(walk.Gravity());
    EXPECT_FALSE(walk.PreferGravityUpForMoving);
}

TEST_F(AutoNavigationViewport, A2DNavigationAfterNoneTakesInput)
{
    Viewport.SetNavigationType(ntNone);
    EXPECT_EQ(Viewport.NavigationType(), ntNone);
    // Were an empty input copied here along with the common settings, the 2D navigation would
    // react to nothing; the switch has to restore the full set.
    Viewport.SetNavigationType(nt2D);
    EXPECT_EQ(Viewport.NavigationType(), nt2D);
    EXPECT_EQ(Viewport.Internal2DNavigation().Input(), AllNavigationInputs);
}

TEST_F(AutoNavigationViewport, Setting2DAgainCopiesNothing)
{
    Viewport.SetNavigationType(ntWalk);
    Viewport.InternalWalkNavigation().SetRadius(0.7f);
    Viewport.SetNavigationType(nt2D);
    // Walk and 2D get different radii after the first switch, so a second copy would show as 3
    // instead of 0.5.
    Viewport.InternalWalkNavigation().SetRadius(3);
    Viewport.Internal2DNavigation().SetRadius(0.5f);
    Viewport.SetNavigationType(nt2D);
    EXPECT_FLOAT_EQ(Viewport.Internal2DNavigation().Radius(), 0.5f);
}

TEST_F(AutoNavigationViewport, AWalkNavigationWithoutInputReadsAsNone)
{
    Viewport.SetNavigationType(ntWalk);
    // The type is derived from the settings of the navigation in use, and an empty input outranks
    // the ones that mean walking.
    Viewport.InternalWalkNavigation().SetInput({});
    EXPECT_EQ(Viewport.NavigationType(), ntNone);
}

TEST_F(AutoNavigationViewport, FollowsAChangeOfTheBoundNavigationInfo)
{
    LoadNavigationInfo("type \"EXAMINE\"");
    Viewport.SetAutoNavigation(true);
    Viewport.RequiredNavigation();

    // The change reaches the viewport at once, without a tick. With automatic navigation off, the
    // node may change again but ntFly stays.
    Scene.NavigationInfoStack().Top()->SetType({"FLY"});
    EXPECT_EQ(Viewport.NavigationType(), ntFly);

    Viewport.SetAutoNavigation(false);
    Scene.NavigationInfoStack().Top()->SetType({"WALK"});
    EXPECT_EQ(Viewport.NavigationType(), ntFly);
}

TEST_F(AutoNavigationViewport, BindingAViewpointUnderAnotherScaleScalesTheWalkersSizesAndSpeed)
{
    // Both viewpoints stand at the same world position, as 0.16 and 10 times the scale give 1.6
    // and 100, so only the scale differs. Without bobbing the least height is 0.25 * 1.01 / 0.5 =
    // 0.505, below 1.6, which is therefore used as it is.
    Load("NavigationInfo { type \"WALK\" avatarSize [0.25, 1.6, 0.75] speed 1 headBobbing 0 }\n"
         "DEF A Viewpoint { position 0 1.6 100 }\n"
         "Transform { scale 10 10 10 children DEF B Viewpoint { position 0 0.16 10 } }\n" +
         Floor());
    Viewport.SetAutoNavigation(true);
    // The cast checks nothing itself; the assertion after it proves the type before the walk
    // settings are used.
    TTarnWalkNavigation& walk = static_cast<TTarnWalkNavigation&>(Viewport.RequiredNavigation());
    ASSERT_EQ(&walk, &Viewport.InternalWalkNavigation());
    // The user made the walk twice as fast: that stays twice the scene's speed under every viewpoint.
    walk.SetMoveSpeed(2);

    Scene.Node<TAbstractBindableNode>("B").SetBound(true);
    EXPECT_FLOAT_EQ(walk.Radius(), 2.5f);
    EXPECT_FLOAT_EQ(walk.PreferredHeight(), 16);
    EXPECT_FLOAT_EQ(walk.ClimbHeight(), 7.5f);
    // The user's 2 times the scale of 10, where the node's own speed would give 10.
    EXPECT_FLOAT_EQ(walk.MoveSpeed(), 20);
    EXPECT_FLOAT_EQ(Viewport.InternalExamineNavigation().Radius(), 2.5f);
    EXPECT_EQ(Viewport.NavigationType(), ntWalk);

    Scene.Node<TAbstractBindableNode>("A").SetBound(true);
    // Going back restores the unscaled values, so binding viewpoints in turn does not pile up the
    // scale.
    EXPECT_FLOAT_EQ(walk.Radius(), 0.25f);
    EXPECT_FLOAT_EQ(walk.MoveSpeed(), 2);
}

} // namespace
} // namespace tarn
