#pragma once

#include "base/text/CharSet.h"
#include "base/text/Strings.h"
#include "input/InputEvents.h"
#include "math/Color.h"

// What edit boxes and input dialogs share.

namespace tarn {

/// As a set of allowed characters, this one admits all of Unicode. Any narrower set admits only its own codes.
inline constexpr TCharSet AllChars = ~TCharSet();

/// Behind the selected part of an edited text.
inline constexpr TTarnColor SelectionColor{0.6f, 0.75f, 1, 1};

enum class TTextEdit { NotHandled, Unchanged, Changed };

bool IsBackSpace(const TInputPressRelease& event);

/// A line of text with a caret and a selection, edited by keys as in any desktop program: typing replaces the
/// selection; Backspace and Delete remove it or one character, Ctrl+Backspace the word before the caret and
/// Ctrl+Delete the word after it; the arrows, Home and End move the caret, with Ctrl the arrows by words, and with
/// Shift they select; Ctrl+A selects all. Ctrl with C, X or V copies, cuts or pastes
/// over the selection, or over the whole text when nothing is selected, so that a pasted address replaces the old one.
/// Control characters never get in.
class TEditedLine {
public:
    const std::string& Text() const { return FText; }
    /// Puts the caret at the end, with nothing selected.
    void SetText(std::string text);

    /// In bytes of Text, always at the start of a character.
    size_t Caret() const { return FCaret; }
    size_t SelectionStart() const { return std::min(FAnchor, FCaret); }
    size_t SelectionEnd() const { return std::max(FAnchor, FCaret); }
    bool HasSelection() const { return FAnchor != FCaret; }
    std::string_view SelectedText() const;
    void SelectAll();

    /// `maxLength` counts characters, 0 being no limit, and restrains only typing. Unchanged means that the press was
    /// taken, though perhaps only to move the caret.
    TTextEdit Press(const TInputPressRelease& event, const TCharSet& allowedChars, uint32_t maxLength);

private:
    TTextEdit Move(size_t to, bool select);
    TTextEdit Replace(size_t start, size_t end, std::string_view with);
    TTextEdit RemoveOrSelection(bool forward);
    TTextEdit Copy(bool cut);
    size_t Previous(size_t position) const;
    size_t Next(size_t position) const;
    /// Letters, digits, "_" and every character beyond ASCII make words; the rest separates them, as "/" and "." do
    /// the parts of an address.
    bool InWord(size_t at) const;
    /// Where the word before the position starts, past the separators that end it.
    size_t PreviousWordStart(size_t position) const;
    /// Where the word after the position ends, past the separators that start it.
    size_t NextWordEnd(size_t position) const;

    std::string FText;
    size_t FCaret = 0;
    /// Where the selection began; equal to the caret when nothing is selected.
    size_t FAnchor = 0;
};

/// The lines of a text; an empty one has none.
TTarnStringList CaptionToLines(std::string_view caption);

/// A caret that shows during the first half of every second.
class TCaretBlink {
public:
    static constexpr std::string_view Text = "|";

    bool Shown() const { return FPhase < 0.5; }
    void Restart() { FPhase = 0; }
    /// Tells whether the caret came or went.
    bool Advance(double seconds);

private:
    double FPhase = 0;
};

} // namespace tarn
