/*
 * Builds an entry from key presses: text is appended, Backspace shortens it and Enter hands it
 * over. Presses that are none of these, or that reach a disabled node, are dropped before they can
 * start an entry.
 */
#include "x3d/nodes/keydevicesensor/StringSensorNode.h"

#include "base/text/Unicode.h"

#include <algorithm>

namespace tarn {
namespace {

/// Escape, Tab and the other control characters that a key may type are no text.
std::string TypedText(std::string_view keyString)
{
    std::string text(keyString);
    // Without the cast, the bytes of UTF-8 characters beyond ASCII could be negative and be erased
    // as control characters.
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7f'; });
    return text;
}

} // namespace

void TStringSensorNode::KeyDown(TKey key, std::string_view keyString, const TX3DTime& time)
{
    const bool backSpace = key == TKey::keyBackSpace || keyString == "\b";
    const bool enter = key == TKey::keyEnter || keyString == "\r";
    const std::string text = TypedText(keyString);
    if (!Enabled() || !(backSpace || enter || !text.empty()))
        return;
    // Receivers of the events below may drop the last reference to this node, whose fields are
    // still used afterwards.
    const TNodeRef keepAlive = this;

    if (!std::exchange(FActive, true))
        EventIsActive.Send(true, time);

    if (backSpace) {
        DeleteLastCharacter(time);
    } else if (enter) {
        FinishEntry(time);
    } else {
        FEnteredText += text;
        EventEnteredText.Send(FEnteredText, time);
    }
}

void TStringSensorNode::DeleteLastCharacter(const TX3DTime& time)
{
    if (!DeletionAllowed() || FEnteredText.empty())
        return;

    // Cuts a whole character, which may take several bytes.
    FEnteredText.resize(StringCopy(FEnteredText, 0, StringLength(FEnteredText) - 1).size());
    EventEnteredText.Send(FEnteredText, time);
}

void TStringSensorNode::FinishEntry(const TX3DTime& time)
{
    EventFinalText.Send(FEnteredText, time);
    FEnteredText.clear();
    FActive = false;
    EventIsActive.Send(false, time);
}

} // namespace tarn
