/*
 * Removes and frees components from the last to the first, through observers that show which are
 * already gone.
 */
#include "base/component/SerializationProcess.h"

namespace tarn {

void TSerializationProcess::RemoveAndFree(std::span<TTarnComponent* const> items,
                                          const std::function<void(TTarnComponent&)>& remove)
{
    // One item may own another.
    const std::vector<TObserver<TTarnComponent>> remaining(items.begin(), items.end());
    for (auto item = remaining.rbegin(); item != remaining.rend(); ++item) {
        if (*item)
            remove(**item);
        // Checked again, because `remove` may have freed the item itself.
        if (*item)
            (*item)->Free();
    }
}

} // namespace tarn
