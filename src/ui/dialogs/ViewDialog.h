#pragma once

#include "base/text/Strings.h"
#include "ui/View.h"
#include "ui/text/TextEditing.h"

namespace tarn {

class TDialogBox;
class TTarnButton;

/// Base of the message dialogs: a view that takes all input, and shows a box over whatever is behind it. Its settings
/// count from the next Start, which a modal loop may also call directly.
class TViewDialog : public TTarnView {
    TARN_COMPONENT

    TViewDialog();
    ~TViewDialog() override;

    TTarnStringList Text;
    /// The same lines as one text.
    std::string Caption() const { return GlueStrings(Text, "\n"); }
    void SetCaption(std::string_view caption);
    /// Whether the message has the markup that TRichText reads.
    bool Html = false;
    THorizontalPosition Alignment = THorizontalPosition::hpLeft;

    /// Whether what is behind the box is covered with BackgroundColor.
    bool Background = true;
    const TTarnColor& BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(const TTarnColor& value) { FBackgroundColor = value; }

    /// Puts a picture of the window under a translucent background, for when the other controls are taken away.
    bool BackgroundScreenshot = false;
    /// Takes that picture now instead of in Start.
    void SaveScreenIfNecessary(TTarnContainer& container);

    /// Never goes back to false.
    bool Answered() const { return FAnswered; }
    bool PopOnAnswered = true;

    void Start() override;
    void Stop() override;

protected:
    /// An override calls AddButton for each, from left to right.
    virtual void InitializeButtons() {}
    void AddButton(const std::string& caption, std::function<void()> onClick);

    virtual bool DrawInputText() const { return false; }
    const std::string& InputText() const;
    void SetInputText(std::string text);
    TTextEdit EditInput(const TInputPressRelease& event, const TCharSet& allowedChars, uint32_t maxLength);

    /// In place of Text while the dialog is shown, until the next Start.
    void ShowText(TTarnStringList text);

    void DoAnswered();

private:
    bool ShowsScreenshot() const;
    void AddBackground();

    TDialogBox& FDialog;
    TTarnColor FDefaultBackgroundColor;
    TTarnColor FBackgroundColor;
    std::unique_ptr<TRGBImage> FUnusedSaveScreen;
    TTarnUserInterfaceList FButtons;
    bool FAnswered = false;
};

} // namespace tarn
