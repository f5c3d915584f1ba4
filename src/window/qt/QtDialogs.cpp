#include "window/qt/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QKeyEvent>

namespace tarn {
namespace {

/// While a dialog runs, Alt with a character does what the dialog's own accelerators say, or nothing: an accelerator
/// that the dialog does not have, as those of the window's menu bar, would otherwise type its letter into a field.
/// Ctrl with Alt is left alone, as some keyboards type characters so.
class TAltTypesNothing final : public QObject {
public:
    TAltTypesNothing() { QCoreApplication::instance()->installEventFilter(this); }
    ~TAltTypesNothing() override { QCoreApplication::instance()->removeEventFilter(this); }
    TAltTypesNothing(const TAltTypesNothing&) = delete;
    TAltTypesNothing& operator=(const TAltTypesNothing&) = delete;

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // An accelerator of the dialog is taken before the press is given to a widget.
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held = key.modifiers();
        return held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier) && !key.text().isEmpty() &&
               key.text().at(0).isPrint();
    }
};

/// "Images (*.png *.jpg)". Qt takes the patterns from the last parentheses, which replace any list in the name.
QString NameFilter(const TNativeFileFilter& filter)
{
    QString name = QString::fromStdString(filter.Name);
    if (const qsizetype list = name.lastIndexOf(" (*"); list > 0 && name.endsWith(')'))
        name.truncate(list);

    QStringList patterns;
    for (const std::string& pattern : filter.Patterns)
        patterns.append(pattern == "*.*" ? "*" : QString::fromStdString(pattern));
    return name + " (" + patterns.join(' ') + ")";
}

} // namespace

std::optional<std::string> RunFileDialog(QWidget& parent, const TNativeFileDialog& request)
{
    QFileDialog dialog(&parent, QString::fromStdString(request.Title), QFile::decodeName(request.Folder.c_str()));
    dialog.setAcceptMode(request.Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExtension));

    QStringList filters;
    for (const TNativeFileFilter& filter : request.Filters)
        filters.append(NameFilter(filter));
    if (!filters.empty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(request.FilterIndex));
    }
    dialog.selectFile(QFile::decodeName(request.Name.c_str()));

    // Keys typed ahead still edit the name after it was accepted, so it is taken at that moment.
    std::optional<std::string> chosen;
    QObject::connect(&dialog, &QFileDialog::fileSelected, &dialog, [&chosen](const QString& file) {
        if (!chosen)
            chosen = QFile::encodeName(file).toStdString();
    });
    const TAltTypesNothing altTypesNothing;
    dialog.exec();
    return chosen;
}

std::optional<TNativeColor> RunColorDialog(QWidget& parent, TNativeColor initial)
{
    const TAltTypesNothing altTypesNothing;
    const QColor color = QColorDialog::getColor(QColor(initial[0], initial[1], initial[2]), &parent);
    if (!color.isValid())
        return {};
    return TNativeColor{uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue())};
}

} // namespace tarn
