#pragma once

#include "formats/ifc/IfcEntity.h"

#include <deque>
#include <string>
#include <vector>

namespace tarn {

/// One IFC model: the entities, which it owns, and the project at their top.
class TIfcFile {
public:
    std::string EncodingType = "IFC.JSON";
    std::string Version = "0.0.1";
    std::string SchemaIdentifier = "IFC4";
    std::string OriginatingSystem = "Tarn Game Engine 1.0";
    std::string PreprocessorVersion;
    std::string TimeStamp;

    /// An IfcProject, or null.
    TIfcEntity* Project = nullptr;

    TIfcFile() = default;
    TIfcFile(const TIfcFile&) = delete;
    TIfcFile& operator=(const TIfcFile&) = delete;

    /// A new entity with the defaults of its class, which lives as long as the file.
    TIfcEntity& Add(TIfcClassId id);

    size_t EntityCount() const { return FEntities.size(); }

    /// What a written file puts at the top of its data: every object that wants a GlobalId, once each, in the
    /// order in which a walk from the project through the references (in the order of the attributes) meets them.
    /// Gives a new GlobalId to each of them that has none.
    std::vector<TIfcEntity*> CreateDataList();

private:
    std::deque<TIfcEntity> FEntities;
};

/// The one IfcProject among these. Throws EInvalidIfc for none, and for more.
TIfcEntity& ProjectFromDataList(std::span<TIfcEntity* const> data);

/// A new random identifier: 36 lower-case hexadecimal digits and hyphens, in the groups 8-4-4-4-12.
std::string RandomGuidIfc();

/// Calls `visit` with each entity that one refers to, in the order of the attributes, list items in order.
template <class TVisit>
void ForEachReferenced(const TIfcEntity& entity, TVisit&& visit)
{
    for (const TIfcAttribute* attribute : entity.Class().Attributes)
        if (attribute->Kind == TIfcKind::Reference) {
            if (TIfcEntity* referenced = entity.Reference(attribute->Id))
                visit(*referenced);
        } else if (attribute->Kind == TIfcKind::References) {
            for (TIfcEntity* referenced : entity.References(attribute->Id))
                visit(*referenced);
        }
}

} // namespace tarn
