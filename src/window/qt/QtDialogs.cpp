#include "window/qt/QtDialogs.h"

#include <QColorDialog>
#include <QFileDialog>

namespace tarn {
namespace {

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
    dialog.exec();
    return chosen;
}

std::optional<TNativeColor> RunColorDialog(QWidget& parent, TNativeColor initial)
{
    const QColor color = QColorDialog::getColor(QColor(initial[0], initial[1], initial[2]), &parent);
    if (!color.isValid())
        return {};
    return TNativeColor{uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue())};
}

} // namespace tarn
