/*
 * Translates between field types and their X3D names through one table, indexed by the enum's
 * value in one direction and searched in the other. The names must therefore stand in the order of
 * `TFieldType`.
 */
#include "x3d/fields/FieldType.h"

#include <algorithm>
#include <array>

namespace tarn {

namespace {

constexpr auto TypeNames = std::to_array<std::string_view>(
    {"SFBool",     "SFFloat",    "SFDouble",   "SFTime",     "SFLong",     "SFInt32",  "SFString",    "SFVec2f",
     "SFVec3f",    "SFVec4f",    "SFVec2d",    "SFVec3d",    "SFVec4d",    "SFColor",  "SFColorRGBA", "SFRotation",
     "SFMatrix3f", "SFMatrix4f", "SFMatrix3d", "SFMatrix4d", "SFNode",     "SFMatrix", "SFImage",     "SFEnum",
     "SFBitMask",  "MFBool",     "MFFloat",    "MFDouble",   "MFTime",     "MFLong",   "MFInt32",     "MFString",
     "MFVec2f",    "MFVec3f",    "MFVec4f",    "MFVec2d",    "MFVec3d",    "MFVec4d",  "MFColor",     "MFColorRGBA",
     "MFRotation", "MFMatrix3f", "MFMatrix4f", "MFMatrix3d", "MFMatrix4d", "MFNode",   "XFAny"});
// Catches a missing or surplus name, but not two that have changed places.
static_assert(TypeNames.size() == static_cast<size_t>(TFieldType::XFAny) + 1);

} // namespace

std::string_view FieldTypeName(TFieldType type)
{
    return TypeNames[static_cast<size_t>(type)];
}

std::optional<TFieldType> FindFieldType(std::string_view name)
{
    // A name that is not found gives the table's size, 47, one past `XFAny` at 46. The test below
    // thus rejects unknown names and "XFAny" itself. The comparison is exact, including case.
    const auto type = static_cast<TFieldType>(std::ranges::find(TypeNames, name) - TypeNames.begin());
    if (type >= TFieldType::XFAny)
        return std::nullopt;
    return type;
}

} // namespace tarn
