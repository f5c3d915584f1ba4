#pragma once

// The inside of fields and events; only their own sources and the node's include this.

#include "base/ListenerList.h"
#include "x3d/fields/Field.h"
#include "x3d/fields/Shared.h"

namespace tarn {

/// A description that names its node, because the node cannot be found from the member's address.
struct TPlacedInfo : TFieldInfo {
    TX3DNode* Parent = nullptr;
    TPartialSend* PartialSend = nullptr;
};

/// All that few members need. It begins as a copy of the shared description, which the member may then change.
struct TMemberState : TPlacedInfo {
    /// The description shared with the class that this one began as a copy of, or null.
    const TFieldInfo* SharedInfo = nullptr;
    /// The name that `Name` views, where the member has one of its own; shared by its clones.
    TShared<std::string> OwnName;
    std::vector<std::string> IsClauseNames;

    // Of an event.
    TListenerList<TX3DEvent&, const TX3DField&, const TX3DTime&> Listeners;
    TX3DField* ParentExposedField = nullptr;
    int RouteCount = 0;

    // Of a field.
    bool ExposedEventsLinked = true;
    bool AutomaticWeakLink = false;
    std::unique_ptr<TX3DEvent> EventIn;
    std::unique_ptr<TX3DEvent> EventOut;
    std::unique_ptr<TX3DField> OwnDefault;

    /// Of a field whose animations are blended.
    struct TBlending {
        std::unique_ptr<TX3DField> ResetValue;
        /// The weighted average of the values of this frame, or null.
        std::unique_ptr<TX3DField> PartialValue;
        /// The sum of their weights.
        float Partial = 0;
    };
    std::unique_ptr<TBlending> Blending;

    void SetParent(TX3DNode* node);
    /// Whether the member could go back to `SharedInfo` and lose nothing: the state holds nothing of its own.
    bool Plain(const TX3DFieldOrEvent& member) const;
};

/// While it lives, a free-standing value appears to come from `sender`. Nothing is allocated.
class TCarrierGuard {
public:
    TCarrierGuard(TX3DField& value, const TX3DFieldOrEvent& sender, TPartialSend* partialSend);
    TCarrierGuard(const TCarrierGuard&) = delete;
    ~TCarrierGuard();

private:
    TPlacedInfo FInfo;
    TX3DFieldOrEvent& FValue;
    const TFieldInfo* FOldInfo;
    TX3DFieldOrEvent::TInfoKind FOldKind;
};

} // namespace tarn
