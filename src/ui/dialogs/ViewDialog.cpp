/*
 * Runs a message dialog as a view: Start puts an optional background in place, makes the buttons
 * anew and inserts the box in front, and Stop takes the box out again. The box is made once with
 * the view and keeps the typed text between runs, while the background controls live until Stop.
 * Derived dialogs supply the buttons and report through DoAnswered.
 */
#include "ui/dialogs/ViewDialog.h"

#include "images/Image.h"
#include "ui/controls/Button.h"
#include "ui/controls/ControlHelpers.h"
#include "ui/controls/ImageControl.h"
#include "ui/controls/RectangleControl.h"
#include "ui/dialogs/DialogBox.h"
#include "ui/text/UIFont.h"

namespace tarn {
namespace {

constexpr float MinButtonWidth = 100;

TTarnColor DialogBackground(const TTarnTheme& theme)
{
    return theme.InternalMessageFallbackLook ? Vector4(theme.BackgroundOpaqueColor, 1) : theme.BackgroundColor;
}

} // namespace

const TComponentClass& TViewDialog::StaticClass()
{
    using T = TViewDialog;
    static const auto description = DescribeComponent<T, TTarnView>({
        ThemedColorProperty<&T::BackgroundColor, &T::SetBackgroundColor, &T::FDefaultBackgroundColor>(
            "BackgroundColorPersistent"),
    });
    return description;
}

// The background colour is copied from the default, so FDefaultBackgroundColor must stay declared
// before it in the header.
TViewDialog::TViewDialog()
    : FDialog(Create<TDialogBox>()), FDefaultBackgroundColor(DialogBackground(Theme())),
      FBackgroundColor(FDefaultBackgroundColor)
{}

TViewDialog::~TViewDialog()
{
    // Called in the body, while the members of this class still exist.
    BeginDestruction();
}

void TViewDialog::SetCaption(std::string_view caption)
{
    Text = CaptionToLines(caption);
}

const std::string& TViewDialog::InputText() const
{
    return FDialog.InputText();
}

void TViewDialog::SetInputText(std::string text)
{
    FDialog.SetInputText(std::move(text));
}

TTextEdit TViewDialog::EditInput(const TInputPressRelease& event, const TCharSet& allowedChars, uint32_t maxLength)
{
    return FDialog.EditInput(event, allowedChars, maxLength);
}

void TViewDialog::ShowText(TTarnStringList text)
{
    FDialog.SetText(std::move(text));
}

bool TViewDialog::ShowsScreenshot() const
{
    // An opaque cover, with W at 1, would hide the picture, so none is taken.
    return Background && BackgroundScreenshot && FBackgroundColor.W != 1;
}

void TViewDialog::SaveScreenIfNecessary(TTarnContainer& container)
{
    if (ShowsScreenshot())
        FUnusedSaveScreen = container.SaveScreen();
}

void TViewDialog::AddBackground()
{
    if (ShowsScreenshot()) {
        auto& screenshot = FreeAtStop().Create<TTarnImageControl>();
        // A picture saved beforehand is used up here. A second Start finds the pointer null and
        // takes a new one.
        screenshot.SetImage(FUnusedSaveScreen ? std::move(FUnusedSaveScreen) : PredictedContainer().SaveScreen());
        screenshot.SetStretch(true);
        screenshot.SetFullSize(true);
        InsertFront(screenshot);
    }

    // Inserted after the picture, so that the translucent colour lies over it.
    auto& cover = FreeAtStop().Create<TTarnRectangleControl>();
    cover.SetColor(FBackgroundColor);
    cover.SetFullSize(true);
    InsertFront(cover);
}

void TViewDialog::AddButton(const std::string& caption, std::function<void()> onClick)
{
    auto& button = Create<TTarnButton>();
    button.SetCaption(caption);
    button.SetMinWidth(MinButtonWidth);
    button.OnClick = [onClick = std::move(onClick)](TTarnUserInterface&) { onClick(); };
    FButtons.push_back(&button);
}

void TViewDialog::Start()
{
    TTarnView::Start();
    if (Background)
        AddBackground();

    // Empties the list before freeing its buttons. Without this, a second Start would append to
    // the old ones and show each button twice.
    for (TTarnUserInterface* earlierButton : std::exchange(FButtons, {}))
        earlierButton->Free();
    // Must come before Initialize, which receives the list that AddButton fills.
    InitializeButtons();
    FDialog.Initialize({Text, Alignment, Html, DrawInputText(), FButtons});

    InsertFront(FDialog);
    if (Theme().InternalMessageFallbackLook)
        ForceFallbackLook(FDialog);
    SetInterceptInput(true);
}

void TViewDialog::Stop()
{
    RemoveControl(FDialog);
    TTarnView::Stop();
}

void TViewDialog::DoAnswered()
{
    // Set before the pop, so that code run by it already sees the dialog as answered. With
    // PopOnAnswered off the view stays, and the caller has to watch Answered.
    FAnswered = true;
    if (PopOnAnswered)
        PredictedContainer().PopView(*this);
}

} // namespace tarn
