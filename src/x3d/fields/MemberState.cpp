/*
 * Keeps the node known to a member's state in step with its events, tells when a state holds
 * nothing beyond the shared description, and lets a free-standing value pose for a while as one
 * that its sender carries.
 */
#include "x3d/fields/MemberState.h"

namespace tarn {

void TMemberState::SetParent(TX3DNode* node)
{
    Parent = node;
    for (const TX3DEvent* event : {EventIn.get(), EventOut.get()})
        if (event)
            event->State()->Parent = node;
}

namespace {

template <class T>
bool SameSpan(std::span<T> a, std::span<T> b)
{
    return a.data() == b.data() && a.size() == b.size();
}

// Names and lists are compared by address and length, not by content, so equal text stored
// elsewhere counts as a difference. False may thus be too cautious, but true is certain.
bool SameDescription(const TFieldInfo& a, const TFieldInfo& b)
{
    return a.Name.data() == b.Name.data() && a.Name.size() == b.Name.size() && a.Type == b.Type &&
           a.Access == b.Access && a.Change == b.Change && a.Flags == b.Flags && a.Offset == b.Offset &&
           SameSpan(a.AlternativeNames, b.AlternativeNames) && SameSpan(a.DefaultNumbers, b.DefaultNumbers) &&
           SameSpan(a.DefaultTexts, b.DefaultTexts) && SameSpan(a.AllowedClasses, b.AllowedClasses) &&
           a.Words == b.Words;
}

} // namespace

bool TMemberState::Plain(const TX3DFieldOrEvent& member) const
{
    // Only a member inside a node finds its node without a state.
    if (!SharedInfo || SharedInfo->Offset == 0 || !SameDescription(*this, *SharedInfo))
        return false;
    if (!OwnName.Get().empty() || !IsClauseNames.empty() || !Listeners.IsEmpty() || ParentExposedField ||
        RouteCount != 0 || PartialSend)
        return false;
    if (member.AsField())
        return ExposedEventsLinked && !AutomaticWeakLink && !EventIn && !EventOut && !OwnDefault &&
               DefaultField == &SharedInfo->Default() && !Blending;
    return true;
}

TCarrierGuard::TCarrierGuard(TX3DField& value, const TX3DFieldOrEvent& sender, TPartialSend* partialSend)
    : FInfo{value.Info(), sender.ParentNode(), partialSend}, FValue(value), FOldInfo(FValue.FInfo),
      FOldKind(FValue.FInfoKind)
{
    FInfo.Name = sender.X3DName();
    // An SFVec3f value sent by an SFColor field appears as SFColor. With another base type the
    // value keeps its own type, which must match its class.
    if (BaseType(sender.Type()) == BaseType(value.Type()))
        FInfo.Type = sender.Type();

    FValue.FInfo = &FInfo;
    FValue.FInfoKind = TX3DFieldOrEvent::TInfoKind::Carried;
}

TCarrierGuard::~TCarrierGuard()
{
    // `FInfo` dies with the guard, so the value must not go on pointing to it.
    FValue.FInfo = FOldInfo;
    FValue.FInfoKind = FOldKind;
}

} // namespace tarn
