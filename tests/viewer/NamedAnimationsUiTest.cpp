/*
 * Loads small scenes from strings and checks the panel that lists their animations: its controls
 * and captions, which time sensors its buttons start and stop, and what outlives a change of
 * scene. The fixture turns the panel into a list of strings, so a test can compare its whole
 * content and order at once. Clicks act on the scene, but sensors and the panel's display are
 * checked after a time step, which advances the scene first and updates the panel second. The last
 * test opens real window sizes to check the height of the list.
 */
#include "base/Errors.h"
#include "support/Warnings.h"
#include "ui/Container.h"
#include "ui/controls/Checkbox.h"
#include "ui/controls/Label.h"
#include "ui/controls/ScrollView.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"
#include "window/menu/MenuItem.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;

// 80 characters, too long for a button: the caption keeps the first 47 and adds three dots, 50 in
// all.
const std::string LongName = "Long" + std::string(76, 'x');

// The order of the members matters: the layers are registered before the viewer is built, and the
// viewer refers to the window, so it is declared after it and destroyed before it.
class NamedAnimationsUi : public testing::Test {
protected:
    // Adds the header, so that a test writes just the nodes. The scene comes from memory and goes
    // straight to the viewer, without a file or its error messages.
    void Load(std::string_view body)
    {
        Viewer.LoadSceneCore(
            LoadNode("#X3D V3.2 utf8\nPROFILE Interchange\n" + std::string(body), "", "model/x3d+vrml"), "", false);
    }

    // Durations of 2, 1 and 0.5 seconds. The middle sensor gives none and so has the X3D default
    // of 1.
    void LoadThree()
    {
        Load("DEF Alpha TimeSensor { cycleInterval 2 } DEF " + LongName +
             " TimeSensor { } DEF Gamma TimeSensor { cycleInterval 0.5 }");
    }

    // Asks the viewer at each call instead of keeping a reference, so the helpers look at the
    // panel it has at that moment.
    TNamedAnimationsUi& Panel() const { return *Viewer.AnimationsPanel.Panel(); }

    // Empty when the panel has no scroll group. A child of another type would give a null entry
    // instead of being left out, so the indexes match the group's order.
    std::vector<TButtonAnimation*> Buttons() const
    {
        std::vector<TButtonAnimation*> buttons;
        if (TTarnVerticalGroup* group = Panel().AnimationsScrollGroup())
            for (TTarnUserInterface* control : group->Controls())
                buttons.push_back(dynamic_cast<TButtonAnimation*>(control));
        return buttons;
    }

    // One string for each control, with the buttons inside the scroll view in its place. The
    // scroll view is recognised before the test for two children, which takes a control for a
    // slider whose first child is its label.
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const TTarnUserInterface* control : Panel().Controls()) {
            if (const auto* box = dynamic_cast<const TTarnCheckbox*>(control))
                captions.push_back((box->Checked() ? "[x] " : "[ ] ") + box->Caption());
            else if (const auto* label = dynamic_cast<const TTarnLabel*>(control))
                captions.push_back(label->Exists() ? label->Caption() : "(hidden) " + label->Caption());
            else if (const auto* button = dynamic_cast<const TTarnButton*>(control))
                captions.push_back("<" + button->Caption() + ">");
            else if (dynamic_cast<const TTarnScrollView*>(control))
                for (const TButtonAnimation* animation : Buttons())
                    captions.push_back("<" + animation->Caption() + ">");
            else if (control->ControlsCount() == 2)
                captions.push_back(dynamic_cast<const TTarnLabel&>(control->Controls(0)).Caption() + " slider");
            else
                captions.push_back("space");
        }
        return captions;
    }

    // Throws when no caption matches, so a wrong caption in a test fails there and not through a
    // null pointer. Ask again after a load, since the panel lists its controls anew.
    TTarnCheckbox& Checkbox(std::string_view caption) const
    {
        for (TTarnUserInterface* control : Panel().Controls())
            if (auto* box = dynamic_cast<TTarnCheckbox*>(control); box && box->Caption() == caption)
                return *box;
        throw EInternalError("no check box");
    }

    /// As the user does it.
    static void Toggle(TTarnCheckbox& box)
    {
        // The state changes first, so the handler that runs next reads the new value from the box.
        box.SetChecked(!box.Checked());
        box.OnChange(box);
    }

    /// A time step, and the panel's update after it.
    void Step(double seconds)
    {
        // The scene goes first because the panel shows what the scene plays. The panel itself is
        // given no time, so the seconds count once.
        Viewer.Scene.IncreaseTime(seconds);
        bool handleInput = true;
        Panel().Update(0, handleInput);
    }

    bool Registered = RegisterViewerLayers();
    TTarnWindow Window;
    TViewer Viewer{Window, {}};
};

