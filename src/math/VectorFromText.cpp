/*
 * Turns text into vectors of a fixed size, one token for each component. A string or an attribute
 * must be used up by its vector, while a TTarnTextReader is read for three tokens and no further
 * check.
 */
#include "math/VectorFromText.h"

#include "base/Errors.h"
#include "base/stream/TextReader.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/xml/DOMElement.h"

namespace tarn {
namespace {

template <int N>
TVector<float, N> VectorFromStr(std::string_view text)
{
    const auto result = TVector<float, N>::Generate([&](int) { return StrToFloatDot(NextToken(text)); });
    // Each component took its token off the front of the text. Of "1 2 3 4", read as three
    // numbers, "4" is left here and raises.
    if (!NextToken(text).empty())
        throw EConvertError("Expected end of data when reading vector from string");
    return result;
}

} // namespace

TVector3 Vector3FromStr(std::string_view text)
{
    return VectorFromStr<3>(text);
}

TVector4 Vector4FromStr(std::string_view text)
{
    return VectorFromStr<4>(text);
}

TVector3 ReadVector3(TTarnTextReader& reader)
{
    return TVector3::Generate([&](int) { return static_cast<float>(StrToFloatDotOrNonFinite(reader.Read())); });
}

std::optional<TVector3> TryAttributeVector3(TDOMElement element, std::string_view name)
{
    const auto text = element.TryAttributeString(name);
    return text ? std::optional(Vector3FromStr(*text)) : std::nullopt;
}

} // namespace tarn
