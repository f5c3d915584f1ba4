/*
 * Works the stock controls much as a user would and checks their values, layout and drawing. Tests
 * on the Controls fixture share an input container, a callback that counts its calls, and a helper
 * that pastes through the clipboard. The TEditedLine tests press keys straight into a single line
 * of text, with no container around it. The drawing tests use a TTestContainer, where frames can
 * be rendered and pixels counted. Since the pointer decides which control gets keys, many tests
 * place it and run a tick before they type.
 */
#include "base/component/ComponentClass.h"
#include "base/component/ComponentRegistry.h"
#include "base/component/Design.h"
#include "fonts/Font.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/TestContainer.h"
#include "support/Warnings.h"
#include "ui/controls/Button.h"
#include "ui/controls/Checkbox.h"
#include "ui/controls/DesignControl.h"
#include "ui/controls/ImageControl.h"
#include "ui/controls/Mask.h"
#include "ui/controls/NumberEdits.h"
#include "ui/controls/PackedGroup.h"
#include "ui/controls/ScrollView.h"
#include "ui/controls/Sliders.h"
#include "ui/controls/TimerControl.h"
#include "ui/dialogs/DialogViews.h"
#include "ui/menu/OnScreenMenu.h"
#include "ui/text/Clipboard.h"
#include "ui/theme/ControlsImages.h"

namespace tarn {
namespace {

using enum TKey;

class Controls : public testing::Test {
protected:
    void Paste(const std::string& text)
    {
        Clipboard().SetAsText(text);
        // Ctrl is held in the container while V is typed, so the shortcut is met through the keys
        // that are down. The key string is the control character of V, the 22nd letter: 0x16.
        Screen.PressKey(keyCtrl);
        Screen.TypeKey(keyV, "\x16");
        Screen.ReleaseKey(keyCtrl);
    }

