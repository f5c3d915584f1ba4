#pragma once

#include <type_traits>
#include <utility>

namespace tarn {

/// Runs an action when the scope ends, however it ends. The action must not throw.
template <class TAction>
class [[nodiscard]] TScopeExit {
public:
    TScopeExit(TAction action) : FAction(std::move(action)) {}
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;
    ~TScopeExit() { FAction(); }

private:
    TAction FAction;
};

/// Gives a variable another value until the scope ends.
template <class T>
class [[nodiscard]] TScopedValue {
public:
    TScopedValue(T& variable, std::type_identity_t<T> value)
        : FVariable(variable), FSaved(std::exchange(variable, std::move(value)))
    {}
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;
    ~TScopedValue() { FVariable = std::move(FSaved); }

private:
    T& FVariable;
    T FSaved;
};

} // namespace tarn
