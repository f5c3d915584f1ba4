/*
 * Shows the list of recent files in a menu, directly before a chosen entry. MenuCreate inserts the
 * entries and remembers them in FShownEntries, from which MenuDestroy later removes them.
 */
#include "window/menu/WindowRecentFiles.h"

#include "base/url/Uri.h"
#include "window/menu/MenuItem.h"

namespace tarn {
namespace {

std::string RecentCaption(size_t number, std::string_view url)
{
    // Files 1 to 9 get their digit as mnemonic and the tenth gets 0, as "1_0". From 11 on there is
    // none.
    const std::string prefix = number == 10 ? "1_0" : (number < 10 ? "_" : "") + std::to_string(number);
    return prefix + ". " + SQuoteMenuEntryCaption(UriCaption(url));
}

class TMenuRecentItem final : public TMenuItem {
public:
    TMenuRecentItem(const TRecentFiles& list, size_t index)
        : TMenuItem(RecentCaption(index + 1, list.Urls()[index]), 0), FList(list), FUrl(list.Urls()[index])
    {}

    bool DoClick() override
    {
        // Opening the file reorders the list, which destroys this item.
        const std::string url = FUrl;
        if (FList.OnOpenRecent)
            FList.OnOpenRecent(url);
        return true;
    }

private:
    // The list must outlive the item; its destructor removes the items it shows.
    const TRecentFiles& FList;
    std::string FUrl;
};

} // namespace

void TWindowRecentFiles::SetNextMenuItem(TMenuEntry* entry)
{
    if (entry == FNextMenuItem)
        return;

    // The old entries go before the new ones are made, as both use FShownEntries.
    MenuDestroy();
    FNextMenuItem = entry;
    MenuCreate();
}

void TWindowRecentFiles::MenuCreate()
{
    TMenu* menu = FNextMenuItem ? FNextMenuItem->ParentMenu() : nullptr;
    if (!menu || Urls().empty())
        return;

    FShownEntries.emplace_back(&menu->Insert<TMenuSeparator>(FNextMenuItem->ParentMenuPosition()));
    // Each insertion moves the next item down by one, and its position is read anew. If it was at
    // 3, the separator lands at 3 and the files at 4, 5 and so on, in list order.
    for (size_t i = 0; i < Urls().size(); ++i)
        FShownEntries.emplace_back(&menu->Insert<TMenuRecentItem>(FNextMenuItem->ParentMenuPosition(), *this, i));
}

void TWindowRecentFiles::MenuDestroy()
{
    for (TMenuEntry* entry : FShownEntries)
        if (entry)
            entry->ParentMenu()->Delete(entry->ParentMenuPosition());
    FShownEntries.clear();
}

} // namespace tarn
