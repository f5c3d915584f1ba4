#include "base/component/ComponentNames.h"

#include "base/component/ComponentClass.h"

namespace tarn {

bool IsValidComponentName(std::string_view name)
{
    constexpr TCharSet Allowed = AsciiLetters + DecimalDigits + '_';
    return !name.empty() && !IsDigit(name.front()) && SCharsCount(name, Allowed) == name.size();
}

std::string CleanComponentName(std::string_view className)
{
    for (const std::string_view prefix : {"TTarnUserInterface", "TTarn", "T"}) {
        if (IsPrefix(prefix, className, TCase::Ignore)) {
            className.remove_prefix(prefix.size());
            break;
        }
    }

    std::string name(className);
    for (const std::string_view dimensions : {"2D", "3D"})
        if (IsPrefix(dimensions, name, TCase::Ignore))
            std::rotate(name.begin(), name.begin() + dimensions.size(), name.end());

    if (name.empty())
        return "Group";
    return IsDigit(name.front()) ? "Component" + name : name;
}

std::string ProposeComponentName(const TComponentClass& componentClass, const TTarnComponent& owner,
                                 std::string_view baseName)
{
    const std::string stem = baseName.empty() ? CleanComponentName(componentClass.Name()) : std::string(baseName);
    for (int number = 1;; ++number)
        if (std::string name = stem + std::to_string(number); !owner.FindComponent(name))
            return name;
}

} // namespace tarn
