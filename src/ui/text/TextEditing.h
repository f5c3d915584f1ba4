#pragma once

#include "base/text/CharSet.h"
#include "base/text/Strings.h"
#include "input/InputEvents.h"

// What edit boxes and input dialogs share.

namespace tarn {

/// As a set of allowed characters, this one admits all of Unicode. Any narrower set admits only its own codes.
inline constexpr TCharSet AllChars = ~TCharSet();

enum class TTextEdit { NotHandled, Unchanged, Changed };

bool IsBackSpace(const TInputPressRelease& event);

/// Applies a press to a line that is edited at its end: typing, Backspace, and Ctrl with C, X or V. Control characters
/// never get in. `maxLength` counts characters, 0 being no limit, and restrains only typing.
TTextEdit EditText(std::string& text, const TInputPressRelease& event, const TCharSet& allowedChars,
                   uint32_t maxLength);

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
