/*
 * Builds the table of mathematical functions for scripts, pairing each script name with one or
 * more C++ handlers. Functions of one real number go through a shared helper, while those that
 * treat integers apart or take other arguments list their handlers themselves. Where both number
 * types are served, the integer handler comes first and works on 64-bit values without passing
 * through double.
 */
#include "base/Random.h"
#include "base/Scalar.h"
#include "script/library/Library.h"

namespace tarn {
namespace {

using namespace script;

// The function pointer type selects the double overload of std::sin and its like, and a lambda
// without captures converts to it as well.
TTarScriptFunctionClass Real(std::string_view shortName, std::string_view name, double (*compute)(double))
{
    return Function(shortName, name, {Handler(compute)});
}

template <class T>
T Greater(T a, T b)
{
    return std::max(a, b);
}

template <class T>
T Lesser(T a, T b)
{
    return std::min(a, b);
}

template <class T>
int64_t Signum(T a)
{
    // Each comparison counts as 1 or 0, so -5 yields 0 - 1 = -1 and zero yields 0. A NaN fails
    // both and also yields 0.
    return (a > 0) - (a < 0);
}

/// In single precision, unlike the other functions.
double Cotangent(double angle)
{
    return static_cast<float>(TarnCoTan(static_cast<float>(angle)));
}

} // namespace

// Log takes the base first, so Log(2, 8) is ln 8 / ln 2 = 3. Abs multiplies an integer by its own
// sign: -5 * -1 = 5. In the default rounding mode std::rint sends halves to the even neighbour, so
// round gives 2 for 2.5 and 4 for 3.5.
std::vector<TTarScriptFunctionClass> MathFunctions()
{
    return {
        Real("Sin", "sinus", std::sin),
        Real("Cos", "cosinus", std::cos),
        Real("Tan", "tangens", std::tan),
        Real("Cotan", "cotangens", Cotangent),
        Real("ArcSin", "arcSinus", std::asin),
        Real("ArcCos", "arcCosinus", std::acos),
        Real("ArcTan", "arcTangens", std::atan),
        Real("ArcCotan", "arcCotangens", [](double x) { return std::atan(1 / x); }),
        Real("Sinh", "sinh", std::sinh),
        Real("Cosh", "cosh", std::cosh),
        Real("Tanh", "tanh", std::tanh),
        Real("Cotanh", "cotanh", [](double x) { return 1 / std::tanh(x); }),
        Real("deg", {}, DegToRad),

        Real("Log2", "logarithm (base 2)", std::log2),
        Real("Ln", "logarithm (base e)", std::log),
        Function("Log", "logarithm", {Handler(+[](double base, double x) { return std::log(x) / std::log(base); })}),
        Real("Power2", "power (base 2)", std::exp2),
        Real("Exp", "power (base enat)", std::exp),
        Function("Sqr", "sqr (square)",
                 {Handler(+[](int64_t a) { return Wrapping<std::multiplies<>>(a, a); }), Handler(Sqr<double>)}),
        Real("Sqrt", "sqrt (square root)", std::sqrt),

        Function("max", {}, {Fold(Greater<int64_t>), Fold(Greater<double>)}),
        Function("min", {}, {Fold(Lesser<int64_t>), Fold(Lesser<double>)}),
        Function("Sgn", "signum", {Handler(Signum<int64_t>), Handler(Signum<double>)}),
        Function("Abs", "abs (absolute value)",
                 {Handler(+[](int64_t a) { return Wrapping<std::multiplies<>>(a, Signum(a)); }),
                  Handler(+[](double a) { return std::abs(a); })}),
        Function("Ceil", {}, {Handler(+[](double x) { return WholeToInteger(std::ceil(x)); })}),
        Function("Floor", {}, {Handler(+[](double x) { return WholeToInteger(std::floor(x)); })}),
        Function("round", {}, {Handler(+[](double x) { return WholeToInteger(std::rint(x)); })}),
        Function("lerp", {}, {Handler(Lerp<double>)}),
        Function("random", {},
                 {Handler(+[](int64_t count) { return int64_t{Random(static_cast<int32_t>(count))}; }),
                  Handler(+[] { return Random(); })}),
    };
}

} // namespace tarn
