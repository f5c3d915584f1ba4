#include "window/qt/QtMenus.h"

#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <unordered_map>

namespace tarn {
namespace {

using TKind = TNativeMenuEntry::TKind;

QAction* CreateAction(QWidget& parent, const TNativeMenuEntry& entry, TNativeWindowHost& host, QWidget& view)
{
    if (entry.Kind == TKind::Submenu) {
        auto* submenu = new QMenu(&parent);
        QObject::connect(submenu, &QMenu::aboutToShow, submenu, [&host] { host.Post(TMenuOpenEvent{}); });
        // A menu closed by Escape leaves its bar holding the keys, where letters would open menus again and nothing
        // shows that the view no longer hears them: once no menu is open, they go back to the view. Another menu
        // of the bar, opened by the arrows, is open by then and keeps them.
        QObject::connect(
            submenu, &QMenu::aboutToHide, &view,
            [&view] {
                const auto* frame = qobject_cast<QMainWindow*>(view.window());
                if (frame && frame->menuBar()->hasFocus() && !QApplication::activePopupWidget())
                    view.setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
        return submenu->menuAction();
    }

    auto* action = new QAction(&parent);
    action->setSeparator(entry.Kind == TKind::Separator);
    action->setCheckable(entry.Kind == TKind::CheckItem || entry.Kind == TKind::RadioItem);
    // A group of its own gives it a bullet; which item has the bullet is not Qt's to decide.
    if (entry.Kind == TKind::RadioItem)
        action->setActionGroup(new QActionGroup(action));
    QObject::connect(action, &QAction::triggered, action, [&host, id = entry.Id] { host.Post(TMenuClickEvent{id}); });
    return action;
}

void DiscardAction(QWidget& parent, QAction* action)
{
    parent.removeAction(action);
    if (QMenu* submenu = QMenu::menuInAction(action))
        submenu->deleteLater();
    else
        action->deleteLater();
}

} // namespace

void UpdateMenu(QWidget& menu, const std::vector<TNativeMenuEntry>& entries, TNativeWindowHost& host, QWidget& view)
{
    std::unordered_map<uint64_t, QAction*> unclaimed;
    for (QAction* action : menu.actions())
        unclaimed[action->data().toULongLong()] = action;

    QList<QAction*> actions;
    for (const TNativeMenuEntry& entry : entries) {
        const auto existing = unclaimed.extract(entry.Id);
        QAction* action = existing ? existing.mapped() : CreateAction(menu, entry, host, view);
        action->setData(qulonglong{entry.Id});
        action->setText(QString::fromStdString(entry.Text));
        action->setEnabled(entry.Enabled);
        action->setChecked(entry.Checked);
        if (QMenu* submenu = QMenu::menuInAction(action))
            UpdateMenu(*submenu, entry.Entries, host, view);
        actions.append(action);
    }

    for (const auto& [id, action] : unclaimed)
        DiscardAction(menu, action);
    // Adding an action that is there already moves it to the end.
    if (menu.actions() != actions)
        menu.addActions(actions);
}

} // namespace tarn
