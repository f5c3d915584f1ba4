#include "formats/ifc/IfcFile.h"

#include <random>
#include <unordered_set>

namespace tarn {

TIfcEntity& TIfcFile::Add(TIfcClassId id)
{
    TIfcEntity& entity = FEntities.emplace_back(id);
    if (entity.IsA(TIfcClassId::TextLiteral))
        entity.SetEnumeration(TIfcAttributeId::TextLiteral_Path,
                              *TIfcSchema::Get().FindEnumerationValue(TIfcEnumerationId::TextPath, "Right"));
    if (id == TIfcClassId::Project)
        entity.Set(TIfcAttributeId::Root_Name, std::string("My Project"));
    return entity;
}

std::vector<TIfcEntity*> TIfcFile::CreateDataList()
{
    std::vector<TIfcEntity*> data;
    if (!Project)
        return data;

    // Depth first, as a recursive walk would go: the references of an object are pushed last to first.
    std::unordered_set<const TIfcEntity*> visited;
    std::vector<TIfcEntity*> stack{Project};
    std::vector<TIfcEntity*> referenced;
    while (!stack.empty()) {
        TIfcEntity* entity = stack.back();
        stack.pop_back();
        if (!visited.insert(entity).second)
            continue;
        if (entity->Class().WantsGlobalId) {
            if (entity->GlobalId.empty())
                entity->GlobalId = RandomGuidIfc();
            data.push_back(entity);
        }
        referenced.clear();
        ForEachReferenced(*entity, [&](TIfcEntity& item) { referenced.push_back(&item); });
        stack.insert(stack.end(), referenced.rbegin(), referenced.rend());
    }
    return data;
}

TIfcEntity& ProjectFromDataList(std::span<TIfcEntity* const> data)
{
    TIfcEntity* project = nullptr;
    for (TIfcEntity* entity : data)
        if (entity->IsA(TIfcClassId::Project)) {
            if (project)
                throw EInvalidIfc("IFC file contains more than one TIfcProject");
            project = entity;
        }
    if (!project)
        throw EInvalidIfc("IFC file does not contain any TIfcProject");
    return *project;
}

std::string RandomGuidIfc()
{
    thread_local std::mt19937_64 generator{std::random_device()()};
    constexpr std::string_view digits = "0123456789abcdef";

    std::string guid;
    guid.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            guid += '-';
        guid += digits[generator() & 15];
    }
    // The version and variant digits of a random identifier.
    guid[14] = '4';
    guid[19] = digits[8 + (generator() & 3)];
    return guid;
}

} // namespace tarn
