#pragma once

// Nodes that answer an event with others, in the same cascade.

#include "x3d/nodes/eventutilities/BooleanFilterNodeFields.h"
#include "x3d/nodes/eventutilities/BooleanToggleNodeFields.h"
#include "x3d/nodes/eventutilities/BooleanTriggerNodeFields.h"
#include "x3d/nodes/eventutilities/IntegerTriggerNodeFields.h"
#include "x3d/nodes/eventutilities/TimeTriggerNodeFields.h"
#include "x3d/nodes/eventutilities/ValueTriggerNodeFields.h"

namespace tarn {

class TBooleanFilterNode : public TBooleanFilterNodeFields {
protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

class TBooleanToggleNode : public TBooleanToggleNodeFields {
protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

class TBooleanTriggerNode : public TBooleanTriggerNodeFields {
protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

/// Answers FALSE too.
class TIntegerTriggerNode : public TIntegerTriggerNodeFields {
protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

/// Sends the time stamp of its input, TRUE or FALSE.
class TTimeTriggerNode : public TTimeTriggerNodeFields {
protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

/// Sends the values of the inputOutput fields that are declared on it.
class TValueTriggerNode : public TValueTriggerNodeFields {
protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

} // namespace tarn
