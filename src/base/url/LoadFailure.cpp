/*
 * Words the messages for failed loads in layers: the URL's name, then the reason, then what was
 * being loaded.
 */
#include "base/url/LoadFailure.h"

#include "base/PlainMessage.h"
#include "base/text/Format.h"
#include "base/url/Uri.h"

namespace tarn {

std::string UrlInMessage(std::string_view url)
{
    // A "file" URL that yields no file name, such as a malformed one, falls through to the display
    // form.
    if (UriProtocolIs(url, "file"))
        if (std::string fileName = UriToFilenameSafe(url); !fileName.empty())
            return fileName;
    return UriDisplay(url);
}

std::string UrlFailureText(std::string_view url, const std::exception& error)
{
    return FormatDot("\"{}\": {}", UrlInMessage(url), PlainMessage(error));
}

std::string LoadFailureText(std::string_view what, std::string_view url, const std::exception& error)
{
    return FormatDot("Cannot load {} {}", what, UrlFailureText(url, error));
}

} // namespace tarn
