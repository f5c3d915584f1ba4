#pragma once

#include "base/text/Strings.h"

namespace tarn {

/// A named group of file name patterns, as open and save dialogs offer it.
struct TFileFilter {
    std::string Name;
    /// With wildcards: "*.png".
    TTarnStringList Patterns;
};

/// The filters in the form that a platform's file dialog takes.
struct TDialogFilters {
    /// "Name|*.a;*.b|" for each filter.
    std::string Filter;
    /// The default filter, counted from 1.
    int FilterIndex = 1;
};

/// The filters of one dialog.
///
/// As text, names and pattern lists alternate, and a "*" before a name marks the default filter:
/// "Images|*.png;*.jpg|*All files|*".
class TFileFilterList {
public:
    TFileFilterList() = default;
    explicit TFileFilterList(std::string_view filtersStr) { AddFiltersFromString(filtersStr); }

    void AddFilter(std::string name, TTarnStringList patterns);
    void AddFiltersFromString(std::string_view filtersStr);

    /// Whether the URL's file name fits any pattern, ignoring case. "*" and "*.*" do not count.
    bool Matches(std::string_view url) const;
    static bool Matches(std::string_view filtersStr, std::string_view url);

    /// All patterns but "*" and "*.*", joined by ";".
    std::string AllExtensions() const;

    /// Without `includeAllFilters`, the filters whose names begin with "All " are left out.
    TDialogFilters DialogFilters(bool includeAllFilters) const;
    static TDialogFilters DialogFiltersFromString(std::string_view filtersStr, bool includeAllFilters);

    std::vector<TFileFilter> Filters;
    /// Index of the filter that is chosen at first.
    int DefaultFilter = 0;
};

} // namespace tarn
