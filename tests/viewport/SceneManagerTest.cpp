/*
 * Checks that a scene manager can lend its world to a second viewport, and that it can stop
 * drawing while the other still shows that world. The fixture puts both controls into one
 * container of 200 x 150, and the tests tie them together through the manager's list of viewports
 * and its camera. Different background colours let a pixel read after a frame tell which control
 * drew it.
 */
#include "viewport/SceneManager.h"

#include "ViewportFixture.h"

namespace tarn {
namespace {

/// A scene manager with a red box in its world, and another viewport beside it.
class SceneManagerTest : public testing::Test {
protected:
    SceneManagerTest()
    {
        RegisterRenderer();
        RegisterViewport();
        Container.Controls().InsertFront(Manager);
        Scene.Load(ModelFromText(
            ClassicFile("NavigationInfo { headlight TRUE } Shape { appearance Appearance { "
                        "material Material { emissiveColor 1 0 0 diffuseColor 0 0 0 } } geometry Box { } }")));
        Manager.Items().Add(Scene);
        Manager.SetMainScene(&Scene);
        Manager.BackgroundColor = {0, 0, 1, 1};

        Other.SetWidth(50);
        Other.SetHeight(50);
        Other.BackgroundColor = {0, 1, 0, 1};
        // Inserted after the manager, so that it lies in front and covers the pixels around (25,
        // 25).
        Container.Controls().InsertFront(Other);
    }

    ~SceneManagerTest() override
    {
        // Members are destroyed in reverse order, so both controls go before Container and must
        // leave its list first.
        Container.Controls().Remove(Other);
        Container.Controls().Remove(Manager);
    }

    void Frame()
    {
        Container.Tick();
        Container.DrawFrame();
    }

    TTestContainer Container{200, 150};
    TTarnSceneManager Manager;
    TTarnViewport Other{TTarnViewport::TDesignUse::Never};
    TTarnScene Scene;
};

TEST_F(SceneManagerTest, SharesItsWorldWithTheViewportsOfItsList)
{
    EXPECT_TRUE(Manager.FullSize());
    EXPECT_TRUE(Manager.AutoCamera());
    EXPECT_TRUE(Manager.Viewports().Contains(Manager));

    Manager.Viewports().Add(Other);
    EXPECT_EQ(&Other.Items(), &Manager.Items());
    Other.SetCamera(Manager.Camera());
    Frame();
    // The box fills the middle of both: the manager's camera looks at the whole world.
    EXPECT_EQ(ReadPixel(100, 75).XYZ(), TVector3Byte(255, 0, 0));
    // The centre of the 50 x 50 viewport; its own empty world would give green here.
    EXPECT_EQ(ReadPixel(25, 25).XYZ(), TVector3Byte(255, 0, 0));

    Other.SetCamera(nullptr);
    Manager.Viewports().Remove(Other);
    // Out of the list, the viewport is back to a world of its own, which is empty.
    EXPECT_NE(&Other.Items(), &Manager.Items());
    EXPECT_EQ(Other.Items().Count(), 0u);
}

TEST_F(SceneManagerTest, DrawsNothingItselfWithoutTheDefaultViewport)
{
    Manager.Viewports().Add(Other);
    Other.SetCamera(Manager.Camera());
    Manager.SetDefaultViewport(false);
    // Without drawing, the manager never places its camera.
    Manager.Camera()->SetWorldView({{0, 0, 6}, {0, 0, -1}, {0, 1, 0}});
    EXPECT_FALSE(Manager.Viewports().Contains(Manager));
    Frame();
    // Outside the small viewport; a manager that still drew would leave blue here.
    EXPECT_EQ(ReadPixel(150, 100).XYZ(), TVector3Byte(26, 26, 26));
    EXPECT_EQ(ReadPixel(25, 25).XYZ(), TVector3Byte(255, 0, 0));
}

} // namespace
} // namespace tarn
