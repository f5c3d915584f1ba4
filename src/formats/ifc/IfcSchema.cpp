/*
 * Compiles the tables of classes, attributes and enumerations into the one TIfcSchema, which then
 * answers lookups by id or name. An id is the position of its row, so the order of each table must
 * match its enum. The constructor runs in steps that depend on each other: classes and
 * enumerations first, then the attributes that name them, then each class's full attribute list
 * with the inherited ones. After that the schema is only read.
 */
#include "formats/ifc/IfcSchema.h"

#include "base/text/Strings.h"

#include <algorithm>

namespace tarn {
namespace {

// Abstract classes are kept out of the lookup by IFC type name. Identified ones want a GlobalId,
// and so does every class below them, whatever its own kind.
enum class TClassKind { Entity, Abstract, Identified };

struct TClassRow {
    std::string_view Name;
    TIfcClassId Parent;
    TClassKind Kind;
};

constexpr TClassRow ClassRows[] = {
#define IFC_CLASS(name, parent, kind) {#name, TIfcClassId::parent, TClassKind::kind},
#include "formats/ifc/schema/IfcClasses.def"
#undef IFC_CLASS
};

struct TAttributeRow {
    TIfcClassId Owner;
    std::string_view Name;
    TIfcKind Kind;
    /// A class or an enumeration, by name; "None" for the other kinds.
    std::string_view Target;
    TIfcPresence Presence;
};

constexpr TAttributeRow AttributeRows[] = {
#define IFC_ATTRIBUTE(owner, name, kind, target, presence)                                                             \
    {TIfcClassId::owner, #name, TIfcKind::kind, #target, TIfcPresence::presence},
#include "formats/ifc/schema/IfcAttributes.def"
#undef IFC_ATTRIBUTE
};

struct TEnumerationRow {
    std::string_view Name;
    // All the values in one string, split into tokens by the constructor; a value's place in it is
    // its number.
    std::string_view Values;
};

constexpr TEnumerationRow EnumerationRows[] = {
#define IFC_ENUMERATION(name, values) {#name, values},
#include "formats/ifc/schema/IfcEnumerations.def"
#undef IFC_ENUMERATION
};

// The suffixes are tried in this order, so a name ending in _Spec_Boxed loses both.
std::string IfcTypeName(std::string_view className)
{
    className = SuffixRemove("_Boxed", className, TCase::Ignore);
    className = SuffixRemove("_Spec", className, TCase::Ignore);
    return "Ifc" + std::string(className);
}

// Lowers the first letter only, and only from A to Z: RelatingObject becomes relatingObject.
std::string MemberName(std::string_view attributeName)
{
    std::string name(attributeName);
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

} // namespace

// Built at the first call, and by one thread only, as the language ensures for a local static. The
// classes hold pointers into the schema's own attributes, so it is handed out by reference.
const TIfcSchema& TIfcSchema::Get()
{
    static const TIfcSchema schema;
    return schema;
}

TIfcSchema::TIfcSchema()
{
    TStringMap<TIfcClassId> classByName;
    FClasses.reserve(std::size(ClassRows));
    for (const TClassRow& row : ClassRows) {
        const auto id = static_cast<TIfcClassId>(FClasses.size());
        const bool identified = row.Kind == TClassKind::Identified;
        // A class without a parent names itself as parent. That is tested first, because its own
        // entry is not in FClasses yet; any other parent must stand in an earlier row.
        const bool inherited = row.Parent != id && FClasses[static_cast<size_t>(row.Parent)].WantsGlobalId;
        FClasses.push_back({.Id = id,
                            .Name = row.Name,
                            .IfcName = IfcTypeName(row.Name),
                            .Parent = row.Parent,
                            .Registered = row.Kind != TClassKind::Abstract,
                            .WantsGlobalId = identified || inherited});
        classByName.emplace(row.Name, id);
        if (row.Kind != TClassKind::Abstract)
            FRegistered.emplace(FClasses.back().IfcName, id);
    }

    TStringMap<TIfcEnumerationId> enumerationByName;
    for (const TEnumerationRow& row : EnumerationRows) {
        // The size is read before the new list is added, so it is the index which that list is
        // about to get.
        enumerationByName.emplace(row.Name, static_cast<TIfcEnumerationId>(FEnumerationValues.size()));
        FEnumerationValues.emplace_back();
        for (const std::string_view value : CreateTokens(row.Values))
            FEnumerationValues.back().push_back(value);
    }

    FAttributes.reserve(std::size(AttributeRows));
    for (const TAttributeRow& row : AttributeRows) {
        TIfcAttribute attribute{.Id = static_cast<TIfcAttributeId>(FAttributes.size()),
                                .Owner = row.Owner,
                                .Name = row.Name,
                                .MemberName = MemberName(row.Name),
                                .Kind = row.Kind,
                                .Presence = row.Presence};
        // Targets are found by name here, which is why both name maps are filled before this loop.
        // For the other kinds the target is ignored.
        if (row.Kind == TIfcKind::Enumeration)
            attribute.Enumeration = enumerationByName.at(std::string(row.Target));
        else if (row.Kind == TIfcKind::Reference || row.Kind == TIfcKind::References)
            attribute.Class = classByName.at(std::string(row.Target));
        FAttributes.push_back(std::move(attribute));
    }

    // Holds pointers into FAttributes, so they are taken only once that vector is complete;
    // growing it later would leave them dangling.
    std::vector<std::vector<const TIfcAttribute*>> declared(FClasses.size());
    for (const TIfcAttribute& attribute : FAttributes)
        declared[static_cast<size_t>(attribute.Owner)].push_back(&attribute);

    // Classes come after their parents, so each can start from its parent's complete list.
    for (TIfcClass& ifcClass : FClasses) {
        if (ifcClass.Parent != ifcClass.Id)
            ifcClass.AttributesByName = FClasses[static_cast<size_t>(ifcClass.Parent)].AttributesByName;
        // An attribute declared again under the same name takes the place of the inherited one,
        // for this class and those below it.
        for (const TIfcAttribute* attribute : declared[static_cast<size_t>(ifcClass.Id)])
            ifcClass.AttributesByName.insert_or_assign(std::string(attribute->Name), attribute);
        for (const auto& [name, attribute] : ifcClass.AttributesByName)
            ifcClass.Attributes.push_back(attribute);
        // Sorting by name gives a fixed order that depends neither on the map nor on which
        // ancestor declared an attribute.
        std::ranges::sort(ifcClass.Attributes, [](const TIfcAttribute* a, const TIfcAttribute* b) {
            return CompareText(a->Name, b->Name) < 0;
        });
    }
}

const TIfcClass* TIfcSchema::FindIfcType(std::string_view ifcType) const
{
    const auto found = FRegistered.find(ifcType);
    return found == FRegistered.end() ? nullptr : &Class(found->second);
}

// A class counts as its own ancestor. The walk ends at the class that is its own parent, so every
// chain of parents has to lead to one.
bool TIfcSchema::IsA(TIfcClassId id, TIfcClassId ancestor) const
{
    for (;;) {
        if (id == ancestor)
            return true;
        const TIfcClassId parent = Class(id).Parent;
        if (parent == id)
            return false;
        id = parent;
    }
}

// One lookup covers inherited attributes as well, since the constructor copied them into each
// class.
const TIfcAttribute* TIfcSchema::FindAttribute(TIfcClassId id, std::string_view name) const
{
    const auto& attributes = Class(id).AttributesByName;
    const auto found = attributes.find(name);
    return found == attributes.end() ? nullptr : found->second;
}

std::span<const std::string_view> TIfcSchema::EnumerationValues(TIfcEnumerationId id) const
{
    return FEnumerationValues[static_cast<size_t>(id)];
}

// The number returned is the position in EnumerationValues, counted from 0: the third value gives
// 2 in any letter case, an unknown name gives nothing.
std::optional<int> TIfcSchema::FindEnumerationValue(TIfcEnumerationId id, std::string_view name) const
{
    const auto position = ArrayPosText(name, EnumerationValues(id), TCase::Ignore);
    return position ? std::optional(static_cast<int>(*position)) : std::nullopt;
}

// Reads the row table directly, which works because the ids were given out in row order.
std::string_view TIfcSchema::EnumerationName(TIfcEnumerationId id) const
{
    return EnumerationRows[static_cast<size_t>(id)].Name;
}

} // namespace tarn
