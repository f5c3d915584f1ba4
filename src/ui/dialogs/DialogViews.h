#pragma once

#include "ui/dialogs/ViewDialog.h"
#include "ui/text/TextEditing.h"

#include <functional>

namespace tarn {

/// The captions of the buttons, which an application may translate.
extern std::string DialogCaptionOK;
extern std::string DialogCaptionCancel;
extern std::string DialogCaptionYes;
extern std::string DialogCaptionNo;

/// Enter and Escape answer too.
class TViewDialogOK : public TViewDialog {
    TARN_COMPONENT

    bool Press(const TInputPressRelease& event) override;

protected:
    void InitializeButtons() override;
};

/// Y and Enter answer yes, N and Escape no.
class TViewDialogYesNo : public TViewDialog {
    TARN_COMPONENT

    bool Answer() const { return FAnswer; }

    bool Press(const TInputPressRelease& event) override;

protected:
    void InitializeButtons() override;

private:
    void Choose(bool answer);

    bool FAnswer = false;
};

/// Each button answers with its character, and so does typing that; the case of the letters A to Z does not count.
class TViewDialogChoice : public TViewDialog {
    TARN_COMPONENT

    /// Start raises ECheckFailed unless they are equally many.
    TTarnStringList ButtonCaptions;
    std::u32string ButtonChars;
    /// Lets Escape answer, with CharEscape.
    bool AllowCancel = false;

    char32_t Answer() const { return FAnswer; }

    bool Press(const TInputPressRelease& event) override;

protected:
    void InitializeButtons() override;

private:
    void Choose(char32_t answer);

    char32_t FAnswer = 0;
};

/// Asks for a line of text.
class TViewDialogInput : public TViewDialog {
    TARN_COMPONENT

    /// What the user may enter: see EditText.
    TCharSet AllowedChars = AllChars;
    uint32_t MaxLength = 0;
    /// An answer of fewer characters, apart from the white space at its ends, cannot be confirmed.
    uint32_t MinLength = 0;
    /// Why an answer cannot be confirmed, or nothing when it can. The reason is shown under the question, and the
    /// answer stays to be mended.
    std::function<std::string(const std::string& answer)> Refusal;
    bool CanCancel = false;

    const std::string& Answer() const { return InputText(); }
    void SetAnswer(std::string text) { SetInputText(std::move(text)); }
    bool AnswerCancelled() const { return FAnswerCancelled; }

    bool Press(const TInputPressRelease& event) override;

protected:
    void InitializeButtons() override;
    bool DrawInputText() const override { return true; }

private:
    void Confirm();
    void Cancel();
    void Edit(const TInputPressRelease& event);

    bool FAnswerCancelled = false;
};

} // namespace tarn
