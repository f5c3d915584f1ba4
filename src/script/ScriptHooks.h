#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Where the built-in functions reach out of the language.

namespace tarn {

/// Gets the text of "writeln", which otherwise goes to the log.
extern std::function<void(const std::string& text)> OnScriptMessage;

/// For "shortcut": the description of the input shortcut of just that name, if there is one. The user interface sets
/// it, for as long as it has its list of shortcuts.
extern std::function<std::optional<std::string>(std::string_view name)> OnScriptShortcutDescription;

} // namespace tarn
