/*
 * Builds the table of script functions that convert between integer, float, boolean and string,
 * and of a few that deal with text. Each conversion has one handler for each of the four kinds;
 * the one whose argument already has the target kind hands it back untouched. Failed parsing is
 * reported as a script error. Writing a line and describing a shortcut go through hooks that the
 * application may set, with a fallback when a hook is empty.
 */
#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/Unicode.h"
#include "script/ScriptHooks.h"
#include "script/ScriptLoopBudget.h"
#include "script/library/Library.h"

#include <cmath>

namespace tarn {
namespace {

using namespace script;
using enum TTarScriptKind;

TTarScriptValue& HandleIdentity(TTarScriptFunction& call)
{
    // Returns a reference to the argument itself, so no new value is made. That needs the raw
    // call, which is why the table states the argument kind explicitly for this handler.
    return call.Argument(0);
}

template <class TTarget, class TSource>
TTarget Cast(TSource value)
{
    // Going to bool, any nonzero number is true, so 0.5 becomes true and is not cut to 0 first.
    return static_cast<TTarget>(value);
}

template <class T>
T ParseNumber(T (*parse)(std::string_view), const std::string& text, std::string_view kindName)
{
    try {
        // Only EConvertError is translated, into an error that quotes the text and the wanted
        // type; other exceptions pass through unchanged.
        return parse(text);
    } catch (const EConvertError& error) {
        throw ETarScriptError("Error when converting string \"{}\" to {}: {}", text, kindName, error.Message());
    }
}

bool ParseBoolean(const std::string& text)
{
    if (!SameText(text, "false") && !SameText(text, "true"))
        throw ETarScriptError(
            "Error when converting string \"{}\" to boolean: invalid value, must be \"false\" or \"true\"", text);
    return SameText(text, "true");
}

TTarScriptValue& HandleWriteln(TTarScriptFunction& call)
{
    // A line that is written out and flushed at once costs some hundred times a call.
    constexpr uint64_t StepsPerLine = 500;
    // The steps are counted before the line goes out, whether a hook or the log receives it.
    TScriptLoopBudget::CountSteps(StepsPerLine);

    const std::string& text = call.Value<std::string>(0);
    if (OnScriptMessage)
        OnScriptMessage(text);
    else
        WritelnLog(ScriptCategory, "Writeln: {}", text);
    // The call evaluates to the text it was given.
    return call.Argument(0);
}

std::string CharacterFromCode(int64_t code)
{
    // The range is checked on the full 64 bits, before the cast could shorten the code: 65 gives
    // "A", while -1 and 256 give an empty string.
    return code >= 0 && code <= 255 ? UnicodeCharToString(static_cast<char32_t>(code)) : std::string();
}

std::string ShortcutDescription(const std::string& name)
{
    if (!OnScriptShortcutDescription)
        return "input names not available (finalization of TarnInputs unit is already done)";
    // An unknown name gives a readable text instead of an error. The argument of value_or is
    // formatted even when the hook finds the shortcut.
    return OnScriptShortcutDescription(name).value_or(FormatDot("(shortcut name \"{}\" undefined)", name));
}

} // namespace

std::vector<TTarScriptFunctionClass> TextFunctions()
{
    return {
        Function("int", {},
                 {
                     {{Integer}, HandleIdentity},
                     Handler(+[](double x) { return WholeToInteger(std::trunc(x)); }),
                     Handler(Cast<int64_t, bool>),
                     Handler(+[](const std::string& text) { return ParseNumber(StrToInt64, text, "integer"); }),
                 }),
        Function("float", {},
                 {
                     Handler(Cast<double, int64_t>),
                     {{Float}, HandleIdentity},
                     Handler(Cast<double, bool>),
                     Handler(+[](const std::string& text) { return ParseNumber(StrToFloatDot, text, "float"); }),
                 }),
        Function("bool", {},
                 {
                     Handler(Cast<bool, int64_t>),
                     Handler(Cast<bool, double>),
                     {{Boolean}, HandleIdentity},
                     Handler(ParseBoolean),
                 }),
        Function("string", {},
                 {
                     Handler(+[](int64_t a) { return std::to_string(a); }),
                     Handler(+[](double x) { return FloatToStrDot(x); }),
                     Handler(+[](bool a) { return std::string(a ? "true" : "false"); }),
                     {{String}, HandleIdentity},
                 }),

        Function("writeln", {}, {{{String}, HandleWriteln}}),
        Function("character_from_code", {}, {Handler(CharacterFromCode)}),
        Function("shortcut", {}, {Handler(ShortcutDescription)}),
    };
}

} // namespace tarn
