/*
 * Declares the one-line edit box, with its settings, its event overrides and the private steps of
 * drawing. FLine owns the text, while the other fields hold how it looks and how it may be edited.
 * Setters for padding, frame and automatic height report chRectangle; those for colours, alignment
 * and placeholder report chRender.
 */
#pragma once

#include "ui/text/TextEditing.h"
#include "ui/text/UserInterfaceFont.h"

namespace tarn {

/// A box for one line of text, edited as TEditedLine tells.
class TTarnEdit : public TTarnUserInterfaceFont {
    TARN_COMPONENT

    static constexpr TTarnColor DefaultUnfocusedColor{0.25f, 0.25f, 0.25f, 1};
    static constexpr TTarnColor DefaultPlaceholderColor{0.75f, 0.75f, 0.75f, 1};

    /// Called after each change by the user.
    TUiNotifyEvent OnChange;

    const std::string& Text() const { return FLine.Text(); }
    /// Puts the caret at the end.
    void SetText(const std::string& value);
    // Gives read-only access to the caret and selection; edits go through SetText or Press.
    const TEditedLine& Line() const { return FLine; }
    bool TextTranslate = true;

    /// Shown while the text is empty.
    const std::string& Placeholder() const { return FPlaceholder; }
    void SetPlaceholder(const std::string& value) { Change(FPlaceholder, value, chRender); }
    bool PlaceholderTranslate = true;

    /// What the user may enter: see EditText.
    TCharSet AllowedChars = AllChars;
    uint32_t MaxLength = 0;

    bool Enabled() const { return FEnabled; }
    // While disabled, the edit passes no input to FLine and shows neither caret nor selection,
    // even when focused.
    void SetEnabled(bool value) { Change(FEnabled, value, chRender); }
    /// On a touch device, shows the platform's keyboard while the edit is focused.
    bool AutoOnScreenKeyboard = false;

    /// Unless it is 0, it is shown in place of each character.
    char32_t PasswordChar() const { return FPasswordChar; }
    // Changes only what is drawn; Text still returns the real characters.
    void SetPasswordChar(char32_t value) { Change(FPasswordChar, value, chRender); }
    THorizontalPosition Alignment() const { return FAlignment; }
    void SetAlignment(THorizontalPosition value) { Change(FAlignment, value, chRender); }

    bool AutoSizeHeight() const { return FAutoSizeHeight; }
    void SetAutoSizeHeight(bool value) { Change(FAutoSizeHeight, value, chRectangle); }
    bool Frame() const { return FFrame; }
    void SetFrame(bool value) { Change(FFrame, value, chRectangle); }
    /// Added to the other two.
    float Padding() const { return FPadding; }
    void SetPadding(float value) { Change(FPadding, value, chRectangle); }
    float PaddingHorizontal() const { return FPaddingHorizontal; }
    void SetPaddingHorizontal(float value) { Change(FPaddingHorizontal, value, chRectangle); }
    float PaddingVertical() const { return FPaddingVertical; }
    void SetPaddingVertical(float value) { Change(FPaddingVertical, value, chRectangle); }

    const TTarnColor& FocusedColor() const { return FFocusedColor; }
    void SetFocusedColor(const TTarnColor& value) { Change(FFocusedColor, value, chRender); }
    const TTarnColor& UnfocusedColor() const { return FUnfocusedColor; }
    void SetUnfocusedColor(const TTarnColor& value) { Change(FUnfocusedColor, value, chRender); }
    const TTarnColor& PlaceholderColor() const { return FPlaceholderColor; }
    void SetPlaceholderColor(const TTarnColor& value) { Change(FPlaceholderColor, value, chRender); }
    const TTarnColor& BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(const TTarnColor& value) { Change(FBackgroundColor, value, chRender); }

    bool Press(const TInputPressRelease& event) override;
    void Update(float secondsPassed, bool& handleInput) override;
    // A caret has to blink, which needs Update to keep running.
    bool AllowSuspendForInput() const override { return !HasCaret(); }
    void SetFocused(bool value) override;
    void Render() override;

    TEditorResize EditorAllowResize() const override;
    std::string GetInternalText() const override { return Text(); }
    // Works through SetText, so OnChange is not called.
    void SetInternalText(const std::string& text) override { SetText(text); }
    void TranslateProperties(const TTranslatePropertyEvent& translate) override;

protected:
    // Called from Press after FLine has taken the change. An override that drops the base call
    // also loses the caret restart, the redraw and OnChange.
    virtual void DoChange();
    void PreferredSize(float& width, float& height) override;

private:
    // Decides the caret, the selection, the text colour and the room for a right-aligned caret, so
    // that these agree.
    bool HasCaret() const { return Focused() && FEnabled; }
    bool UsesOnScreenKeyboard() const;
    void TakeOnScreenKeyboard();
    // Refers to the border of the theme's tiEdit image; it is fetched for each use rather than
    // kept.
    const TBorder& FrameSides() const;
    /// The first `bytes` of the text, as it is shown.
    std::string ShownText(size_t bytes) const;
    // The area is in the scaled coordinates of RenderRect, with frame and horizontal padding
    // already taken off.
    void RenderText(const TFloatRectangle& area) const;

    TEditedLine FLine;
    std::string FPlaceholder;
    char32_t FPasswordChar = 0;
    THorizontalPosition FAlignment = THorizontalPosition::hpLeft;
    // Applies on both sides, on top of the directional padding: 4 here and a PaddingHorizontal of
    // 6 inset the text by 10 on the left and on the right, at scale 1.
    float FPadding = 4;
    float FPaddingHorizontal = 0;
    float FPaddingVertical = 0;
    TTarnColor FFocusedColor = Black;
    TTarnColor FUnfocusedColor = DefaultUnfocusedColor;
    TTarnColor FPlaceholderColor = DefaultPlaceholderColor;
    TTarnColor FBackgroundColor = White;
    bool FEnabled = true;
    bool FAutoSizeHeight = true;
    bool FFrame = true;
    TCaretBlink FCaret;
};

} // namespace tarn
