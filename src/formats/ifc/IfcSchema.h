#pragma once

#include "base/Errors.h"
#include "base/text/StringMap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The classes, attributes and enumerations of IFC entities, as the tables in schema/ declare them. An entity is one
// generic object (IfcEntity.h) whose class is a TIfcClassId; these tables say what it may hold.

namespace tarn {

/// A file that is no IFC model, or a model that cannot be written.
struct EInvalidIfc : EError {
    using EError::EError;
};

enum class TIfcClassId : uint16_t {
#define IFC_CLASS(name, parent, kind) name,
#include "formats/ifc/schema/IfcClasses.def"
#undef IFC_CLASS
};

/// One attribute as one class declares it: `Root_Name` is the Name of every object that derives from IfcRoot.
enum class TIfcAttributeId : uint16_t {
#define IFC_ATTRIBUTE(owner, name, kind, target, presence) owner##_##name,
#include "formats/ifc/schema/IfcAttributes.def"
#undef IFC_ATTRIBUTE
};

enum class TIfcEnumerationId : uint8_t {
#define IFC_ENUMERATION(name, values) name,
#include "formats/ifc/schema/IfcEnumerations.def"
#undef IFC_ENUMERATION
};

/// How an attribute's value is held. Integers, also those of lists, are held in 64 bits, floats in 32.
enum class TIfcKind : uint8_t {
    Text,
    Float,
    Integer,
    Boolean,
    Enumeration,
    Vector3,
    TextList,
    IntegerList,
    Vector2List,
    Vector3List,
    Integer3List,
    /// Objects of any class, which files neither read nor write.
    Objects,
    Reference,
    References,
};

enum class TIfcPresence : uint8_t { Omitted, Always, True };

struct TIfcAttribute {
    TIfcAttributeId Id;
    TIfcClassId Owner;
    /// As the schema writes it: "GlobalId", "XDim".
    std::string_view Name;
    /// As ifcJSON writes it: "globalId", "xDim".
    std::string MemberName;
    TIfcKind Kind;
    TIfcPresence Presence;
    /// Of a reference, or of the items of a reference list.
    TIfcClassId Class = {};
    TIfcEnumerationId Enumeration = {};

    bool IsSimple() const { return Kind <= TIfcKind::Enumeration; }
    /// A vector or a list of values: never absent from an object, so always written, if only as zeros or "[]".
    bool IsValueHolder() const { return Kind >= TIfcKind::Vector3 && Kind <= TIfcKind::Integer3List; }
};

struct TIfcClass {
    TIfcClassId Id;
    /// Without "Ifc": "Wall", "CartesianPointList_Spec".
    std::string_view Name;
    /// The name that files use: "IfcWall", "IfcCartesianPointList".
    std::string IfcName;
    /// The root's parent is itself.
    TIfcClassId Parent;
    /// Whether files may name it.
    bool Registered;
    /// Whether its objects always get a GlobalId, so that a file refers to them rather than repeating them.
    bool WantsGlobalId;
    /// Its own and the inherited ones, ordered by name ignoring case; one that a class declares again hides the
    /// inherited one.
    std::vector<const TIfcAttribute*> Attributes;
    TCaselessMap<const TIfcAttribute*> AttributesByName;

    /// For messages and metadata: "TIfcWall".
    std::string ClassName() const { return "TIfc" + std::string(Name); }
};

/// The tables, made on first use and then constant.
class TIfcSchema {
public:
    static const TIfcSchema& Get();

    const TIfcClass& Class(TIfcClassId id) const { return FClasses[static_cast<size_t>(id)]; }
    const TIfcAttribute& Attribute(TIfcAttributeId id) const { return FAttributes[static_cast<size_t>(id)]; }

    /// The registered class of this IFC type name, compared exactly; null for none.
    const TIfcClass* FindIfcType(std::string_view ifcType) const;

    /// Whether `id` is `ancestor` or derives from it.
    bool IsA(TIfcClassId id, TIfcClassId ancestor) const;

    /// The attribute of the class with this name, ignoring case; null for none.
    const TIfcAttribute* FindAttribute(TIfcClassId id, std::string_view name) const;

    std::span<const std::string_view> EnumerationValues(TIfcEnumerationId id) const;
    /// Compared ignoring case.
    std::optional<int> FindEnumerationValue(TIfcEnumerationId id, std::string_view name) const;
    std::string_view EnumerationName(TIfcEnumerationId id) const;

private:
    TIfcSchema();

    std::vector<TIfcClass> FClasses;
    std::vector<TIfcAttribute> FAttributes;
    std::vector<std::vector<std::string_view>> FEnumerationValues;
    TStringMap<TIfcClassId> FRegistered;
};

inline bool IfcIsA(TIfcClassId id, TIfcClassId ancestor)
{
    return TIfcSchema::Get().IsA(id, ancestor);
}

} // namespace tarn
