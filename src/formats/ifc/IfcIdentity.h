#pragma once

#include "formats/ifc/IfcEntity.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn {

class TIfcFile;

/// What the identifiers of a model's entities that have none are made of, so that the same model gives the same ones on
/// every run, and an entity that differs from another in anything, or stands elsewhere, other ones.
///
/// A walk from the project, through the references in the order of the attributes, meets every entity that a written
/// file holds. Of each it keeps a hash of all that the entity is (its class, its values, and all that it refers to,
/// as far as that does not lead back to it) and one of where it stands (the attributes and list places by which the
/// walk first came to it from the project). Neither depends on where the entities lie in memory, nor on the order in
/// which they were made.
class TIfcIdentities {
public:
    explicit TIfcIdentities(const TIfcFile& file);

    /// The text that the `attempt`-th identifier of the entity is made of (NameBasedGuidIfc). It begins with the
    /// project's GlobalId, or, for a project without one, with the hash of all that the model holds.
    std::string Name(const TIfcEntity& entity, int attempt) const;

private:
    struct TIdentity {
        uint64_t Content = 0;
        uint64_t Place = 0;
        bool Reached = false;
    };

    void Walk(const TIfcEntity& project);

    /// By the entities' indexes.
    std::vector<TIdentity> FIdentities;
    std::string FModel;
};

} // namespace tarn
