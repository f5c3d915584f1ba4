#pragma once

#include "base/component/Component.h"

#include <span>

namespace tarn {

class TMenu;
class TMenuItem;
class TMenuItemRadioGroup;
class TTarnWindow;

/// A place in a tree of menus. The tree knows no platform: its window brings the menu bar up to date once a frame,
/// however many changes were made.
class TMenuEntry : public TTarnComponent {
public:
    TMenuEntry() = default;

    /// Never given to another entry.
    uint64_t Id() const { return FId; }

    TMenu* ParentMenu() const { return FParentMenu; }
    /// Its index in ParentMenu.
    size_t ParentMenuPosition() const { return FParentMenuPosition; }
    /// The window whose main menu it is part of.
    TTarnWindow* CorrectParentWindow() const;

protected:
    template <class T>
    void Change(T& setting, T value)
    {
        if (setting != value) {
            setting = std::move(value);
            Changed();
        }
    }
    void Changed() const;

private:
    friend TMenu;
    friend TTarnWindow;

    static inline uint64_t FLastId = 0;

    uint64_t FId = ++FLastId;
    TMenu* FParentMenu = nullptr;
    size_t FParentMenuPosition = 0;
    /// Of the root only.
    TTarnWindow* FParentWindow = nullptr;
};

class TMenuSeparator final : public TMenuEntry {};

class TMenuEntryWithCaption : public TMenuEntry {
public:
    explicit TMenuEntryWithCaption(std::string caption) : FCaption(std::move(caption)) {}

    /// "_" stands before the mnemonic letter, and "__" for an underscore.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string value) { Change(FCaption, std::move(value)); }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { Change(FEnabled, value); }

private:
    std::string FCaption;
    bool FEnabled = true;
};

/// Owns its entries. An index outside them raises EListError.
class TMenu : public TMenuEntryWithCaption {
public:
    using TMenuEntryWithCaption::TMenuEntryWithCaption;

    size_t Count() const { return FEntries.size(); }
    TMenuEntry& Entries(size_t index) const;
    std::span<const std::unique_ptr<TMenuEntry>> Entries() const { return FEntries; }

    void Insert(size_t index, std::unique_ptr<TMenuEntry> entry);
    void Append(std::unique_ptr<TMenuEntry> entry) { Insert(Count(), std::move(entry)); }

    /// These make the entry.
    template <class T, class... TArgs>
    T& Insert(size_t index, TArgs&&... args)
    {
        Insert(index, std::make_unique<T>(std::forward<TArgs>(args)...));
        return static_cast<T&>(*FEntries[index]);
    }

    template <class T, class... TArgs>
    T& Append(TArgs&&... args)
    {
        return Insert<T>(Count(), std::forward<TArgs>(args)...);
    }

    /// One radio item for each caption, numbered from `baseIntData`. The items own the group; null for no captions.
    TMenuItemRadioGroup* AppendRadioGroup(const std::vector<std::string>& captions, int baseIntData, int selectedIndex,
                                          bool autoCheckedToggle, bool quoteCaption = true);

    void Delete(size_t index);
    void Clear();

    /// The first that fits, depth first, enabled or not.
    TMenuItem* FindItem(const std::function<bool(const TMenuItem&)>& fits) const;

private:
    void RenumberFrom(size_t index);

    std::vector<std::unique_ptr<TMenuEntry>> FEntries;
};

/// A caption as it reads outside a menu.
std::string SRemoveMnemonics(std::string_view caption);

/// Makes any text a caption that shows just that text.
std::string SQuoteMenuEntryCaption(std::string_view text);

} // namespace tarn
