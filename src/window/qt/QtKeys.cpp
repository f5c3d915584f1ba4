/*
 * Turns one Qt key event into a key and the text it types. The key is found first: by code, then
 * by place in the top row, then through two tables. The text comes second, because for Delete, Tab
 * and Ctrl combinations it follows from the key and not from what Qt reports. Nothing is kept
 * between calls.
 */
#include "window/qt/QtKeys.h"

#include <QKeyEvent>

namespace tarn {
namespace {

using enum TKey;

struct TKeyName {
    Qt::Key QtKey;
    TKey Key;
};

// clang-format off
constexpr TKeyName NamedKeys[] = {
    {Qt::Key_Backspace, keyBackSpace}, {Qt::Key_Tab, keyTab}, {Qt::Key_Backtab, keyTab},
    {Qt::Key_Clear, keyNumpadBegin}, {Qt::Key_Return, keyEnter}, {Qt::Key_Enter, keyEnter},
    {Qt::Key_Shift, keyShift}, {Qt::Key_Control, keyCtrl}, {Qt::Key_Alt, keyAlt}, {Qt::Key_Pause, keyPause},
    {Qt::Key_CapsLock, keyCapsLock}, {Qt::Key_NumLock, keyNumLock}, {Qt::Key_ScrollLock, keyScrollLock},
    {Qt::Key_Escape, keyEscape}, {Qt::Key_Space, keySpace}, {Qt::Key_Print, keyPrintScreen},
    {Qt::Key_PageUp, keyPageUp}, {Qt::Key_PageDown, keyPageDown}, {Qt::Key_End, keyEnd}, {Qt::Key_Home, keyHome},
    {Qt::Key_Left, keyArrowLeft}, {Qt::Key_Up, keyArrowUp}, {Qt::Key_Right, keyArrowRight},
    {Qt::Key_Down, keyArrowDown}, {Qt::Key_Insert, keyInsert}, {Qt::Key_Delete, keyDelete},

    // Each sign with the one that usually shares its key.
    {Qt::Key_Equal, keyPlus}, {Qt::Key_Plus, keyPlus},
    {Qt::Key_Minus, keyMinus}, {Qt::Key_Underscore, keyMinus},
    {Qt::Key_Comma, keyComma}, {Qt::Key_Less, keyComma},
    {Qt::Key_Period, keyPeriod}, {Qt::Key_Greater, keyPeriod},
    {Qt::Key_BracketLeft, keyLeftBracket}, {Qt::Key_BraceLeft, keyLeftBracket},
    {Qt::Key_BracketRight, keyRightBracket}, {Qt::Key_BraceRight, keyRightBracket},
    {Qt::Key_Apostrophe, keyApostrophe}, {Qt::Key_QuoteDbl, keyApostrophe},
    {Qt::Key_Semicolon, keySemicolon}, {Qt::Key_Colon, keySemicolon},
    {Qt::Key_Slash, keySlash}, {Qt::Key_Question, keySlash},
    {Qt::Key_QuoteLeft, keyBackQuote}, {Qt::Key_AsciiTilde, keyBackQuote},
    {Qt::Key_Backslash, keyBackSlash}, {Qt::Key_Bar, keyBackSlash},
};

// Searched before NamedKeys, and only with the keypad modifier. The point and the comma stand here
// with keyNone to end the search: without them NamedKeys would make them keyPeriod and keyComma.
// Their text is still given.
constexpr TKeyName KeypadKeys[] = {
    {Qt::Key_Asterisk, keyNumpadMultiply}, {Qt::Key_Plus, keyNumpadPlus}, {Qt::Key_Minus, keyNumpadMinus},
    {Qt::Key_Slash, keyNumpadDivide}, {Qt::Key_Period, keyNone}, {Qt::Key_Comma, keyNone},
};
// clang-format on

/// X11's codes for the places of "1" and "0" in the top row.
constexpr uint32_t FirstDigitScanCode = 10;
// Scan code 10 gives (10 - 10 + 1) % 10 = 1, and 19 gives 10 % 10 = 0, since the row ends with 0.
constexpr uint32_t LastDigitScanCode = 19;

// Needs the digits, letters and function keys of TKey to be consecutive, as Qt's are.
TKey KeyAfter(TKey first, int offset)
{
    return static_cast<TKey>(static_cast<int>(first) + offset);
}

TKey KeyOf(const QKeyEvent& event)
{
    const int code = event.key();
    const bool onKeypad = event.modifiers().testFlag(Qt::KeypadModifier);

    if (code >= Qt::Key_0 && code <= Qt::Key_9)
        return KeyAfter(onKeypad ? keyNumpad0 : key0, code - Qt::Key_0);
    if (code >= Qt::Key_A && code <= Qt::Key_Z)
        return KeyAfter(keyA, code - Qt::Key_A);
    if (code >= Qt::Key_F1 && code <= Qt::Key_F12)
        return KeyAfter(keyF1, code - Qt::Key_F1);

    // The signs above the digits differ from layout to layout.
    if (const uint32_t place = event.nativeScanCode(); place >= FirstDigitScanCode && place <= LastDigitScanCode)
        return KeyAfter(key0, (place - FirstDigitScanCode + 1) % 10);

    for (const TKeyName& name : KeypadKeys)
        if (onKeypad && name.QtKey == code)
            return name.Key;
    for (const TKeyName& name : NamedKeys)
        if (name.QtKey == code)
            return name.Key;
    return keyNone;
}

std::string TextOf(const QKeyEvent& event, TKey key)
{
    if (key == keyDelete)
        return {char(CharDelete)};
    if (key == keyTab)
        return {char(CharTab)};

    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        // The control character is made from the key, so it does not depend on the text that Qt
        // found for the event.
        if (key >= keyA && key <= keyZ)
            return {char(CtrlChar(char(key)))};
        // X11 gives Ctrl+1 a digit, Ctrl+3 Escape and Ctrl+8 Delete.
        if (key >= key0 && key <= key9)
            return {};
    }
    // A text of nothing but a null character becomes empty, which KeyPressed takes as "types
    // nothing" instead of posting a string with a zero byte.
    return event.text().remove(QChar::Null).toStdString();
}

} // namespace

TKeyDownEvent TranslateKey(const QKeyEvent& event)
{
    const TKey key = KeyOf(event);
    return {key, TextOf(event, key)};
}

} // namespace tarn
