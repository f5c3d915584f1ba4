#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarn {

enum class TDownloadStatus { dsNotStarted, dsDownloading, dsError, dsSuccess };
enum class THttpMethod { hmGet, hmPost, hmPut, hmDelete, hmOptions, hmHead };

using THttpFields = std::vector<std::pair<std::string, std::string>>;

struct TUrlRequest {
    std::string Url;
    /// The caller is going to wait for the end.
    bool ForceSynchronous = false;
    THttpMethod HttpMethod = THttpMethod::hmGet;
    THttpFields HttpHeaders;
    /// The form that a POST sends.
    THttpFields HttpPostData;
    /// What a PUT sends.
    std::string HttpRequestBody;
};

/// How far a download has come, and in the end its result.
struct TDownloadState {
    TDownloadStatus Status = TDownloadStatus::dsNotStarted;
    int64_t DownloadedBytes = 0;
    /// -1 while it is not known.
    int64_t TotalBytes = -1;
    std::string MimeType;
    std::string FinalUrl;
    std::string ErrorMessage;
    std::string Contents;
    int HttpResponseCode = 0;
};

/// Reads one URL in the background, from its making until it is done or destroyed.
class TUrlAsynchronousReader {
public:
    virtual ~TUrlAsynchronousReader() = default;

    /// Called on the main thread, until it gives a status other than dsDownloading.
    virtual TDownloadState Update() = 0;

    /// Called before each Update while the main loop stands still, for a reader that depends on it.
    virtual void UpdateOnlySynchronous() {}
};

} // namespace tarn
