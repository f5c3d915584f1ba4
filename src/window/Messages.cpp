#include "window/Messages.h"

#include "base/Guards.h"
#include "base/text/Numbers.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParser.h"
#include "ui/dialogs/DialogViews.h"
#include "window/Application.h"
#include "window/WindowMode.h"

namespace tarn {
namespace {

constexpr TInputLimits CardinalLimits{1, 0, DecimalDigits};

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
    dialog.PopOnAnswered = false;
    if (!window.Closed())
        dialog.SaveScreenIfNecessary(window.Container());

    const TScopeExit clearKeys([&] { window.Pressed().Clear(); });
    const TGLMode mode(window);
    window.Controls().InsertFront(dialog);
    dialog.Start();

    while (!dialog.Answered() && !window.Closed() && Application().ProcessMessage(false, true)) {
    }
    dialog.Stop();
    return dialog.Answered();
}

std::optional<std::string> AskForText(TTarnWindow& window, std::string_view text, const std::string& initial,
                                      const TInputLimits& limits, TMessageStyle style, bool canCancel)
{
    TViewDialogInput dialog;
    dialog.MinLength = limits.MinLength;
    dialog.MaxLength = limits.MaxLength;
    dialog.AllowedChars = limits.AllowedChars;
    dialog.CanCancel = canCancel;
    dialog.SetAnswer(initial);

    if (!RunModally(window, dialog, text, style) || dialog.AnswerCancelled())
        return {};
    return dialog.Answer();
}

std::optional<uint32_t> CardinalOrComplain(TTarnWindow& window, std::string_view digits)
{
    if (const auto value = TryStrToInt64(digits); value && std::in_range<uint32_t>(*value))
        return static_cast<uint32_t>(*value);

    MessageOK(window, FormatDot("Invalid number {} : the largest possible is {}", digits, UINT32_MAX));
    return {};
}

} // namespace

void MessageOK(TTarnWindow& window, std::string_view text, TMessageStyle style)
{
    if (MessageOKPushesView) {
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
    return RunModally(window, dialog, text, style) && dialog.Answer();
}

char32_t MessageChoice(TTarnWindow& window, std::string_view text, TTarnStringList buttonCaptions,
                       std::u32string buttonChars, TMessageStyle style, bool allowCancel)
{
    TViewDialogChoice dialog;
    dialog.ButtonCaptions = std::move(buttonCaptions);
    dialog.ButtonChars = std::move(buttonChars);
    dialog.AllowCancel = allowCancel;
    return RunModally(window, dialog, text, style) ? dialog.Answer() : CharEscape;
}

std::string MessageInput(TTarnWindow& window, std::string_view text, const std::string& initial,
                         const TInputLimits& limits, TMessageStyle style)
{
    return AskForText(window, text, initial, limits, style, false).value_or(initial);
}

uint32_t MessageInputCardinal(TTarnWindow& window, std::string_view text, uint32_t initial, TMessageStyle style)
{
    while (const auto answer = AskForText(window, text, std::to_string(initial), CardinalLimits, style, false))
        if (const auto value = CardinalOrComplain(window, *answer))
            return *value;
    return initial;
}

std::optional<std::string> MessageInputQuery(TTarnWindow& window, std::string_view text, const std::string& initial,
                                             const TInputLimits& limits, TMessageStyle style)
{
    return AskForText(window, text, initial, limits, style, true);
}

std::optional<uint32_t> MessageInputQueryCardinal(TTarnWindow& window, std::string_view text, uint32_t initial,
                                                  TMessageStyle style)
{
    const auto answer = MessageInputQuery(window, text, std::to_string(initial), CardinalLimits, style);
    return answer ? CardinalOrComplain(window, *answer) : std::nullopt;
}

std::optional<double> MessageInputQuery(TTarnWindow& window, std::string_view text, double initial,
                                        const std::string& initialAsText, TMessageStyle style)
{
    const auto answer =
        MessageInputQuery(window, text, initialAsText.empty() ? FloatToStrDot(initial) : initialAsText, {}, style);
    if (!answer)
        return {};

    try {
        return ParseConstantFloatExpression(*answer);
    } catch (const ETarScriptError& error) {
        MessageOK(window, "Invalid floating point value : " + error.Message());
        return {};
    }
}

} // namespace tarn
