#include "base/Guards.h"
#include "base/url/Uri.h"
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "support/TemporaryFolder.h"
#include "ui/Container.h"
#include "ui/dialogs/ViewDialog.h"
#include "viewer/CommandLine.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"
#include "window/Messages.h"
#include "window/headless/HeadlessBackend.h"

#include <gmock/gmock.h>

#include <deque>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Hidden windows whose file dialogs answer with the names given, in turn, and remember the names they proposed.
class TAnsweringBackend final : public THeadlessBackend {
public:
    std::unique_ptr<TNativeWindow> CreateWindow(const TNativeWindowSettings& settings, TNativeWindowHost& host) override
    {
        return std::make_unique<TAnsweringWindow>(THeadlessBackend::CreateWindow(settings, host), *this);
    }

    std::deque<std::string> Answers;
    std::vector<std::string> Proposed;

private:
    class TAnsweringWindow final : public TNativeWindow {
    public:
        TAnsweringWindow(std::unique_ptr<TNativeWindow> window, TAnsweringBackend& backend)
            : FWindow(std::move(window)), FBackend(backend)
        {}

        void MakeCurrent() override { FWindow->MakeCurrent(); }
        void SwapBuffers() override { FWindow->SwapBuffers(); }
        TPixelSize Size() const override { return FWindow->Size(); }
        float Dpi() const override { return FWindow->Dpi(); }
        void SetFullScreen(bool fullScreen) override { FWindow->SetFullScreen(fullScreen); }
        std::optional<std::string> FileDialog(const TNativeFileDialog& dialog) override
        {
            FBackend.Proposed.push_back(dialog.Name);
            if (FBackend.Answers.empty())
                return {};
            std::string answer = std::move(FBackend.Answers.front());
            FBackend.Answers.pop_front();
            return answer;
        }

    private:
        std::unique_ptr<TNativeWindow> FWindow;
        TAnsweringBackend& FBackend;
    };
};

class ScreenCommands : public testing::Test {
protected:
    ScreenCommands()
    {
        Application().CustomBackend = &Backend;
        Window.Visible = false;
        Window.SetWidth(64);
        Window.SetHeight(48);
        Viewer.Open();
    }

    ~ScreenCommands() override { Application().CustomBackend = nullptr; }

    /// Queues the characters for the dialogs of the window: "\r" answers, "\b" erases.
    void Type(std::string_view text)
    {
        for (const char c : text) {
            const TKey key = c == '\r' ? TKey::keyEnter : c == '\b' ? TKey::keyBackSpace : TKey::keyNone;
            Window.Post(TKeyDownEvent{key, {c}});
        }
    }

    /// A model whose name is that of the file, so that the commands propose names after it.
    void LoadModel(const std::string& name)
    {
        const std::string file =
            Folder.Write(name, "#X3D V3.2 utf8\nPROFILE Interchange\nShape { geometry Box { } }\n");
        ASSERT_TRUE(Viewer.LoadScene(FilenameToUriSafe(file)));
    }

    /// Starting at time 0, two frames; `then` answers what follows.
    void StartMovie(const std::string& name, std::string_view then = {})
    {
        Backend.Answers.push_back(Folder.Path(name));
        Type(std::string(20, '\b') + "0\r\r\b\b2\r");
        Type(then);
        Viewer.EventsHandler.RunCommand(540);
    }

    bool Registered = RegisterViewerLayers();
    TAnsweringBackend Backend;
    TTarnWindow Window;
    TViewer Viewer{Window, {}};
    TTemporaryFolder Folder;
};

TEST_F(ScreenCommands, TheMovieCommandLeavesScreenshotModeHoweverItEnds)
{
    StartMovie("m@counter(1).png");
    EXPECT_THAT(Folder.Names(), ElementsAre("m1.png", "m2.png"));
    EXPECT_FALSE(Viewer.ScreenShots.MakingScreenShot());

    // A name that is neither a movie nor a numbered sequence is said in a message.
    StartMovie("still.png", "\r");
    EXPECT_FALSE(Viewer.ScreenShots.MakingScreenShot());
    EXPECT_EQ(Folder.Names().size(), 2u);

    // So is any other failure, and the viewer goes on.
    StartMovie("m@counter(1).nonsense", "\r");
    EXPECT_FALSE(Viewer.ScreenShots.MakingScreenShot());

    // Asked for, the toolbar shows in the frames, though screenshot mode hides it otherwise.
    Viewer.EventsHandler.RunCommand(570);
    StartMovie("c@counter(1).png");
    EXPECT_NE(Folder.Read("c1.png"), Folder.Read("m1.png"));
}

