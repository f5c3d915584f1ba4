#include "ui/text/TextEditing.h"

#include "base/text/Unicode.h"
#include "ui/text/Clipboard.h"

namespace tarn {
namespace {

constexpr char32_t ByteCodes = 256;

bool HasAllCodes(const TCharSet& set)
{
    for (char32_t code = 0; code < ByteCodes; ++code)
        if (!set.Contains(static_cast<char>(code)))
            return false;
    return true;
}

bool IsControlCharacter(char32_t c)
{
    return c < ' ' || (c >= CharDelete && c < 0xA0);
}

std::string KeepAllowed(std::string_view text, const TCharSet& allowedChars)
{
    const bool allowsAll = HasAllCodes(allowedChars);

    std::string kept;
    while (!text.empty()) {
        const char32_t c = UnicodeStringNextChar(text);
        if (!IsControlCharacter(c) && (c < ByteCodes ? allowedChars.Contains(static_cast<char>(c)) : allowsAll))
            AppendUtf8(kept, c);
    }
    return kept;
}

TTextEdit RemoveLastCharacter(std::string& text)
{
    if (text.empty())
        return TTextEdit::Unchanged;

    text.resize(StringCopy(text, 0, StringLength(text) - 1).size());
    return TTextEdit::Changed;
}

TTextEdit CopyToClipboard(std::string& text, bool cut)
{
    if (text.empty())
        return TTextEdit::Unchanged;

    Clipboard().SetAsText(text);
    if (!cut)
        return TTextEdit::Unchanged;
    text.clear();
    return TTextEdit::Changed;
}

TTextEdit Append(std::string& text, std::string_view typed, uint32_t maxLength)
{
    if (maxLength != 0)
        typed = StringCopy(typed, 0, maxLength - std::min<size_t>(maxLength, StringLength(text)));

    text += typed;
    return typed.empty() ? TTextEdit::NotHandled : TTextEdit::Changed;
}

} // namespace

bool IsBackSpace(const TInputPressRelease& event)
{
    return event.IsKey("\b") || event.IsKey(TKey::keyBackSpace);
}

TTextEdit EditText(std::string& text, const TInputPressRelease& event, const TCharSet& allowedChars, uint32_t maxLength)
{
    using enum TKey;
    constexpr TModifierKeys Ctrl = TModifierKey::mkCtrl;

    if (event.EventType != TInputPressReleaseType::itKey)
        return TTextEdit::NotHandled;
    if (IsBackSpace(event))
        return RemoveLastCharacter(text);
    if (event.IsKey(keyC, Ctrl) || event.IsKey(keyX, Ctrl))
        return CopyToClipboard(text, event.Key == keyX);
    if (event.IsKey(keyV, Ctrl)) {
        text = KeepAllowed(Clipboard().GetAsText(), allowedChars);
        return TTextEdit::Changed;
    }
    return Append(text, KeepAllowed(event.KeyString, allowedChars), maxLength);
}

TTarnStringList CaptionToLines(std::string_view caption)
{
    TTarnStringList lines;
    if (!caption.empty())
        AddMultiLine(lines, caption);
    return lines;
}

bool TCaretBlink::Advance(double seconds)
{
    const bool wasShown = Shown();
    FPhase = std::fmod(FPhase + seconds, 1.0);
    return Shown() != wasShown;
}

} // namespace tarn
