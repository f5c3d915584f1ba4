#include "x3d/nodes/shaders/ShaderSource.h"

#include "base/Log.h"
#include "base/WarningSource.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"

namespace tarn {

namespace {

bool IsInlineSource(std::string_view entry)
{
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

std::string ShaderLoadContents(const TX3DNode& node, std::span<const std::string> urls)
{
    // What loading warns of is about the file that holds the node, which may be one that the model inlines.
    const TWarningSourceScope source(node.BaseUrl());
    for (const std::string& entry : urls) {
        if (IsInlineSource(entry))
            return entry;
        // Resolved, it would be the file that holds the node.
        if (entry.empty()) {
            WritelnWarning("VRML/X3D", "Empty URL of shader source ignored");
            continue;
        }

        const std::string fullUrl = node.PathFromBaseUrl(entry);
        try {
            return DownloadSource(fullUrl);
        } catch (const std::exception& error) {
            WritelnWarning("VRML/X3D", LoadFailureText("shader source", entry, error));
        }
    }
    return {};
}

} // namespace tarn
