#pragma once

#include "x3d/nodes/grouping/SwitchNodeFields.h"

namespace tarn {

class TSwitchNode : public TSwitchNodeFields {
public:
    /// Null when "whichChoice" is outside the children. A weak item is shown as well, where no path closes a cycle.
    TX3DNode* CurrentChoice() const
    {
        const int32_t index = WhichChoice();
        return index >= 0 && size_t(index) < FdChildren.Count() ? FdChildren.Item(index) : nullptr;
    }

    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        TX3DNode* choice = CurrentChoice();
        return choice && visit(*choice);
    }
};

} // namespace tarn
