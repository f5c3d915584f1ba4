#pragma once

#include "base/ApplicationProperties.h"

#include <string>
#include <vector>

namespace tarn {

/// Collects the warnings of its lifetime, each as "Category: message", or the message alone without a category.
class TCapturedWarnings {
public:
    const std::vector<std::string>& Texts() const { return FTexts; }
    /// The warnings since the last call.
    std::vector<std::string> Take() { return std::exchange(FTexts, {}); }

private:
    void Add(std::string_view category, std::string_view message)
    {
        FTexts.push_back(std::string(category).append(category.empty() ? "" : ": ").append(message));
    }

    std::vector<std::string> FTexts;
    TSubscription FSubscription = ApplicationProperties().OnWarning.Subscribe(Bind<&TCapturedWarnings::Add>(this));
};

} // namespace tarn
