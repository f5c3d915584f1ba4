#pragma once

#include "images/Image.h"
#include "images/ImageFiles.h"
#include "ui/Container.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"
#include "window/menu/MenuItem.h"
#include "x3d/load/LoadSave.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarn {

/// A viewer in a hidden window that draws with the real driver, small enough to draw fast.
class TViewerTest : public testing::Test {
protected:
    TViewerTest()
    {
        Window.Visible = false;
        Window.SetWidth(200);
        Window.SetHeight(150);
        Viewer.Open();
    }

    /// Shows a model given as classic X3D text.
    void Load(std::string text) { Viewer.LoadSceneCore(LoadNode(std::move(text), "", "model/x3d+vrml"), "", false); }

    /// The window as the next frame draws it, with the controls or without.
    std::unique_ptr<TTarnImage> Capture(bool controls = false)
    {
        // As each frame begins; the generated textures, such as shadow maps, follow the scene there.
        Window.Container().EventUpdate();
        Viewer.ControlsOnScreenshots = controls;
        return Viewer.CaptureScreen(false);
    }

    static TVector3Byte ColorAt(const TTarnImage& image, int x, int y)
    {
        const uint8_t* pixel = image.PixelPtr(x, y);
        return {pixel[0], pixel[1], pixel[2]};
    }

    /// Writes the picture into the folder that TARN_TEST_PICTURES names, if any, to look at.
    static void SavePicture(const TTarnImage& image, std::string_view name)
    {
        if (const char* folder = std::getenv("TARN_TEST_PICTURES"))
            SaveImage(image, std::string(folder) + "/" + std::string(name) + ".png");
    }

    /// The first item of the main menu with that number and caption; any caption when it is empty.
    TMenuItem& MenuItem(int intData, std::string_view caption = {})
    {
        TMenuItem* item = Window.MainMenu()->FindItem([&](const TMenuItem& found) {
            return found.IntData == intData && (caption.empty() || found.Caption() == caption);
        });
        EXPECT_NE(item, nullptr) << intData << " " << caption;
        return *item;
    }

    /// As the user chooses it.
    void Choose(TMenuItem& item) { Window.DoMenuClick(item); }

    bool Registered = RegisterViewerLayers();
    TTarnWindow Window;
    TViewer Viewer{Window, {}};
};

} // namespace tarn
