#pragma once

#include "x3d/nodes/instantreality/TogglerNodeFields.h"

namespace tarn {

/// A switch that keeps "status" and "notStatus" opposite, and reports each change of them.
class TTogglerNode : public TTogglerNodeFields {
protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
    void FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time) override;
    bool IgnoresInput(TX3DField& field, const TX3DField& value, const TX3DTime& time) override;

private:
    bool IsStatusField(const TX3DField& field) const { return &field == &FdStatus || &field == &FdNotStatus; }
};

} // namespace tarn
