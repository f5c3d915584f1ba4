/*
 * Parses a window geometry from left to right, each helper cutting what it has read off the front
 * of the shared view. Whatever remains at the end is an error, and every refusal is raised as
 * EInvalidParams.
 */
#include "window/WindowGeometry.h"

#include "base/Parameters.h"
#include "base/text/Numbers.h"

namespace tarn {
namespace {

[[noreturn]] void RaiseInvalidGeometry(std::string_view reason)
{
    throw EInvalidParams("Invalid --geometry parameter : {}", reason);
}

bool StartsWithSign(std::string_view text)
{
    return text.starts_with('+') || text.starts_with('-');
}

int ConsumeNumber(std::string_view& text, bool allowSign)
{
    // A sign is accepted only in offsets, where it is the number's own: in "+-20" the "+" is
    // already gone, and "-20" is read as 20 pixels beyond the near edge.
    const size_t firstDigit = allowSign && StartsWithSign(text) ? 1 : 0;
    std::string_view number = text.substr(0, text.find_first_not_of("0123456789", firstDigit));
    // Where no digit stands, the message quotes what does, up to what may follow a number.
    if (number.size() == firstDigit)
        number = text.substr(0, text.find_first_of("xX+-", firstDigit));
    text.remove_prefix(number.size());
    try {
        return StrToInt(number);
    } catch (const EConvertError& error) {
        RaiseInvalidGeometry(error.Message());
    }
}

TPixelSize ConsumeSize(std::string_view& text)
{
    const int width = ConsumeNumber(text, false);
    if (!text.starts_with('x') && !text.starts_with('X'))
        RaiseInvalidGeometry("expected \"x\" between WIDTH and HEIGHT");
    text.remove_prefix(1);
    const int height = ConsumeNumber(text, false);
    // A window with no pixels would be made some size that nobody asked for.
    if (width == 0 || height == 0)
        RaiseInvalidGeometry("WIDTH and HEIGHT must be at least 1");
    return {width, height};
}

TScreenOffset ConsumeOffset(std::string_view& text, std::string_view name)
{
    if (!StartsWithSign(text))
        RaiseInvalidGeometry(FormatDot("expected \"-\" or \"+\" before {}", name));
    // Kept apart from the number, since "-0" and "+0" name different edges.
    const bool fromFarEdge = text.front() == '-';
    text.remove_prefix(1);
    return {ConsumeNumber(text, true), fromFarEdge};
}

} // namespace

TWindowGeometry ParseWindowGeometry(std::string_view text)
{
    TWindowGeometry geometry;
    // Text that begins with a sign has no size. Empty text goes to ConsumeSize, which refuses it.
    if (!StartsWithSign(text))
        geometry.Size = ConsumeSize(text);

    if (!text.empty()) {
        // From "640x480+10-20", "+10-20" is left here: X becomes 10 from the near edge, Y 20 from
        // the far one. A lone "+10" fails at YOFF.
        geometry.X = ConsumeOffset(text, "XOFF");
        geometry.Y = ConsumeOffset(text, "YOFF");
    }
    if (!text.empty())
        RaiseInvalidGeometry("expected end of parameter");
    return geometry;
}

} // namespace tarn