    int Calls = 0;
    // It captures the fixture and is declared before Screen, so it outlives the controls that call
    // it.
    TUiNotifyEvent Count = [this](TTarnUserInterface&) { ++Calls; };
    TInputContainer Screen;
};

TEST_F(Controls, ClicksNeedTheReleaseInside)
{
    auto& button = Screen.Add<TTarnButton>();
    button.OnClick = Count;
    auto& checkbox = Screen.Add<TTarnCheckbox>();
    checkbox.SetTranslation({100, 0});

    // Each round presses one control and releases over the other: 5 then 105, and 105 then 5.
    for (const float x : {5.0f, 105.0f}) {
        Screen.PressMouse({x, 5});
        Screen.ReleaseMouse({110 - x, 5});
    }
    EXPECT_EQ(Calls, 0);
    EXPECT_FALSE(button.Pressed() || checkbox.Checked());

    Screen.Click({5, 5});
    Screen.Click({105, 5});
    EXPECT_EQ(Calls, 1);
    EXPECT_TRUE(checkbox.Checked());
}

TEST_F(Controls, LabelWrapsAndOutlivesItsFont)
{
    auto& label = Screen.Add<TTarnLabel>();
    label.SetCaption("çığ düşer şimdi");
    const float width = label.EffectiveWidth();

    auto font = std::make_unique<TTarnFont>(Font_Default3D_MonoB());
    label.SetCustomFont(font.get());
    label.SetMaxWidth(width / 2);
    EXPECT_GT(label.EffectiveHeight(), 2 * font->Height());

    // The label holds a plain pointer to a font it does not own. Once the font is gone, it has to
    // measure with another one and still keep to the maximum width.
    font.reset();
    EXPECT_LE(label.EffectiveWidth(), width / 2);
}

TEST_F(Controls, GroupFollowsItsChildren)
{
    auto& row = Screen.Add<TTarnHorizontalGroup>();
    row.SetPadding(5);
    row.SetSpacing(2);
    for (const float width : {10, 20, 30}) {
        row.InsertFront(row.Create<TTarnUserInterface>());
        row.Controls().back()->SetWidth(width);
    }
    // Widths 10 + 20 + 30, two spacings of 2 and two paddings of 5 make 74. The third child starts
    // at 5 + 10 + 2 + 20 + 2 = 39.
    EXPECT_EQ(row.EffectiveWidth(), 74);
    EXPECT_EQ(row.Controls(2).Translation().X, 39);

    row.Controls(1).SetExists(false);
    // A hidden child takes its spacing along: 10 + 30 + 2 + 10 = 52.
    EXPECT_EQ(row.EffectiveWidth(), 52);
}

TEST_F(Controls, GroupPacksRightToLeftAndAlignsAcrossTheRow)
{
    auto& row = Screen.Add<TTarnHorizontalGroup>();
    row.SetPadding(5);
    row.SetSpacing(2);
    row.SetLeftToRight(false);
    for (const auto& [width, height] : {std::pair(10, 4), {20, 8}, {30, 12}}) {
        row.InsertFront(row.Create<TTarnUserInterface>());
        row.Controls().back()->SetWidth(width);
        row.Controls().back()->SetHeight(height);
    }
    EXPECT_EQ(row.EffectiveWidth(), 74);
    // The tallest child, 12, plus both paddings.
    EXPECT_EQ(row.EffectiveHeight(), 22);
    // The first child stands at the right edge: 74 - 5 - 10 = 59. The next ones follow to its
    // left: 59 - 2 - 20 = 37 and 37 - 2 - 30 = 5.
    for (const auto& [index, left] : {std::pair(0, 59), {1, 37}, {2, 5}})
        EXPECT_EQ(row.Controls(index).RenderRect().Left - row.RenderRect().Left, left) << index;

    // The child looked at is 8 high in an inner height of 12. It lies at the padding of 5, at 5 +
    // (12 - 8) / 2 = 7, or at 22 - 5 - 8 = 9.
    for (const auto& [alignment, bottom] :
         {std::pair(TVerticalPosition::vpBottom, 5), {TVerticalPosition::vpMiddle, 7}, {TVerticalPosition::vpTop, 9}}) {
        // It shows from the next frame on.
        row.SetAlignment(alignment);
        Screen.EventBeforeRender();
        EXPECT_EQ(row.Controls(1).RenderRect().Bottom - row.RenderRect().Bottom, bottom) << static_cast<int>(alignment);
    }

    // With no child that exists, what is left is both paddings less one spacing.
    for (TTarnUserInterface* child : row.Controls())
        child->SetExists(false);
    EXPECT_EQ(row.EffectiveWidth(), 8);
}

TEST_F(Controls, GroupFromADesignIsPackedAndScaled)
{
    constexpr std::string_view Design = R"({"$$ClassName": "TTarnHorizontalGroup", "Name": "Group1",
        "Padding": 5, "Spacing": 2, "$Children": [{"$$ClassName": "TTarnUserInterface", "Width": 10},
        {"$$ClassName": "TTarnUserInterface", "Width": 20}, {"$$ClassName": "TTarnUserInterface", "Width": 30}]})";

    auto& group = dynamic_cast<TTarnUserInterface&>(StringToComponent(Design, Screen));
    // The group has its packed width as soon as it is loaded, before it is inserted among the
    // container's controls.
    EXPECT_EQ(group.EffectiveWidth(), 74);
    for (const auto& [index, x] : {std::pair(0, 5), {1, 17}, {2, 39}})
        EXPECT_EQ(group.Controls(index).Translation().X, x);

    Screen.SetUIScaling(TUIScaling::usDpiScale);
    Screen.SetDpi(144);
    Screen.Controls().InsertFront(group);
    // At 144 dpi the scale is 144 / 96 = 1.5, and 74 * 1.5 = 111.
    EXPECT_EQ(group.RenderRect().Width, 111);
    // The first group still holds the name Group1 under the same owner, so the second copy is
    // given the next free number.
    EXPECT_EQ(StringToComponent(Design, Screen).Name(), "Group2");
}

