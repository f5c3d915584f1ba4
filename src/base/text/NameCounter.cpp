#include "base/text/NameCounter.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace tarn {
namespace {

/// Patterns come from files, and no file name is longer than this.
constexpr int MaxCounterWidth = 255;

/// When `pattern` starts with `opening`, a width of at least `minDigits` digits and `closing`, removes that and
/// appends the index in its place.
bool ReplaceCounter(std::string_view& pattern, std::string_view opening, size_t minDigits, char closing, int index,
                    TCountedName& result)
{
    if (!pattern.starts_with(opening))
        return false;

    const size_t end = CharsPos(~DecimalDigits, pattern, opening.size());
    if (!SCharIs(pattern, end, closing) || end - opening.size() < minDigits)
        return false;

    const std::string_view digits = pattern.substr(opening.size(), end - opening.size());
    const int width = digits.empty() ? 0 : std::min(TryStrToInt(digits).value_or(MaxCounterWidth), MaxCounterWidth);
    result.Name += IntToStrZPad(index, width);
    ++result.ReplacementsDone;
    pattern.remove_prefix(end + 1);
    return true;
}

} // namespace

TCountedName FormatNameCounter(std::string_view pattern, int index, bool allowOldPercentSyntax)
{
    TCountedName result;
    for (std::string_view rest = pattern; !rest.empty();) {
        if (!ReplaceCounter(rest, "@counter(", 1, ')', index, result)) {
            result.Name += rest.front();
            rest.remove_prefix(1);
        }
    }
    return allowOldPercentSyntax && result.ReplacementsDone == 0 ? FormatIndexedName(pattern, index) : result;
}

TCountedName FormatIndexedName(std::string_view pattern, int index)
{
    TCountedName result;
    while (!pattern.empty()) {
        if (pattern.starts_with("%%")) {
            result.Name += '%';
            pattern.remove_prefix(2);
        } else if (!ReplaceCounter(pattern, "%", 0, 'd', index, result)) {
            // An unknown directive is kept whole, with the character that ends it.
            const size_t last = pattern.starts_with('%') ? CharsPos(~DecimalDigits, pattern, 1) : 0;
            const size_t size = std::min(last, pattern.size() - 1) + 1;
            result.Name += pattern.substr(0, size);
            pattern.remove_prefix(size);
        }
    }
    return result;
}

bool HasNameCounter(std::string_view pattern, bool allowOldPercentSyntax)
{
    return pattern.find("@counter") != std::string_view::npos &&
           FormatNameCounter(pattern, 0, allowOldPercentSyntax).ReplacementsDone > 0;
}

} // namespace tarn
