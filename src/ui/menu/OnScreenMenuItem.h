#pragma once

#include "ui/controls/Label.h"

namespace tarn {

class TTarnOnScreenMenu;

/// A line of an on-screen menu: a caption, and in a second column the right caption and any other children.
class TTarnOnScreenMenuItem : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnOnScreenMenuItem();

    TUiNotifyEvent OnClick;
    virtual void DoClick();

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    bool CaptionTranslate = true;
    const std::string& RightCaption() const { return FRightCaption; }
    void SetRightCaption(const std::string& value);

    /// A disabled item can be the current one, but not clicked.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { Change(FEnabled, value, chRender); }

    /// Null when the item is in none.
    TTarnOnScreenMenu* Menu() const;
    /// As the user would, with the sound.
    void MakeCurrent();

    /// For the menu, which aligns the second column.
    float LeftColumnWidth();
    void PositionChildren(float leftColumnWidth);

    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    bool Motion(const TInputMotion& event) override;
    void Update(float secondsPassed, bool& handleInput) override;
    void Render() override;
    void TranslateProperties(const TTranslatePropertyEvent& translate) override;

protected:
    void BeforeSizing() override;

private:
    void TakeMenuFont();

    TTarnLabel& FCaptionLabel;
    TTarnLabel& FRightCaptionLabel;
    std::string FCaption;
    std::string FRightCaption;
    float FMenuAnimation = 0;
    bool FEnabled = true;
    bool FClickStarted = false;
};

/// An item that shows "Yes" or "No".
class TTarnOnScreenMenuItemToggle : public TTarnOnScreenMenuItem {
    TARN_COMPONENT

    TTarnOnScreenMenuItemToggle() { SetChecked(false); }

    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    /// Whether a click inverts Checked, before OnClick.
    bool AutoToggle = false;

    void DoClick() override;

private:
    bool FChecked = false;
};

} // namespace tarn
