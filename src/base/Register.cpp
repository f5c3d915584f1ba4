/*
 * Registers the base component classes once; the flag is set before registering, and is not
 * guarded against simultaneous first calls.
 */
#include "base/Register.h"

#include "base/component/ComponentFactory.h"
#include "base/component/ComponentRegistry.h"

namespace tarn {

void RegisterBase()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;

    RegisterSerializableComponent<TTarnComponent>("Component (Group)");
    RegisterSerializableComponent<TTarnComponentFactory>("Factory");
}

} // namespace tarn
