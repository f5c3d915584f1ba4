#include "viewport/Register.h"

#include "viewport/Viewport.h"
#include "viewport/navigation/RegisterNavigation.h"

#include <utility>

namespace tarn {

void RegisterViewport()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;

    RegisterNavigation();
}

} // namespace tarn