TEST_F(Controls, DesignsKeepValuesThatOtherSettingsBound)
{
    TTarnScrollViewManual view, viewCopy;
    view.SetCompleteSize(400);
    view.SetScroll(250);
    // Properties are read one at a time, so the scroll may arrive while the complete size is still
    // at its default. It must not be cut to that bound for good.
    InternalAssignUsingSerialization(viewCopy, view);
    EXPECT_EQ(viewCopy.Scroll(), 250);

    TTarnFloatEdit edit, editCopy;
    edit.SetDecimalDigits(4);
    // This value is exact in binary, so the text can differ only if it is rounded to too few
    // digits before the digit count is known.
    edit.SetValue(1.0625f);
    InternalAssignUsingSerialization(editCopy, edit);
    EXPECT_EQ(editCopy.Text(), "1.0625");
}

TEST_F(Controls, OneThatItsHandlerDestroysIsLeftAlone)
{
    const TCapturedWarnings warnings;
    // Takes whatever follows the sender, so one handler fits both the press and the update events.
    const auto destroy = [](TTarnUserInterface& sender, auto&&...) { sender.Free(); };

    Screen.Add<TTarnButton>().OnPress = destroy;
    // The button is gone when its handler returns, and the press still counts as handled.
    EXPECT_TRUE(Screen.PressMouse({5, 5}));

    auto& dialog = Screen.Create<TViewDialogYesNo>();
    dialog.OnPress = destroy;
    // Y would otherwise answer the dialog, so the key's normal work has to stop once the handler
    // has freed the dialog.
    EXPECT_TRUE(dialog.Press(InputKey({}, keyY, "y")));

    auto& timer = Screen.Add<TTarnTimer>();
    timer.OnUpdate = destroy;
    // OnUpdate destroys the timer first, so a count above 0 would mean that it went on working
    // after its own end.
    timer.OnTimer = Count;
    Screen.Add<TTarnEdit>().OnUpdate = destroy;
    Screen.Add<TTarnScrollView>().OnUpdate = destroy;
    Screen.Add<TTarnOnScreenMenu>().OnUpdate = destroy;
    Screen.Tick();
    EXPECT_EQ(Calls, 0);
    EXPECT_EQ(Screen.Controls().Count(), 0u);
}

TEST_F(Controls, SliderSnapsAndWritesItsVariable)
{
    float value = 0;
    Screen.Add<TTarnFloatSlider>(&value, -1, 1, Count).SetMultipleOf(0.5f);

    // The track starts at 15 and is 170 long, so an eighth of it means -1 + 2 * 0.125 = -0.75.
    // That is midway between two multiples of 0.5, and -1 is chosen.
    Screen.Click({15 + 170 * 0.125f, 10});
    EXPECT_EQ(value, -1);
    // The value is already at its minimum and stays there, so the step to the right ends at -0.5.
    Screen.TypeKey(keyArrowLeft);
    Screen.TypeKey(keyArrowRight);
    EXPECT_EQ(value, -0.5f);
    EXPECT_EQ(Calls, 3);
}

TEST_F(Controls, ScrollViewScrollsAndRests)
{
    auto& view = Screen.Add<TTarnScrollViewManual>();
    view.SetHeight(200);
    view.SetPageSize(100);
    view.SetCompleteSize(400);
    Screen.Tick();
    // A page of 100 out of 400 gives a slider of 200 * 100 / 400 = 50. With no scroll it stands at
    // the top, and as y grows upwards its bottom is 200 - 50 = 150.
    EXPECT_EQ(view.ScrollbarSliderRect(), TFloatRectangle(80, 150, 20, 50));

    Screen.TurnWheel(-1);
    EXPECT_EQ(view.Scroll(), 20);
    // This point is on the bar below the slider, so the click moves by one page: 20 + 100 = 120.
    Screen.Click({90, 10});
    EXPECT_EQ(view.Scroll(), 120);
    Screen.TypeKey(keyEnd);
    // The end is the complete size less one page, 400 - 100.
    EXPECT_EQ(view.Scroll(), 300);

    view.SetCompleteSize(50);
    // Content shorter than a page leaves no room to scroll, so the old position of 300 is pulled
    // back to 0 at once.
    EXPECT_EQ(view.Scroll(), 0);
    Screen.Tick();
    // The tick before this line absorbs the redraws caused by the new size; a view at rest must
    // then ask for none.
    Screen.Invalidations = 0;
    Screen.Tick();
    EXPECT_EQ(Screen.Invalidations, 0);
}

