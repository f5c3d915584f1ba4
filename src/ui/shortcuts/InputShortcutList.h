#pragma once

#include "ui/shortcuts/InputShortcut.h"

namespace tarn {

/// Shortcuts that are configured together. It does not own them.
class TInputShortcutList : public TComponentList<TInputShortcut> {
public:
    /// Case counts.
    TInputShortcut* FindName(std::string_view name) const;
    TInputShortcut* SeekMatchingShortcut(const TInputPressRelease& event) const;

    /// Describes the first two that share a key or a mouse button.
    std::optional<std::string> SeekConflict() const;
    void RestoreDefaults();

    /// They are kept under "inputs/" in that path.
    void SaveToConfig(TXMLConfig& config, std::string_view configPath = {}) const;
    /// A conflict in what was loaded is told to the user, and brings the defaults back. One that is there before the
    /// loading raises EInternalError.
    void LoadFromConfig(const TXMLConfig& config, std::string_view configPath = {});
};

/// The global shortcuts, in the order of their making.
TInputShortcutList& InputsAll();
/// Those of one group, sorted by GroupOrder since the last LoadFromConfig. That of igLocal is empty.
TInputShortcutList& InputsGroup(TInputGroup group);

/// Makes a global shortcut that lives until the process ends.
TInputShortcut& CreateGlobalShortcut(std::string caption, std::string name, TInputGroup group);

/// The path of `name` inside a path of the configuration, which may be empty or end in "/".
std::string ConfigSubPath(std::string_view configPath, std::string_view name);

} // namespace tarn
