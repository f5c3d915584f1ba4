/*
 * Turns a tally of non-finite numbers into one warning. When a single fate took them all, the
 * warning is one plain sentence; otherwise it gives the total, then a part for each fate that
 * occurred. FateText supplies the verb phrase for both forms, agreeing with the count it is given.
 */
#include "math/NonFinite.h"

#include "base/Log.h"

#include <array>
#include <string>

namespace tarn {
namespace {

enum class TFate { ReadAsZero, KeptDefault, LeftOut };

/// What became of `count` numbers, said after them: "is read as 0", "keep their defaults", "leaves out its frame".
std::string FateText(TFate fate, size_t count, std::string_view leftOutItem)
{
    const bool one = count == 1;
    switch (fate) {
    case TFate::ReadAsZero: return one ? "is read as 0" : "are read as 0";
    case TFate::KeptDefault: return one ? "keeps its default" : "keep their defaults";
    case TFate::LeftOut: break;
    }
    return one ? FormatDot("leaves out its {}", leftOutItem) : FormatDot("leave out their {}s", leftOutItem);
}

} // namespace

void WarnOfNonFinite(std::string_view category, const TNonFiniteCount& count, std::string_view owner,
                     std::string_view leftOutItem)
{
    const size_t total = count.Total();
    // Also the order in which a mixed warning lists the fates.
    const std::array<std::pair<TFate, size_t>, 3> fates = {{{TFate::ReadAsZero, count.ReadAsZero},
                                                            {TFate::KeptDefault, count.KeptDefault},
                                                            {TFate::LeftOut, count.LeftOut}}};

    for (const auto& [fate, part] : fates) {
        // A total of 0 equals every part, so without the second test the first fate would be
        // reported for 0 numbers.
        if (part != total || total == 0)
            continue;
        // All of one fate.
        if (total == 1)
            WritelnWarning(category, "1 number of {} is infinite or not a number, and {}", owner,
                           FateText(fate, 1, leftOutItem));
        else
            WritelnWarning(category, "{} numbers of {} are infinite or not a number; they {}", total, owner,
                           FateText(fate, total, leftOutItem));
        return;
    }
    if (total == 0)
        return;

    std::string said;
    size_t parts = 0;
    for (const auto& [fate, part] : fates)
        parts += part > 0;
    for (const auto& [fate, part] : fates) {
        if (part == 0)
            continue;
        // The first part leaves `parts` alone. Of three, it falls to 2 before the second, giving a
        // comma, and to 1 before the last, giving "and"; of two, it falls to 1 at once.
        if (!said.empty())
            said += --parts == 1 ? " and " : ", ";
        said += FormatDot("{} {}", part, FateText(fate, part, leftOutItem));
    }
    WritelnWarning(category, "{} numbers of {} are infinite or not a number: {}", total, owner, said);
}

} // namespace tarn
