/*
 * Checks what a viewport adds when the application is in design mode: a camera and navigations for
 * the editor, kept apart from the game's own. The tests follow that state through its life: made
 * with the viewport, switched between types, saved and loaded, and started from the game's camera.
 * The later ones cover the speed message, mouse and wheel input sent through a container, and the
 * default contents of new 3D and 2D viewports. Design mode has to be set before a viewport is
 * made, which the fixture sees to.
 */
#include "ViewportFixture.h"
#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/component/Design.h"
#include "base/json/Json.h"
#include "renderer/components/EditorGizmo.h"
#include "renderer/components/Lights.h"
#include "renderer/components/Primitives.h"
#include "ui/controls/Label.h"
#include "ui/controls/RectangleControl.h"
#include "viewport/navigation/DesignNavigations.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::HasSubstr;
using testing::Not;

class ViewportDesign : public testing::Test {
protected:
    ViewportDesign()
    {
        RegisterTransform();
        RegisterRenderer();
        RegisterViewport();
    }

    // Declared before Owner, so it is set first and goes last: Owner is made and destroyed in
    // design mode.
    TScopedValue<TTarnApplicationMode> Mode{TarnApplicationMode, TTarnApplicationMode::appDesign};
    TTarnComponent Owner;
};

// A plain TEST without the fixture, so nothing here switches design mode on.
TEST(ViewportOutsideDesign, HasNoneOfTheEditorsObjects)
{
    RegisterViewport();
    TTarnViewport viewport;
    EXPECT_EQ(viewport.InternalCamera(), viewport.Camera());
    EXPECT_EQ(viewport.InternalDesignCamera(), nullptr);
    EXPECT_EQ(viewport.InternalDesignNavigation(), nullptr);
    EXPECT_EQ(viewport.Navigation(), nullptr);
    // Outside design mode the setter leaves the value false.
    viewport.SetInternalGridAxis(true);
    EXPECT_FALSE(viewport.InternalGridAxis());
}

TEST_F(ViewportDesign, LooksThroughItsOwnCameraWithOneNavigationAtATime)
{
    TTarnViewport& viewport = Owner.Create<TTarnViewport>();
    TTarnCamera* design = viewport.InternalDesignCamera();
    ASSERT_TRUE(design);
    EXPECT_TRUE(design->IsTransient());
    EXPECT_EQ(viewport.InternalCamera(), design);
    EXPECT_EQ(viewport.Items().MainCamera(), design);
    // The design camera serves as main camera of the world, yet the game's camera stays unset.
    EXPECT_EQ(viewport.Camera(), nullptr);

    // The design navigations can be fetched whichever type is chosen; Exists tells which of them
    // is active.
    const auto exists = [&](TInternalDesignNavigationType type) {
        return viewport.InternalDesignNavigations(type)->Exists();
    };
    EXPECT_TRUE(dynamic_cast<TTarnWalkNavigationDesign*>(viewport.InternalDesignNavigation()));
    EXPECT_TRUE(exists(TInternalDesignNavigationType::dnFly));
    EXPECT_FALSE(exists(TInternalDesignNavigationType::dnExamine));
    viewport.SetInternalDesignNavigationType(TInternalDesignNavigationType::dnExamine);
    EXPECT_FALSE(exists(TInternalDesignNavigationType::dnFly));
    EXPECT_TRUE(exists(TInternalDesignNavigationType::dnExamine));
    EXPECT_TRUE(dynamic_cast<TTarnExamineNavigationDesign*>(viewport.InternalDesignNavigation()));

    // The game's navigation is another.
    EXPECT_EQ(viewport.Navigation(), nullptr);
    TTarnWalkNavigation& game = Owner.Create<TTarnWalkNavigation>();
    viewport.SetNavigation(&game);
    EXPECT_EQ(viewport.Navigation(), &game);
    viewport.SetNavigation(nullptr);
    // Clearing the game's navigation must not detach the editor's, which are also children of the
    // viewport.
    EXPECT_EQ(viewport.InternalDesignNavigations(TInternalDesignNavigationType::dnFly)->Parent(), &viewport);

    // A new world takes the design camera along.
    TTarnRootTransform& world = Owner.Create<TTarnRootTransform>();
    // Both ends of the link are checked: the world names the camera as its main one, and the
    // camera has moved into that world.
    viewport.SetItems(&world);
    EXPECT_EQ(world.MainCamera(), design);
    EXPECT_EQ(design->World(), &world);
}

