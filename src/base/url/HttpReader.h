#pragma once

#include "base/url/AsynchronousReader.h"

#include <memory>

namespace tarn {

/// Reads an http or https URL on a thread of its own. A request that is to be waited for fails, without touching the
/// network, unless EnableBlockingDownloads is set.
std::unique_ptr<TUrlAsynchronousReader> StartHttpReader(const TUrlRequest& request);

} // namespace tarn
