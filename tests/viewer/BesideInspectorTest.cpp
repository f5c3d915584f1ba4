#include "images/Image.h"
#include "ui/Container.h"
#include "ui/controls/Button.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"
#include "viewport/inspector/ComponentProperties.h"
#include "viewport/inspector/ComponentsHierarchy.h"
#include "viewport/inspector/Inspector.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

/// A viewer in a hidden window of an ordinary size, where the inspector's panels stand over the toolbar.
class BesideInspector : public testing::Test {
protected:
    BesideInspector()
    {
        Window.Visible = false;
        Window.SetWidth(800);
        Window.SetHeight(600);
        Viewer.Open();
    }

    /// The window as it is drawn, with the toolbar or without it.
    std::unique_ptr<TRGBImage> Draw(bool toolbar)
    {
        Viewer.Interface.ToolbarPanel.SetExists(toolbar);
        Window.Container().EventUpdate();
        Window.Invalidate();
        Application().ProcessAllMessages();
        return Window.SaveScreen();
    }

    /// How many pixels of the rectangle differ between the pictures.
    static size_t Differ(const TRGBImage& a, const TRGBImage& b, const TRectangle& rect)
    {
        size_t count = 0;
        for (int32_t y = rect.Bottom; y < rect.Bottom + int32_t(rect.Height); ++y)
            for (int32_t x = rect.Left; x < rect.Left + int32_t(rect.Width); ++x)
                count += *a.PixelPtr(x, y) != *b.PixelPtr(x, y);
        return count;
    }

    bool Registered = RegisterViewerLayers();
    TTarnWindow Window;
    TViewer Viewer{Window, {}};
};

TEST_F(BesideInspector, TheToolbarIsNotDrawnWhereTheInspectorsPanelsCoverIt)
{
    Window.Container().ToggleInspector();
    auto* inspector = dynamic_cast<TTarnInspector*>(Window.Container().Inspector());
    ASSERT_TRUE(inspector);

    // The hierarchy, the profiler and the properties stand over the toolbar, with their margins between them; the
    // toolbar leaves no trace in any of them.
    Draw(true);
    const TRectangle toolbar = Viewer.Interface.ToolbarPanel.RenderRectWithBorder().Round();
    ASSERT_GT(toolbar.Width, 700u);
    const std::unique_ptr<TRGBImage> with = Draw(true);
    const std::unique_ptr<TRGBImage> without = Draw(false);
    uint64_t covered = 0;
    for (const TRectangle& panel : inspector->PanelsRects()) {
        const TRectangle common = toolbar * panel;
        covered += uint64_t{common.Width} * common.Height;
        EXPECT_EQ(Differ(*with, *without, common), 0u) << common.Left;
    }
    EXPECT_GT(covered, uint64_t{toolbar.Width} * toolbar.Height / 2);

    // Where a closed panel leaves it free, it shows.
    inspector->Design().FindRequiredComponent<TTarnButton>("ButtonProfilerHide").DoClick();
    const std::unique_ptr<TRGBImage> beside = Draw(true);
    const std::unique_ptr<TRGBImage> none = Draw(false);
    const TFloatRectangle hierarchy = inspector->Hierarchy().RenderRectWithBorder();
    const TFloatRectangle properties = inspector->Properties().RenderRectWithBorder();
    const TRectangle middle = Rectangle(int32_t(hierarchy.Right()) + 1, toolbar.Bottom,
                                        uint32_t(properties.Left - hierarchy.Right()) - 2, toolbar.Height);
    EXPECT_GT(Differ(*beside, *none, middle), 1000u);

    inspector->Design().FindRequiredComponent<TTarnButton>("ButtonProfilerShow").DoClick();
    Window.Container().ToggleInspector();
}

} // namespace
} // namespace tarn
