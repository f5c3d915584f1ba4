/*
 * Out-of-line helpers for the vector template, which widens its components to double first, so one
 * text routine serves every scalar type.
 */
#include "math/Vector.h"

#include "base/Errors.h"
#include "base/text/Numbers.h"

namespace tarn::detail {
namespace {

std::string JoinComponents(const double* components, int count, auto componentToString)
{
    // Read unconditionally, so count must be at least 1; each later component brings its own
    // space, giving two spaces for three components.
    std::string result = componentToString(components[0]);
    for (int i = 1; i < count; ++i) {
        result += ' ';
        result += componentToString(components[i]);
    }
    return result;
}

} // namespace

void RaiseVectorIndexInvalid(int dimensions)
{
    throw EInternalError("{}", dimensions == 2 ? 111 : dimensions == 3 ? 113 : 115);
}

std::string ComponentsToString(const double* components, int count)
{
    return JoinComponents(components, count, [](double component) { return FloatToStrDisplay(component, 5); });
}

std::string ComponentsToRawString(const double* components, int count)
{
    return JoinComponents(components, count, [](double component) { return FloatToStrDot(component); });
}

} // namespace tarn::detail
