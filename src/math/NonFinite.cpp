#include "math/NonFinite.h"

#include "base/Log.h"

namespace tarn {

void WarnOfNonFinite(std::string_view category, size_t count, std::string_view owner)
{
    if (count == 1)
        WritelnWarning(category, "1 number of {} is infinite or not a number, and is read as 0", owner);
    else if (count > 1)
        WritelnWarning(category, "{} numbers of {} are infinite or not a number; they are read as 0", count, owner);
}

} // namespace tarn
