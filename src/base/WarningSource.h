#pragma once

#include <string>
#include <string_view>

namespace tarn {

/// Lasts while what this thread warns of is about the file at `url`, so that a listener of the warnings can say which
/// file each is about; the message itself need not name it. Scopes nest as files read one another.
class [[nodiscard]] TWarningSourceScope {
public:
    explicit TWarningSourceScope(std::string_view url);
    TWarningSourceScope(const TWarningSourceScope&) = delete;
    TWarningSourceScope& operator=(const TWarningSourceScope&) = delete;
    ~TWarningSourceScope();
};

/// The URL of this thread's innermost scope; empty outside all scopes.
std::string WarningSource();

} // namespace tarn
