/*
 * Maps URLs to ready font data, to which it keeps plain pointers without owning it. Registering a
 * URL again replaces the earlier entry.
 */
#include "fonts/builtin/EmbeddedFonts.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/url/UriParser.h"

#include <unordered_map>

namespace tarn {
namespace {

struct TRegistry {
    std::unordered_map<std::string, TTextureFontData*> Fonts;
};

TTextureFontData* FindRegistered(const std::string& url)
{
    const auto& fonts = Immortal<TRegistry>().Fonts;
    const auto found = fonts.find(url);
    return found == fonts.end() ? nullptr : found->second;
}

} // namespace

void RegisterEmbeddedFont(TTextureFontData& data, std::string url)
{
    Immortal<TRegistry>().Fonts[std::move(url)] = &data;
}

TTextureFontData* GetEmbeddedFont(std::string_view url)
{
    if (TTextureFontData* data = FindRegistered(std::string(url)))
        return data;

    // The second try is for URLs written unescaped: "DejaVu Sans" is looked up as "DejaVu%20Sans".
    // The warning comes only if that finds a font, so a URL that is unknown in both forms returns
    // null silently.
    TTextureFontData* data = FindRegistered(UrlEncode(url));
    if (data)
        WritelnWarning("GetEmbeddedFont",
                       "Provided not escaped font URL \"{}\". We handle it for now (by searching for "
                       "UrlEscape(FontUrl) instead of FontUrl) but this is an invalid URL, please fix your code to "
                       "avoid this warning. Process things with UrlEncode to turn e.g. spaces into %20 in URL.",
                       url);
    return data;
}

} // namespace tarn
