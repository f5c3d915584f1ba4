#include "x3d/nodes/networking/InliningNode.h"

#include "base/Log.h"
#include "base/url/LoadFailure.h"
#include "x3d/cache/InlinedModels.h"

namespace tarn {

void LoadFirstInlineUrl(const TMFString& urls, TFunctionRef<void(const std::string& url)> load)
{
    for (const std::string& entry : urls.Items()) {
        if (entry.empty())
            continue;

        try {
            return load(urls.ParentNode()->PathFromBaseUrl(entry));
        } catch (const std::exception& error) {
            if (std::string text = LoadFailureText("inline file", entry, error); FirstLoadFailure(text))
                WritelnWarning("X3D", text);
        }
    }
}

} // namespace tarn
