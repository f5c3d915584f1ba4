#include "math/Directions.h"
#include "viewport/navigation/ExamineNavigation.h"
#include "viewport/navigation/NavigationFixture.h"

namespace tarn {
namespace {

/// A box with a TouchSensor fills the middle of the view; the examine navigation turns the camera by dragging.
class TouchSensorDrag : public TNavigationFixture {
protected:
    TouchSensorDrag()
    {
        Load(Floor() + "Transform { translation 0 2 0 children [ TouchSensor { } Shape { geometry Box { size 4 4 4 } } "
                       "] }\n");
        Scene.SetProcessEvents(true);
        LookFrom({0, 2, 10});
        Container.MoveMouse(Middle);
    }

    bool SensorActive() const { return !Scene.PointingDeviceActiveSensors().empty(); }
    float Turned() { return AngleRadBetweenVectors(Camera().Direction(), {0, 0, -1}); }

    const TVector2 Middle{200, 150};
    TTarnExamineNavigation& Examine = Use<TTarnExamineNavigation>();
};

TEST_F(TouchSensorDrag, AShortDragKeepsTheSensorAndALongOneTurnsTheCamera)
{
    EXPECT_TRUE(Container.PressMouse(Middle));
    EXPECT_TRUE(SensorActive());

    // 480 / Dpi is 5 pixels at 96 dots per inch.
    Container.MoveMouse(Middle + TVector2(4, 0));
    EXPECT_TRUE(SensorActive());
    EXPECT_EQ(Turned(), 0);

    Container.MoveMouse(Middle + TVector2(30, 0));
    EXPECT_FALSE(SensorActive());
    Container.MoveMouse(Middle + TVector2(60, 0));
    EXPECT_GT(Turned(), 0.1f);
    Container.ReleaseMouse(Middle + TVector2(60, 0));
}

} // namespace
} // namespace tarn
