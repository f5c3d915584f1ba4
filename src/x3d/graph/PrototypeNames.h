#pragma once

#include "base/text/StringMap.h"

#include <memory>
#include <vector>

namespace tarn {

class TX3DPrototype;
class TX3DPrototypeBase;

/// A scope of prototype names. It holds no prototype, and forgets those that are freed.
class TX3DPrototypeNames {
public:
    /// The scope of a prototype's body also sees `outer`, which must outlive it.
    explicit TX3DPrototypeNames(const TX3DPrototypeNames* outer = nullptr) : FOuter(outer) {}

    /// Takes the place of an earlier prototype of the same name.
    void Bind(const std::shared_ptr<TX3DPrototypeBase>& prototype);
    /// Null for a name that is not bound.
    std::shared_ptr<TX3DPrototypeBase> Bound(std::string_view name) const;

    /// The prototype of this name, or for an empty name the first, among those that are not external; else null.
    std::shared_ptr<TX3DPrototype> FindDefinition(std::string_view name) const;

private:
    const TX3DPrototypeNames* FOuter;
    std::vector<std::weak_ptr<TX3DPrototypeBase>> FInOrder;
    TStringMap<size_t> FIndexes;
};

} // namespace tarn
