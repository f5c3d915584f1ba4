/*
 * Joins a name to the tests folder, fixed at build time.
 */
#include "support/Fixtures.h"

namespace tarn {

std::string FixturePath(std::string_view name)
{
    return TARN_TESTS_FOLDER "/" + std::string(name);
}

} // namespace tarn
