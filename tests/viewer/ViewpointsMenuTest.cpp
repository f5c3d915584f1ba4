/*
 * Checks that the viewer's viewpoint menu stays in step with the loaded scene: its entries, the
 * check mark, the numbered commands and the camera move that a click starts. The tests load a
 * model through the viewer, which rebuilds the menu, and may then click an entry, run a command or
 * send an event to a node. The top of the scene's viewpoint stack is the bound viewpoint, and the
 * menu's checked entry has to agree with it after each change.
 */
#include "viewer/ViewpointsMenu.h"

#include "base/text/Format.h"
#include "scene/bindables/BindableStack.h"
#include "support/Fixtures.h"
#include "support/MathMatchers.h"
#include "transform/camera/Camera.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;

constexpr std::string_view Header = "#X3D V3.2 utf8\nPROFILE Immersive\n";

/// The fixed entries below the viewpoints.
constexpr size_t FixedEntries = 15;

class ViewpointsMenu : public testing::Test {
protected:
    void Load(std::string_view body, bool useInitialViewpoint = false)
    {
        Viewer.LoadSceneCore(LoadNode(std::string(Header) + std::string(body), "", "model/x3d+vrml"), "",
                             useInitialViewpoint);
    }

    TMenuViewpoints& Menu() const { return *Viewer.Viewpoints.Menu(); }

    /// The viewpoint entries above the fixed ones, indented by their depth; a checked one is marked with "*".
    static std::vector<std::string> Tree(const TMenu& menu, size_t skipLast = FixedEntries, std::string indent = "")
    {
        std::vector<std::string> lines;
        // Adding to i avoids unsigned wrap-around: with 10 entries and 15 to skip, 0 + 15 < 10
        // ends the loop at once, while Count() - skipLast would be a huge number.
        for (size_t i = 0; i + skipLast < menu.Count(); ++i) {
            const TMenuEntry& entry = menu.Entries(i);
            if (const auto* item = dynamic_cast<const TMenuItemViewpoint*>(&entry))
                lines.push_back(indent + (item->Checked() ? "*" : "") + item->Caption());
            else if (const auto* group = dynamic_cast<const TMenuViewpointGroup*>(&entry)) {
                lines.push_back(indent + group->Caption() + ":");
                // The fixed entries stand only at the top level, so a nested group skips none of
                // its own.
                std::ranges::copy(Tree(*group, 0, indent + "  "), std::back_inserter(lines));
            }
        }
        return lines;
    }

    std::string BoundName() const
    {
        const TAbstractViewpointNode* bound = Viewer.Scene.ViewpointStack().Top();
        return bound ? bound->X3DName() : "none";
    }

    TMenuItem& Item(int intData) const
    {
        return *Menu().FindItem([=](const TMenuItem& item) { return item.IntData == intData; });
    }

    // Members are built in this order: the layers are registered before the viewer exists, and the
    // window it refers to is built before it and destroyed after it.
    bool Registered = RegisterViewerLayers();
    TTarnWindow Window;
    TViewer Viewer{Window, {}};
};

TEST_F(ViewpointsMenu, NestsGroupsHidesUndisplayedOnesAndChecksTheBoundViewpointOnce)
{
    Load(R"(DEF Kitchen Viewpoint { description "Mutfak_1" }
ViewpointGroup { description "Floor    one" children [
  DEF Hall Viewpoint { description "Hall" }
  ViewpointGroup { description "Rooms" children Viewpoint { } }
  USE Kitchen
] }
ViewpointGroup { displayed FALSE children [
  Viewpoint { description "Hidden" }
  ViewpointGroup { children Viewpoint { description "Hidden deeper" } }
] }
OrthoViewpoint { description "A    description that goes on well beyond the fifty characters of a caption" })");

    // Numbers restart at 0 in each group. The undisplayed group takes none, so the last entry is 2
    // although it stands fourth in the model. Kitchen is listed twice, but only its first entry is
    // checked. An underscore in a description is doubled, runs of spaces shrink to one, and the
    // long caption is cut to 47 characters plus three dots, 50 in all.
    EXPECT_THAT(Tree(Menu()),
                ElementsAre("*_0: Mutfak__1", "_1: Floor one:", "  _0: Hall", "  _1: Rooms:", "    _0: Viewpoint",
                            "  _2: Mutfak__1", "_2: A description that goes on well beyond the fift..."));
    EXPECT_EQ(Menu().ItemOf(Viewer.Scene.ViewpointStack().Top()), Menu().BoundViewpoint());
    EXPECT_TRUE(Item(65).Enabled());

    // Loading another model rebuilds the menu for it.
    Load("Viewpoint { description \"Only\" }");
    EXPECT_THAT(Tree(Menu()), ElementsAre("*_0: Only"));
}

