/*
 * Keeps a list of URLs, the newest first, and rebuilds the menu from scratch when it changes. Add
 * and Remove make a URL absolute before they compare it with the list. The settings hold a count
 * and numbered items, which are read back in the same order.
 */
#include "base/config/RecentFiles.h"

#include "base/component/Property.h"
#include "base/config/Config.h"
#include "base/url/Uri.h"

#include <algorithm>

namespace tarn {
namespace {

constexpr std::string_view CountPath = "recent_files/count";
/// A count beyond this comes from a damaged file, and would stall the start of the program.
constexpr size_t MaxStoredCount = 1000;

std::string ItemPath(size_t index)
{
    return FormatDot("recent_files/item{}/url", index);
}

} // namespace

const TComponentClass& TRecentFiles::StaticClass()
{
    using T = TRecentFiles;
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::MaxCount, &T::SetMaxCount>("MaxCount").WithDefault(DefaultMaxCount),
    });
    return description;
}

void TRecentFiles::Add(std::string_view url)
{
    std::string absolute = AbsoluteUri(url);
    if (!FUrls.empty() && FUrls.front() == absolute)
        return;

    // Erased before the insertion, which would otherwise be undone. Only a new URL can lengthen
    // the list, so only then is it cut: with a maximum of 3, adding d to a, b, c leaves d, a, b,
    // while adding c gives c, a, b.
    const bool isNew = std::erase(FUrls, absolute) == 0;
    FUrls.insert(FUrls.begin(), std::move(absolute));
    if (isNew && FUrls.size() > FMaxCount)
        FUrls.resize(FMaxCount);
    RebuildMenu();
}

void TRecentFiles::Remove(std::string_view url)
{
    if (std::erase(FUrls, AbsoluteUri(url)) > 0)
        RebuildMenu();
}

void TRecentFiles::LoadFromConfig(const TTarnConfig& config)
{
    FUrls.clear();
    // A missing count reads as 0. FMaxCount is not applied here, so a longer stored list stays
    // whole until Add brings in a new URL.
    const size_t count = std::min(config.GetValue(CountPath, size_t{0}), MaxStoredCount);
    for (size_t i = 0; i < count; ++i)
        if (std::string url = config.GetValue(ItemPath(i), ""); !url.empty())
            FUrls.push_back(std::move(url));
    RebuildMenu();
}

void TRecentFiles::SaveToConfig(TTarnConfig& config) const
{
    // Items beyond this count, left from a longer list, are not touched, and LoadFromConfig stops
    // before them.
    config.SetDeleteValue(CountPath, FUrls.size(), 0);
    for (size_t i = 0; i < FUrls.size(); ++i)
        config.SetDeleteValue(ItemPath(i), FUrls[i], "");
}

void TRecentFiles::RebuildMenu()
{
    MenuDestroy();
    MenuCreate();
}

} // namespace tarn
