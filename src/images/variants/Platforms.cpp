/*
 * Converts a set of platforms to text and back; what PlatformsToStr writes, StrToPlatforms reads,
 * with the full set as one word.
 */
#include "images/variants/Platforms.h"

#include "base/text/Strings.h"

namespace tarn {

std::string PlatformsToStr(TTarnPlatforms platforms)
{
    if (platforms == AllPlatforms)
        return "all";

    std::vector<std::string_view> names;
    for (int i = 0; i < PlatformsCount; ++i)
        if (const auto platform = static_cast<TTarnPlatform>(i); platforms.Contains(platform))
            names.push_back(PlatformToStr(platform));
    return GlueStrings(names, ";");
}

TTarnPlatforms StrToPlatforms(std::string_view text)
{
    if (text == "all")
        return AllPlatforms;

    TTarnPlatforms platforms;
    // The empty set is written as empty text, so that has to come back as no names rather than
    // reach StrToPlatform.
    if (!text.empty())
        for (const std::string_view name : SplitString(text, ';'))
            platforms += StrToPlatform(name);
    return platforms;
}

} // namespace tarn
