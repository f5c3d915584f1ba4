/*
 * Turns filter text into a list of named patterns, tests URLs against that list, and writes it out
 * again for a file dialog. The static variants build a temporary list from text and ask it the
 * same question.
 */
#include "images/FileFilters.h"

#include "base/url/Uri.h"

#include <algorithm>

namespace tarn {
namespace {

/// The patterns that say something about a file's type.
std::vector<std::string_view> SpecificPatterns(const std::vector<TFileFilter>& filters)
{
    // The views point into the strings of `filters`, so the result must not outlive them or a
    // change to them.
    std::vector<std::string_view> patterns;
    for (const TFileFilter& filter : filters)
        for (const std::string& pattern : filter.Patterns)
            if (pattern != "*" && pattern != "*.*")
                patterns.push_back(pattern);
    return patterns;
}

} // namespace

void TFileFilterList::AddFilter(std::string name, TTarnStringList patterns)
{
    Filters.push_back({std::move(name), std::move(patterns)});
}

void TFileFilterList::AddFiltersFromString(std::string_view filtersStr)
{
    const auto parts = SplitString(filtersStr, '|');
    // Parts are taken in pairs, and a last name without patterns is dropped.
    // "Images|*.png;*.jpg|*All files|*" has four parts, so i is 0, then 2.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        // Read before AddFilter, the list's size is the index that this filter is about to get. If
        // several names are marked, the last one wins.
        if (parts[i].starts_with('*'))
            DefaultFilter = static_cast<int>(Filters.size());

        const auto patterns = SplitString(parts[i + 1], ';');
        AddFilter(std::string(PrefixRemove("*", parts[i])), TTarnStringList(patterns.begin(), patterns.end()));
    }
}

bool TFileFilterList::Matches(std::string_view url) const
{
    const std::string name(ExtractUriName(url));
    return std::ranges::any_of(SpecificPatterns(Filters),
                               [&](std::string_view pattern) { return IsWild(name, pattern, TCase::Ignore); });
}

bool TFileFilterList::Matches(std::string_view filtersStr, std::string_view url)
{
    return TFileFilterList(filtersStr).Matches(url);
}

std::string TFileFilterList::AllExtensions() const
{
    return GlueStrings(SpecificPatterns(Filters), ";");
}

TDialogFilters TFileFilterList::DialogFilters(bool includeAllFilters) const
{
    TDialogFilters dialog;
    int shown = 0;
    for (int i = 0; i < std::ssize(Filters); ++i) {
        const TFileFilter& filter = Filters[i];
        if (!includeAllFilters && IsPrefix("All ", filter.Name, TCase::Ignore))
            continue;

        dialog.Filter += filter.Name + "|" + GlueStrings(filter.Patterns, ";") + "|";
        ++shown;
        // The index counts the filters that are shown, not those in the list. If the filter at 0
        // is left out and the default is at 1, FilterIndex is 1. A default that is itself left out
        // keeps the initial 1.
        if (i == DefaultFilter)
            dialog.FilterIndex = shown;
    }
    return dialog;
}

TDialogFilters TFileFilterList::DialogFiltersFromString(std::string_view filtersStr, bool includeAllFilters)
{
    return TFileFilterList(filtersStr).DialogFilters(includeAllFilters);
}

} // namespace tarn
