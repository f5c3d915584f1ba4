#pragma once

#include "base/url/FileMonitor.h"
#include "x3d/graph/NodePtr.h"

#include <memory>

namespace tarn {

class TTarnSceneCore;
class TX3DRootNode;

struct TCacheReferenceRelease {
    void operator()(TX3DRootNode* root) const;
};

/// Keeps a graph in `X3DCache`.
using TCacheReference = std::unique_ptr<TX3DRootNode, TCacheReferenceRelease>;

/// The file behind a scene. When it changes on disk, the scene is loaded again.
class TSceneSource {
public:
    struct TModel {
        /// The scene's own, never the one in the cache.
        TNodePtr<TX3DRootNode> Root;
        TCacheReference CacheOrigin;
    };

    explicit TSceneSource(TTarnSceneCore& scene);

    /// Gives no root for an empty URL, nor for a file that fails in design mode.
    static TModel Read(std::string_view url, bool keepInCache);

    const std::string& Url() const { return FUrl; }
    void ChangeUrl(std::string url) { FMonitoring.ChangeUrl(FUrl, std::move(url)); }

    /// Given by a design that is still being read.
    std::string PendingUrl;

    TCacheReference CacheOrigin;

private:
    std::string FUrl;
    TUrlMonitoring FMonitoring;
};

} // namespace tarn
