#pragma once

#include "base/component/Component.h"
#include "base/text/StringMap.h"

namespace tarn {

/// Fields that are to point at the components of a design, each at the component of its name (ignoring case).
class TNamedReferences {
public:
    /// The field must outlive this table.
    template <class T>
    void Add(std::string name, TObserver<T>& field)
    {
        FFields[std::move(name)] = {&field, [](TTarnComponent& other) { return dynamic_cast<T*>(&other) != nullptr; }};
    }

    /// Sets the field of that name, if there is one and the component is of its class.
    void Assign(std::string_view name, TTarnComponent& component) const;

    /// Clears the field of that name, if it points at the component.
    void Withdraw(std::string_view name, const TTarnComponent& component) const;

private:
    struct TField {
        TFreeNotificationObserver* Pointer;
        bool (*Accepts)(TTarnComponent&);
    };

    TCaselessMap<TField> FFields;
};

} // namespace tarn
