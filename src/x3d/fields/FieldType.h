#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarn {

/// The type of a field, or of the values that an event carries. Each but the last has a class: `TSFBool` for SFBool.
enum class TFieldType : uint8_t {
    SFBool,
    SFFloat,
    SFDouble,
    SFTime,
    SFLong,
    SFInt32,
    SFString,
    SFVec2f,
    SFVec3f,
    SFVec4f,
    SFVec2d,
    SFVec3d,
    SFVec4d,
    SFColor,
    SFColorRGBA,
    SFRotation,
    SFMatrix3f,
    SFMatrix4f,
    SFMatrix3d,
    SFMatrix4d,
    SFNode,
    SFMatrix,
    SFImage,
    SFEnum,
    SFBitMask,

    MFBool,
    MFFloat,
    MFDouble,
    MFTime,
    MFLong,
    MFInt32,
    MFString,
    MFVec2f,
    MFVec3f,
    MFVec4f,
    MFVec2d,
    MFVec3d,
    MFVec4d,
    MFColor,
    MFColorRGBA,
    MFRotation,
    MFMatrix3f,
    MFMatrix4f,
    MFMatrix3d,
    MFMatrix4d,
    MFNode,

    XFAny, ///< Only for events: they take a value of any type.
};

/// The name used in files, such as "SFVec3f".
std::string_view FieldTypeName(TFieldType type);

/// The type of field that a file can declare with exactly this name.
std::optional<TFieldType> FindFieldType(std::string_view name);

constexpr bool IsMultiple(TFieldType type)
{
    return type >= TFieldType::MFBool && type <= TFieldType::MFNode;
}

/// Some types are only another name for a base type, as SFColor is for SFVec3f. Fields of one base type can be
/// assigned to each other, and their classes derive from the class of the base type.
constexpr TFieldType BaseType(TFieldType type)
{
    using enum TFieldType;
    switch (type) {
    case SFTime: return SFDouble;
    case SFInt32: return SFLong;
    case SFColor: return SFVec3f;
    case SFColorRGBA: return SFVec4f;
    case MFTime: return MFDouble;
    case MFInt32: return MFLong;
    case MFColor: return MFVec3f;
    case MFColorRGBA: return MFVec4f;
    case SFMatrix: return SFMatrix4f;
    default: return type;
    }
}

} // namespace tarn