TEST_F(Controls, TimerCatchesUp)
{
    auto& timer = Screen.Add<TTarnTimer>();
    timer.OnTimer = Count;
    timer.CounteractDelays = true;
    timer.SetIntervalSeconds(0.1);
    Screen.Tick(0.35);
    // 0.35 s holds three whole intervals of 0.1, and each gets its own call.
    EXPECT_EQ(Calls, 3);

    // With a negative interval, even a tick of the default length fires the timer.
    timer.SetIntervalSeconds(-1);
    Screen.Tick();
    EXPECT_EQ(Calls, 4);
}

TEST_F(Controls, NumberEditFiltersAndClamps)
{
    auto& edit = Screen.Add<TTarnFloatEdit>();
    Screen.MoveMouse({5, 5});
    Screen.Tick();
    // The comma is taken as the decimal point, while the letters and the line break are dropped,
    // which leaves 1.5.
    Paste("1,ğx5\n");
    EXPECT_FALSE(Screen.TypeKey(keyNone, "ş"));
    EXPECT_EQ(edit.Value(), 1.5f);

    // The bound is lowered under a value already entered. The text is brought within it once the
    // pointer has left the edit and a tick has passed.
    edit.Max = 1.25f;
    Screen.MoveMouse({300, 200});
    Screen.Tick();
    EXPECT_EQ(edit.Text(), "1.25");
}

TEST_F(Controls, CaretRedrawsOnlyWhenItBlinks)
{
    Screen.Add<TTarnEdit>();
    Screen.MoveMouse({5, 5});
    Screen.Tick();
    EXPECT_FALSE(Screen.AllowSuspendForInput());

    Screen.Invalidations = 0;
    // Seven ticks of 0.1 s span a single blink. Redrawing in each of them would count 7.
    for (int i = 0; i < 7; ++i)
        Screen.Tick(0.1);
    EXPECT_EQ(Screen.Invalidations, 1);
}

TEST_F(Controls, InputDialogTakesWholeCharacters)
{
    TViewDialogInput dialog;
    dialog.MinLength = 2;
    Screen.PushView(&dialog);

    // One character but two bytes in UTF-8. Enter is refused at a minimum of 2, which a count of
    // bytes would have let through. Escape has no effect either, as cancelling was not enabled.
    Screen.TypeKey(keyNone, "ı");
    Screen.TypeKey(keyEnter, "\r");
    Screen.TypeKey(keyEscape, "\x1B");
    EXPECT_FALSE(dialog.Answered());

    // Of the control characters, one erases, and it takes the whole ş, not just one of its two
    // bytes. The final \r accepts the two characters left.
    for (const char* typed : {"ğ", "ş", "\x7F", "\t", "\b", "\r"})
        Screen.TypeKey(keyNone, typed);
    EXPECT_EQ(dialog.Answer(), "ığ");
    EXPECT_EQ(Screen.ViewStackCount(), 0u);
}