TEST_F(NamedAnimationsUi, ListsTheAnimationsOfTheSceneWithTheirDurations)
{
    // Before a scene is loaded the panel has no controls at all.
    Viewer.AnimationsPanel.Refresh(false);
    EXPECT_EQ(Panel().ControlsCount(), 0u);

    // A scene without animations still gets the settings and a count of 0, but neither the list
    // nor the label of the current animation.
    Load("Shape { geometry Box { } }");
    EXPECT_THAT(Captions(), ElementsAre("[x] Döngü", "[x] İleri", "[ ] Aynı Anda Birden Çok Animasyon", "Geçiş: slider",
                                        "Oynatma Hızı: slider", "space", "0 Animasyon"));
    EXPECT_EQ(Panel().AnimationsScrollView(), nullptr);
    EXPECT_EQ(Panel().LabelCurrentAnimation(), nullptr);

    LoadThree();
    EXPECT_THAT(Captions(), ElementsAre("[x] Döngü", "[x] İleri", "[ ] Aynı Anda Birden Çok Animasyon", "Geçiş: slider",
                                        "Oynatma Hızı: slider", "space", "3 Animasyon", "<Alpha (2.00)>",
                                        "<" + LongName.substr(0, 47) + "... (1.00)>", "<Gamma (0.50)>", "space",
                                        "<Animasyonu Durdur>", "<Animasyon Durumunu Sıfırla>", "(hidden) Geçerli:"));

    // The whole name plays.
    Buttons()[1]->DoClick();
    // The click alone does not make the sensor active, a step of the scene's time does. Looking it
    // up by its full name shows that the shortened caption is not what gets played.
    Step(0.1);
    EXPECT_TRUE(Viewer.Scene.AnimationTimeSensor(LongName)->IsActive());
}

TEST_F(NamedAnimationsUi, PlaysOneInThePlaceOfAnotherOrSeveralSideBySide)
{
    LoadThree();
    TTimeSensorNode& alpha = *Viewer.Scene.AnimationTimeSensor("Alpha");
    TTimeSensorNode& gamma = *Viewer.Scene.AnimationTimeSensor("Gamma");
    // These pointers serve the whole test, which loads nothing more.
    const std::vector<TButtonAnimation*> buttons = Buttons();

    buttons[0]->DoClick();
    Step(0.5);
    EXPECT_TRUE(alpha.IsActive());
    EXPECT_TRUE(buttons[0]->Pressed());
    // Half a second of Alpha's two has passed.
    EXPECT_THAT(Panel().LabelCurrentAnimation()->Text(), ElementsAre("Geçerli:", "Alpha", "0.50 / 2.00"));
    EXPECT_TRUE(Panel().LabelCurrentAnimation()->Exists());

    // The animation that plays stops looping at once.
    EXPECT_TRUE(alpha.Loop());
    Toggle(Checkbox("Döngü"));
    EXPECT_FALSE(alpha.Loop());
    // Looping is turned on again for the rest of the test.
    Toggle(Checkbox("Döngü"));

    // With the box for several animations off, starting Gamma stops Alpha.
    buttons[2]->DoClick();
    Step(0.1);
    EXPECT_FALSE(alpha.IsActive());
    EXPECT_TRUE(gamma.IsActive());
    EXPECT_FALSE(buttons[0]->Pressed());
    EXPECT_TRUE(buttons[2]->Pressed());

    // With the box on, a click adds an animation to those playing, and a click on a pressed button
    // stops that one alone.
    Toggle(Checkbox("Aynı Anda Birden Çok Animasyon"));
    buttons[0]->DoClick();
    Step(0.1);
    EXPECT_TRUE(alpha.IsActive());
    EXPECT_TRUE(gamma.IsActive());
    EXPECT_TRUE(buttons[0]->Pressed() && buttons[2]->Pressed());
    buttons[2]->DoClick();
    Step(0.1);
    EXPECT_FALSE(gamma.IsActive());
    EXPECT_TRUE(alpha.IsActive());

    // The panel ends with the stop button, the reset button and the label, so the third from the
    // end is the stop button.
    dynamic_cast<TTarnButton&>(Panel().Controls(Panel().ControlsCount() - 3)).DoClick();
    Step(0.1);
    EXPECT_EQ(Viewer.Scene.CurrentAnimation(), nullptr);
    EXPECT_FALSE(Panel().LabelCurrentAnimation()->Exists());
}

