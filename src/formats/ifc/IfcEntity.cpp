/*
 * Keeps an entity's attributes as a list of ids with values, which grows when an attribute is
 * first written. Reads search it with Find and fall back to a default, while writes go through
 * EditValue, which reuses an entry or adds an empty one, so no id appears twice.
 */
#include "formats/ifc/IfcEntity.h"

#include <algorithm>

namespace tarn {

// The pointer holds only until another attribute is added, as the list may then move.
const TIfcValue* TIfcEntity::Find(TIfcAttributeId id) const
{
    for (const TEntry& entry : FValues)
        if (entry.Id == id)
            return &entry.Value;
    return nullptr;
}

TIfcValue* TIfcEntity::Find(TIfcAttributeId id)
{
    return const_cast<TIfcValue*>(std::as_const(*this).Find(id));
}

bool TIfcEntity::Boolean(TIfcAttributeId id) const
{
    const TIfcValue* value = Find(id);
    // An absent value cannot simply read as false, since some attributes default to true.
    if (!value)
        return TIfcSchema::Get().Attribute(id).Presence == TIfcPresence::True;
    return std::get<bool>(*value);
}

std::string_view TIfcEntity::EnumerationName(TIfcAttributeId id) const
{
    const auto values = TIfcSchema::Get().EnumerationValues(TIfcSchema::Get().Attribute(id).Enumeration);
    // A number past the end gives the last name, and so does a negative one, which becomes huge as
    // size_t.
    return values[std::clamp<size_t>(Enumeration(id), 0, values.size() - 1)];
}

TIfcEntity* TIfcEntity::Reference(TIfcAttributeId id, TIfcClassId ofClass) const
{
    TIfcEntity* entity = Reference(id);
    return entity && entity->IsA(ofClass) ? entity : nullptr;
}

void TIfcEntity::Set(TIfcAttributeId id, TIfcValue value)
{
    EditValue(id) = std::move(value);
}

TIfcValue& TIfcEntity::EditValue(TIfcAttributeId id)
{
    if (TIfcValue* value = Find(id))
        return *value;
    return FValues.emplace_back(TEntry{id, EmptyValue(TIfcSchema::Get().Attribute(id))}).Value;
}

TIfcValue TIfcEntity::EmptyValue(const TIfcAttribute& attribute)
{
    // The exact types matter: they choose the variant alternative that std::get later asks for.
    switch (attribute.Kind) {
    case TIfcKind::Text: return std::string();
    case TIfcKind::Float: return 0.0f;
    case TIfcKind::Integer:
    case TIfcKind::Enumeration: return int64_t{0};
    case TIfcKind::Boolean: return attribute.Presence == TIfcPresence::True;
    case TIfcKind::Vector3: return TVector3();
    case TIfcKind::TextList: return std::vector<std::string>();
    case TIfcKind::IntegerList: return std::vector<TIfcInteger>();
    case TIfcKind::Vector2List: return std::vector<TVector2>();
    case TIfcKind::Vector3List: return std::vector<TVector3>();
    case TIfcKind::Integer3List: return std::vector<TIfcIntegerTriple>();
    case TIfcKind::Reference: return static_cast<TIfcEntity*>(nullptr);
    case TIfcKind::Objects:
    case TIfcKind::References: return std::vector<TIfcEntity*>();
    }
    return {};
}

bool TIfcEntity::IsDefault(const TIfcAttribute& attribute, const TIfcValue& value)
{
    // Where the default is true, false is not a default.
    return attribute.Presence != TIfcPresence::Always && value == EmptyValue(attribute);
}

} // namespace tarn
