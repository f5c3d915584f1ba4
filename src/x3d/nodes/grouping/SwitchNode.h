#pragma once

#include "x3d/nodes/grouping/SwitchNodeFields.h"

namespace tarn {

class TSwitchNode : public TSwitchNodeFields {
public:
    /// Null when "whichChoice" is outside the children, or names a node that the list does not hold.
    TX3DNode* CurrentChoice() const
    {
        const int32_t index = WhichChoice();
        return index >= 0 && size_t(index) < FdChildren.Count() ? FdChildren.Child(index) : nullptr;
    }

    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        TX3DNode* choice = CurrentChoice();
        return choice && visit(*choice);
    }
};

} // namespace tarn
