/*
 * Loads videos on first use and hands out counted references to them, found by URL and options
 * when taken and by the video's address when given back. A release that drops the last reference
 * leads on to the check that reports an empty cache.
 */
#include "images/cache/VideosCache.h"

#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/time/Timer.h"
#include "base/url/Uri.h"
#include "images/video/Video.h"

#include <utility>

namespace tarn {

TVideosCache::TVideosCache() = default;
TVideosCache::~TVideosCache() = default;

TVideoReference TVideosCache::Video_IncReference(std::string_view url, TLoadImageOptions loadOptions)
{
    if (auto* entry = FVideos.Find(url, loadOptions)) {
        ++entry->References;
        if (VideosCacheLogging)
            WritelnLog("++", "Video {} : {}", UriDisplay(url), entry->References);
        return {entry->Contents.Video.get(), entry->Contents.AlphaChannel};
    }

    const TTimerResult start = Timer();
    auto video = std::make_unique<TVideo>();
    video->LoadFromFile(url, 0, 0, TResizeInterpolation::riBilinear, loadOptions);

    // Taken before the video is moved into the table. The move leaves the object where it is, so
    // the pointer stays right.
    const TVideoReference reference{video.get(), video->AlphaChannel()};
    FVideos.Add(reference.Video, url, loadOptions, {std::move(video), reference.AlphaChannel});
    if (VideosCacheLogging)
        WritelnLog("++", "Video {} : 1. Loading time: {:.2f}{}", UriDisplay(url), start.ElapsedTime(),
                   AlphaChannelLogText(reference.AlphaChannel));
    return reference;
}

void TVideosCache::Video_DecReference(TVideoReference& reference)
{
    const auto* entry = FVideos.Find(reference.Video);
    if (!entry)
        throw EInternalError("TVideosCache.Video_DecReference: no reference found for video {}",
                             PointerToStr(reference.Video));

    if (VideosCacheLogging)
        WritelnLog("--", "Video {} : {}", entry->Url, entry->References - 1);
    if (FVideos.Release(std::exchange(reference, {}).Video))
        CheckEmpty();
}

void TVideosCache::CheckEmpty()
{
    // Empty is virtual: a derived cache that still holds entries of its own keeps the event from
    // firing.
    if (OnEmpty && Empty())
        OnEmpty();
}

std::string TVideosCache::AlphaChannelLogText(TAlphaChannel alphaChannel)
{
    // No alpha adds nothing to the log line, while any kind other than acTest is logged as
    // "False".
    if (alphaChannel == TAlphaChannel::acNone)
        return {};
    return FormatDot(". Detected as simple yes/no (\"test\") alpha channel: {}",
                     alphaChannel == TAlphaChannel::acTest ? "True" : "False");
}

} // namespace tarn
