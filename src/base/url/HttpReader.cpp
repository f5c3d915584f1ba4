/*
 * Runs one blocking HTTP request on a worker thread while the owner polls it through Update. The
 * worker's callbacks fold redirects, headers and the received size into one state under a mutex,
 * and each poll copies that state out. The body stays outside the shared state until the final
 * status hands it over. Destruction asks the worker to stop and then joins it.
 */
#include "base/url/HttpReader.h"

#include "base/Log.h"
#include "base/PlainMessage.h"
#include "base/url/Download.h"
#include "base/url/HttpClient.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace tarn {
namespace {

constexpr std::string_view Category = "Network";
constexpr int HttpOk = 200;

class TRefusingReader : public TUrlAsynchronousReader {
public:
    explicit TRefusingReader(std::string url) : FUrl(std::move(url)) {}

    TDownloadState Update() override
    {
        // The refusal comes as an ordinary failed download at the first poll, so a caller needs no
        // separate path for it.
        return {.Status = TDownloadStatus::dsError, .FinalUrl = FUrl, .ErrorMessage = BlockingDownloadsRefusal};
    }

private:
    std::string FUrl;
};

/// Only the main thread writes to the log, because the log's listeners expect to be called there.
class THttpReader : public TUrlAsynchronousReader, private THttpListener {
public:
    explicit THttpReader(const TUrlRequest& request)
        : FRequest(request), FDisplayUrl(UriDisplay(request.Url)), FMimeTypeFromExtension(UriMimeType(request.Url))
    {
        WritelnLog(Category, "Downloading \"{}\"", FDisplayUrl);
        FState = {
            .Status = TDownloadStatus::dsDownloading, .MimeType = FMimeTypeFromExtension, .FinalUrl = request.Url};
        // Started after FState is filled, since the worker may call back at once and its news
        // would be overwritten.
        FThread = std::jthread(&THttpReader::Execute, this);
    }

    ~THttpReader() override
    {
        // The lock below is released when this body ends, before FThread joins, so the worker can
        // still take the mutex to finish.
        FStopRequested = true;
        const std::lock_guard lock(FMutex);
        if (FState.Status == TDownloadStatus::dsDownloading)
            WritelnLog(Category, "Interrupting download in-progress of \"{}\"", FDisplayUrl);
    }

    TDownloadState Update() override
    {
        std::unique_lock lock(FMutex);
        TDownloadState state = FState;
        // Emptying the list here gets each redirect logged once, however many polls follow.
        const std::vector<std::string> redirects = std::exchange(FRedirects, {});
        lock.unlock();

        for (const std::string& url : redirects)
            WritelnLog(Category, "Following HTTP redirect to \"{}\"", UriDisplay(url));

        if (state.Status == TDownloadStatus::dsSuccess) {
            // Needs no lock, because the worker appends nothing after it has set the status. The
            // body is handed out once, so the caller has to keep the first finished state.
            state.Contents = std::move(FContents);
            // The server may have announced no length (-1), so the total becomes what was really
            // received.
            state.TotalBytes = state.DownloadedBytes;
            WritelnLog(Category, "Successfully downloaded \"{}\", MIME type \"{}\", HTTP response code {}", FDisplayUrl,
                       state.MimeType, state.HttpResponseCode);
        } else if (state.Status == TDownloadStatus::dsError) {
            WritelnLog(Category, "Failed to download \"{}\", HTTP response code {}", FDisplayUrl,
                       state.HttpResponseCode);
        }
        return state;
    }

private:
    void Execute()
    {
        std::string failure;
        try {
            // An exception that left the thread's function would end the process, so it is turned
            // into the state's error text.
            PerformHttpRequest(FRequest, *this);
        } catch (const std::exception& error) {
            failure = FormatDot("Exception when downloading \"{}\": {}", FDisplayUrl, PlainMessage(error));
        }

        const std::lock_guard lock(FMutex);
        // Success is 200 alone: a 204 raises nothing in the request, yet it ends here as an error.
        if (failure.empty() && FState.HttpResponseCode != HttpOk)
            failure =
                FormatDot("HTTP request completed with status {} (not 200, so not success)", FState.HttpResponseCode);
        // Status and message change under one lock, so no poll sees dsError without its reason.
        FState.Status = failure.empty() ? TDownloadStatus::dsSuccess : TDownloadStatus::dsError;
        FState.ErrorMessage = std::move(failure);
    }

    void Redirected(std::string_view url) override
    {
        const std::lock_guard lock(FMutex);
        FState.FinalUrl = url;
        FRedirects.emplace_back(url);
    }

    void HeadersArrived(int responseCode, std::string_view contentType, int64_t contentLength) override
    {
        // Later answers overwrite earlier ones: after a 301 and then a 200, the state holds the
        // code, type and length of the 200.
        const std::lock_guard lock(FMutex);
        FState.HttpResponseCode = responseCode;
        FState.MimeType = contentType.empty() ? FMimeTypeFromExtension : ContentTypeToMimeType(contentType);
        FState.TotalBytes = contentLength;
    }

    void BodyArrived(std::string_view bytes) override
    {
        // Appended without the lock, which Update would otherwise wait for during a long copy;
        // only the size is shared.
        FContents += bytes;
        const std::lock_guard lock(FMutex);
        FState.DownloadedBytes = std::ssize(FContents);
    }

    bool WantsToStop() const override { return FStopRequested; }

    const TUrlRequest FRequest;
    const std::string FDisplayUrl;
    const std::string FMimeTypeFromExtension;

    /// Guards the next two.
    std::mutex FMutex;
    TDownloadState FState;
    std::vector<std::string> FRedirects;

    /// Belongs to the worker until the status says that it is done.
    std::string FContents;
    // Atomic because the destructor sets it while the worker reads it, without the mutex.
    std::atomic<bool> FStopRequested = false;
    /// Last, so that it is joined before what it uses goes.
    std::jthread FThread;
};

} // namespace

std::unique_ptr<TUrlAsynchronousReader> StartHttpReader(const TUrlRequest& request)
{
    if (request.ForceSynchronous && !EnableBlockingDownloads)
        return std::make_unique<TRefusingReader>(request.Url);
    return std::make_unique<THttpReader>(request);
}

} // namespace tarn
