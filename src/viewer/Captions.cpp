/*
 * Shortens text for a caption; white space is compressed first, so that the length is judged on
 * what would be shown.
 */
#include "viewer/Captions.h"

#include "base/text/Strings.h"
#include "base/text/Unicode.h"

namespace tarn {

std::string SForCaption(std::string_view text, size_t maxLength)
{
    constexpr std::string_view Ellipsis = "...";
    std::string result = SCompressWhiteSpace(text);
    if (StringLength(result) <= maxLength)
        return result;
    // The dots count towards the limit: with a maxLength of 10, 7 characters and "..." remain. The
    // subtraction is unsigned, so a text to be cut needs a maxLength of at least 3.
    return std::string(StringCopy(result, 0, maxLength - Ellipsis.size())) + std::string(Ellipsis);
}

} // namespace tarn
