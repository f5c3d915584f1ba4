#include "math/VectorFromText.h"

#include "base/Errors.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"

namespace tarn {
namespace {

template <int N>
TVector<float, N> VectorFromStr(std::string_view text)
{
    const auto result = TVector<float, N>::Generate([&](int) { return StrToFloatDot(NextToken(text)); });
    if (!NextToken(text).empty())
        throw EConvertError("Expected end of data when reading vector from string");
    return result;
}

} // namespace

TVector2 Vector2FromStr(std::string_view text)
{
    return VectorFromStr<2>(text);
}

TVector3 Vector3FromStr(std::string_view text)
{
    return VectorFromStr<3>(text);
}

TVector4 Vector4FromStr(std::string_view text)
{
    return VectorFromStr<4>(text);
}

} // namespace tarn
