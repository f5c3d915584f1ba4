#include "ViewerFixture.h"
#include "base/ApplicationProperties.h"
#include "base/url/Download.h"
#include "formats/gltf/GltfFormat.h"
#include "glbase/RenderContext.h"
#include "scene/shapes/ShapeTreeGroups.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

/// Something for every command to work on: lights of each kind, viewpoints in a group, an animation, a texture.
const std::string Everything = R"(#X3D V4.0 utf8
PROFILE Interchange
Viewpoint { description "Front" position 0 0 8 }
ViewpointGroup { children [ Viewpoint { description "Side" position 8 0 0 orientation 0 1 0 1.57 } ] }
DEF Lamp PointLight { location 0 2 2 }
DEF Spot SpotLight { location 0 0 4 shadows TRUE }
DEF Sun DirectionalLight { direction 0 -1 -1 }
DEF Spin Transform { children [
  Shape { appearance Appearance { material Material { diffuseColor 1 0.5 0 }
      texture PixelTexture { image 2 2 3 0xFF0000 0x00FF00 0x0000FF 0xFFFFFF } }
    geometry Box { } }
  Transform { translation 0 -1 0 children Shape { geometry IndexedFaceSet {
    coord Coordinate { point [-3 0 -3, 3 0 -3, 3 0 3, -3 0 3] } coordIndex [0 1 2 3 -1] } } } ] }
DEF Turn TimeSensor { cycleInterval 2 loop TRUE }
DEF Rotate OrientationInterpolator { key [0 1] keyValue [0 1 0 0, 0 1 0 3.14] }
ROUTE Turn.fraction_changed TO Rotate.set_fraction
ROUTE Rotate.value_changed TO Spin.set_rotation)";

class EveryCommand : public TViewerTest {
protected:
    /// Every dialog that a command opens is cancelled, or answered as it proposes where it cannot be.
    void Answer()
    {
        for (int i = 0; i < 3; ++i) {
            Window.Post(TKeyDownEvent{TKey::keyEscape, "\x1b"});
            Window.Post(TKeyDownEvent{TKey::keyEnter, "\r"});
        }
    }
};

TEST_F(EveryCommand, EachItemOfTheMenuRunsTwiceAndTheViewerStillDraws)
{
    Load(Everything);
    std::vector<int> items;
    Window.MainMenu()->FindItem([&](const TMenuItem& item) {
        // Quitting is for the last; an item without a command has its own test.
        if (item.IntData != 12 && Viewer.EventsHandler.HasCommand(item.IntData) &&
            std::ranges::find(items, item.IntData) == items.end())
            items.push_back(item.IntData);
        return false;
    });
    ASSERT_GT(items.size(), 150u);

    const TColorSpace colorSpace = ColorSpace;
    const TToneMapping toneMapping = ToneMapping;
    const bool downloads = EnableBlockingDownloads;
    const bool gltfPhong = GltfMaterialsAsPhong;
    // Twice, so that toggles come back, and what one command leaves behind meets the others.
    for (int round = 0; round < 2; ++round)
        for (const int item : items) {
            SCOPED_TRACE(item);
            Answer();
            EXPECT_NO_THROW(Viewer.EventsHandler.RunCommand(item));
            Window.Container().EventUpdate();
            EXPECT_NO_THROW(Capture());
        }
    ColorSpace = colorSpace;
    ToneMapping = toneMapping;
    EnableBlockingDownloads = downloads;
    GltfMaterialsAsPhong = gltfPhong;
    ApplicationProperties().LimitFPS = 120;

    // The viewer still shows a model, and another one loads.
    Load(Everything);
    const std::unique_ptr<TTarnImage> picture = Capture();
    EXPECT_GT(Viewer.Scene.Shapes().ShapesCount(), 0u);
}

} // namespace
} // namespace tarn
