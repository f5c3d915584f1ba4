#pragma once

#include "base/component/Component.h"

#include <span>

namespace tarn {

/// The reader or the writer of a design, as CustomSerialization sees it: one description serves both directions.
///
/// A reader stores into `value` what the design has under `key`, if anything. A writer saves `value` if `isStored`.
class TSerializationProcess {
public:
    using TListAddEvent = std::function<void(TTarnComponent&)>;
    using TListClearEvent = std::function<void()>;

    virtual ~TSerializationProcess() = default;

    virtual void ReadWriteInteger(std::string_view key, int& value, bool isStored) = 0;
    virtual void ReadWriteBoolean(std::string_view key, bool& value, bool isStored) = 0;
    virtual void ReadWriteString(std::string_view key, std::string& value, bool isStored) = 0;
    virtual void ReadWriteSingle(std::string_view key, float& value, bool isStored) = 0;
    virtual void ReadWriteSubComponent(std::string_view key, TTarnComponent& value, bool isStored) = 0;

    /// A writer saves `items`. A reader calls `clear`, then makes each item of the design, refuses it unless it is of
    /// `itemClass`, and gives it to `add`.
    virtual void ReadWriteList(std::string_view key, const TComponentClass& itemClass,
                               std::span<TTarnComponent* const> items, const TListAddEvent& add,
                               const TListClearEvent& clear) = 0;

    /// Whether the design has a non-empty array under `key`.
    virtual bool InternalHasNonEmptySet(std::string_view key) = 0;

    /// ReadWriteList as most lists want it: sub-components and transient items are neither saved nor cleared, and the
    /// others are cleared by `remove`, from the last to the first, and freed.
    template <class T>
    void ReadWriteComponents(std::string_view key, const std::vector<T*>& items, const std::function<void(T&)>& add,
                             const std::function<void(T&)>& remove)
    {
        std::vector<TTarnComponent*> saved;
        for (T* item : items)
            if (item->IsSavedInLists())
                saved.push_back(item);

        ReadWriteList(
            key, T::StaticClass(), saved, [&](TTarnComponent& item) { add(static_cast<T&>(item)); },
            [&] { RemoveAndFree(saved, [&](TTarnComponent& item) { remove(static_cast<T&>(item)); }); });
    }

    /// The component whose design-time data a reader may carry over; set only by an editor.
    TTarnComponent* InternalPreserveDataAcrossUndo = nullptr;

private:
    static void RemoveAndFree(std::span<TTarnComponent* const> items,
                              const std::function<void(TTarnComponent&)>& remove);
};

} // namespace tarn
