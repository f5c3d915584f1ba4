/*
 * Edits one line of UTF-8 text by key presses. Press picks the action, and its changes to the text
 * go through Replace, which also places the caret and drops the selection. Positions are byte
 * offsets that Previous and Next move by whole characters, so no edit splits one. Typed and pasted
 * text passes KeepAllowed first, whereas SetText takes its text as it is.
 */
#include "ui/text/TextEditing.h"

#include "base/text/Unicode.h"
#include "ui/text/Clipboard.h"

namespace tarn {
namespace {

constexpr char32_t ByteCodes = 256;

bool HasAllCodes(const TCharSet& set)
{
    // The counter is wider than a char, so that it can reach 256 and end the loop.
    for (char32_t code = 0; code < ByteCodes; ++code)
        if (!set.Contains(static_cast<char>(code)))
            return false;
    return true;
}

bool IsControlCharacter(char32_t c)
{
    // Takes in line breaks and tabs, so pasting "a", a line break and "b" gives "ab".
    return c < ' ' || (c >= CharDelete && c < 0xA0);
}

std::string KeepAllowed(std::string_view text, const TCharSet& allowedChars)
{
    const bool allowsAll = HasAllCodes(allowedChars);

    std::string kept;
    while (!text.empty()) {
        // Takes the character off the front of the text, which is what ends the loop.
        const char32_t c = UnicodeStringNextChar(text);
        // The set knows only codes below 256. A character beyond them, such as U+20AC, passes only
        // when the set is full, as AllChars is.
        if (!IsControlCharacter(c) && (c < ByteCodes ? allowedChars.Contains(static_cast<char>(c)) : allowsAll))
            AppendUtf8(kept, c);
    }
    return kept;
}

} // namespace

bool IsBackSpace(const TInputPressRelease& event)
{
    return event.IsKey("\b") || event.IsKey(TKey::keyBackSpace);
}

void TEditedLine::SetText(std::string text)
{
    FText = std::move(text);
    FCaret = FAnchor = FText.size();
}

std::string_view TEditedLine::SelectedText() const
{
    // A view into FText, so it must be used or copied before the next edit.
    return std::string_view(FText).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TEditedLine::SelectAll()
{
    FAnchor = 0;
    FCaret = FText.size();
}

size_t TEditedLine::Previous(size_t position) const
{
    if (position == 0)
        return 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are stepped over. In "aé", of 3
    // bytes, going back from 3 passes 2 and stops at 1.
    do
        --position;
    while (position > 0 && (static_cast<unsigned char>(FText[position]) & 0xC0) == 0x80);
    return position;
}

size_t TEditedLine::Next(size_t position) const
{
    if (position >= FText.size())
        return FText.size();
    do
        ++position;
    while (position < FText.size() && (static_cast<unsigned char>(FText[position]) & 0xC0) == 0x80);
    return position;
}

bool TEditedLine::InWord(size_t at) const
{
    // Unsigned, because a plain char may be negative and would fail the test for bytes beyond
    // ASCII.
    const auto c = static_cast<unsigned char>(FText[at]);
    return c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

size_t TEditedLine::PreviousWordStart(size_t position) const
{
    // In "one two" followed by two spaces, position 9 first goes back over the spaces to 7, then
    // over the word to 4.
    while (position > 0 && !InWord(Previous(position)))
        position = Previous(position);
    while (position > 0 && InWord(Previous(position)))
        position = Previous(position);
    return position;
}

size_t TEditedLine::NextWordEnd(size_t position) const
{
    // In "one two", position 3 first passes the space to 4, then the word to 7.
    while (position < FText.size() && !InWord(position))
        position = Next(position);
    while (position < FText.size() && InWord(position))
        position = Next(position);
    return position;
}

TTextEdit TEditedLine::Move(size_t to, bool select)
{
    FCaret = to;
    // Leaving the anchor behind is what makes or extends a selection; bringing it along drops the
    // selection.
    if (!select)
        FAnchor = to;
    return TTextEdit::Unchanged;
}

TTextEdit TEditedLine::Replace(size_t start, size_t end, std::string_view with)
{
    // Needs start <= end, both at the start of a character. Replacing 1 to 3 of "abcd" with "xyz"
    // gives "axyzd" and puts the caret at 4.
    FText.replace(start, end - start, with);
    FCaret = FAnchor = start + with.size();
    return TTextEdit::Changed;
}

TTextEdit TEditedLine::RemoveOrSelection(bool forward)
{
    if (HasSelection())
        return Replace(SelectionStart(), SelectionEnd(), {});
    const size_t other = forward ? Next(FCaret) : Previous(FCaret);
    // Happens at either end of the text, where there is no character to remove.
    if (other == FCaret)
        return TTextEdit::Unchanged;
    return Replace(std::min(other, FCaret), std::max(other, FCaret), {});
}

TTextEdit TEditedLine::Copy(bool cut)
{
    if (FText.empty())
        return TTextEdit::Unchanged;
    // With nothing selected the whole text is taken, and after a copy it stays selected.
    if (!HasSelection())
        SelectAll();

    // Must come before the cut, which removes the text that SelectedText looks at.
    Clipboard().SetAsText(std::string(SelectedText()));
    return cut ? Replace(SelectionStart(), SelectionEnd(), {}) : TTextEdit::Unchanged;
}

TTextEdit TEditedLine::Press(const TInputPressRelease& event, const TCharSet& allowedChars, uint32_t maxLength)
{
    using enum TKey;
    constexpr TModifierKeys Ctrl = TModifierKey::mkCtrl;
    const bool select = event.ModifiersDown.Contains(TModifierKey::mkShift);

    if (event.EventType != TInputPressReleaseType::itKey)
        return TTextEdit::NotHandled;
    const bool byWords = event.ModifiersDown.Contains(TModifierKey::mkCtrl);
    // With a selection, this is skipped and the selection alone is removed further down.
    if (byWords && !HasSelection() && (event.Key == keyBackSpace || event.Key == keyDelete)) {
        const size_t start = event.Key == keyBackSpace ? PreviousWordStart(FCaret) : FCaret;
        const size_t end = event.Key == keyBackSpace ? FCaret : NextWordEnd(FCaret);
        return start == end ? TTextEdit::Unchanged : Replace(start, end, {});
    }
    if (IsBackSpace(event))
        return RemoveOrSelection(false);
    if (event.IsKey(keyDelete))
        return RemoveOrSelection(true);
    // The arrows with Ctrl are tested before the plain ones, whose tests would match them too.
    if (event.IsKey(keyArrowLeft) && byWords)
        return Move(PreviousWordStart(FCaret), select);
    if (event.IsKey(keyArrowRight) && byWords)
        return Move(NextWordEnd(FCaret), select);
    // Without Shift, a selection collapses to its edge on the arrow's side: with 2 to 5 selected,
    // Left goes to 2 and Right to 5.
    if (event.IsKey(keyArrowLeft))
        return Move(HasSelection() && !select ? SelectionStart() : Previous(FCaret), select);
    if (event.IsKey(keyArrowRight))
        return Move(HasSelection() && !select ? SelectionEnd() : Next(FCaret), select);
    if (event.IsKey(keyHome))
        return Move(0, select);
    if (event.IsKey(keyEnd))
        return Move(FText.size(), select);
    if (event.IsKey(keyA, Ctrl)) {
        SelectAll();
        return TTextEdit::Unchanged;
    }
    if (event.IsKey(keyC, Ctrl) || event.IsKey(keyX, Ctrl))
        return Copy(event.Key == keyX);
    if (event.IsKey(keyV, Ctrl)) {
        const std::string pasted = KeepAllowed(Clipboard().GetAsText(), allowedChars);
        if (!HasSelection())
            return Replace(0, FText.size(), pasted);
        return Replace(SelectionStart(), SelectionEnd(), pasted);
    }

    // A letter with Alt is a shortcut of the window, which types nothing even when it has no menu to open.
    if (event.ModifiersDown.Contains(TModifierKey::mkAlt) && !byWords)
        return TTextEdit::NotHandled;
    // Ctrl together with Alt still gets here, since many layouts type characters with AltGr, which
    // can arrive as both.
    const std::string allowed = KeepAllowed(event.KeyString, allowedChars);
    std::string_view typed = allowed;
    if (maxLength != 0) {
        // The selection is about to be replaced, so its characters free their room: with a limit
        // of 10 and 3 of 10 characters selected, 7 are kept and 3 may be typed. A paste can exceed
        // the limit, and std::min then makes the room 0 instead of letting the subtraction wrap
        // around.
        const size_t kept = StringLength(FText) - StringLength(SelectedText());
        typed = StringCopy(typed, 0, maxLength - std::min<size_t>(maxLength, kept));
    }
    // Covers a key that types nothing, a character that is not allowed and a full line; the
    // selection stays in each case.
    if (typed.empty())
        return TTextEdit::NotHandled;
    // With nothing selected both ends are the caret, so this inserts.
    return Replace(SelectionStart(), SelectionEnd(), typed);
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
    // Keeps the phase below 1. From 0.4, a step of 0.2 gives 0.6 and hides the caret; from 0.9, a
    // step of 0.3 gives 0.2 and shows it again.
    FPhase = std::fmod(FPhase + seconds, 1.0);
    // Compares only the two ends of the step, so a step of a whole second reports no change.
    return Shown() != wasShown;
}

} // namespace tarn
