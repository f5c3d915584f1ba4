/*
 * Runs a native window as a Qt frame that holds an input area, with an OpenGL surface laid over
 * that area. Input goes to the area beneath, while an event filter on the frame and the surface
 * turns closing, moving, resizing and exposure into events for the host. Positions and sizes cross
 * this border in pixels and are converted to Qt's units on the way in and back on the way out. The
 * open windows are listed in FWindows, through which a new context finds one to share with.
 */
#include "window/qt/QtWindow.h"

#include "base/Guards.h"
#include "window/qt/QtDialogs.h"
#include "window/qt/QtInputArea.h"
#include "window/qt/QtMenus.h"

#include <xcb/xcb.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>

namespace tarn {
namespace {

/// A window that starts on another desktop is never exposed.
constexpr std::chrono::seconds ExposureTimeout{5};

QSurfaceFormat SurfaceFormat(const TNativeWindowSettings& settings)
{
    const TGLContextRequirements& wanted = settings.Requirements;
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setSwapBehavior(wanted.DoubleBuffer ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
    // Fewer than 8 bits are never asked for: a wish for 5 becomes 8, and so does 0.
    format.setRedBufferSize(std::max(wanted.RedBits, 8u));
    format.setGreenBufferSize(std::max(wanted.GreenBits, 8u));
    format.setBlueBufferSize(std::max(wanted.BlueBits, 8u));
    format.setAlphaBufferSize(wanted.AlphaBits);
    format.setDepthBufferSize(wanted.DepthBits);
    format.setStencilBufferSize(wanted.StencilBits);
    // One sample per pixel is no multisampling, so both 0 and 1 ask for none.
    format.setSamples(wanted.MultiSampling > 1 ? wanted.MultiSampling : 0);
    format.setOption(QSurfaceFormat::DebugContext, settings.DebugContext);

    if (settings.CoreProfile) {
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
    } else {
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setOption(QSurfaceFormat::DeprecatedFunctions);
    }
    return format;
}

/// Only a window manager answers a request for full screen.
bool HasWindowManager()
{
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    constexpr std::string_view Check = "_NET_SUPPORTING_WM_CHECK";
    // With "only if exists" set, the server answers XCB_ATOM_NONE when no client has ever used the
    // name, and the property need not be looked up.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, Check.size(), Check.data()), nullptr);
    const TScopeExit freeAtom([atom] { std::free(atom); });
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const TScopeExit freeProperty([property] { std::free(property); });
    return property && xcb_get_property_value_length(property) > 0;
}

} // namespace

// The order matters. The menu and the placing need FArea from CreateSurface, and PlaceFrame
// measures the menu bar, so the menu is filled before it. The window joins FWindows last: if
// CreateContext throws, no pointer to a half-made window stays behind.
TQtWindow::TQtWindow(const TNativeWindowSettings& settings, TNativeWindowHost& host) : FSettings(settings), FHost(host)
{
    CreateSurface();
    SetCaption(settings.Caption);
    if (const TNativeIcon& icon = settings.Icon; !icon.Pixels.empty())
        FFrame.setWindowIcon(QPixmap::fromImage(
            QImage(icon.Pixels.data(), icon.Width, icon.Height, icon.Width * 4, QImage::Format_RGBA8888)));
    FFrame.setContextMenuPolicy(Qt::NoContextMenu);
    if (settings.Menu)
        SetMenu(*settings.Menu);
    // However an item was chosen, by the pointer or by the keys, the keys go back to the view once the menu closes.
    // The bar, which the keys gave the focus to, would keep it when it was opened from another menu of its own.
    QObject::connect(
        FFrame.menuBar(), &QMenuBar::triggered, FArea, [area = FArea] { area->setFocus(Qt::OtherFocusReason); },
        Qt::QueuedConnection);
    PlaceFrame();
    CreateContext();

    FFrame.installEventFilter(this);
    FSurface->installEventFilter(this);
    FWindows.push_back(this);
}

// Leaves the list first, so that no new context picks this one to share with, and takes the
// filters off so that events sent while the members are destroyed no longer reach eventFilter.
TQtWindow::~TQtWindow()
{
    std::erase(FWindows, this);
    FSurface->removeEventFilter(this);
    FFrame.removeEventFilter(this);
    FContext.doneCurrent();
}

void TQtWindow::CreateSurface()
{
    // The frame owns the area from setCentralWidget on, and the container made below owns the
    // surface, so neither is deleted by hand.
    FArea = new TQtInputArea(FHost);
    FFrame.setCentralWidget(FArea);

    FSurface = new QWindow;
    FSurface->setSurfaceType(QSurface::OpenGLSurface);
    FSurface->setFormat(SurfaceFormat(FSettings));
    FSurface->setFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);

