/*
 * Decides where a window goes, how big it is and whether it fills the screen. The setters here and
 * the geometry option only record wishes; ResolveGeometry turns them into pixels once the screen's
 * size is known, and UpdateFullScreenBackend passes a changed full-screen wish to the native
 * window. DoResize then follows the size that the window really gets. WindowGeometryUnset marks a
 * size or position that nobody chose.
 */
#include "base/Log.h"
#include "base/Parameters.h"
#include "base/text/Numbers.h"
#include "window/Application.h"
#include "window/Window.h"
#include "window/WindowContainer.h"

namespace tarn {
namespace {

// The values are indexes into WindowOptions, so both must keep the same order.
enum TWindowOption { FullScreenOption, WindowOption, GeometryOption, FullScreenCustomOption };

constexpr TOption WindowOptions[] = {
    {0, "fullscreen"},
    {0, "window"},
    {0, "geometry", TOptionArgument::oaRequired},
    {0, "fullscreen-custom", TOptionArgument::oaRequired},
};

TVideoMode ParseVideoMode(std::string_view text)
{
    const size_t x = text.find_first_of("xX");
    if (x == text.npos)
        throw EInvalidParams("Invalid --fullscreen-custom parameter - format is not WIDTHxHEIGHT");

    try {
        return {{StrToInt(text.substr(0, x)), StrToInt(text.substr(x + 1))}};
    } catch (const EConvertError& error) {
        throw EInvalidParams("Invalid --fullscreen-custom parameter : {}", error.Message());
    }
}

/// The minimum wins over the maximum.
int Limited(int size, int min, int max)
{
    // A size of 50 with a minimum of 100 and a maximum of 80 gives 100; std::clamp would be
    // undefined for such limits.
    return std::max(min, std::min(size, max));
}

int ResolvePosition(int position, std::optional<TScreenOffset> offset, int windowSize, int screenSize)
{
    if (offset) {
        // The lower limit keeps a near-edge offset from equalling WindowGeometryUnset, which
        // stands for centred. From the far edge, an offset of 10 puts an 800-pixel window on a
        // 1920-pixel screen at 1110; with neither offset nor position it is centred at 560.
        const int pixels = Limited(offset->Pixels, WindowGeometryUnset + 1, -WindowGeometryUnset);
        return offset->FromFarEdge ? screenSize - windowSize - pixels : pixels;
    }
    return position == WindowGeometryUnset ? (screenSize - windowSize) / 2 : position;
}

} // namespace

void TTarnWindow::ParseParameters()
{
    const auto apply = [this](const TParsedOption& option) {
        // Runs for every option, so the window and geometry options switch full screen off and the
        // last option given decides.
        SetFullScreen(option.OptionNum == FullScreenOption || option.OptionNum == FullScreenCustomOption);
        if (option.OptionNum == GeometryOption)
            ApplyGeometry(*option.Argument);
        else if (option.OptionNum == FullScreenCustomOption)
            Application().VideoChange(ParseVideoMode(*option.Argument), true);
    };
    Parameters.Parse(WindowOptions, apply, true);
}

std::string TTarnWindow::ParseParametersHelp()
{
    return OptionDescription("--fullscreen", "Set window to full-screen (cover whole screen).") + "\n" +
           OptionDescription("--window", "Set window to not be full-screen.") + "\n" +
           OptionDescription("--geometry WIDTHxHEIGHT<sign>XOFF<sign>YOFF",
                             "Set window to not be full-screen, and set initial size and/or position.") +
           "\n" +
           OptionDescription("--fullscreen-custom WIDTHxHEIGHT",
                             "Set window to full-screen. The screen's mode is never changed: WIDTHxHEIGHT is only "
                             "checked, and a warning says that the mode stays.");
}

void TTarnWindow::ApplyGeometry(std::string_view argument)
{
    const TWindowGeometry geometry = ParseWindowGeometry(argument);
    if (geometry.Size) {
        SetWidth(geometry.Size->Width);
        SetHeight(geometry.Size->Height);
    }
    if (geometry.X) {
        FOffsetX = geometry.X;
        FOffsetY = geometry.Y;
    }
}

void TTarnWindow::SetLeft(int value)
{
    // A pending offset would win over the position in ResolveGeometry, so a later explicit value
    // drops it.
    FOffsetX.reset();
    ChangeGeometry(FLeft, value, "Left");
}

void TTarnWindow::SetTop(int value)
{
    FOffsetY.reset();
    ChangeGeometry(FTop, value, "Top");
}

void TTarnWindow::ChangeGeometry(int& setting, int value, std::string_view name)
{
    if (std::exchange(setting, value) != value && !FClosed)
        WritelnWarning("Window", "Changing TTarnWindow.{} when the window is open is not supported now", name);
}

void TTarnWindow::ResolveGeometry(TPixelSize screen)
{
    const TPixelSize asked = {FWidth, FHeight};
    // An unset size takes four fifths of the screen, 1536 by 864 on 1920 by 1080. Only a size that
    // was asked for can cause the warning below.
    FWidth = Limited(FWidth == WindowGeometryUnset ? screen.Width * 4 / 5 : FWidth, MinWidth, MaxWidth);
    FHeight = Limited(FHeight == WindowGeometryUnset ? screen.Height * 4 / 5 : FHeight, MinHeight, MaxHeight);
    if ((asked.Width != WindowGeometryUnset && asked.Width != FWidth) ||
        (asked.Height != WindowGeometryUnset && asked.Height != FHeight))
        WritelnWarning("Window", "The window cannot be {}x{} pixels; it is {}x{}", asked.Width, asked.Height, FWidth,
                       FHeight);
    // Comes after the limits, since the position depends on the final size. The offset is used up
    // here, so a second opening starts from the stored position.
    FLeft = ResolvePosition(FLeft, std::exchange(FOffsetX, {}), FWidth, screen.Width);
    FTop = ResolvePosition(FTop, std::exchange(FOffsetY, {}), FHeight, screen.Height);
    FRealSize = {FWidth, FHeight};
}

void TTarnWindow::DoResize(TPixelSize size, bool fromIndependentOpen)
{
    using enum TResizeAllowed;
    const bool announced = fromIndependentOpen || ResizeAllowed == raAllowed;

    FRealSize = size;
    // With raNotAllowed, FWidth and FHeight stay as they are. Otherwise they take the size before
    // the open event, and later only when it is announced. With a MaxWidth of 800, a width of 1000
    // gives an FWidth of 800, while FRealSize keeps 1000.
    if (ResizeAllowed != raNotAllowed && (announced || !FEventOpenCalled)) {
        FWidth = Limited(size.Width, MinWidth, MaxWidth);
        FHeight = Limited(size.Height, MinHeight, MaxHeight);
    }

    Invalidate();
    if (FEventOpenCalled && announced) {
        MakeCurrent();
        FContainer->EventResize();
    }
}

void TTarnWindow::SetFullScreen(bool value)
{
    if (std::exchange(FFullScreenWanted, value) != value && value && FDuringOpen)
        WritelnWarning("Window",
                       "TTarnWindow.FullScreen is changed during the initial Application.OnInitialize / OnOpen / "
                       "OnResize events. This works, but is unoptimal (the window will start non-fullscreen and will "
                       "only change to fullscreen later). Usually you should rather initialize \"Window.FullScreen\" "
                       "in the main unit \"initialization\" section.");
}

void TTarnWindow::UpdateFullScreenBackend()
{
    if (FClosed || FFullScreenBackend == FFullScreenWanted)
        return;

    FFullScreenBackend = FFullScreenWanted;
    // Set before the request, because the new size arrives as an event.
    FExpectsNewSize = true;
    FNative->SetFullScreen(FFullScreenBackend);
}

} // namespace tarn
