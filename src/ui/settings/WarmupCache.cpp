/*
 * Turns the children of a warm-up cache element into loaded resources, by looking up the tag name
 * in a shared list of formats and calling the function registered for it.
 */
#include "ui/settings/WarmupCache.h"

#include "base/xml/DOMElement.h"
#include "glbase/drawable/ImagePersistent.h"

namespace tarn {
namespace {

void WarmUpImage(TWarmupCache& cache, const TDOMElement& element, std::string_view baseUrl)
{
    // The cache owns the created component, which therefore keeps the image in use.
    cache.Create<TTarnImagePersistent>().SetUrl(element.AttributeUrl("url", baseUrl));
}

} // namespace

void TWarmupCache::ReadElement(const TDOMElement& element, std::string_view baseUrl)
{
    if (!WarmupCacheFormats().CallRegisteredFormat(*this, element, baseUrl))
        throw EInvalidSettingsXml("Not recognized warmup cache element \"{}\"", element.TagName());
}

bool TWarmupCacheFormatList::CallRegisteredFormat(TWarmupCache& cache, const TDOMElement& element,
                                                  std::string_view baseUrl) const
{
    // Formats are tried in the order of registration, so a later one with a name already taken is
    // never called.
    for (const TWarmupCacheFormat& format : FFormats)
        if (format.Name == element.TagName()) {
            format.Event(cache, element, baseUrl);
            return true;
        }
    return false;
}

TWarmupCacheFormatList& WarmupCacheFormats()
{
    // Built on first use, with "image_ui" registered before any caller can add a format.
    static TWarmupCacheFormatList formats = [] {
        TWarmupCacheFormatList list;
        list.RegisterFormat("image_ui", WarmUpImage);
        return list;
    }();
    return formats;
}

} // namespace tarn
