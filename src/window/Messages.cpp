/*
 * Asks the user through dialogs drawn in an open window, keeping the caller waiting by running the
 * application's loop from inside the call. Dialogs are locals that RunModally shows and takes
 * down, except when MessageOK pushes a view instead. Text and number prompts share AskForText. A
 * number is read from the text twice: by the refusal check while the prompt is open, and again for
 * the result. Prompts without cancel fall back on their initial value if the loop ends unanswered.
 */
#include "window/Messages.h"

#include "base/Guards.h"
#include "base/text/Numbers.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParser.h"
#include "ui/Container.h"
#include "ui/dialogs/DialogViews.h"
#include "window/Application.h"
#include "window/WindowMode.h"

#include <cmath>

namespace tarn {
namespace {

void Fill(TViewDialog& dialog, std::string_view text, TMessageStyle style)
{
    dialog.SetCaption(text);
    dialog.Alignment = style.Alignment;
    dialog.Html = style.Html;
}

/// Tells whether it was answered.
bool RunModally(TTarnWindow& window, TViewDialog& dialog, std::string_view text, TMessageStyle style)
{
    Fill(dialog, text, style);
    dialog.BackgroundScreenshot = true;
    // The dialog is not pushed on the views here but started and stopped by hand, so it must not
    // pop itself when answered.
    dialog.PopOnAnswered = false;
    if (!window.Closed())
        dialog.SaveScreenIfNecessary(window.Container());

    // Keys pressed for the box would otherwise still count as held for the code after it. Declared
    // before the mode, this guard runs after the mode has ended, also when an exception leaves the
    // loop.
    const TScopeExit clearKeys([&] { window.Pressed().Clear(); });
    const TGLMode mode(window);
    // Closing the window, as Alt+F4 or its frame's button asks, closes the box instead, as the platform's own boxes
    // close: as Escape does, which answers or cancels, and does nothing to a box that has to be answered.
    window.OnCloseQuery = [](TTarnContainer& container) {
        container.EventPress(
            InputKey(container.MousePosition(), TKey::keyEscape, std::string(1, char(CharEscape)), {}));
    };
    window.Controls().InsertFront(dialog);
    dialog.Start();

    // Answered is tested first, so no further pass runs once there is an answer. The first
    // argument is false because the loop must not block for input; it is held back only by the
    // frame limit.
    while (!dialog.Answered() && !window.Closed() && Application().ProcessMessage(false, true)) {
    }
    dialog.Stop();
    // Still false if the window closed or the application terminated first, which callers treat
    // like a cancel.
    return dialog.Answered();
}

std::optional<std::string> AskForText(TTarnWindow& window, std::string_view text, const std::string& initial,
                                      const TInputLimits& limits, TMessageStyle style, bool canCancel)
{
    TViewDialogInput dialog;
    dialog.Refusal = limits.Refusal;
    dialog.MinLength = limits.MinLength;
    dialog.MaxLength = limits.MaxLength;
    dialog.AllowedChars = limits.AllowedChars;
    dialog.CanCancel = canCancel;
    dialog.SetAnswer(initial);

    // An unanswered box and a cancelled one both give nothing; an empty text that was confirmed is
    // still an answer.
    if (!RunModally(window, dialog, text, style) || dialog.AnswerCancelled())
        return {};
    return dialog.Answer();
}

std::optional<uint32_t> Cardinal(std::string_view digits)
{
    // Read in 64 bits first, so that 4294967296 is seen to be out of range instead of wrapping to
    // 0. -1 is turned away by the same test.
    if (const auto value = TryStrToInt64(digits); value && std::in_range<uint32_t>(*value))
        return static_cast<uint32_t>(*value);
    return {};
}

/// Refuses, with `reason`, an answer that `read` cannot read, and one whose number `refusal` refuses.
template <class TRead>
TInputLimits Readable(TRead read, std::string reason, const TNumberRefusal& refusal, TCharSet allowedChars = AllChars)
{
    // The function keeps copies of the texts and of the number check, so it does not depend on
    // `refusal` staying alive.
    return {.AllowedChars = std::move(allowedChars),
            .Refusal = [read, reason = std::move(reason), tooLarge = refusal.TooLarge,
                        number = refusal.Number](const std::string& answer) {
                const auto value = read(answer);
                if (!value)
                    return reason;
                // Tested before the caller's own check, which therefore sees only finite numbers:
                // 1e400 reads as infinite and gets the text for too large. A uint32_t always
                // passes.
                if (!std::isfinite(static_cast<double>(*value)))
                    return tooLarge;
                return number ? number(static_cast<double>(*value)) : std::string();
            }};
}

std::optional<uint32_t> AskForCardinal(TTarnWindow& window, std::string_view text, uint32_t initial,
                                       TMessageStyle style, bool canCancel, const TNumberRefusal& refusal)
{
    const std::optional<std::string> answer =
        AskForText(window, text, std::to_string(initial), Readable(Cardinal, refusal.Cardinal, refusal, DecimalDigits),
                   style, canCancel);
    // The prompt confirms only text that Cardinal could read, so this second reading succeeds too.
    return answer ? Cardinal(*answer) : std::nullopt;
}

} // namespace

// A number beyond any double reads as infinite, so that it is refused as too large rather than as no number.
std::optional<double> ReadPromptNumber(const std::string& text)
{
    // Plain numbers are tried first; 1/25 is none, so it goes on to the expression parser and
    // gives 0.04.
    if (const std::optional<double> number = TryStrToFloatDotOrInfinity(Trim(text)))
        return number;
    try {
        return ParseConstantFloatExpression(text);
    } catch (const ETarScriptError&) {
        // A parse error only means that the text is no number. Other exceptions pass through to
        // the caller.
        return {};
    }
}

void MessageOK(TTarnWindow& window, std::string_view text, TMessageStyle style)
{
    if (MessageOKPushesView) {
        // This call returns while the dialog is still shown, so it cannot be a local as below; it
        // lives until it is stopped.
        auto& pushed = TTarnView::CreateUntilStopped<TViewDialogOK>();
        Fill(pushed, text, style);
        window.Container().PushView(&pushed);
        return;
    }

    TViewDialogOK dialog;
    RunModally(window, dialog, text, style);
}

bool MessageYesNo(TTarnWindow& window, std::string_view text, TMessageStyle style)
{
    TViewDialogYesNo dialog;
    // A box that closed unanswered counts as "no", and the caller cannot tell the two apart.
    return RunModally(window, dialog, text, style) && dialog.Answer();
}

char32_t MessageChoice(TTarnWindow& window, std::string_view text, TTarnStringList buttonCaptions,
                       std::u32string buttonChars, TMessageStyle style, bool allowCancel)
{
    TViewDialogChoice dialog;
    dialog.ButtonCaptions = std::move(buttonCaptions);
    dialog.ButtonChars = std::move(buttonChars);
    dialog.AllowCancel = allowCancel;
    // CharEscape can come back even with allowCancel false, when the window closes or the
    // application terminates first.
    return RunModally(window, dialog, text, style) ? dialog.Answer() : CharEscape;
}

std::string MessageInput(TTarnWindow& window, std::string_view text, const std::string& initial,
                         const TInputLimits& limits, TMessageStyle style)
{
    // The user cannot cancel, but the window can still close; the caller then gets the initial
    // text as if it had been confirmed.
    return AskForText(window, text, initial, limits, style, false).value_or(initial);
}

uint32_t MessageInputCardinal(TTarnWindow& window, std::string_view text, uint32_t initial, TMessageStyle style,
                              const TNumberRefusal& refusal)
{
    return AskForCardinal(window, text, initial, style, false, refusal).value_or(initial);
}

std::optional<std::string> MessageInputQuery(TTarnWindow& window, std::string_view text, const std::string& initial,
                                             const TInputLimits& limits, TMessageStyle style)
{
    return AskForText(window, text, initial, limits, style, true);
}

std::optional<uint32_t> MessageInputQueryCardinal(TTarnWindow& window, std::string_view text, uint32_t initial,
                                                  TMessageStyle style, const TNumberRefusal& refusal)
{
    return AskForCardinal(window, text, initial, style, true, refusal);
}

std::optional<double> MessageInputQuery(TTarnWindow& window, std::string_view text, double initial,
                                        const std::string& initialAsText, TMessageStyle style,
                                        const TNumberRefusal& refusal)
{
    const std::optional<std::string> answer =
        AskForText(window, text, initialAsText.empty() ? FloatToStrDot(initial) : initialAsText,
                   Readable(ReadPromptNumber, refusal.Float, refusal), style, true);
    // Read from the text, not taken from `initial`: if initialAsText is "1/3" and is confirmed
    // unchanged, the result is the value of that expression.
    return answer ? ReadPromptNumber(*answer) : std::nullopt;
}

} // namespace tarn
