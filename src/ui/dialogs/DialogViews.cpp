/*
 * Implements the ready-made dialogs: a notice, a yes or no question, a choice among characters and
 * a line of text. Each one adds its buttons in InitializeButtons, which the base calls in Start,
 * and turns both clicks and keys into the same private step. That step stores the answer and then
 * calls DoAnswered, which may pop the view, so the storing has to come first. The Press overrides
 * let the base handle the event first and return true in every case, so nothing behind the dialog
 * receives it.
 */
#include "ui/dialogs/DialogViews.h"

#include "base/component/Property.h"
#include "base/text/Strings.h"
#include "base/text/Unicode.h"

namespace tarn {

// Read when the buttons are made, so a change shows from the next Start of a dialog.
std::string DialogCaptionOK = "OK";
std::string DialogCaptionCancel = "Cancel";
std::string DialogCaptionYes = "Yes";
std::string DialogCaptionNo = "No";

namespace {

bool IsCharacter(const TInputPressRelease& event, char32_t c)
{
    // The event type is tested first, so that events other than keys never match.
    return event.EventType == TInputPressReleaseType::itKey && SameText(event.KeyString, UnicodeCharToString(c));
}

} // namespace

const TComponentClass& TViewDialogOK::StaticClass()
{
    static const auto description = DescribeComponent<TViewDialogOK, TViewDialog>();
    return description;
}

void TViewDialogOK::InitializeButtons()
{
    AddButton(DialogCaptionOK, [this] { DoAnswered(); });
}

bool TViewDialogOK::Press(const TInputPressRelease& event)
{
    // The base may run code that destroys the dialog, so this is checked before any member is
    // used.
    const TObserver<TViewDialog> alive(this);
    TViewDialog::Press(event);
    if (!alive)
        return true;

    if (IsCharacter(event, CharEnter) || IsCharacter(event, CharEscape))
        DoAnswered();
    return true;
}

const TComponentClass& TViewDialogYesNo::StaticClass()
{
    static const auto description = DescribeComponent<TViewDialogYesNo, TViewDialog>();
    return description;
}

void TViewDialogYesNo::InitializeButtons()
{
    // Buttons are added from left to right, which puts Yes at the right.
    AddButton(DialogCaptionNo, [this] { Choose(false); });
    AddButton(DialogCaptionYes, [this] { Choose(true); });
}

void TViewDialogYesNo::Choose(bool answer)
{
    FAnswer = answer;
    DoAnswered();
}

bool TViewDialogYesNo::Press(const TInputPressRelease& event)
{
    const TObserver<TViewDialog> alive(this);
    TViewDialog::Press(event);
    if (!alive)
        return true;

    if (event.IsKey(TKey::keyY) || event.IsKey(TKey::keyEnter))
        Choose(true);
    else if (event.IsKey(TKey::keyN) || event.IsKey(TKey::keyEscape))
        Choose(false);
    return true;
}

const TComponentClass& TViewDialogChoice::StaticClass()
{
    static const auto description = DescribeComponent<TViewDialogChoice, TViewDialog>();
    return description;
}

void TViewDialogChoice::InitializeButtons()
{
    // Checked before the loop, which indexes both lists by the length of ButtonChars.
    Check(ButtonCaptions.size() == ButtonChars.size(),
          "In TViewDialogChoice, ButtonCaptions must have the same length as ButtonChars");
    for (size_t i = 0; i < ButtonChars.size(); ++i)
        AddButton(ButtonCaptions[i], [this, answer = ButtonChars[i]] { Choose(answer); });
}

void TViewDialogChoice::Choose(char32_t answer)
{
    FAnswer = answer;
    DoAnswered();
}

bool TViewDialogChoice::Press(const TInputPressRelease& event)
{
    const TObserver<TViewDialog> alive(this);
    TViewDialog::Press(event);
    if (!alive)
        return true;

    // The answer is the character as listed, not as typed: with "yn", typing Y answers y. An
    // Escape listed among the characters is found here, whatever AllowCancel says.
    const auto typed = std::ranges::find_if(ButtonChars, [&](char32_t c) { return IsCharacter(event, c); });
    if (typed != ButtonChars.end())
        Choose(*typed);
    else if (AllowCancel && IsCharacter(event, CharEscape))
        Choose(CharEscape);
    return true;
}

const TComponentClass& TViewDialogInput::StaticClass()
{
    static const auto description = DescribeComponent<TViewDialogInput, TViewDialog>();
    return description;
}

void TViewDialogInput::InitializeButtons()
{
    if (CanCancel)
        AddButton(DialogCaptionCancel, [this] { Cancel(); });
    AddButton(DialogCaptionOK, [this] { Confirm(); });
}

void TViewDialogInput::Confirm()
{
    // With a MinLength of 3, "  ab " counts as 2 and is turned down without a message. Refusal is
    // then asked about the untrimmed answer.
    if (StringLength(Trim(Answer())) < MinLength)
        return;
    if (Refusal)
        if (std::string reason = Refusal(Answer()); !reason.empty()) {
            // Starts from Text rather than from what is shown, so that reasons from repeated
            // attempts do not pile up.
            TTarnStringList text = Text;
            text.push_back("");
            text.push_back(std::move(reason));
            ShowText(std::move(text));
            return;
        }

    FAnswerCancelled = false;
    DoAnswered();
}

void TViewDialogInput::Cancel()
{
    // Escape comes here even when there is no Cancel button, hence the test.
    if (!CanCancel)
        return;

    FAnswerCancelled = true;
    DoAnswered();
}

void TViewDialogInput::Edit(const TInputPressRelease& event)
{
    EditInput(event, AllowedChars, MaxLength);
}

bool TViewDialogInput::Press(const TInputPressRelease& event)
{
    const TObserver<TViewDialog> alive(this);
    TViewDialog::Press(event);
    if (!alive)
        return true;

    // Enter and Escape are taken out first, so they never reach the edited text.
    if (IsCharacter(event, CharEnter))
        Confirm();
    else if (IsCharacter(event, CharEscape))
        Cancel();
    else
        Edit(event);
    return true;
}

} // namespace tarn