TEST_F(ViewpointsMenu, ListsTwentyEntriesAndDisablesSteppingWithoutViewpoints)
{
    std::string many;
    for (int i = 0; i < 25; ++i)
        many += FormatDot("DEF V{} Viewpoint {{ }}\n", i);
    Load(many);
    ASSERT_EQ(Menu().Count(), TMenuViewpoints::MaxEntries + FixedEntries);
    EXPECT_EQ(static_cast<TMenuItem&>(Menu().Entries(9)).Caption(), "_9: V9");
    EXPECT_EQ(static_cast<TMenuItem&>(Menu().Entries(10)).Caption(), "10: V10");
    // The last of the 25 viewpoints is in the scene but past the cap, so it has no entry and
    // ItemOf gives null.
    EXPECT_EQ(Menu().ItemOf(Viewer.Scene.GetViewpointNode(24)), nullptr);

    // The first pass has a scene without viewpoints, the second no scene at all; both leave just
    // the fixed entries.
    for (const bool scene : {true, false}) {
        if (scene)
            Load("Shape { geometry Box { } }");
        else
            Menu().Recalculate(nullptr);
        ASSERT_EQ(Menu().Count(), FixedEntries);
        for (const int command : {65, 66, 67, 68})
            EXPECT_FALSE(Item(command).Enabled()) << command;
        EXPECT_EQ(Menu().BoundViewpoint(), nullptr);
        // The commands that need a viewpoint do nothing.
        Viewer.EventsHandler.RunCommand(67);
    }
}

TEST_F(ViewpointsMenu, AModelThatUsesItsNodesAlongCountlessPathsListsAsManyAsTheMenuHolds)
{
    // If each level uses the next one twice, thirty levels give over a billion paths, so the
    // search has to stop once the menu is full instead of collecting everything and cutting the
    // list afterwards.
    Viewer.LoadSceneCore(LoadNode(FixturePath("viewer/data/doubling-uses.x3dv")), "", false);
    ASSERT_EQ(Menu().Count(), TMenuViewpoints::MaxEntries + FixedEntries);
    EXPECT_EQ(static_cast<TMenuItem&>(Menu().Entries(19)).Caption(), "19: Deep");
    EXPECT_TRUE(Menu().ItemOf(Viewer.Scene.ViewpointStack().Top())->Checked());
}

TEST_F(ViewpointsMenu, StepsThroughTheViewpointsWithWrapAround)
{
    Load("DEF A Viewpoint { } DEF B Viewpoint { } DEF C Viewpoint { }");
    // A is bound after loading. Command 66 steps back and wraps from A to C, 67 steps forward and
    // wraps from C to A, 68 goes to the last viewpoint and 65 to the first.
    const std::pair<int, std::string> steps[] = {{66, "C"}, {66, "B"}, {67, "C"}, {67, "A"},
                                                 {68, "C"}, {65, "A"}, {67, "B"}};
    for (const auto& [command, bound] : steps) {
        Viewer.EventsHandler.RunCommand(command);
        EXPECT_EQ(BoundName(), bound) << command;
        EXPECT_EQ(Menu().BoundViewpoint(), Menu().ItemOf(Viewer.Scene.ViewpointStack().Top())) << command;
    }
    // The scene's own binding moves the check mark too.
    Viewer.Scene.GetViewpointNode(0)->EventSet_bind.Send(true);
    EXPECT_EQ(Menu().BoundViewpoint()->Caption(), "_0: A");
}