TEST(EditedLine, KeysMoveSelectAndReplace)
{
    using enum TModifierKey;
    struct TStep {
        TKey Key;
        std::string KeyString;
        TModifierKeys Modifiers;
        /// The text after the step, with [ and ] around the selection, or | at the caret.
        std::string Expected;
    };
    const std::vector<TStep> steps = {
        {keyHome, "", {}, "|çağ"},
        {keyNone, "x", {}, "x|çağ"},
        {keyArrowRight, "", mkShift, "x[ç]ağ"},
        {keyNone, "ü", {}, "xü|ağ"},
        {keyEnd, "", mkShift, "xü[ağ]"},
        {keyArrowLeft, "", {}, "xü|ağ"},
        {keyArrowLeft, "", mkShift, "x[ü]ağ"},
        {keyBackSpace, "\b", {}, "x|ağ"},
        {keyDelete, "\x7F", {}, "x|ğ"},
        {keyArrowRight, "", {}, "xğ|"},
        {keyArrowRight, "", {}, "xğ|"},
        {keyA, "\x01", mkCtrl, "[xğ]"},
        {keyNone, "file:///b.x3dv", {}, "file:///b.x3dv|"},
        {keyHome, "", mkShift, "[file:///b.x3dv]"},
        {keyEnd, "", {}, "file:///b.x3dv|"},
        {keyBackSpace, "\b", mkCtrl, "file:///b.|"},
        {keyBackSpace, "\b", mkCtrl, "file:///|"},
        {keyNone, "çağ iki  ", {}, "file:///çağ iki  |"},
        {keyBackSpace, "\b", mkCtrl, "file:///çağ |"},
        {keyArrowLeft, "", {}, "file:///çağ| "},
        {keyArrowLeft, "", mkShift, "file:///ça[ğ] "},
        {keyBackSpace, "\b", mkCtrl, "file:///ça| "},
        {keyHome, "", {}, "|file:///ça "},
        {keyBackSpace, "\b", mkCtrl, "|file:///ça "},
        {keyArrowRight, "", mkCtrl, "file|:///ça "},
        {keyArrowRight, "", {mkCtrl, mkShift}, "file[:///ça] "},
        {keyArrowLeft, "", {mkCtrl, mkShift}, "file[:///]ça "},
        {keyArrowLeft, "", mkCtrl, "|file:///ça "},
        {keyDelete, "\x7F", mkCtrl, "|:///ça "},
        {keyDelete, "\x7F", mkCtrl, "| "},
    };

    TEditedLine line;
    line.SetText("çağ");
    for (const TStep& step : steps) {
        // The last argument limits the length in characters, and 0 sets no limit.
        line.Press(InputKey({}, step.Key, step.KeyString, step.Modifiers), AllChars, 0);
        std::string shown = line.Text();
        if (line.HasSelection()) {
            // The closing bracket goes in first, since the opening one would shift the end by one.
            // Positions are byte offsets, so one inside a two-byte letter would spoil the shown
            // text.
            shown.insert(line.SelectionEnd(), "]");
            shown.insert(line.SelectionStart(), "[");
        } else
            shown.insert(line.Caret(), "|");
        EXPECT_EQ(shown, step.Expected) << static_cast<int>(step.Key) << " " << step.KeyString;
    }
}

TEST(EditedLine, ClipboardWorksOnTheSelectionOrTheWholeText)
{
    using enum TModifierKey;
    // The key string is empty, so the shortcuts have to be known by key and modifier alone.
    const auto ctrl = [](TKey key) { return InputKey({}, key, "", mkCtrl); };
    TEditedLine line;
    line.SetText("bir iki");
    line.Press(ctrl(keyC), AllChars, 0);
    EXPECT_EQ(Clipboard().GetAsText(), "bir iki");

    line.Press(InputKey({}, keyHome, ""), AllChars, 0);
    for (int i = 0; i < 3; ++i)
        line.Press(InputKey({}, keyArrowRight, "", mkShift), AllChars, 0);
    EXPECT_EQ(line.Press(ctrl(keyX), AllChars, 0), TTextEdit::Changed);
    EXPECT_EQ(line.Text(), " iki");
    EXPECT_EQ(Clipboard().GetAsText(), "bir");

    // With nothing selected a paste replaces all, as an address pasted into a prompt does.
    line.Press(ctrl(keyV), AllChars, 0);
    EXPECT_EQ(line.Text(), "bir");
    // Typing over a selection counts the characters that stay.
    line.Press(InputKey({}, keyArrowLeft, "", mkShift), AllChars, 0);
    // Two characters stay and the limit is 3, so just the first of the three typed ones fits.
    // After that the text is full, and the next key is not handled.
    EXPECT_EQ(line.Press(InputKey({}, keyNone, "xyz"), AllChars, 3), TTextEdit::Changed);
    EXPECT_EQ(line.Text(), "bix");
    EXPECT_EQ(line.Press(InputKey({}, keyNone, "y"), AllChars, 3), TTextEdit::NotHandled);
}

