#include "base/Guards.h"
#include "window/qt/QtWindow.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QClipboard>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <clocale>
#include <cstdio>

namespace tarn {
namespace {

/// Qt would abort after a fatal message, such as that about a missing plug-in.
void ReportQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    if (type == QtFatalMsg)
        std::_Exit(1);
}

class TQtBackend final : public TWindowBackend {
public:
    explicit TQtBackend(std::string programName)
        : FProgramName(std::move(programName)), FApplication(FArgumentCount, FArguments)
    {
        QApplication::setQuitOnLastWindowClosed(false);
        // Qt has just switched the C library to the user's locale, with its decimal comma.
        std::setlocale(LC_NUMERIC, "C");
        // The buttons and labels of Qt's own dialogs, in the desktop's language. Without a catalogue for it they
        // stay in English.
        if (FTranslator.load(QLocale::system(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(&FTranslator);
    }

    std::string_view Name() const override { return "Qt"; }

    TPixelSize ScreenSize() const override
    {
        const QScreen* screen = QApplication::primaryScreen();
        const QSize size = screen->size() * screen->devicePixelRatio();
        return {size.width(), size.height()};
    }

    std::unique_ptr<TNativeWindow> CreateWindow(const TNativeWindowSettings& settings, TNativeWindowHost& host) override
    {
        return std::make_unique<TQtWindow>(settings, host);
    }

    void CollectEvents(bool wait) override
    {
        QApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
        TQtWindow::EventsHandled();
        // Only exec() does this by itself.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string ClipboardText() override { return QApplication::clipboard()->text().toStdString(); }

    void SetClipboardText(const std::string& text) override
    {
        if (text.empty())
            QApplication::clipboard()->clear();
        else
            QApplication::clipboard()->setText(QString::fromStdString(text));
    }

private:
    // Qt sees none of the real command line, from which it would take options such as --geometry. It has to use X11,
    // since Wayland lets no program place its window or the pointer.
    std::string FProgramName;
    char FPlatformOption[10] = "-platform";
    char FPlatform[4] = "xcb";
    char* FArguments[4] = {FProgramName.data(), FPlatformOption, FPlatform, nullptr};
    int FArgumentCount = 3;
    QApplication FApplication;
    QTranslator FTranslator;
};

} // namespace

TWindowBackend* TarnCreateDesktopBackend(const char* programName)
{
    // This connection stays until Qt has its own, since a server may reset when its last client leaves.
    xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
    const TScopeExit disconnect([probe] { xcb_disconnect(probe); });
    if (xcb_connection_has_error(probe))
        throw EShortErrorMessage("Cannot open a window: there is no X11 display to connect to. Check the DISPLAY "
                                 "environment variable.");

    qInstallMessageHandler(ReportQtMessage);
    return new TQtBackend(programName);
}

} // namespace tarn
