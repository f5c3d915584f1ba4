/*
 * Runs a download in the background through the protocol's reader or, for a protocol without one,
 * at once within Start. In the background case each application update, or the loop in
 * WaitForFinish, polls the reader and takes over its state until the status is no longer
 * dsDownloading. The reader is then dropped and DoFinish fires the event, whose handler may
 * destroy the object or start it again.
 */
#include "base/url/AsynchronousDownload.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/url/Uri.h"
#include "base/url/UrlReading.h"

#include <thread>

namespace tarn {

const TComponentClass& TTarnDownload::StaticClass()
{
    static const auto description = DescribeComponent<TTarnDownload, TTarnComponent>();
    return description;
}

template <class T>
void TTarnDownload::Change(T& setting, T value, std::string_view refusal)
{
    // Assigning the value already held is allowed even during a download.
    if (setting != value && Status() == TDownloadStatus::dsDownloading)
        throw EError(std::string(refusal));
    setting = std::move(value);
}

void TTarnDownload::SetUrl(std::string url)
{
    Change(FUrl, std::move(url), "Cannot change URL when downloading");
}

void TTarnDownload::SetHttpMethod(THttpMethod method)
{
    Change(FHttpMethod, method, "Cannot change HTTP method when downloading");
}

void TTarnDownload::SetOptions(TStreamOptions options)
{
    Change(FOptions, options, "Cannot change Options when downloading");
}

void TTarnDownload::SetOnFinish(TDownloadFinishedEvent onFinish)
{
    Change(FOnFinish, onFinish,
           "Cannot change OnFinish when downloading, you have to set it before Start to be reliable");
}

void TTarnDownload::Start()
{
    // Dropping the old subscription and reader first cancels a download still running, so none of
    // its updates can reach the new state.
    FUpdates = {};
    FReader.reset();
    FState = {.Status = TDownloadStatus::dsDownloading};

    try {
        const TUrlReading reading(FUrl, FOptions);
        FState.FinalUrl = reading.FinalUrl();
        if (reading.Protocol().AsynchronousReader) {
            StartReader(reading);
            return;
        }
        ReadNow(reading);
    } catch (const std::exception& error) {
        // The exception goes on to the caller, and DoFinish is skipped. An EDownloadError from the
        // reading itself does not get here: ReadNow catches it, and Start then ends in DoFinish.
        Fail(error.what());
        throw;
    }
    DoFinish();
}

void TTarnDownload::StartReader(const TUrlReading& reading)
{
    const TRegisteredProtocol& protocol = reading.Protocol();
    FMimeTypeFromExtension = protocol.DetectMimeTypeFromExtension() ? UriMimeType(FinalUrl()) : "";
    FReader = protocol.AsynchronousReader(
        {FinalUrl(), ForceSynchronous, FHttpMethod, HttpHeaders, HttpPostData, HttpRequestBody});
    FUpdates = ApplicationProperties().OnUpdate.Subscribe(Bind<&TTarnDownload::Update>(this));
}

void TTarnDownload::ReadNow(const TUrlReading& reading)
{
    try {
        TUrlContents contents = reading.ReadNow();
        FState.Status = TDownloadStatus::dsSuccess;
        FState.DownloadedBytes = FState.TotalBytes = std::ssize(contents.Bytes);
        FState.Contents = std::move(contents.Bytes);
        FState.MimeType = std::move(contents.MimeType);
    } catch (const EDownloadError& error) {
        Fail(error.Message());
    }
}

void TTarnDownload::WaitForFinish()
{
    // The handler of OnFinish may free this download, or start it again.
    const TObserver<TTarnDownload> self(this);
    // `self` is tested first, since FReader belongs to an object that DoFinish may have destroyed.
    // If the handler starts another background download, the loop waits for that one as well.
    while (self && FReader) {
        FReader->UpdateOnlySynchronous();
        if (PollReader())
            DoFinish();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void TTarnDownload::Update()
{
    if (PollReader())
        DoFinish();
}

/// Returns whether the reader is done.
bool TTarnDownload::PollReader()
{
    // This replaces the whole state, MIME type included, so the override has to be applied again
    // after each poll.
    FState = FReader->Update();
    OverrideGenericMimeType();
    if (Status() == TDownloadStatus::dsDownloading)
        return false;

    // Cleared before DoFinish runs, so that a Start from the event handler is not undone
    // afterwards and WaitForFinish sees that the reader is gone.
    FUpdates = {};
    FReader.reset();
    try {
        // TakeContents empties the state first, so if the options cannot be applied, the download
        // becomes dsError with no contents.
        if (Status() == TDownloadStatus::dsSuccess)
            FState.Contents = ApplyStreamOptions(TakeContents(), FOptions);
    } catch (const std::exception& error) {
        Fail(DownloadErrorMessage(FUrl, error));
    }
    return true;
}

void TTarnDownload::OverrideGenericMimeType()
{
    if (MimeType() != "application/octet-stream" || FMimeTypeFromExtension.empty())
        return;

    WritelnWarningOnce(FWarnedOfGenericMimeType,
                       FormatDot("Server reports generic MIME type \"{}\" for URL \"{}\", using instead MIME type "
                                 "\"{}\" from the URL extension",
                                 MimeType(), UriDisplay(FinalUrl()), FMimeTypeFromExtension));
    FState.MimeType = FMimeTypeFromExtension;
}

void TTarnDownload::Fail(std::string message)
{
    FState.Status = TDownloadStatus::dsError;
    FState.ErrorMessage = std::move(message);
}

void TTarnDownload::DoFinish()
{
    // A local, so that it outlives a handler that destroys this download; no member is touched
    // after the event unless the handler asked for Free.
    bool freeSender = false;
    if (FOnFinish)
        FOnFinish(*this, freeSender);
    if (freeSender)
        Free();
}

} // namespace tarn