    QWidget* holder = QWidget::createWindowContainer(FSurface, FArea);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    holder->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(FArea);
    layout->setContentsMargins({});
    layout->addWidget(holder);
}

void TQtWindow::CreateContext()
{
    FSurface->resize(ToUnits(FSettings.Size));
    FSurface->create();
    FContext.setFormat(FSurface->requestedFormat());
    // This window is not in the list yet, so the front is another window, whose objects such as
    // textures this context can then use.
    if (!FWindows.empty())
        FContext.setShareContext(&FWindows.front()->FContext);
    if (!FContext.create())
        throw EGLContextNotPossible("The display offers no OpenGL context");
}

// At a ratio of 1.5, 1920 x 1080 pixels become 1280 x 720 units.
QSize TQtWindow::ToUnits(TPixelSize size) const
{
    return (QSizeF(size.Width, size.Height) / FFrame.devicePixelRatio()).toSize();
}

void TQtWindow::PlaceFrame()
{
    LimitSize(FSettings.FullScreen);

    // The position asked for is that of the view, not of the frame: the menu bar is added above
    // it. With Y at 10 and a bar 25 high, the top comes to -15 and is moved to 0, which pushes the
    // view down to 25.
    QRect rect(FArea->FromPixels(FSettings.Position), ToUnits(FSettings.Size));
    if (FSettings.Menu && !FFrame.menuBar()->isNativeMenuBar())
        rect.adjust(0, -FFrame.menuBar()->heightForWidth(rect.width()), 0, 0);
    // The menu bar must stay within reach.
    if (FSettings.Position.Y >= 0 && rect.top() < 0)
        rect.moveTop(0);
    FFrame.setGeometry(rect);
}

void TQtWindow::LimitSize(bool fullScreen)
{
    // Full screen lifts the fixed size, or the frame could not grow to the screen.
    const bool fixed = !FSettings.Resizable && !fullScreen;
    FArea->setMinimumSize(ToUnits(fixed ? FSettings.Size : FSettings.MinSize));
    FArea->setMaximumSize(ToUnits(fixed ? FSettings.Size : FSettings.MaxSize));

    FFrame.layout()->setSizeConstraint(fixed ? QLayout::SetFixedSize : QLayout::SetDefaultConstraint);
    // SetFixedSize leaves its limit on the frame itself, and the frame could not grow later if it
    // stayed.
    if (!fixed)
        FFrame.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

std::optional<TGLContextRequirements> TQtWindow::GrantedFormat() const
{
    const QSurfaceFormat format = FContext.format();
    // Qt gives -1 for a size that is not set, which would wrap to a huge number as unsigned; it
    // becomes 0.
    const auto count = [](int value) { return uint32_t(std::max(value, 0)); };
    return TGLContextRequirements{.DepthBits = count(format.depthBufferSize()),
                                  .AlphaBits = count(format.alphaBufferSize()),
                                  .StencilBits = count(format.stencilBufferSize()),
                                  .MultiSampling = count(format.samples())};
}

void TQtWindow::Show()
{
    if (!FSettings.Visible)
        return;

    if (FSettings.FullScreen)
        SetFullScreen(true);
    FFrame.show();
    FArea->setFocus();

    // Events must be processed here, as the exposure arrives as one of them. After the timeout the
    // window goes on unexposed, and SwapBuffers does nothing until it is exposed.
    for (const QDeadlineTimer deadline(ExposureTimeout); !FSurface->isExposed() && !deadline.hasExpired();) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    FFrame.activateWindow();
}

void TQtWindow::EventsHandled()
{
    // All windows are asked; GiveTakenModifiers itself returns early in those without the focus.
    for (TQtWindow* window : FWindows)
        window->FArea->GiveTakenModifiers();
}

void TQtWindow::MakeCurrent()
{
    if (!FContext.makeCurrent(FSurface))
        throw EOSError("Cannot make the OpenGL context of the window current");
}

void TQtWindow::SwapBuffers()
{
    if (FSurface->isExposed())
        FContext.swapBuffers(FSurface);
}

bool TQtWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Ignored and kept from Qt, so the window stays open until the host decides.
    if (type == QEvent::Close) {
        event->ignore();
        FHost.Post(TCloseRequestEvent{});
        return true;
    }

    if (type == QEvent::Move) {
        // Whichever of the two moved, the place reported is the top left corner of the view, in
        // pixels on the screen.
        FHost.Post(TMoveEvent{FArea->ToPixels(FArea->mapToGlobal(QPointF()))});
    } else if (watched == FSurface && type == QEvent::Resize) {
        FHost.Post(TResizeEvent{Size()});
    } else if (watched == FSurface && type == QEvent::Expose) {
        // The dialog's call has not returned yet, so the picture is drawn within this event
        // instead of being posted for later.
        if (FInDialog)
            FHost.RenderNow();
        else
            FHost.Post(TExposeEvent{});
    }
    return false;
}

TPixelSize TQtWindow::Size() const
{
    // The surface is measured, not the frame, so the menu bar does not count.
    const QSize size = FSurface->size() * FSurface->devicePixelRatio();
    return {size.width(), size.height()};
}

float TQtWindow::Dpi() const
{
    // A logical 96 at a ratio of 2 gives 192.
    return FFrame.screen()->logicalDotsPerInchX() * FFrame.devicePixelRatio();
}

void TQtWindow::SetFullScreen(bool fullScreen)
{
    LimitSize(fullScreen);
    // Read before the state changes, as it may no longer be the normal place afterwards.
    const QRect normal = FFrame.geometry();
    FFrame.setWindowState(FFrame.windowState().setFlag(Qt::WindowFullScreen, fullScreen));
    if (HasWindowManager())
        return;

    // So the frame covers the screen by itself, and then takes back its place.
    if (fullScreen) {
        FNormalGeometry = normal;
        FFrame.setGeometry(FFrame.screen()->geometry());
    } else if (FNormalGeometry.isValid()) {
        // The geometry is invalid until full screen was entered this way, so leaving it without
        // having entered moves nothing.
        FFrame.setGeometry(FNormalGeometry);
    }
}

void TQtWindow::SetCaption(const std::string& caption)
{
    // Alone, these three characters are Qt's place for a "modified" mark.
    FFrame.setWindowTitle(QString::fromStdString(caption).replace("[*]", "[*][*]"));
}

void TQtWindow::SetMenu(const std::vector<TNativeMenuEntry>& entries)
{
    QMenuBar& bar = *FFrame.menuBar();
    UpdateMenu(bar, entries, FHost, *FArea);
    // A bar of which no menu can open, as while a box or prompt of the window waits for its answer, takes no keys:
    // Alt with a letter would give it them, greyed as it is, and what is typed after would be lost.
    bar.setEnabled(std::ranges::any_of(entries, &TNativeMenuEntry::Enabled));
}

void TQtWindow::SetCursor(TMouseCursor cursor)
{
    FArea->ShowCursor(cursor);
}

std::optional<TPixelPosition> TQtWindow::PointerPosition() const
{
    // Relative to the view, so it is negative to the left of it or above it.
    return FArea->ToPixels(FArea->mapFromGlobal(QCursor::pos()));
}

void TQtWindow::SetPointerPosition(TPixelPosition position)
{
    // The reverse of PointerPosition: pixels of the view to units, then to the screen.
    QCursor::setPos(FFrame.screen(), FArea->mapToGlobal(FArea->FromPixels(position)));
}

void TQtWindow::SetPointerGrabbed(bool grabbed)
{
    // While grabbed, the area gets the mouse events even when the pointer is outside it.
    if (grabbed)
        FArea->grabMouse();
    else
        FArea->releaseMouse();
}

std::optional<std::string> TQtWindow::FileDialog(const TNativeFileDialog& request)
{
    // Tells eventFilter to render on exposure for as long as the dialog runs.
    const TScopedValue inDialog(FInDialog, true);
    return RunFileDialog(FFrame, request);
}

std::optional<TNativeColor> TQtWindow::ColorDialog(TNativeColor initial)
{
    const TScopedValue inDialog(FInDialog, true);
    return RunColorDialog(FFrame, initial);
}

} // namespace tarn
