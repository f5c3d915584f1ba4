#include "x3d/nodes/networking/InliningNode.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "base/url/Uri.h"

namespace tarn {

void LoadFirstInlineUrl(const TMFString& urls, TFunctionRef<void(const std::string& url)> load)
{
    for (const std::string& entry : urls.Items()) {
        if (entry.empty())
            continue;

        std::string url = entry;
        try {
            url = urls.ParentNode()->PathFromBaseUrl(entry);
            return load(url);
        } catch (const std::exception& error) {
            WritelnWarning("X3D", "Error {} when loading inline file from URL \"{}\": {}", ExceptClassName(error),
                           UriDisplay(url), error.what());
        }
    }
}

} // namespace tarn