TEST_F(ViewpointsMenu, ChoosingTheBoundViewpointGlidesBackToItsViewInTheWorld)
{
    Load(R"(Transform { translation 10 0 0 rotation 1 0 0 1.5707963 children
  DEF Turned Viewpoint { position 0 0 5 description "<b>Tom & Jerry</b>" } }
DEF Plain Viewpoint { position 0 0 20 })");
    TTarnCamera& camera = *Viewer.MainViewport.Camera();
    // The camera is moved away from the viewpoint, with another up direction for gravity, so that
    // the glide has to change all four values checked below.
    camera.SetWorldView({{3, 3, 3}, {1, 0, 0}, {0, 1, 0}});
    camera.SetGravityUp({0, 1, 0});

    // Turned is already bound as the first viewpoint, so this click changes no binding, yet it
    // must still start the move.
    Window.DoMenuClick(*Menu().ItemOf(Viewer.Scene.ViewpointStack().Top()));
    EXPECT_TRUE(camera.Animation());
    camera.Update(0.25f);
    EXPECT_TRUE(camera.Animation()) << "half a second";
    // The two updates add up to 0.55 seconds, just past the half second that the glide lasts.
    camera.Update(0.3f);
    // The quarter turn about X takes (0, 0, 5) to (0, -5, 0), and the translation then gives (10,
    // -5, 0). The same turn takes the default direction (0, 0, -1) to (0, 1, 0) and up (0, 1, 0)
    // to (0, 0, 1).
    EXPECT_THAT(camera.WorldView().Translation, IsNear(Vector3(10, -5, 0), 1e-4));
    EXPECT_THAT(camera.WorldView().Direction, IsNear(Vector3(0, 1, 0), 1e-4));
    EXPECT_THAT(camera.WorldView().Up, IsNear(Vector3(0, 0, 1), 1e-4));
    EXPECT_THAT(camera.GravityUp(), IsNear(Vector3(0, 0, 1), 1e-4));
    EXPECT_EQ(BoundName(), "Turned");

    // The status text shows the description as it is written.
    Viewer.Interface.StatusText.BeforeRender();
    EXPECT_THAT(Viewer.Interface.StatusText.Text().front(),
                testing::HasSubstr(">Bakış noktasına geçiliyor: &lt;b&gt;Tom &amp; Jerry&lt;/b&gt;</font>"));

    // Another one is bound, and the check mark follows.
    TMenuItemViewpoint& plain = *Menu().ItemOf(Viewer.Scene.GetViewpointNode(1));
    // The reference is read again after the click, so binding must move the check mark without
    // rebuilding the entries.
    Window.DoMenuClick(plain);
    EXPECT_EQ(BoundName(), "Plain");
    EXPECT_TRUE(plain.Checked());
}

TEST_F(ViewpointsMenu, TheCommandLineChoiceAppliesToTheFirstModelLoadedAsModelsAre)
{
    // A choice that names no viewpoint is warned of, and the model starts from its first one.
    const std::string model = "DEF Hall Viewpoint { } DEF Kitchen Viewpoint { } DEF Cellar Viewpoint { }";
    // An index alone counts from 0 over the viewpoints, so 2 is Cellar and 3 is out of range. With
    // a name it does not: Kitchen stands at index 1, yet 1 with that name finds nothing.
    const std::pair<TViewpointChoice, std::string> cases[] = {
        {{2, ""}, "Cellar"}, {{0, "Kitchen"}, "Kitchen"}, {{3, ""}, "Hall"},
        {{-1, ""}, "Hall"},  {{0, "Attic"}, "Hall"},      {{1, "Kitchen"}, "Hall"},
    };
    for (const auto& [choice, bound] : cases) {
        Viewer.Options.Viewpoint = choice;
        // The built-in scenes leave it for the model.
        Viewer.LoadWelcomeScene();
        Load(model, true);
        EXPECT_EQ(BoundName(), bound) << choice.Index << " " << choice.Name;
        Load(model, true);
        EXPECT_EQ(BoundName(), "Hall") << "only once";
    }
}

} // namespace
} // namespace tarn
