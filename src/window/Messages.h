#pragma once

#include "base/text/Strings.h"
#include "math/Rectangle.h"
#include "ui/text/TextEditing.h"

#include <functional>
#include <optional>

// Questions that are drawn inside an open window. Each returns when the user has answered; if the application is
// terminated or the window closed first, it returns as if cancelled.

namespace tarn {

class TTarnWindow;

/// A message may have many lines.
struct TMessageStyle {
    THorizontalPosition Alignment = THorizontalPosition::hpLeft;
    /// Whether the text has the markup that TRichText reads.
    bool Html = false;
};

/// What an answer may be. Lengths are in characters, and a MaxLength of 0 is no limit.
struct TInputLimits {
    uint32_t MinLength = 0;
    uint32_t MaxLength = 0;
    TCharSet AllowedChars = AllChars;
    /// Why an answer cannot be confirmed, or nothing when it can: said in the prompt, which stays open with it.
    std::function<std::string(const std::string& answer)> Refusal;
};

/// What a number prompt says under its question of an answer that it refuses: one in the question's language.
struct TNumberRefusal {
    std::string Float = "Type a number, such as 0.5 or 1/25.";
    std::string Cardinal = "Type a whole number from 0 to 4294967295.";
    /// Of a number too large for a double, such as 1e400.
    std::string TooLarge = "Type a smaller number.";
    /// Why a number that reads is still no answer to the question, or nothing when it is one: said as those are.
    std::function<std::string(double number)> Number;
};

/// A number as the prompts read it: as files write it, with an exponent perhaps, or an expression such as 1/25. A
/// number beyond any double is infinite.
std::optional<double> ReadPromptNumber(const std::string& text);

/// Has MessageOK push its dialog on the container's views, and return at once.
inline bool MessageOKPushesView = false;

void MessageOK(TTarnWindow& window, std::string_view text, TMessageStyle style = {});
bool MessageYesNo(TTarnWindow& window, std::string_view text, TMessageStyle style = {});

/// The character of the chosen button, or CharEscape.
char32_t MessageChoice(TTarnWindow& window, std::string_view text, TTarnStringList buttonCaptions,
                       std::u32string buttonChars, TMessageStyle style = {}, bool allowCancel = false);

/// The user cannot cancel these.
std::string MessageInput(TTarnWindow& window, std::string_view text, const std::string& initial = {},
                         const TInputLimits& limits = {}, TMessageStyle style = {});
uint32_t MessageInputCardinal(TTarnWindow& window, std::string_view text, uint32_t initial, TMessageStyle style = {},
                              const TNumberRefusal& refusal = {});

/// These give nothing for a cancel. An answer that is no number of the kind asked is refused in the prompt, which
/// stays open with it.
std::optional<std::string> MessageInputQuery(TTarnWindow& window, std::string_view text, const std::string& initial,
                                             const TInputLimits& limits = {}, TMessageStyle style = {});
std::optional<uint32_t> MessageInputQueryCardinal(TTarnWindow& window, std::string_view text, uint32_t initial,
                                                  TMessageStyle style = {}, const TNumberRefusal& refusal = {});
/// The answer may be an expression, such as 1/3. `initialAsText`, unless empty, is shown in place of the number.
std::optional<double> MessageInputQuery(TTarnWindow& window, std::string_view text, double initial,
                                        const std::string& initialAsText = {}, TMessageStyle style = {},
                                        const TNumberRefusal& refusal = {});

} // namespace tarn
