#pragma once

#include "glbase/drawable/DrawableImage.h"
#include "images/cache/ReferenceTable.h"

namespace tarn {

/// Shares the drawable images that come from one URL. Main thread only.
class TDrawableImageCache {
public:
    /// Logs each change of a reference count.
    bool Log = false;

    /// Takes a reference, which FreeDrawableImage gives back.
    TDrawableImage& LoadDrawableImage(std::string_view url);
    void FreeDrawableImage(const TDrawableImage& image);

private:
    TReferenceTable<std::unique_ptr<TDrawableImage>> FCached;
};

/// Lives until the process ends.
TDrawableImageCache& DrawableImageCache();

} // namespace tarn
