#pragma once

#include "base/url/Protocols.h"

namespace tarn {

/// One reading of a URL: the steps that Download and TTarnDownload share. Failures raise EDownloadError.
class TUrlReading {
public:
    /// Raises when no protocol can read the URL, which must outlive this object.
    TUrlReading(std::string_view url, TStreamOptions options);

    /// The URL, with "tarn-data" and "tarn-config" resolved.
    std::string_view FinalUrl() const { return FResolvedUrl.empty() ? FUrl : FResolvedUrl; }
    const TRegisteredProtocol& Protocol() const { return *FProtocol; }

    /// For a protocol that has no asynchronous reader.
    TUrlContents ReadNow() const;

private:
    std::string_view FUrl;
    /// Empty when there was nothing to resolve, which spares a data URI the copy.
    std::string FResolvedUrl;
    TStreamOptions FOptions;
    const TRegisteredProtocol* FProtocol;
};

std::string ApplyStreamOptions(std::string bytes, TStreamOptions options);

std::string DownloadErrorMessage(std::string_view url, const std::exception& cause);

/// Warns when the application has not yet come so far that files may be opened.
void CheckFileAccessSafe(std::string_view url);

} // namespace tarn
