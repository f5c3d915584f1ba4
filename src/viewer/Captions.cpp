#include "viewer/Captions.h"

#include "base/text/Unicode.h"

namespace tarn {

std::string SForCaption(std::string_view text, size_t maxLength)
{
    constexpr std::string_view Ellipsis = "...";
    if (StringLength(text) <= maxLength)
        return std::string(text);
    return std::string(StringCopy(text, 0, maxLength - Ellipsis.size())) + std::string(Ellipsis);
}

} // namespace tarn
