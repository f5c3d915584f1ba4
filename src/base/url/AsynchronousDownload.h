#pragma once

#include "base/ListenerList.h"
#include "base/SaidOnce.h"
#include "base/component/Component.h"
#include "base/url/AsynchronousReader.h"
#include "base/url/Download.h"

namespace tarn {

class TUrlReading;

/// Reads a URL while the application goes on; the application's updates carry it forward. Destroying it, or starting
/// it again, cancels the reading.
class TTarnDownload : public TTarnComponent {
    TARN_COMPONENT

    /// Setting `freeSender` has a download that has an owner freed after the event.
    using TDownloadFinishedEvent = TDelegate<void(TTarnDownload& sender, bool& freeSender)>;

    /// These four cannot be changed while downloading.
    const std::string& Url() const { return FUrl; }
    void SetUrl(std::string url);
    THttpMethod HttpMethod() const { return FHttpMethod; }
    void SetHttpMethod(THttpMethod method);
    TStreamOptions Options() const { return FOptions; }
    void SetOptions(TStreamOptions options);
    TDownloadFinishedEvent OnFinish() const { return FOnFinish; }
    void SetOnFinish(TDownloadFinishedEvent onFinish);

    /// Start reads these; see TUrlRequest.
    THttpFields HttpHeaders;
    THttpFields HttpPostData;
    std::string HttpRequestBody;
    bool ForceSynchronous = false;

    /// A protocol without an asynchronous reader finishes within this call. Raises EDownloadError, and does not fire
    /// OnFinish, only when no protocol can read the URL.
    void Start();
    void WaitForFinish();

    TDownloadStatus Status() const { return FState.Status; }
    const std::string& ErrorMessage() const { return FState.ErrorMessage; }
    int64_t DownloadedBytes() const { return FState.DownloadedBytes; }
    /// -1 while it is not known.
    int64_t TotalBytes() const { return FState.TotalBytes; }
    const std::string& MimeType() const { return FState.MimeType; }
    /// What is really read, after resolving and redirects.
    const std::string& FinalUrl() const { return FState.FinalUrl; }
    int HttpResponseCode() const { return FState.HttpResponseCode; }

    /// Empty unless the status is dsSuccess.
    const std::string& Contents() const { return FState.Contents; }
    std::string TakeContents() { return std::exchange(FState.Contents, {}); }

protected:
    /// The object may be gone when this returns.
    virtual void DoFinish();

private:
    template <class T>
    void Change(T& setting, T value, std::string_view refusal);

    void StartReader(const TUrlReading& reading);
    void ReadNow(const TUrlReading& reading);
    void Update();
    bool PollReader();
    void OverrideGenericMimeType();
    void Fail(std::string message);

    std::string FUrl;
    THttpMethod FHttpMethod = THttpMethod::hmGet;
    TStreamOptions FOptions;
    TDownloadFinishedEvent FOnFinish;

    TDownloadState FState;
    std::string FMimeTypeFromExtension;
    TSaidOnce FWarnedOfGenericMimeType;
    /// These two are set only while downloading.
    std::unique_ptr<TUrlAsynchronousReader> FReader;
    TSubscription FUpdates;
};

} // namespace tarn
