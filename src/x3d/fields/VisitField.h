/*
 * Turns a field type known only at run time into a class known at compile time, so that one
 * generic callable can serve the listed field classes. VisitField reads the field's type and
 * passes a lambda to VisitFieldType, whose switch picks the class and hands back an empty tag; the
 * lambda then casts the field to that class and calls the visitor. The result travels back through
 * both, references included.
 */
#pragma once

#include "x3d/Errors.h"
#include "x3d/fields/MultipleFields.h"
#include "x3d/fields/NodeFields.h"
#include "x3d/fields/SingleFields.h"
#include "x3d/fields/SpecialFields.h"

#include <concepts>
#include <type_traits>

namespace tarn {

/// Calls `visit(std::type_identity<TField>{})` with the class of the type's base type, and returns the result.
template <class TVisitor>
decltype(auto) VisitFieldType(TFieldType type, TVisitor&& visit)
{
    // clang-format off
    switch (BaseType(type))
    {
    // Each case instantiates the visitor with its own class, so the visitor must compile for all
    // of them, even those that a caller never meets. The return type is deduced from every branch
    // and must be the same in each: int from one and size_t from another does not compile.
    case TFieldType::SFBool: return visit(std::type_identity<TSFBool>{});
    case TFieldType::SFFloat: return visit(std::type_identity<TSFFloat>{});
    case TFieldType::SFDouble: return visit(std::type_identity<TSFDouble>{});
    case TFieldType::SFLong: return visit(std::type_identity<TSFLong>{});
    case TFieldType::SFString: return visit(std::type_identity<TSFString>{});
    case TFieldType::SFVec2f: return visit(std::type_identity<TSFVec2f>{});
    case TFieldType::SFVec3f: return visit(std::type_identity<TSFVec3f>{});
    case TFieldType::SFVec4f: return visit(std::type_identity<TSFVec4f>{});
    case TFieldType::SFVec2d: return visit(std::type_identity<TSFVec2d>{});
    case TFieldType::SFVec3d: return visit(std::type_identity<TSFVec3d>{});
    case TFieldType::SFVec4d: return visit(std::type_identity<TSFVec4d>{});
    // A rotation has its own case, though its value is a TVector4 too, so a visitor can tell it
    // from an SFVec4f.
    case TFieldType::SFRotation: return visit(std::type_identity<TSFRotation>{});
    case TFieldType::SFMatrix3f: return visit(std::type_identity<TSFMatrix3f>{});
    case TFieldType::SFMatrix4f: return visit(std::type_identity<TSFMatrix4f>{});
    case TFieldType::SFMatrix3d: return visit(std::type_identity<TSFMatrix3d>{});
    case TFieldType::SFMatrix4d: return visit(std::type_identity<TSFMatrix4d>{});
    case TFieldType::SFNode: return visit(std::type_identity<TSFNode>{});
    case TFieldType::SFImage: return visit(std::type_identity<TSFImage>{});
    case TFieldType::SFEnum: return visit(std::type_identity<TSFEnum>{});
    case TFieldType::SFBitMask: return visit(std::type_identity<TSFBitMask>{});
    case TFieldType::MFBool: return visit(std::type_identity<TMFBool>{});
    case TFieldType::MFFloat: return visit(std::type_identity<TMFFloat>{});
    case TFieldType::MFDouble: return visit(std::type_identity<TMFDouble>{});
    case TFieldType::MFLong: return visit(std::type_identity<TMFLong>{});
    case TFieldType::MFString: return visit(std::type_identity<TMFString>{});
    case TFieldType::MFVec2f: return visit(std::type_identity<TMFVec2f>{});
    case TFieldType::MFVec3f: return visit(std::type_identity<TMFVec3f>{});
    case TFieldType::MFVec4f: return visit(std::type_identity<TMFVec4f>{});
    case TFieldType::MFVec2d: return visit(std::type_identity<TMFVec2d>{});
    case TFieldType::MFVec3d: return visit(std::type_identity<TMFVec3d>{});
    case TFieldType::MFVec4d: return visit(std::type_identity<TMFVec4d>{});
    case TFieldType::MFRotation: return visit(std::type_identity<TMFRotation>{});
    case TFieldType::MFMatrix3f: return visit(std::type_identity<TMFMatrix3f>{});
    case TFieldType::MFMatrix4f: return visit(std::type_identity<TMFMatrix4f>{});
    case TFieldType::MFMatrix3d: return visit(std::type_identity<TMFMatrix3d>{});
    case TFieldType::MFMatrix4d: return visit(std::type_identity<TMFMatrix4d>{});
    case TFieldType::MFNode: return visit(std::type_identity<TMFNode>{});
    // Reached when the base type has no case above. The message names the type as passed in, not
    // its base type.
    default: throw EInternalError("{} is not the type of a field", FieldTypeName(type));
    }
    // clang-format on
}

/// Calls `visit` with the field cast to the class of its base type: an SFColor arrives as `TSFVec3f&`, and a
/// `TSFStringEnum` as `TSFString&`. This takes the place of virtual functions, which fields do without.
template <class TField, class TVisitor>
requires std::same_as<std::remove_const_t<TField>, TX3DField>
decltype(auto) VisitField(TField& field, TVisitor&& visit)
{
    // Without the trailing decltype(auto) the lambda would return by value, and a reference from
    // the visitor would be lost.
    return VisitFieldType(field.Type(), [&]<class T>(std::type_identity<T>) -> decltype(auto) {
        // The cast is unchecked, so Type() must agree with the class the object was made as. A
        // const field arrives as a const T&.
        return visit(static_cast<std::conditional_t<std::is_const_v<TField>, const T, T>&>(field));
    });
}

} // namespace tarn
