#pragma once

#include <memory>
#include <utility>

namespace tarn {

/// A pointer that owns its object when it was given a unique_ptr, and borrows it when it was given a plain pointer.
template <class T>
class TMaybeOwned {
public:
    TMaybeOwned() = default;
    TMaybeOwned(T* borrowed) : FObject(borrowed) {}

    template <class TDerived>
    TMaybeOwned(std::unique_ptr<TDerived> owned) : FObject(owned.get()), FOwned(std::move(owned))
    {}

    TMaybeOwned(TMaybeOwned&& other) noexcept
        : FObject(std::exchange(other.FObject, nullptr)), FOwned(std::move(other.FOwned))
    {}

    /// Borrowing the object that is owned already changes nothing.
    TMaybeOwned& operator=(TMaybeOwned other) noexcept
    {
        if (other.FObject != FObject || other.FOwned) {
            std::swap(FObject, other.FObject);
            std::swap(FOwned, other.FOwned);
        }
        return *this;
    }

    bool Owns() const { return FOwned != nullptr; }

    T* Get() const { return FObject; }
    T* operator->() const { return FObject; }
    T& operator*() const { return *FObject; }
    explicit operator bool() const { return FObject != nullptr; }

private:
    T* FObject = nullptr;
    std::unique_ptr<T> FOwned;
};

} // namespace tarn
