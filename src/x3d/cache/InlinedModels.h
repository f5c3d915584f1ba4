#pragma once

#include "x3d/graph/NodePtr.h"

#include <string>
#include <string_view>

namespace tarn {

class TX3DRootNode;

/// The same for all URLs of one local file, however its folder is spelled or linked to; any other URL as it is.
std::string ModelIdentity(std::string_view url);

/// Lasts while the model at a URL is being read. Scopes nest as models inline one another.
class [[nodiscard]] TModelLoadScope {
public:
    explicit TModelLoadScope(std::string_view url);
    TModelLoadScope(const TModelLoadScope&) = delete;
    ~TModelLoadScope();
};

/// `LoadReferencedModel` for a caller that may change the graph. A file that is asked for again and again within the
/// outermost scope is copied instead of read.
TNodePtr<TX3DRootNode> LoadInlinedModel(std::string_view url);

} // namespace tarn
