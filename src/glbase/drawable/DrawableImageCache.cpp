/*
 * Keeps one drawable image for each URL and counts its users: loading a URL again raises the count
 * of the entry found, and freeing looks the entry up by the image's address.
 */
#include "glbase/drawable/DrawableImageCache.h"

#include "base/Errors.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/text/Numbers.h"

namespace tarn {
namespace {

constexpr std::string_view Category = "DrawableImageCache";

} // namespace

TDrawableImage& TDrawableImageCache::LoadDrawableImage(std::string_view url)
{
    auto* entry = FCached.Find(url, {});
    if (entry) {
        ++entry->References;
    } else {
        auto image = std::make_unique<TDrawableImage>(url, true);
        // Taken before the call to Add, since arguments are evaluated in no fixed order and the
        // move could empty `image` first.
        const TDrawableImage* key = image.get();
        entry = &FCached.Add(key, url, {}, std::move(image));
    }

    if (Log)
        WritelnLog(Category, "++ : TDrawableImage {} : {}", url, entry->References);
    return *entry->Contents;
}

void TDrawableImageCache::FreeDrawableImage(const TDrawableImage& image)
{
    const auto* entry = FCached.Find(&image);
    if (!entry)
        throw EInternalError("FreeDrawableImage: no reference found for image {}", PointerToStr(&image));

    // Logged before Release, while the entry can still be read; hence the count less one.
    if (Log)
        WritelnLog(Category, "-- : TDrawableImage {} : {}", entry->Url, entry->References - 1);
    FCached.Release(&image);
}

TDrawableImageCache& DrawableImageCache()
{
    return Immortal<TDrawableImageCache>();
}

} // namespace tarn
