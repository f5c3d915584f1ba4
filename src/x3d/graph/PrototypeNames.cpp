/*
 * Keeps the prototypes of one scope as weak pointers, with a map from each name to its place in
 * the list.
 */
#include "x3d/graph/PrototypeNames.h"

#include "x3d/graph/statements/Prototype.h"

namespace tarn {

void TX3DPrototypeNames::Bind(const std::shared_ptr<TX3DPrototypeBase>& prototype)
{
    // Binding A, B and A again leaves A at index 0, so the stored indexes stay right.
    const auto [entry, isNew] = FIndexes.try_emplace(prototype->X3DName, FInOrder.size());
    if (isNew)
        FInOrder.push_back(prototype);
    else
        FInOrder[entry->second] = prototype;
}

std::shared_ptr<TX3DPrototypeBase> TX3DPrototypeNames::Bound(std::string_view name) const
{
    // A freed prototype fails to lock, and the search goes on outward.
    for (const TX3DPrototypeNames* scope = this; scope; scope = scope->FOuter)
        if (const auto entry = scope->FIndexes.find(name); entry != scope->FIndexes.end())
            if (auto prototype = scope->FInOrder[entry->second].lock())
                return prototype;
    return nullptr;
}

std::shared_ptr<TX3DPrototype> TX3DPrototypeNames::FindDefinition(std::string_view name) const
{
    if (!name.empty())
        return std::dynamic_pointer_cast<TX3DPrototype>(Bound(name));

    // Without a name, outer scopes are not searched.
    for (const auto& each : FInOrder)
        if (auto prototype = std::dynamic_pointer_cast<TX3DPrototype>(each.lock()))
            return prototype;
    return nullptr;
}

} // namespace tarn
