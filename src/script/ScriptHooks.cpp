/*
 * Defines the two hooks, both empty until someone assigns them.
 */
#include "script/ScriptHooks.h"

namespace tarn {

std::function<void(const std::string& text)> OnScriptMessage;
std::function<std::optional<std::string>(std::string_view name)> OnScriptShortcutDescription;

} // namespace tarn
