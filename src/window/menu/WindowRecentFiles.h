#pragma once

#include "base/config/RecentFiles.h"
#include "window/menu/Menu.h"

namespace tarn {

/// Shows the recent files as numbered items of a menu, after a separator.
class TWindowRecentFiles : public TRecentFiles {
public:
    ~TWindowRecentFiles() override { MenuDestroy(); }

    /// The entry before which they stand.
    TMenuEntry* NextMenuItem() const { return FNextMenuItem; }
    void SetNextMenuItem(TMenuEntry* entry);

private:
    void MenuCreate() final;
    void MenuDestroy() final;

    TObserver<TMenuEntry> FNextMenuItem;
    std::vector<TObserver<TMenuEntry>> FShownEntries;
};

} // namespace tarn
