#include "base/ApplicationProperties.h"
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "support/TemporaryFolder.h"
#include "ui/controls/Label.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"
#include "window/headless/HeadlessBackend.h"
#include "window/menu/MenuItem.h"
#include "x3d/load/LoadSave.h"

#include <gmock/gmock.h>

#include <deque>

namespace tarn {
namespace {

/// Hidden windows that tell what caption each frame was drawn under, and answer save dialogs with given names.
class TWatchedBackend final : public THeadlessBackend {
public:
    std::unique_ptr<TNativeWindow> CreateWindow(const TNativeWindowSettings& settings, TNativeWindowHost& host) override
    {
        return std::make_unique<TWatchedWindow>(THeadlessBackend::CreateWindow(settings, host), *this);
    }

    /// Every caption set, without the frame rate.
    std::vector<std::string> Captions;
    /// The caption of each frame drawn.
    std::vector<std::string> Frames;
    std::deque<std::string> SaveAs;
    /// After each frame.
    std::function<void(const std::string& caption)> OnFrame;

private:
    class TWatchedWindow final : public TNativeWindow {
    public:
        TWatchedWindow(std::unique_ptr<TNativeWindow> window, TWatchedBackend& backend)
            : FWindow(std::move(window)), FBackend(backend)
        {}

        void MakeCurrent() override { FWindow->MakeCurrent(); }
        void SwapBuffers() override
        {
            FWindow->SwapBuffers();
            FBackend.Frames.push_back(FCaption);
            if (FBackend.OnFrame)
                FBackend.OnFrame(FCaption);
        }
        TPixelSize Size() const override { return FWindow->Size(); }
        float Dpi() const override { return FWindow->Dpi(); }
        void SetFullScreen(bool fullScreen) override { FWindow->SetFullScreen(fullScreen); }
        void SetCaption(const std::string& caption) override
        {
            FCaption = caption.substr(0, caption.find(" - FPS:"));
            if (FBackend.Captions.empty() || FBackend.Captions.back() != FCaption)
                FBackend.Captions.push_back(FCaption);
        }
        std::optional<std::string> FileDialog(const TNativeFileDialog& dialog) override
        {
            EXPECT_EQ(dialog.Title, "Görüntüyü kaydet");
            EXPECT_EQ(dialog.Name, ApplicationName() + "_rt.png");
            if (FBackend.SaveAs.empty())
                return {};
            std::string name = FBackend.SaveAs.front();
            FBackend.SaveAs.pop_front();
            return name;
        }

    private:
        std::unique_ptr<TNativeWindow> FWindow;
        TWatchedBackend& FBackend;
        std::string FCaption;
    };
};

class RayTracerMode : public testing::Test {
protected:
    RayTracerMode()
    {
        Application().CustomBackend = &Backend;
        Window.Visible = false;
        Window.SetWidth(120);
        Window.SetHeight(100);
        Viewer.Open();
        // A wall of one emissive colour fills the view.
        Viewer.LoadSceneCore(LoadNode(R"(#X3D V3.2 utf8
PROFILE Interchange
Viewpoint { position 0 0 5 }
Shape { appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 1 0.5 0 } }
  geometry Box { size 40 40 1 } })",
                                      "", "model/x3d+vrml"),
                             "", false);
        Caption = Window.Caption();
        Controls = Window.Controls().Count();
        Backend.Captions.clear();
        Backend.Frames.clear();
    }

    ~RayTracerMode() override { Application().CustomBackend = nullptr; }

    /// Queues the characters, for the dialogs and menus of the window: "\r" answers, "\b" erases, "\x1b" is Escape.
    void Type(std::string_view text)
    {
        for (const char c : text) {
            const TKey key = c == '\r'   ? TKey::keyEnter
                             : c == '\b' ? TKey::keyBackSpace
                             : c == 27   ? TKey::keyEscape
                                         : TKey::keyNone;
            Window.Post(TKeyDownEvent{key, {c}});
        }
    }

    /// The ray tracer's captions, in the order they were shown.
    std::vector<std::string> TracerCaptions(const std::vector<std::string>& captions) const
    {
        std::vector<std::string> found;
        std::ranges::copy_if(captions, std::back_inserter(found),
                             [](const std::string& caption) { return caption.starts_with("Marlo3D - Işın İzleme"); });
        return found;
    }

    void ExpectWindowGivenBack() const
    {
        EXPECT_EQ(Window.Caption(), Caption);
        EXPECT_EQ(Window.MainMenu(), Menu);
        EXPECT_TRUE(Window.MainMenu()->Enabled());
        EXPECT_TRUE(Window.Controls().Contains(Viewer.MainViewport));
        EXPECT_EQ(Window.Controls().Count(), Controls);
    }

    bool Registered = RegisterViewerLayers();
    TWatchedBackend Backend;
    TTarnWindow Window;
    TViewer Viewer{Window, {}};
    const TMenu* const Menu = Window.MainMenu();
    std::string Caption;
    size_t Controls = 0;
};

