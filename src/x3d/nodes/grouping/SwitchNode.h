#pragma once

#include "x3d/nodes/grouping/SwitchNodeFields.h"

#include <utility>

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

    /// The children after the one that went have moved up: the choice follows the child that it meant, and when that
    /// was the one that went, nothing is chosen. The list tells the scene, which builds the choice anew.
    void WeakItemFreed(TMFNode& list, size_t index) override
    {
        const int32_t choice = WhichChoice();
        if (&list != &FdChildren || choice < 0 || std::cmp_less(choice, index))
            return;
        FdWhichChoice.SetValue(std::cmp_equal(choice, index) ? -1 : choice - 1);
    }
};

} // namespace tarn
