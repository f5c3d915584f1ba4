/*
 * Supplies the source text of a shader part from its "url" and caches it. `GetContents` reloads
 * when there is no cached text or the cached list is no longer the one in "url"; `SetContents`
 * fills both together.
 */
#include "x3d/nodes/shaders/ShaderPartNode.h"

#include "base/Log.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "x3d/io/UrlMessages.h"

namespace tarn {

namespace {

bool IsInlineSource(std::string_view entry)
{
    // A data URI may hold line breaks too, but its protocol sends it to the download.
    return entry.find_first_of("\r\n") != std::string_view::npos && UriProtocol(entry).empty();
}

std::string DownloadSource(std::string_view url)
{
    TUrlContents contents = DownloadWithMimeType(url);
    if (!contents.MimeType.empty() && contents.MimeType != "text/plain")
        WritelnWarning("VRML/X3D",
                       "MIME type \"{}\" not recognized as shader source. Using anyway. If this is a valid shader "
                       "source mime type that should be recognized, please submit a feature request.",
                       contents.MimeType);
    return std::move(contents.Bytes);
}

} // namespace

const std::string& TShaderPartNode::GetContents()
{
    // An empty result is cached as well, so entries that failed are not tried at each call.
    if (!FContents || !FContentsUrl.SharesValueWith(FdUrl))
        CacheContents(LoadSource());
    return *FContents;
}

void TShaderPartNode::SetContents(std::string_view source)
{
    // The view may be of the cached contents, which the change of "url" drops.
    std::string copy(source);
    SetUrl({"data:text/plain," + copy});
    // This has to follow `SetUrl`, so that the cache shares the new list.
    CacheContents(std::move(copy));
}

void TShaderPartNode::FieldReceived(TX3DField& field, const TX3DField& value, const TX3DTime& time)
{
    TShaderPartNodeFields::FieldReceived(field, value, time);
    // An event on "url" forces a reload even if the list is equal.
    if (&field == &FdUrl)
        FContents.reset();
}

std::string TShaderPartNode::LoadSource() const
{
    for (const std::string& entry : Url()) {
        if (IsInlineSource(entry))
            return entry;

        const std::string fullUrl = PathFromBaseUrl(entry);
        try {
            return DownloadSource(fullUrl);
        } catch (const std::exception& error) {
            // A failed entry only warns, and the next one is tried.
            WritelnWarning("VRML/X3D", UrlLoadErrorText(error, "shader source", fullUrl));
        }
    }
    return {};
}

void TShaderPartNode::CacheContents(std::string source)
{
    FContents = std::move(source);
    FContentsUrl.ShareValue(FdUrl);
}

} // namespace tarn
