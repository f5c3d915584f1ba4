#pragma once

#include "x3d/Errors.h"
#include "x3d/graph/NodeClass.h"

#include <initializer_list>
#include <unordered_map>

namespace tarn {

struct ENodesManagerError : EX3DError {
    using EX3DError::EX3DError;
};

/// Finds node classes by the names that files use. Several may share a name: the first registered that accepts the
/// file's version wins.
class TNodesManager {
public:
    /// Throws for a class without an X3D name, and for one that is registered already.
    void RegisterNodeClass(const TNodeClass& nodeClass);
    void RegisterNodeClasses(std::initializer_list<const TNodeClass*> classes);
    void UnRegisterNodeClass(const TNodeClass& nodeClass, bool errorIfNotRegistered = true);

    /// Null when there is none. Case matters.
    const TNodeClass* X3DTypeToClass(std::string_view typeName, const TX3DVersion& version) const;
    /// For the URLs of external prototypes, such as "urn:web3d:x3d:node:Transform".
    const TNodeClass* URNToClass(std::string_view urn, const TX3DVersion& version) const;

    /// In the order of registration.
    const std::vector<const TNodeClass*>& Registered() const { return FRegistered; }

private:
    std::vector<const TNodeClass*> FRegistered;
    std::unordered_map<std::string_view, std::vector<const TNodeClass*>> FByName;
};

/// The registry that the readers use. It holds every class of the node tables.
TNodesManager& NodesManager();

/// Registers the classes of all node tables. Generated.
void RegisterCatalogue(TNodesManager& manager);

} // namespace tarn