TEST_F(RayTracerMode, ShowsThePictureAsItGrowsAndSavesItWhenDone)
{
    const TTemporaryFolder folder;
    // A save that fails is reported, and leaves the picture to be saved elsewhere.
    const std::string notAFolder = folder.Write("file", "");
    Backend.SaveAs = {notAFolder + "/picture.png", folder.Path("first.png"), folder.Path("second.png")};
    TTarnStringList stats;
    Backend.OnFrame = [&](const std::string& caption) {
        if (caption != "Marlo3D - Işın İzleme - bitti" || !stats.empty())
            return;
        for (TTarnUserInterface* control : Window.Controls())
            if (const auto* label = dynamic_cast<const TTarnLabel*>(control))
                stats = label->Text();
        // Ctrl+S, OK to the failure, Ctrl+S twice, then Escape.
        Type("\x13\r\x13\x13\x1b");
    };

    // The path tracer, depth 2 and 8 samples.
    Type("p\b2\r\b8\r");
    Viewer.EventsHandler.RunCommand(125);

    std::vector<std::string> expected;
    for (int percent = 1; percent <= 100; ++percent)
        expected.push_back("Marlo3D - Işın İzleme - %" + std::to_string(percent));
    expected.push_back("Marlo3D - Işın İzleme - bitti");
    EXPECT_EQ(TracerCaptions(Backend.Captions), expected);
    // While it works, the window is drawn after every tenth row of its 100.
    std::vector<std::string> frames = TracerCaptions(Backend.Frames);
    std::erase(frames, "Marlo3D - Işın İzleme - bitti");
    EXPECT_THAT(frames, testing::ElementsAre(expected[9], expected[19], expected[29], expected[39], expected[49],
                                             expected[59], expected[69], expected[79], expected[89], expected[99]));

    ASSERT_GE(stats.size(), 3u);
    EXPECT_THAT(stats[2], testing::HasSubstr("we use 1 (primary) x 8 (non-primary) samples per pixel"));
    EXPECT_EQ(stats.end()[-2], "");
    EXPECT_EQ(stats.back(), "<font color=\"#FFFFFF\">Press Escape to return to normal 3D view.</font>");

    // Both saves hold the finished picture, of the window's size, the wall's colour everywhere.
    EXPECT_EQ(folder.Read("first.png"), folder.Read("second.png"));
    const std::unique_ptr<TTarnImage> image = LoadImage(folder.Path("first.png"));
    ASSERT_EQ(std::pair(image->Width(), image->Height()), std::pair(120u, 100u));
    for (const auto& [x, y] : {std::pair(0, 0), {119, 0}, {60, 50}, {0, 99}, {119, 99}})
        EXPECT_EQ(image->GetColors(x, y), (TTarnColor{1, 128 / 255.0f, 0, 1})) << x << ' ' << y;
    ExpectWindowGivenBack();
}

TEST_F(RayTracerMode, StopsAtTheNextTenthRowAndGivesTheWindowBack)
{
    // Escape at any question changes nothing: the choice of tracer, the depth, the samples.
    for (const std::string_view typed : {"\x1b", "c\x1b", "p\r\x1b"}) {
        Type(typed);
        Viewer.EventsHandler.RunCommand(125);
        EXPECT_THAT(TracerCaptions(Backend.Captions), testing::IsEmpty()) << typed;
        ExpectWindowGivenBack();
    }

    // The classic tracer, depth 1; Escape waits in the queue until the window answers.
    Type("c\b1\r\x1b");
    Viewer.EventsHandler.RunCommand(125);
    const std::vector<std::string> captions = TracerCaptions(Backend.Captions);
    ASSERT_EQ(captions.size(), 10u);
    EXPECT_EQ(captions.back(), "Marlo3D - Işın İzleme - %10");
    ExpectWindowGivenBack();
}

} // namespace
} // namespace tarn
