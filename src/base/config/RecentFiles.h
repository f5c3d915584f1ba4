#pragma once

#include "base/component/Component.h"

#include <cstdint>

namespace tarn {

class TTarnConfig;

/// The documents that were opened last, as absolute URLs. A derived class shows them in a menu.
class TRecentFiles : public TTarnComponent {
    TARN_COMPONENT

    /// For the menu to call when the user picks an entry.
    std::function<void(const std::string& url)> OnOpenRecent;

    /// The most recent first.
    const std::vector<std::string>& Urls() const { return FUrls; }

    /// The length to which the list is cut when a new URL is added.
    uint32_t MaxCount() const { return FMaxCount; }
    void SetMaxCount(uint32_t maxCount) { FMaxCount = maxCount; }

    /// Puts a URL or a file name first, moving it there if it is in the list.
    virtual void Add(std::string_view url);
    void Remove(std::string_view url);

    void LoadFromConfig(const TTarnConfig& config);
    void SaveToConfig(TTarnConfig& config) const;

protected:
    /// Called one after the other whenever the list has changed.
    virtual void MenuDestroy() {}
    virtual void MenuCreate() {}

private:
    static constexpr uint32_t DefaultMaxCount = 5;

    void RebuildMenu();

    std::vector<std::string> FUrls;
    uint32_t FMaxCount = DefaultMaxCount;
};

} // namespace tarn
