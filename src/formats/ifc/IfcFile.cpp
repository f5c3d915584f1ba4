#include "formats/ifc/IfcFile.h"

#include "base/os/Memory.h"
#include "x3d/nodes/grouping/TransformNode.h"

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

    // The identifiers that the file has, and what new ones are made of, are gathered again for each written file, as
    // the model may have changed since.
    FTakenIds.clear();
    FTakenIdsGathered = false;
    FIdentities.reset();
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
                entity->GlobalId = NewGlobalId(*entity);
            data.push_back(entity);
        }
        referenced.clear();
        ForEachReferenced(*entity, [&](TIfcEntity& item) { referenced.push_back(&item); });
        stack.insert(stack.end(), referenced.rbegin(), referenced.rend());
    }
    return data;
}

const TIfcIdentities& TIfcFile::Identities() const
{
    if (!FIdentities || FIdentitiesEntityCount != FEntities.size()) {
        FIdentities.emplace(*this);
        FIdentitiesEntityCount = FEntities.size();
    }
    return *FIdentities;
}

std::string TIfcFile::NewGlobalId(const TIfcEntity& entity)
{
    if (!FTakenIdsGathered) {
        for (const TIfcEntity& other : FEntities)
            if (!other.GlobalId.empty())
                FTakenIds.insert(other.GlobalId);
        FTakenIdsGathered = true;
    }
    // Another entity may have the identifier already, where the file was made so; then the next attempt gives another.
    for (int attempt = 0;; ++attempt) {
        std::string id = NameBasedGuidIfc(Identities().Name(entity, attempt));
        if (FTakenIds.insert(id).second)
            return id;
    }
}

std::string TIfcFile::DerivedId(const TIfcEntity& entity) const
{
    return NameBasedGuidIfc(Identities().Name(entity, 0));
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

namespace {

/// FNV-1a, spread over all bits of the result so that names that differ only at their end differ in every digit.
uint64_t NameHash(std::string_view name, uint64_t hash)
{
    for (const char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCD;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53;
    hash ^= hash >> 33;
    return hash;
}

} // namespace

std::string NameBasedGuidIfc(std::string_view name)
{
    constexpr std::string_view digits = "0123456789abcdef";
    const uint64_t halves[] = {NameHash(name, 0xCBF29CE484222325), NameHash(name, 0x84222325CBF29CE4)};
    std::string guid;
    guid.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            guid += '-';
        guid += digits[(halves[i / 16] >> (4 * (i % 16))) & 15];
    }
    // The version digit of an identifier of one's own making, and the variant of the usual layout.
    guid[14] = '8';
    guid[19] = digits[8 + (halves[1] & 3)];
    return guid;
}

} // namespace tarn
