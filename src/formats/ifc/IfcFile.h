#pragma once

#include "formats/ifc/IfcEntity.h"
#include "formats/ifc/IfcIdentity.h"
#include "x3d/graph/NodeObserver.h"

#include <deque>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarn {

class TTransformNode;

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
    /// One of this file's entities, to change, as one that was found through a const path (a mapping's product).
    TIfcEntity& Edit(const TIfcEntity& entity);

    /// What a written file puts at the top of its data: every object that wants a GlobalId, once each, in the
    /// order in which a walk from the project through the references (in the order of the attributes) meets them.
    /// Gives a new GlobalId to each of them that has none.
    std::vector<TIfcEntity*> CreateDataList();

    /// A GlobalId for one of this file's entities that has none, and no other entity has: derived from all that the
    /// entity is and where it stands in the model (IfcIdentity.h), so that a model written twice gives the same text,
    /// and another model, or another entity, other identifiers.
    std::string NewGlobalId(const TIfcEntity& entity);
    /// The identifier that `NewGlobalId` would first try, for an entity that wants no GlobalId but needs a name that
    /// stays the same from one reading of the file to the next. It is of the model as it was when first asked for one.
    std::string DerivedId(const TIfcEntity& entity) const;

    /// The Transform that shows a product in a graph made from this model, where the mapping was asked to keep it
    /// (IfcMapping.h); null for none, and once the node is freed.
    TTransformNode* ShownNode(const TIfcEntity& product) const;
    void SetShownNode(const TIfcEntity& product, TTransformNode* node);
    /// Each product shown by a key of the map is then shown by its value.
    void ReplaceShownNodes(const std::unordered_map<TTransformNode*, TTransformNode*>& replacements);

private:
    /// What the entities' lists of attributes take, and give back only all together: a large model has millions of
    /// them, which would otherwise cost an allocation each, and as many frees.
    std::pmr::monotonic_buffer_resource FMemory;
    std::deque<TIfcEntity> FEntities;
    std::unordered_map<const TIfcEntity*, TNodeObserver<TTransformNode>> FShownNodes;
    /// The GlobalIds of the entities, gathered when `NewGlobalId` is first asked for one while a file is written.
    std::unordered_set<std::string> FTakenIds;
    bool FTakenIdsGathered = false;
    /// Made when an identifier is first needed for a written file, before any is given, and otherwise when first
    /// needed, or when the model has grown since.
    mutable std::optional<TIfcIdentities> FIdentities;
    mutable size_t FIdentitiesEntityCount = 0;
    const TIfcIdentities& Identities() const;
};

/// Entities of one file, held as a flag for each: walks that visit most of a model mark it here rather than in a
/// hash table, which large models would spread over more memory than the caches hold.
class TIfcEntitySet {
public:
    explicit TIfcEntitySet(const TIfcFile& file) : FFlags(file.EntityCount()) {}

    bool Contains(const TIfcEntity& entity) const { return entity.Index() < FFlags.size() && FFlags[entity.Index()]; }
    /// False when it was there already.
    bool Insert(const TIfcEntity& entity)
    {
        if (entity.Index() >= FFlags.size())
            FFlags.resize(entity.Index() + 1);
        if (FFlags[entity.Index()])
            return false;
        FFlags[entity.Index()] = true;
        return true;
    }

private:
    std::vector<bool> FFlags;
};

/// The one IfcProject among these. Throws EInvalidIfc for none, and for more.
TIfcEntity& ProjectFromDataList(std::span<TIfcEntity* const> data);

/// An identifier made of `name`, the same each time: 36 lower-case hexadecimal digits and hyphens, in the groups
/// 8-4-4-4-12, with the version digit of one made of a name by a hash of its own.
std::string NameBasedGuidIfc(std::string_view name);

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
