/*
 * Connects the user interface with serialization, scripts and debug start-up. RegisterUI does it
 * all in one call and must run before designs that name these controls are read.
 */
#include "ui/Register.h"

#include "base/ApplicationProperties.h"
#include "base/component/ComponentRegistry.h"
#include "script/ScriptHooks.h"
#include "ui/container/InputInspector.h"
#include "ui/controls/RegisterControls.h"
#include "ui/shortcuts/InputShortcutList.h"

namespace tarn {
namespace {

void EnableInspectorInput()
{
    InputInspector.Key = TKey::keyF8;
    InputInspector.PressFingers = 3;
}

std::optional<std::string> DescribeShortcut(std::string_view name)
{
    if (const TInputShortcut* shortcut = InputsAll().FindName(name))
        return shortcut->Description();
    return std::nullopt;
}

} // namespace

void RegisterUI()
{
    static bool registered = false;
    // The flag is set before the work, so a repeated or nested call returns at once and the
    // listener is not added twice.
    if (std::exchange(registered, true))
        return;

    ApplicationProperties().AddInitializeDebugListener(EnableInspectorInput);
    OnScriptShortcutDescription = DescribeShortcut;

    RegisterSerializableComponent<TTarnUserInterface>("Empty Rectangle");
    RegisterControls();
}

} // namespace tarn
