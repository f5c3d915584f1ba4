/*
 * Sets or clears registered fields by component name, ignoring names without a field.
 */
#include "base/component/NamedReferences.h"

namespace tarn {

void TNamedReferences::Assign(std::string_view name, TTarnComponent& component) const
{
    if (const auto field = FFields.find(name); field != FFields.end() && field->second.Accepts(component))
        field->second.Pointer->SetObserved(&component);
}

void TNamedReferences::Withdraw(std::string_view name, const TTarnComponent& component) const
{
    // A field that has meanwhile been pointed at another component keeps it.
    if (const auto field = FFields.find(name);
        field != FFields.end() && field->second.Pointer->Observed() == &component)
        field->second.Pointer->SetObserved(nullptr);
}

} // namespace tarn
