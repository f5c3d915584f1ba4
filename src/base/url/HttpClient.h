#pragma once

#include "base/Errors.h"
#include "base/url/AsynchronousReader.h"

#include <string_view>

namespace tarn {

struct EHttpError : EError {
    using EError::EError;
};

/// Hears of a request's course, on the thread that performs it.
class THttpListener {
public:
    virtual ~THttpListener() = default;

    virtual void Redirected(std::string_view url) = 0;
    /// Called for every answer on the way. The type is empty, and the length -1, when the server does not tell.
    virtual void HeadersArrived(int responseCode, std::string_view contentType, int64_t contentLength) = 0;
    virtual void BodyArrived(std::string_view bytes) = 0;
    /// Asked at least once a second.
    virtual bool WantsToStop() const = 0;
};

/// Performs an http or https request to its end, on any thread. Certificates are checked, and redirects are followed
/// to these two protocols only. Raises EHttpError when the transfer fails or the server answers with an error code.
void PerformHttpRequest(const TUrlRequest& request, THttpListener& listener);

} // namespace tarn