TEST_F(Controls, TypedAddressReplacesTheSelectedOne)
{
    TViewDialogInput dialog;
    dialog.CanCancel = true;
    dialog.SetAnswer("file:///a/scene.x3dv");
    Screen.PushView(&dialog);

    Screen.PressKey(keyCtrl);
    Screen.TypeKey(keyA, "\x01");
    Screen.ReleaseKey(keyCtrl);
    // The whole address comes in one key event, as pasted or composed text may, and replaces what
    // Ctrl+A selected.
    Screen.TypeKey(keyNone, "file:///a/second.x3dv");
    Screen.TypeKey(keyHome);
    Screen.TypeKey(keyNone, "x");
    Screen.TypeKey(keyEnd);
    // Removes the last letter of the address, which shows that End went past the "x" just put at
    // the front.
    Screen.TypeKey(keyBackSpace, "\b");
    Screen.TypeKey(keyEnter, "\r");
    EXPECT_EQ(dialog.Answer(), "xfile:///a/second.x3d");
    EXPECT_FALSE(dialog.AnswerCancelled());
}

TEST_F(Controls, ChoiceDialogIgnoresCase)
{
    TViewDialogChoice dialog;
    dialog.ButtonCaptions = {"Evet", "Hayır"};
    dialog.ButtonChars = U"eh";
    Screen.PushView(&dialog);

    Screen.TypeKey(keyEscape, "\x1B");
    // The answer is the character as listed in ButtonChars, not as typed.
    Screen.TypeKey(keyH, "H");
    EXPECT_EQ(dialog.Answer(), U'h');
}

TEST_F(Controls, MenuKeysSkipTextLines)
{
    auto& menu = Screen.Add<TTarnOnScreenMenu>();
    menu.CaptureAllEvents = true;
    EXPECT_EQ(menu.CurrentItem(), -1);
    // An entry without a callback argument is a line of text that cannot become current; the third
    // entry has an empty callback and still can.
    menu.Add("Işıklar");
    menu.Add("Bir", Count);
    menu.Add("İki", TUiNotifyEvent());

    EXPECT_FALSE(Screen.TypeKey(keyEnter));
    // With no current item, Up goes to the last one. Down then wraps round to index 0, a text
    // line, and moves on to index 1.
    Screen.TypeKey(keyArrowUp);
    EXPECT_EQ(menu.CurrentItem(), 2);
    Screen.TypeKey(keyArrowDown);
    Screen.TypeKey(keyEnter);
    EXPECT_EQ(Calls, 1);
}

TEST_F(Controls, DesignRefusesToLoadItself)
{
    const TTemporaryFolder folder;
    const std::string path = folder.Path("inner");
    // The design's content is a design with the same address, so each load would start another;
    // the depth limit breaks the chain.
    folder.Write("inner", R"({"$$ClassName": "TTarnDesign", "Url": ")" + path + "\"}");

    auto& design = Screen.Add<TTarnDesign>();
    EXPECT_THROW(design.SetUrl(path), EMaximumDesignDepth);

    folder.Write("inner", R"({"$$ClassName": "TTarnLabel", "Name": "Title", "Text": ["Başlık"]})");
    // No address is passed, so the one whose loading failed must have been kept.
    design.ReloadUrl();
    EXPECT_EQ(design.FindRequiredComponent<TTarnLabel>("Title").Caption(), "Başlık");
    // One of another class is refused, and the design named.
    design.SetName("Outer");
    EXPECT_ERROR(design.FindRequiredComponent<TTarnButton>("Title"), EComponentNotFound,
                 "Cannot find component named \"Title\" in design \"Outer\"");
}

TEST_F(Controls, NewOnesHaveTheirPublishedDefaults)
{
    for (const TRegisteredComponent& entry : RegisteredComponents()) {
        if (!entry.ComponentClass->InheritsFrom(TTarnUserInterface::StaticClass()))
            continue;
        const auto control = entry.ComponentClass->Create();
        // Writes the fresh control into a second one of its class, which lives until the end of
        // this statement. Every registered control class must get through this without an
        // exception.
        InternalAssignUsingSerialization(*entry.ComponentClass->Create(), *control);
        for (const TPropInfo& property : control->Class().Properties())
            EXPECT_TRUE(property.Name == "Text" || PropertyHasDefaultValue(*control, property, true))
                << control->ClassName() << "." << property.Name;
    }
}

