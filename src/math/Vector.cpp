#include "math/Vector.h"

#include "base/Errors.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"

namespace tarn {
namespace {

template <class T, int N>
std::string JoinComponents(const TVector<T, N>& v, auto componentToString)
{
    std::string result = componentToString(v.X);
    for (int i = 1; i < N; ++i) {
        result += ' ';
        result += componentToString(v[i]);
    }
    return result;
}

} // namespace

void RaiseVectorIndexInvalid(int dimensions)
{
    throw EInternalError("{}", dimensions == 2 ? 111 : dimensions == 3 ? 113 : 115);
}

template <class T, int N>
std::string TVector<T, N>::ToString() const
{
    if constexpr (std::floating_point<T>)
        return JoinComponents(*this, [](T component) { return FloatToStrDisplay(component, 5); });
    else
        return ToRawString();
}

template <class T, int N>
std::string TVector<T, N>::ToRawString() const
{
    return JoinComponents(*this, [](T component) { return FormatDot("{}", +component); });
}

template struct TVector<float, 2>;
template struct TVector<float, 3>;
template struct TVector<float, 4>;
template struct TVector<double, 2>;
template struct TVector<double, 3>;
template struct TVector<double, 4>;
template struct TVector<uint8_t, 2>;
template struct TVector<uint8_t, 3>;
template struct TVector<uint8_t, 4>;
template struct TVector<int32_t, 2>;
template struct TVector<int32_t, 3>;
template struct TVector<int32_t, 4>;
template struct TVector<uint32_t, 2>;
template struct TVector<uint32_t, 3>;

} // namespace tarn
