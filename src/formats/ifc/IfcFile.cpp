#include "formats/ifc/IfcFile.h"

#include "base/os/Memory.h"
#include "x3d/nodes/grouping/TransformNode.h"

#include <random>

namespace tarn {

TIfcEntity& TIfcFile::Add(TIfcClassId id)
{
    // A large model would otherwise spend much of its time in page faults and misses of the page tables.
    constexpr size_t EntitiesBetweenHints = 2048;
    if (FEntities.size() % EntitiesBetweenHints == EntitiesBetweenHints - 1)
        PreferHugePagesForHeap();
    TIfcEntity& entity = FEntities.emplace_back(id, static_cast<uint32_t>(FEntities.size()), &FMemory);
    if (entity.IsA(TIfcClassId::TextLiteral))
        entity.SetEnumeration(TIfcAttributeId::TextLiteral_Path,
                              *TIfcSchema::Get().FindEnumerationValue(TIfcEnumerationId::TextPath, "Right"));
    if (id == TIfcClassId::Project)
        entity.Set(TIfcAttributeId::Root_Name, std::string("My Project"));
    return entity;
}

TIfcEntity& TIfcFile::Edit(const TIfcEntity& entity)
{
    if (entity.Index() >= FEntities.size() || &FEntities[entity.Index()] != &entity)
        throw EInternalError("IFC entity of another file");
    return FEntities[entity.Index()];
}

std::vector<TIfcEntity*> TIfcFile::CreateDataList()
{
    std::vector<TIfcEntity*> data;
    if (!Project)
        return data;

    // Depth first, as a recursive walk would go: the references of an object are pushed last to first.
    TIfcEntitySet visited(*this);
    std::vector<TIfcEntity*> stack{Project};
    std::vector<TIfcEntity*> referenced;
    while (!stack.empty()) {
        TIfcEntity* entity = stack.back();
        stack.pop_back();
        if (!visited.Insert(*entity))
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

TTransformNode* TIfcFile::ShownNode(const TIfcEntity& product) const
{
    const auto found = FShownNodes.find(&product);
    return found == FShownNodes.end() ? nullptr : found->second.Get();
}

void TIfcFile::SetShownNode(const TIfcEntity& product, TTransformNode* node)
{
    if (node)
        FShownNodes[&product].Set(node);
    else
        FShownNodes.erase(&product);
}

void TIfcFile::ReplaceShownNodes(const std::unordered_map<TTransformNode*, TTransformNode*>& replacements)
{
    for (auto& [product, node] : FShownNodes)
        if (const auto found = replacements.find(node.Get()); found != replacements.end())
            node.Set(found->second);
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

    // Sixteen digits from each of two draws: a model written from triangles wants an identifier for each object.
    const uint64_t draws[] = {generator(), generator()};
    std::string guid;
    guid.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            guid += '-';
        guid += digits[(draws[i / 16] >> (4 * (i % 16))) & 15];
    }
    // The version and variant digits of a random identifier.
    guid[14] = '4';
    guid[19] = digits[8 + (draws[1] & 3)];
    return guid;
}

} // namespace tarn
