#pragma once

#include "base/Delegate.h"
#include "images/AlphaChannel.h"
#include "images/cache/ReferenceTable.h"

namespace tarn {

class TVideo;

inline bool VideosCacheLogging = false;

/// One counted reference to a video that the cache owns.
struct TVideoReference {
    TVideo* Video = nullptr;
    TAlphaChannel AlphaChannel = TAlphaChannel::acNone;
};

/// Shares videos among all who load the same URL with the same options. Main thread only.
class TVideosCache {
public:
    TVideosCache();
    virtual ~TVideosCache();

    /// Loads the video if nobody holds it yet; when that raises, nothing is cached.
    TVideoReference Video_IncReference(std::string_view url, TLoadImageOptions loadOptions = {});
    /// Clears `reference`. The last one frees the video.
    void Video_DecReference(TVideoReference& reference);

    virtual bool Empty() const { return FVideos.IsEmpty(); }

    /// Called when the last entry of any kind has gone.
    TSimpleNotifyEvent OnEmpty;

protected:
    void CheckEmpty();

    /// The end of the log line of a new entry.
    static std::string AlphaChannelLogText(TAlphaChannel alphaChannel);

private:
    struct TCachedVideo {
        std::unique_ptr<TVideo> Video;
        TAlphaChannel AlphaChannel;
    };

    TReferenceTable<TCachedVideo> FVideos;
};

} // namespace tarn