TEST(ControlsDrawing, ImagesKeepTheirProportions)
{
    TTestContainer screen;
    const TTarnImage& wide = ControlsImage(TControlsImage::SliderBackground);
    auto& image = screen.Add<TTarnImageControl>();
    image.SetImage(&wide);
    image.SetStretch(true);
    image.SetProportionalScaling(TProportionalScaling::psFit);
    // The image is twice as wide as it is high and the control is 100 by 100. Fit keeps it inside,
    // at 100 by 50, and enclose covers the control, at 200 by 100.
    EXPECT_EQ(image.RenderRect(), TFloatRectangle(0, 0, 100, 50));
    image.SetProportionalScaling(TProportionalScaling::psEnclose);
    EXPECT_EQ(image.RenderRect(), TFloatRectangle(0, 0, 200, 100));
}

TEST(ControlsDrawing, EditShowsTheDotOfCapitalI)
{
    TTestContainer screen;
    auto& edit = screen.Add<TTarnEdit>();
    const auto whitePixels = [&](const char* text) {
        edit.SetText(text);
        screen.DrawFrame();
        return CountPixels(screen.Rect(), {255, 255, 255, 255});
    };
    // Letters cover the white ground, so the extra dot leaves fewer white pixels. Each call sets
    // its text and draws anew, so the order of evaluation does not matter.
    EXPECT_LT(whitePixels("İ"), whitePixels("I"));
}

TEST(ControlsDrawing, ModalDialogScrollsAndAnswersByButton)
{
    TTestContainer screen;
    TViewDialogYesNo dialog;
    dialog.Text.assign(40, "Uzun bir ileti");
    dialog.BackgroundScreenshot = true;
    // The dialog is started by hand and is not on the view stack, so it must not try to pop itself
    // when answered.
    dialog.PopOnAnswered = false;
    // The screen is saved before the dialog is inserted, so the dialog is not part of its own
    // background.
    dialog.SaveScreenIfNecessary(screen);
    dialog.Start();
    screen.Controls().InsertFront(dialog);
    screen.Tick();
    screen.DrawFrame();

    const TTarnUserInterface& box = *dialog.Controls().back();
    const auto& text = dynamic_cast<TTarnScrollView&>(box.Controls(0));
    EXPECT_EQ(box.EffectiveHeight(), 280);
    EXPECT_TRUE(text.ScrollbarVisible());
    // The End key goes to what is under the pointer, so the pointer is put over the text first.
    screen.MoveMouse(text.RenderRect().Center());
    screen.TypeKey(keyEnd);
    EXPECT_GT(text.Scroll(), 0);

    screen.Click(box.Controls().back()->RenderRect().Center());
    EXPECT_TRUE(dialog.Answered() && dialog.Answer());
    // Pairs with the Start above, as no view stack does it here.
    dialog.Stop();
}

TEST(ControlsDrawing, MaskCutsItsChildren)
{
    TTestContainer screen;
    auto& mask = screen.Add<TTarnMask>();
    auto& hole = mask.Create<TTarnRectangleControl>();
    hole.SetWidth(30);
    // Put into Mask(), the rectangle serves as the shape; inserted into the mask control itself it
    // would be drawn as content.
    mask.Mask().InsertFront(hole);
    mask.InsertFront(mask.Create<TTarnRectangleControl>());

    screen.DrawFrame();
    // The content fills 100 by 100 and the shape covers 30 by 100 of it. By default the content
    // shows outside the shape, 70 * 100 pixels; the other mode shows the 30 * 100 inside.
    EXPECT_EQ(CountPixels(screen.Rect(), {255, 255, 255, 255}), 7000u);
    mask.SetMaskRendering(TMaskRendering::mrChildrenWhereMask);
    screen.DrawFrame();
    EXPECT_EQ(CountPixels(screen.Rect(), {255, 255, 255, 255}), 3000u);
}

} // namespace

} // namespace tarn
