#pragma once

#include "images/ImageFiles.h"
#include "renderer/Register.h"
#include "renderer/Scene.h"
#include "support/TestContainer.h"
#include "transform/Register.h"
#include "viewport/Register.h"
#include "viewport/Viewport.h"
#include "x3d/support/ModelText.h"

#include <cstdlib>

namespace tarn {

/// Makes the viewport fill the container, and the scene the main one of its world.
inline void ShowScene(TTarnContainer& container, TTarnViewport& viewport, TTarnScene& scene)
{
    RegisterTransform();
    RegisterRenderer();
    RegisterViewport();
    viewport.SetFullSize(true);
    container.Controls().InsertFront(viewport);
    viewport.Items().Add(scene);
    viewport.Items().SetMainScene(&scene);
}

/// A viewport filling a container of 200 x 150 pixels that draws with the real driver, and a main scene in its world.
/// Time is the test's: each Frame advances it by a fixed step.
class TViewportTest : public testing::Test {
protected:
    TViewportTest() { ShowScene(Container, Viewport, Scene); }

    ~TViewportTest() override { Container.Controls().Remove(Viewport); }

    /// From statements in the classic encoding.
    void Load(const std::string& statements) { Scene.Load(ModelFromText(ClassicFile(statements))); }

    /// One update and one drawing.
    void Frame(double seconds = 1.0 / 60)
    {
        Container.Tick(seconds);
        Container.DrawFrame();
    }

    /// The colour at a pixel of the last frame.
    TVector3Byte ColorAt(int x, int y) const { return ReadPixel(x, y).XYZ(); }

    /// Writes the last frame into the folder that TARN_TEST_PICTURES names, if any, to look at.
    void SavePicture(std::string_view name)
    {
        if (const char* folder = std::getenv("TARN_TEST_PICTURES"))
            SaveImage(*Container.SaveScreen(), std::string(folder) + "/" + std::string(name) + ".png");
    }

    TTestContainer Container{200, 150};
    TTarnViewport Viewport{TTarnViewport::TDesignUse::Never};
    TTarnScene Scene;
};

} // namespace tarn