TEST_F(NamedAnimationsUi, AnotherModelKeepsThePanelShownAndTheSettings)
{
    LoadThree();
    EXPECT_FALSE(Panel().Exists());
    // The command, the menu item and the toolbar button share one state, so each has to follow
    // when another changes it.
    Viewer.EventsHandler.RunCommand(230);
    EXPECT_TRUE(Panel().Exists());
    EXPECT_TRUE(Viewer.MenuItems.AnimationsPanel->Checked());
    EXPECT_TRUE(Viewer.Interface.ButtonAnimations.Pressed());
    Toggle(Checkbox("İleri"));
    Viewer.AnimationsPanel.Settings.TransitionDuration = 2;

    Load("DEF Walk TimeSensor { }");
    EXPECT_TRUE(Panel().Exists());
    // This is a new box for the new scene, and it takes its state from the settings kept by the
    // viewer.
    EXPECT_FALSE(Checkbox("İleri").Checked());
    EXPECT_EQ(Viewer.AnimationsPanel.Settings.TransitionDuration, 2);
    EXPECT_THAT(Captions(), testing::Contains("<Walk (1.00)>"));

    Viewer.Interface.ButtonAnimations.DoClick();
    EXPECT_FALSE(Panel().Exists());
    EXPECT_FALSE(Viewer.MenuItems.AnimationsPanel->Checked());
    EXPECT_FALSE(Viewer.Interface.ButtonAnimations.Pressed());
}

TEST_F(NamedAnimationsUi, AButtonGoesWithItsTimeSensorAndWarnsWhenOnlyTheAnimationWent)
{
    LoadThree();
    TX3DRootNode& root = *Viewer.Scene.RootNode();
    TTimeSensorNode* alpha = Viewer.Scene.AnimationTimeSensor("Alpha");
    // The reference keeps Gamma's node alive after it leaves the scene, while nothing here holds
    // Alpha. That gives the two cases: a sensor that is gone, and one that exists outside the
    // scene.
    const TNodeRef kept = Viewer.Scene.AnimationTimeSensor("Gamma");
    // The scene is told before nodes may be freed, and told to look at its nodes again after the
    // removal.
    Viewer.Scene.BeforeNodesFree();
    root.FdChildren.Remove(alpha);
    root.FdChildren.Remove(kept.Get());
    Viewer.Scene.ChangedAll();

    // Alpha's button went with its node. The long name and Gamma remain, so Gamma has moved from
    // index 2 to 1.
    ASSERT_EQ(Buttons().size(), 2u);
    EXPECT_EQ(Buttons()[1]->AnimationName, "Gamma");
    const TCapturedWarnings warnings;
    Buttons()[1]->DoClick();
    EXPECT_THAT(warnings.Texts(), ElementsAre("Named Animations: Animation \"Gamma\" no longer exists, it was removed "
                                              "from scene since loading"));
    EXPECT_EQ(Viewer.Scene.CurrentAnimation(), nullptr);
}

TEST(NamedAnimationsList, TakesWhatTheWindowLeavesBelowTheControlsAbove)
{
    RegisterViewerLayers();
    for (const int height : {1000, 500, 400}) {
        TTarnWindow window;
        window.Visible = false;
        window.SetHeight(height);
        TViewer viewer(window, {});
        viewer.Open();
        viewer.LoadSceneCore(LoadNode("#X3D V3.2 utf8\nPROFILE Interchange\nDEF A TimeSensor { } DEF B TimeSensor { }",
                                      "", "model/x3d+vrml"),
                             "", false);
        const TNamedAnimationsUi& panel = *viewer.AnimationsPanel.Panel();
        const TTarnVerticalGroup& buttons = *panel.AnimationsScrollGroup();
        // What is left below 470 units of other controls. At a scale of 1, heights of 1000, 500
        // and 400 leave 530, 30 and -70, and the last is clamped to an empty list.
        const float room = static_cast<float>(window.Container().PixelsHeight()) / panel.UIScale() - 470;
        EXPECT_GT(buttons.EffectiveHeight(), 0);
        EXPECT_EQ(panel.AnimationsScrollView()->EffectiveHeight(), std::clamp(room, 0.0f, buttons.EffectiveHeight()))
            << height;
        if (room > 0) {
            EXPECT_GT(panel.AnimationsScrollView()->EffectiveWidth(), buttons.EffectiveWidth()) << "a scroll bar";
        }
    }
}

} // namespace
} // namespace tarn
