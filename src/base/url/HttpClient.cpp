/*
 * Performs one HTTP request with libcurl, loaded at run time, and blocks until it is over.
 * TTransfer sets up the handle, and libcurl then calls back with headers, body and progress, which
 * go on to the THttpListener. Failures of the library, error statuses and exceptions of the
 * listener all leave Perform as exceptions.
 */
#include "base/url/HttpClient.h"

#include "base/ApplicationProperties.h"
#include "base/WebAddresses.h"
#include "base/os/DynamicLibrary.h"
#include "base/text/Strings.h"
#include "base/url/UriParser.h"

#include <curl/curl.h>

namespace tarn {
namespace {

constexpr const char* AllowedProtocols = "http,https";
constexpr long MaxRedirects = 15;
constexpr long ConnectSeconds = 30;
// Limits silence and not the whole time, so a long download may go on as long as bytes arrive.
constexpr long MaxSilentSeconds = 60;
constexpr int FirstErrorCode = 400;

struct TCurlApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libcurl.so.4", "libcurl-gnutls.so.4"};

    TARN_LIBRARY_FUNCTION(curl_global_init);
    TARN_LIBRARY_FUNCTION(curl_easy_init);
    TARN_LIBRARY_FUNCTION(curl_easy_cleanup);
    TARN_LIBRARY_FUNCTION(curl_easy_setopt);
    TARN_LIBRARY_FUNCTION(curl_easy_getinfo);
    TARN_LIBRARY_FUNCTION(curl_easy_perform);
    TARN_LIBRARY_FUNCTION(curl_easy_strerror);
    TARN_LIBRARY_FUNCTION(curl_slist_append);
    TARN_LIBRARY_FUNCTION(curl_slist_free_all);
};

const TCurlApi& Curl()
{
    const TCurlApi* curl = LibraryApi<TCurlApi>();
    if (!curl)
        throw EHttpError("Cannot load dynamic library \"{}\"", TCurlApi::FileNames[0]);

    // Initialises the library once per process. The result is kept, so after a failure each later
    // request raises the same error.
    static const CURLcode started = curl->curl_global_init(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK)
        throw EHttpError(curl->curl_easy_strerror(started));
    return *curl;
}

std::string FormEncode(std::string_view text)
{
    // The separators are replaced after the encoding, so that the "%" put in here is not encoded
    // again. "a&b=c" becomes "a%26b%3Dc" and cannot be mistaken for two fields.
    return SReplacePatterns(UrlEncode(text), {{"&", "%26"}, {"=", "%3D"}, {"+", "%2B"}, {";", "%3B"}});
}

std::string FormBody(const THttpFields& fields)
{
    std::string body;
    for (const auto& [name, value] : fields)
        body = SAppendPart(std::move(body), "&", FormEncode(name) + '=' + FormEncode(value));
    return body;
}

class TTransfer {
public:
    explicit TTransfer(THttpListener& listener) : FListener(listener)
    {
        if (!FHandle)
            throw std::bad_alloc();
    }

    void Perform(const TUrlRequest& request)
    {
        // The temporary string may go after this call, as libcurl copies string options.
        Set(CURLOPT_URL, EscapeIllegalUriChars(Trim(request.Url)).c_str());
        SetPolicy();
        SetCallbacks();
        SetMethod(request);
        for (const auto& [name, value] : request.HttpHeaders)
            AddHeader(name + ": " + value);
        // Unlike strings, this list is not copied, so FHeaders has to keep it until the transfer
        // is over. Null means no headers of our own.
        Set(CURLOPT_HTTPHEADER, FHeaders.get());

        const CURLcode result = FCurl.curl_easy_perform(FHandle.get());
        // Comes first, because a listener's exception also makes the transfer fail, and the
        // library's error would hide the real cause.
        if (FListenerError)
            std::rethrow_exception(FListenerError);
        // The buffer holds the detailed message, but may be left empty; then the general text for
        // the code is used.
        if (result != CURLE_OK)
            throw EHttpError(*FErrorText ? FErrorText : FCurl.curl_easy_strerror(result));
        // Judged only after the transfer, so the listener has already been given the headers and
        // the body of an error page.
        if (const long code = Info<long>(CURLINFO_RESPONSE_CODE); code >= FirstErrorCode)
            throw EHttpError("The server answered with status {}", code);
    }

private:
    /// A refusal must not pass: the option may be one that limits what a server can make us do.
    template <class T>
    void Set(CURLoption option, T value)
    {
        if (const CURLcode result = FCurl.curl_easy_setopt(FHandle.get(), option, value); result != CURLE_OK)
            throw EHttpError(FCurl.curl_easy_strerror(result));
    }

    template <class T>
    T Info(CURLINFO what) const
    {
        T value = {};
        FCurl.curl_easy_getinfo(FHandle.get(), what, &value);
        return value;
    }

    std::string_view InfoText(CURLINFO what) const
    {
        const char* text = Info<const char*>(what);
        return text ? text : "";
    }

