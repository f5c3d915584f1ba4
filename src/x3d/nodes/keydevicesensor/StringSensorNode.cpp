#include "x3d/nodes/keydevicesensor/StringSensorNode.h"

#include "base/text/Unicode.h"

namespace tarn {

void TStringSensorNode::KeyDown(TKey key, std::string_view keyString, const TX3DTime& time)
{
    const bool backSpace = key == TKey::keyBackSpace || keyString == "\b";
    const bool enter = key == TKey::keyEnter || keyString == "\r";
    if (!Enabled() || !(backSpace || enter || !keyString.empty()))
        return;
    const TNodeRef keepAlive = this;

    if (!std::exchange(FActive, true))
        EventIsActive.Send(true, time);

    if (backSpace) {
        DeleteLastCharacter(time);
    } else if (enter) {
        FinishEntry(time);
    } else {
        FEnteredText += keyString;
        EventEnteredText.Send(FEnteredText, time);
    }
}

void TStringSensorNode::DeleteLastCharacter(const TX3DTime& time)
{
    if (!DeletionAllowed() || FEnteredText.empty())
        return;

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
