#include "x3d/fields/MemberState.h"

namespace tarn {

void TMemberState::SetParent(TX3DNode* node)
{
    Parent = node;
    for (const TX3DEvent* event : {EventIn.get(), EventOut.get()})
        if (event)
            event->State()->Parent = node;
}

TCarrierGuard::TCarrierGuard(TX3DField& value, const TX3DFieldOrEvent& sender, TPartialSend* partialSend)
    : FInfo{value.Info(), sender.ParentNode(), partialSend}, FValue(value), FOldInfo(FValue.FInfo),
      FOldKind(FValue.FInfoKind)
{
    FInfo.Name = sender.X3DName();
    if (BaseType(sender.Type()) == BaseType(value.Type()))
        FInfo.Type = sender.Type();

    FValue.FInfo = &FInfo;
    FValue.FInfoKind = TX3DFieldOrEvent::TInfoKind::Carried;
}

TCarrierGuard::~TCarrierGuard()
{
    FValue.FInfo = FOldInfo;
    FValue.FInfoKind = FOldKind;
}

} // namespace tarn
