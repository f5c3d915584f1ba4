/*
 * Tries the entries of a URL field in order until one loads. A standard exception from an entry is
 * caught and worded for the user, so a field whose entries all fail simply returns.
 */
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
            // Returning ends the search at the first success, while an exception leads on to the
            // next entry.
            return load(urls.ParentNode()->PathFromBaseUrl(entry));
        } catch (const std::exception& error) {
            const TX3DNode& node = *urls.ParentNode();
            // A WWWInline is said of as the other messages of its VRML 1.0 file are.
            const bool vrml1 = node.Class().Versions == TNodeVersions::Vrml1;
            if (std::string text = LoadFailureText("inline file", entry, error); FirstLoadFailure(node.BaseUrl(), text))
                WritelnWarning(MessagesCategory(vrml1 ? TX3DVersion{1, 0} : DefaultX3DVersion), text);
        }
    }
}

} // namespace tarn
