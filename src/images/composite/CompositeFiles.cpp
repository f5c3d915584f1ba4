#include "base/WarningSource.h"
#include "base/url/Download.h"
#include "base/url/MimeTypes.h"
#include "images/CompositeImage.h"
#include "images/ImageFiles.h"

// A composite's way to and from URLs.

namespace tarn {

bool TCompositeImage::MatchesUrl(std::string_view url)
{
    const std::string mimeType = UriMimeType(ProcessImageUrl(url));
    return mimeType == DDSMimeType || mimeType == KTXMimeType;
}

void TCompositeImage::LoadFromFile(std::string_view url, TLoadImageOptions options)
{
    const std::string finalUrl = ProcessImageUrl(url);
    const TWarningSourceScope source(finalUrl);
    LoadFromStream(Download(finalUrl), finalUrl, {}, options);
}

void TCompositeImage::SaveToFile(std::string_view url) const
{
    // Encoded first, so that a refusal does not touch the target.
    TMemoryStream encoded;
    SaveToStream(encoded, UriMimeType(url));
    StreamSaveToFile(encoded.Contents(), url);
}

} // namespace tarn