TEST_F(ScreenCommands, WhatCannotBeWrittenIsSaidWithTheFileThatTheUserGaveAndTheModel)
{
    const TScopedValue pushed(MessageOKPushesView, true);
    const auto said = [&] {
        TTarnContainer& container = Window.Container();
        const auto* box = dynamic_cast<TViewDialog*>(container.PendingFrontView());
        std::string text = box ? box->Caption() : "nothing";
        if (box)
            container.PopView();
        return text;
    };
    LoadModel("house.x3dv");
    // Both are named by their paths, not by their URLs.
    const std::string model = Folder.Path("house.x3dv");
    // A file where the folder of the output would be.
    Folder.Write("file", "");
    const std::string inFile = Folder.Path("file");

    StartMovie("m.gif");
    EXPECT_THAT(said(), testing::StartsWith("Film kaydedilemedi: \n\nThe name \"" + Folder.Path("m.gif") +
                                            "\" is neither of a movie nor of numbered images: a movie is named "
                                            "with one of .avi, .flv, "));
    StartMovie("file/m@counter(1).png");
    EXPECT_THAT(said(), testing::StartsWith("Ekran kaydedilemedi: \n\nCannot write the screenshot \"" + inFile +
                                            "/m1.png\" of \"" + model + "\": "));
    StartMovie("file/m.avi");
    EXPECT_THAT(said(), testing::StartsWith("Film kaydedilemedi: \n\nCannot make the movie \"" + inFile +
                                            "/m.avi\" of \"" + model + "\": "));

    Backend.Answers = {Folder.Path("file/s.png"), Folder.Path("file/out.x3dv")};
    Viewer.EventsHandler.RunCommand(150);
    EXPECT_THAT(said(), testing::StartsWith("Ekran kaydedilemedi: \"" + inFile + "/s.png\" of \"" + model + "\": "));
    Viewer.EventsHandler.RunCommand(900);
    EXPECT_THAT(said(),
                testing::StartsWith("Error saving the scene: \"" + inFile + "/out.x3dv\" of \"" + model + "\": "));
    EXPECT_EQ(Folder.Names().size(), 2u);
}

TEST_F(ScreenCommands, CubeMapSidesGoWhereTheNameSays)
{
    // Without "@side" in it, all six sides would land in one file: a message says so, and nothing is saved.
    Backend.Answers.push_back(Folder.Path("cube.png"));
    Type("o\r");
    Viewer.EventsHandler.RunCommand(550);
    EXPECT_THAT(Folder.Names(), IsEmpty());

    Backend.Answers = {Folder.Path("gl_@side.png"), Folder.Path("dx_@side.png")};
    Type("o\b\b\b8\rd\b\b\b8\r");
    Viewer.EventsHandler.RunCommand(550);
    Viewer.EventsHandler.RunCommand(550);
    EXPECT_EQ(Folder.Names().size(), 12u);
    // With no model, the name is that of the program as it was run.
    EXPECT_EQ(Backend.Proposed.back(), ProgramName() + "_cubemap_@side.png");
    // Left-handed, up and down trade places.
    EXPECT_EQ(Folder.Read("dx_positive_y.png"), Folder.Read("gl_negative_y.png"));
    EXPECT_EQ(Folder.Read("dx_positive_x.png"), Folder.Read("gl_positive_x.png"));
    EXPECT_EQ(LoadImage(Folder.Path("gl_positive_z.png"))->Width(), 8u);
}

TEST_F(ScreenCommands, NamesAfterTheModelTakeItsNameLiterally)
{
    LoadModel("100%d 50%.x3dv");
    Backend.Answers.push_back(Folder.Path("depth.png"));
    Viewer.EventsHandler.RunCommand(560);
    Type("o");
    Viewer.EventsHandler.RunCommand(550);
    EXPECT_THAT(Backend.Proposed, ElementsAre("100%d 50%_depth_0.png", "100%d 50%_cubemap_@side.png"));
    EXPECT_EQ(LoadImage(Folder.Path("depth.png"))->Class(), TTarnImageClass::Grayscale);
}

} // namespace
} // namespace tarn