TEST_F(ViewportDesign, SavesTheEditorsViewOnlyWhereItDiffers)
{
    TTarnViewport& viewport = Owner.Create<TTarnViewport>();
    viewport.SetName("View");
    // An untouched viewport leaves out the grid and the navigation type, which are at their
    // defaults, but still writes its design navigations.
    const std::string plain = TJson::Stringify(ComponentToJson(viewport));
    EXPECT_THAT(plain, Not(HasSubstr("\"InternalGridAxis\"")));
    EXPECT_THAT(plain, Not(HasSubstr("\"InternalDesignNavigationType\"")));
    EXPECT_THAT(plain, HasSubstr("\"InternalDesignNavigations[dn2D]\""));

    viewport.SetInternalGridAxis(true);
    viewport.SetInternalDesignNavigationType(TInternalDesignNavigationType::dn2D);
    viewport.InternalDesignCamera()->SetTranslation({1, 2, 3});
    // The fly navigation is changed while the 2D one is chosen, so the test also proves that the
    // settings of an inactive navigation are saved.
    auto& walk = dynamic_cast<TTarnWalkNavigationDesign&>(
        *viewport.InternalDesignNavigations(TInternalDesignNavigationType::dnFly));
    walk.SetMoveSpeed(25);
    const std::string changed = TJson::Stringify(ComponentToJson(viewport));

    // A separate owner for the loaded copy, so that it shares no component with the saved
    // viewport.
    TTarnComponent other;
    auto& loaded = dynamic_cast<TTarnViewport&>(StringToComponent(changed, other));
    EXPECT_TRUE(loaded.InternalGridAxis());
    EXPECT_EQ(loaded.InternalDesignNavigationType(), TInternalDesignNavigationType::dn2D);
    EXPECT_EQ(loaded.InternalDesignCamera()->Translation(), (TVector3{1, 2, 3}));
    EXPECT_EQ(dynamic_cast<TTarnWalkNavigationDesign&>(
                  *loaded.InternalDesignNavigations(TInternalDesignNavigationType::dnFly))
                  .MoveSpeed(),
              25);
}

TEST_F(ViewportDesign, StartsTheEditorsViewFromTheGamesCamera)
{
    const TViewVectors view{{1, 2, 10}, {0, 0, -1}, {0, 1, 0}};
    // Both projections are tried because the design camera starts at a different place, and with a
    // different navigation, for each.
    for (const TProjectionType projection : {TProjectionType::ptPerspective, TProjectionType::ptOrthographic}) {
        // A new owner for each turn keeps the components of the first projection out of the
        // second.
        TTarnComponent owner;
        auto& viewport = owner.Create<TTarnViewport>();
        viewport.SetName("View");
        auto& camera = owner.Create<TTarnCamera>(TTarnCamera::TGizmoUse::Never);
        camera.SetName("Camera");
        camera.SetProjectionType(projection);
        camera.Orthographic().SetHeight(300);
        camera.SetWorldView(view);
        // As a design that brings its camera outside the world.
        viewport.InternalLoading();
        // Set between the start and the end of loading, while the camera belongs to no world; by
        // the end it must be in the viewport's.
        viewport.SetCamera(&camera);
        viewport.InternalLoaded();

        TTarnCamera& designCamera = *viewport.InternalDesignCamera();
        EXPECT_EQ(camera.World(), &viewport.Items());
        EXPECT_EQ(designCamera.ProjectionType(), projection);
        EXPECT_EQ(designCamera.Orthographic().Height(), 300);
        // The name given above does not survive unchanged: a number has been added to it.
        EXPECT_EQ(camera.Name(), "Camera1");
        if (projection == TProjectionType::ptPerspective) {
            EXPECT_EQ(designCamera.WorldView().Translation, view.Translation);
            EXPECT_EQ(viewport.InternalDesignNavigationType(), TInternalDesignNavigationType::dnFly);
        } else {
            // A perspective view is copied as it is, but an orthographic one starts farther back
            // along the view line: the game camera's Z of 10 plus 100, less its near distance.
            EXPECT_NEAR(designCamera.WorldView().Translation.Z, 110 - camera.EffectiveProjectionNear(), 1e-4);
            EXPECT_EQ(viewport.InternalDesignNavigationType(), TInternalDesignNavigationType::dn2D);
        }
    }
}

