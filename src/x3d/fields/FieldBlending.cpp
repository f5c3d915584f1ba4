// The part of a field that cross-fades animations.

#include "base/Log.h"
#include "x3d/fields/MemberState.h"
#include "x3d/fields/PartialSend.h"

namespace tarn {

TPartialSend* TX3DField::InternalPartialSend() const
{
    const TPlacedInfo* placed = PlacedInfo();
    return placed ? placed->PartialSend : nullptr;
}

// A value that carries no partial send is never refused here. One that does is refused when the
// send asks for it and this field's type cannot be interpolated.
bool TX3DField::AbortAssignValue(const TX3DField& value) const
{
    const TPartialSend* partialSend = value.InternalPartialSend();
    return partialSend && partialSend->IgnoreIfCannotLerp && !CanAssignLerp();
}

namespace {

TMemberState::TBlending& NeedBlending(TMemberState& state)
{
    if (!state.Blending)
        state.Blending = std::make_unique<TMemberState::TBlending>();
    return *state.Blending;
}

} // namespace

bool TX3DField::PartialToBeApplied() const
{
    const TMemberState* state = State();
    return state && state->Blending && state->Blending->PartialValue;
}

void TX3DField::AddPartial(const TX3DField& value, TPartialSend& partialSend)
{
    TMemberState::TBlending& state = NeedBlending(NeedState());
    // The reset value outlives `InternalRemovePartial`, so this branch runs for the first partial
    // value only, unless `InternalSaveResetValue` has already been called.
    if (!state.ResetValue) {
        WritelnWarning("",
                       "Initializing field \"{}\" reset value when the animation starts. It is more reliable to set "
                       "TimeSensor.detectAffectedFields to TRUE to have animation blending (cross-fading) working "
                       "perfectly.",
                       NiceName());
        InternalSaveResetValue();
    }

    // Keeps a running weighted mean. With 10 held at weight 0.25 and 20 arriving at 0.75, the
    // total is 1 and the lerp amount 1 - 0.25 / 1 = 0.75, which gives 17.5. A total of 0 would
    // divide by zero, and lists of two lengths would make `AssignLerp` throw, so in both cases the
    // newest value replaces the mean.
    const double total = double{state.Partial} + partialSend.Partial;
    if (state.PartialValue && total != 0 && state.PartialValue->ValueCount() == value.ValueCount())
        state.PartialValue->AssignLerp(1 - state.Partial / total, *state.PartialValue, value);
    else
        state.PartialValue = value.ValueCopy();

    state.Partial = static_cast<float>(total);
    partialSend.AffectedFields.push_back(this);
}

void TX3DField::InternalAffectedPartial()
{
    if (!PartialToBeApplied())
        return;

    TMemberState::TBlending& state = *State()->Blending;
    if (state.Partial > 1.01)
        WritelnWarning("", "During animation blending, the partials sum in > 1: {:.2f} on field {}", state.Partial,
                       NiceName());

    // `AddPartial` makes sure of a reset value before it stores a partial one, so both pointers
    // are set here. A sum below 1 leaves the rest to the reset value: reset 0, mean 8 and sum 0.25
    // give 2. When the lengths differ, the mean is taken whole, whatever its weight.
    if (state.ResetValue->ValueCount() == state.PartialValue->ValueCount())
        AssignLerp(state.Partial, *state.ResetValue, *state.PartialValue);
    else
        CopyValue(*state.PartialValue);

    // Cleared before the scene is told, so that whatever `Changed` sets off finds no blending
    // pending. A second call for the same field then returns at once.
    InternalRemovePartial();
    Changed();
}

void TX3DField::InternalRemovePartial()
{
    if (TMemberState* state = State(); state && state->Blending) {
        state->Blending->PartialValue = nullptr;
        state->Blending->Partial = 0;
    }
}

void TX3DField::InternalSaveResetValue()
{
    NeedBlending(NeedState()).ResetValue = ValueCopy();
}

void TX3DField::InternalRestoreSaveValue()
{
    const TMemberState* state = State();
    if (state && state->Blending && state->Blending->ResetValue) {
        // `AssignValue` is silent, hence the explicit `Changed`. The reset value stays stored and
        // can be restored again.
        AssignValue(*state->Blending->ResetValue);
        Changed();
    }
}

} // namespace tarn
