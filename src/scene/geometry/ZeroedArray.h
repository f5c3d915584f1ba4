#pragma once

#include "base/os/Memory.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace tarn {

/// An array of plain items that comes zeroed from the system, so that a large one costs memory only where it is
/// written: for one whose size is only bounded beforehand, or that is filled in pieces with gaps between them.
template <class T>
class TZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    TZeroedArray() = default;
    explicit TZeroedArray(size_t count) : FItems(static_cast<T*>(std::calloc(count, sizeof(T)))), FSize(count)
    {
        if (!FItems && count > 0)
            throw std::bad_alloc();
    }
    // What is moved from is left empty, rather than with a size and no items.
    TZeroedArray(TZeroedArray&& other) noexcept : FItems(std::move(other.FItems)), FSize(std::exchange(other.FSize, 0))
    {}
    TZeroedArray& operator=(TZeroedArray&& other) noexcept
    {
        FItems = std::move(other.FItems);
        FSize = std::exchange(other.FSize, 0);
        return *this;
    }

    T* data() { return FItems.get(); }
    const T* data() const { return FItems.get(); }
    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    T& operator[](size_t i) { return FItems[i]; }
    const T& operator[](size_t i) const { return FItems[i]; }
    operator std::span<T>() { return {data(), FSize}; }
    operator std::span<const T>() const { return {data(), FSize}; }

    /// Keeps the first `count` items and gives the system back the pages after them.
    void Shrink(size_t count)
    {
        if (count >= FSize)
            return;
        DiscardPagesWithin(data() + count, (FSize - count) * sizeof(T));
        FSize = count;
    }

private:
    struct TFree {
        void operator()(T* items) const { std::free(items); }
    };

    std::unique_ptr<T[], TFree> FItems;
    size_t FSize = 0;
};

} // namespace tarn
