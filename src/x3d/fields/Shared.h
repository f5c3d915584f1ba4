#pragma once

#include <cstddef>
#include <utility>
#include <variant>

namespace tarn {

/// A string or vector whose copies share one buffer until one of them is edited. It is as small as a pointer, and
/// allocates nothing while empty. Copying and freeing belong to one thread.
///
/// `TDerived` is something computed from the value. It is shared with the value, and reset by an edit.
template <class T, class TDerived = std::monostate>
class TShared {
public:
    TShared() = default;
    explicit TShared(T value) : FBox(value.empty() ? nullptr : new TBox{1, std::move(value)}) {}
    TShared(TShared&& other) noexcept : FBox(std::exchange(other.FBox, nullptr)) {}

    TShared(const TShared& other) : FBox(other.FBox)
    {
        if (FBox)
            ++FBox->Owners;
    }

    TShared& operator=(TShared other) noexcept
    {
        std::swap(FBox, other.FBox);
        return *this;
    }

    ~TShared()
    {
        if (FBox)
            Release(FBox);
    }

    const T& Get() const { return FBox ? FBox->Value : Empty(); }

    /// The value, no longer shared. Do not keep the reference: a later copy would see the edits.
    T& Edit()
    {
        if (!FBox || FBox->Owners > 1) {
            TShared copy;
            copy.FBox = new TBox{1, Get()};
            std::swap(FBox, copy.FBox);
        }
        FBox->Derived = {};
        return FBox->Value;
    }

    /// Null while nothing is allocated.
    TDerived* Derived() const { return FBox ? &FBox->Derived : nullptr; }

    bool SharesWith(const TShared& other) const { return FBox == other.FBox; }

private:
    struct TBox {
        size_t Owners;
        T Value;
        [[no_unique_address]] TDerived Derived = {};
    };

    [[gnu::noinline]] static void Release(TBox* box)
    {
        if (--box->Owners == 0)
            delete box;
    }

    /// Made on first use and never destroyed. A static member would instead be made, and its destruction registered,
    /// at the start of the program by every file that includes this one.
    static const T& Empty()
    {
        static const T& empty = *new T();
        return empty;
    }

    TBox* FBox = nullptr;
};

} // namespace tarn
