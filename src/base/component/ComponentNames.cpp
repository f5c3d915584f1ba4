/*
 * Checks and generates component names. Both generators end in one search that counts upwards
 * until the owner has no component of that name; they differ only in how they choose the stem and
 * the first number.
 */
#include "base/component/ComponentNames.h"

#include "base/component/ComponentClass.h"
#include "base/text/Numbers.h"

namespace tarn {
namespace {

std::string FirstFreeName(const TTarnComponent& owner, std::string_view stem, int64_t firstNumber)
{
    // FindComponent ignores case, so an existing "box1" rules out "Box1".
    for (int64_t number = firstNumber;; ++number)
        if (std::string name = std::string(stem) + std::to_string(number); !owner.FindComponent(name))
            return name;
}

} // namespace

bool IsValidComponentName(std::string_view name)
{
    constexpr TCharSet Allowed = AsciiLetters + DecimalDigits + '_';
    return !name.empty() && !IsDigit(name.front()) && SCharsCount(name, Allowed) == name.size();
}

std::string CleanComponentName(std::string_view className)
{
    // Longest first, since only one prefix is removed: with "T" in front, "TTarnTransform" would
    // become "TarnTransform".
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
    // Keeps the first character from being a digit: "TTarn4Way" gives "Component4Way".
    return IsDigit(name.front()) ? "Component" + name : name;
}

std::string ProposeComponentName(const TComponentClass& componentClass, const TTarnComponent& owner,
                                 std::string_view baseName)
{
    return FirstFreeName(owner, baseName.empty() ? CleanComponentName(componentClass.Name()) : baseName, 1);
}

std::string RenameUniquely(const TTarnComponent& owner, std::string_view name)
{
    // "Box9" splits into "Box" and 9, so the search starts at "Box10". Without a number that fits
    // 32 bits, the whole name is the stem: "Box" gives "Box1".
    const size_t stemSize = BackCharsPos(~DecimalDigits, name) + 1;
    if (const std::optional<int32_t> number = TryStrToInt(name.substr(stemSize)))
        return FirstFreeName(owner, name.substr(0, stemSize), int64_t{*number} + 1);
    return FirstFreeName(owner, name, 1);
}

} // namespace tarn