TEST_F(ViewportDesign, FadesTheSpeedMessageWithinASecond)
{
    TTarnWalkNavigationDesign walk;
    const TTarnRectangleControl& box = walk.LabelMessageContainer();
    EXPECT_FALSE(box.Exists());
    // The argument is the time since the message began, so the test steps through the fade without
    // waiting.
    walk.ShowMessage(0.2);
    EXPECT_TRUE(box.Exists());
    EXPECT_EQ(walk.LabelMessage().Caption(), "Speed 10.00");
    EXPECT_FLOAT_EQ(box.Color().W, 0.25f);
    EXPECT_FLOAT_EQ(walk.LabelMessage().Color().W, 1);
    walk.ShowMessage(0.625);
    // Box and caption fade by one factor: at 0.625 both are at half, 0.25 down to 0.125 and 1 down
    // to 0.5.
    EXPECT_FLOAT_EQ(box.Color().W, 0.125f);
    EXPECT_FLOAT_EQ(walk.LabelMessage().Color().W, 0.5f);
    walk.ShowMessage(1);
    // At the end the box stops existing, rather than staying on as a fully transparent control.
    EXPECT_FALSE(box.Exists());
}

TEST_F(ViewportDesign, LooksAroundAndTakesTheWheelForSpeedOnlyWhileTheRightButtonIsHeld)
{
    TTestContainer container{200, 200};
    TTarnViewport& viewport = Owner.Create<TTarnViewport>();
    viewport.SetFullSize(true);
    container.Controls().InsertFront(viewport);
    auto& walk = dynamic_cast<TTarnWalkNavigationDesign&>(
        *viewport.InternalDesignNavigations(TInternalDesignNavigationType::dnFly));
    EXPECT_FALSE(walk.MouseLook());

    EXPECT_TRUE(container.PressMouse({100, 100}, TTarnMouseButton::buttonRight));
    EXPECT_TRUE(walk.MouseLook());
    // Zoom is off while the button is held, so that the wheel can change the speed instead.
    EXPECT_FALSE(walk.ZoomEnabled());
    container.TurnWheel(1);
    EXPECT_GT(walk.MoveSpeed(), 10);
    // The change of speed also starts the message that shows it.
    EXPECT_TRUE(walk.MessageStart);

    EXPECT_TRUE(container.ReleaseMouse({100, 100}, TTarnMouseButton::buttonRight));
    EXPECT_FALSE(walk.MouseLook());
    EXPECT_TRUE(walk.ZoomEnabled());
    // Taken after the first turn of the wheel has raised it; the turn after release must leave
    // this value alone.
    const float speed = walk.MoveSpeed();
    container.TurnWheel(1);
    EXPECT_EQ(walk.MoveSpeed(), speed);
    // The viewport belongs to Owner and outlives the local container, so it is taken out before
    // the container goes.
    container.Controls().Remove(viewport);
}

TEST_F(ViewportDesign, FillsANewViewportOf3DAndOf2D)
{
    TTarnViewport& viewport3D = Owner.Create<TTarnViewport>();
    viewport3D.SetupChildren3D();
    ASSERT_TRUE(viewport3D.Camera());
    // The new camera belongs to the viewport's owner, not to the viewport itself.
    EXPECT_EQ(viewport3D.Camera()->Owner(), &Owner);
    EXPECT_EQ(viewport3D.Camera()->Translation(), (TVector3{0, 2, 4}));
    EXPECT_EQ(viewport3D.InternalDesignCamera()->Translation(), (TVector3{7.7023463f, 3.3161113f, 8.003294f}));
    EXPECT_TRUE(viewport3D.Background());
    EXPECT_EQ(viewport3D.NonVisualComponentsCount(), 1u);
    // The children are searched by type, so the test does not depend on their order or on what
    // else is there.
    bool light = false;
    bool plane = false;
    for (TTarnTransform* item : viewport3D.Items().Children()) {
        light = light || dynamic_cast<TTarnPointLight*>(item);
        plane = plane || dynamic_cast<TTarnPlane*>(item);
    }
    EXPECT_TRUE(light && plane);

    TTarnViewport& viewport2D = Owner.Create<TTarnViewport>();
    viewport2D.SetupChildren2D();
    EXPECT_EQ(viewport2D.Camera()->ProjectionType(), TProjectionType::ptOrthographic);
    EXPECT_EQ(viewport2D.InternalDesignNavigationType(), TInternalDesignNavigationType::dn2D);
    EXPECT_EQ(viewport2D.InternalDesignCamera()->Orthographic().Height(), 1200);
    EXPECT_EQ(viewport2D.BackgroundColor, (TTarnColor{0.25f, 0.25f, 0.25f, 1}));
    // Both viewports fill the same owner, so the second camera has to get a name of its own.
    EXPECT_NE(viewport2D.Camera()->Name(), viewport3D.Camera()->Name());
}

} // namespace
} // namespace tarn
