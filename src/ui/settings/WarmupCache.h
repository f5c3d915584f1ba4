#pragma once

#include "base/component/Component.h"

namespace tarn {

class TDOMElement;

struct EInvalidSettingsXml : EError {
    using EError::EError;
};

/// Keeps resources loaded ahead of their use, by owning components that use them.
class TWarmupCache : public TTarnComponent {
public:
    /// Raises EInvalidSettingsXml for an element of no registered kind.
    void ReadElement(const TDOMElement& element, std::string_view baseUrl);
};

/// The kinds of element that a settings file may have in its warm-up cache.
class TWarmupCacheFormatList {
public:
    using TEvent = std::function<void(TWarmupCache& cache, const TDOMElement& element, std::string_view baseUrl)>;

    void RegisterFormat(std::string name, TEvent event) { FFormats.push_back({std::move(name), std::move(event)}); }

    /// Calls the first kind that is named as the element's tag; false when there is none.
    bool CallRegisteredFormat(TWarmupCache& cache, const TDOMElement& element, std::string_view baseUrl) const;

private:
    struct TWarmupCacheFormat {
        std::string Name;
        TEvent Event;
    };

    std::vector<TWarmupCacheFormat> FFormats;
};

/// It has "image_ui" from the start.
TWarmupCacheFormatList& WarmupCacheFormats();

} // namespace tarn