    void SetPolicy()
    {
        // Redirects are limited as well, so a server cannot lead us to a "file" URL. A library
        // that does not know these options makes Set raise, so no request runs without the limits.
        Set(CURLOPT_PROTOCOLS_STR, AllowedProtocols);
        Set(CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols);
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, MaxRedirects);
        Set(CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
        // Together with the next option: less than 1 byte per second for 60 seconds ends the
        // transfer.
        Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        Set(CURLOPT_LOW_SPEED_TIME, MaxSilentSeconds);
        // Keeps libcurl from using signals for its timeouts, which does not go well with several
        // threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_USERAGENT,
            FormatDot("Mozilla/5.0 (compatible; TarnGameEngine/{}; {})", TarnEngineVersion, EngineWebAddress).c_str());
    }

    void SetCallbacks()
    {
        Set(CURLOPT_ERRORBUFFER, FErrorText);
        Set(CURLOPT_HEADERFUNCTION, &Receive<&TTransfer::HeaderArrived>);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_WRITEFUNCTION, &Receive<&TTransfer::BodyArrived>);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_XFERINFOFUNCTION, &Progress);
        Set(CURLOPT_XFERINFODATA, this);
        // Without this the progress function is never called, and the listener could not stop a
        // transfer.
        Set(CURLOPT_NOPROGRESS, 0L);
    }

    void SetMethod(const TUrlRequest& request)
    {
        switch (request.HttpMethod) {
        case THttpMethod::hmGet: return;
        case THttpMethod::hmPost: return SetBody(FormBody(request.HttpPostData));
        // The body makes it a POST; the custom request then changes only the method's name and
        // keeps the body.
        case THttpMethod::hmPut: SetBody(request.HttpRequestBody); return Set(CURLOPT_CUSTOMREQUEST, "PUT");
        case THttpMethod::hmDelete: return Set(CURLOPT_CUSTOMREQUEST, "DELETE");
        case THttpMethod::hmOptions: return Set(CURLOPT_CUSTOMREQUEST, "OPTIONS");
        // Also tells libcurl not to wait for a body, which a mere change of the method's name
        // would not.
        case THttpMethod::hmHead: return Set(CURLOPT_NOBODY, 1L);
        }
    }

    void SetBody(const std::string& body)
    {
        // Has to precede the copying, which takes this many bytes. Otherwise the body would end at
        // its first zero byte.
        Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        Set(CURLOPT_COPYPOSTFIELDS, body.c_str());
    }

    void AddHeader(const std::string& line)
    {
        curl_slist* list = FCurl.curl_slist_append(FHeaders.get(), line.c_str());
        if (!list)
            throw std::bad_alloc();
        // Appending to a list that is not empty returns the same head, so only the first result is
        // stored. After a failed append the old list still belongs to FHeaders.
        if (!FHeaders)
            FHeaders.reset(list);
    }

    void HeaderArrived(std::string_view line)
    {
        // Header lines arrive one by one, and the empty line ends the block of one response. Each
        // response on a chain of redirects has its own block, so HeadersArrived is called for the
        // redirecting ones too.
        if (!Trim(line).empty())
            return;

        const long redirects = Info<long>(CURLINFO_REDIRECT_COUNT);
        // A count that went from 0 to 1 means that this block came from a new address, which the
        // listener hears of before the headers.
        if (std::exchange(FRedirects, redirects) != redirects)
            FListener.Redirected(InfoText(CURLINFO_EFFECTIVE_URL));
        // The length is -1 when it is not known.
        FListener.HeadersArrived(static_cast<int>(Info<long>(CURLINFO_RESPONSE_CODE)), InfoText(CURLINFO_CONTENT_TYPE),
                                 Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T));
    }

    void BodyArrived(std::string_view bytes) { FListener.BodyArrived(bytes); }

    /// An exception may not unwind through the library, so it waits here while the transfer is stopped.
    template <void (TTransfer::*Handler)(std::string_view)>
    static size_t Receive(char* data, size_t, size_t size, void* self)
    {
        auto& transfer = *static_cast<TTransfer*>(self);
        try {
            (transfer.*Handler)({data, size});
            return size;
        } catch (...) {
            transfer.FListenerError = std::current_exception();
            // Taking fewer bytes than were offered makes libcurl stop the transfer; Perform then
            // rethrows the stored exception.
            return 0;
        }
    }

    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A value other than 0 stops the transfer, which Perform then reports as an EHttpError.
        return static_cast<TTransfer*>(self)->FListener.WantsToStop() ? 1 : 0;
    }

    // Declared first, as FHeaders and FHandle are initialised from it. Destruction runs the other
    // way: the handle goes first, while the header list and the error buffer it points to still
    // exist.
    const TCurlApi& FCurl = Curl();
    THttpListener& FListener;
    std::exception_ptr FListenerError;
    long FRedirects = 0;
    char FErrorText[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> FHeaders{nullptr, FCurl.curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> FHandle{FCurl.curl_easy_init(), FCurl.curl_easy_cleanup};
};

} // namespace

void PerformHttpRequest(const TUrlRequest& request, THttpListener& listener)
{
    // Each request has a handle of its own, which is freed here even when Perform raises.
    TTransfer(listener).Perform(request);
}

} // namespace tarn
