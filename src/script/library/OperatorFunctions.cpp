/*
 * Builds the table of script operators, along with the logical functions Or, And and Not. Small
 * templates turn a standard function object into handlers for the operand types that an operator
 * accepts, and the table binds them to the operator's text. Integer division, remainder and power
 * have handlers of their own, which turn operands that C++ cannot compute with into script errors
 * or plain results.
 */
#include "base/Scalar.h"
#include "script/library/Library.h"

namespace tarn {
namespace {

using namespace script;

TTarScriptFunctionClass Infix(std::string_view text, std::string_view name, THandlers handlers)
{
    return {.Name = name, .InfixOperatorName = text, .Handlers = std::move(handlers)};
}

template <class TOperation, class T>
auto Apply(T a, T b)
{
    // With T a const std::string& the operands arrive by reference, and the result type is
    // deduced: a bool for a relation, a new string for a sum.
    return TOperation()(a, b);
}

template <class TOperation>
THandlers Arithmetic()
{
    return {Fold(Wrapping<TOperation>), Fold(Apply<TOperation, double>)};
}

template <class TRelation>
THandlers Comparison()
{
    return {Handler(Apply<TRelation, int64_t>), Handler(Apply<TRelation, double>), Handler(Apply<TRelation, bool>),
            Handler(Apply<TRelation, const std::string&>)};
}

THandlers Addition()
{
    THandlers handlers = Arithmetic<std::plus<>>();
    // Strings get a handler for exactly two operands, whereas the numeric handlers before it are
    // made with Fold.
    handlers.push_back(Handler(Apply<std::plus<>, const std::string&>));
    return handlers;
}

void RequireDivisor(int64_t divisor)
{
    if (divisor == 0)
        throw ETarScriptAnyMathError("Integer error EDivByZero: Division by zero");
}

int64_t Divide(int64_t dividend, int64_t divisor)
{
    RequireDivisor(divisor);
    // The quotient would be 2^63, one more than the largest int64_t, and C++ leaves that division
    // undefined. Other quotients are cut towards zero: -7 div 2 is -3.
    if (dividend == std::numeric_limits<int64_t>::min() && divisor == -1)
        throw ETarScriptAnyMathError("Integer error EIntOverflow: Arithmetic overflow");
    return dividend / divisor;
}

int64_t Remainder(int64_t dividend, int64_t divisor)
{
    RequireDivisor(divisor);
    // The processor traps on the smallest integer modulo -1, although the result is plain.
    return divisor == -1 ? 0 : dividend % divisor;
}

double FlooredRemainder(double dividend, double divisor)
{
    // The result takes the sign of the divisor: for -7 and 3, floor(-2.33) is -3 and -7 + 9 = 2.
    // The integer handler follows C++ instead and gives -1.
    return dividend - std::floor(dividend / divisor) * divisor;
}

int64_t IntegerPower(int64_t base, int64_t exponent)
{
    if (base < 0 || exponent < 0)
        throw ETarScriptError("Power function on integer operands expects both arguments to be >= 0");
    // The power is computed unsigned, where overflow is defined. The cast keeps the bits, so 2^63
    // comes back as the smallest int64_t.
    return static_cast<int64_t>(NatNatPower<uint64_t>(base, exponent));
}

} // namespace

// Integer negation subtracts from 0 through Wrapping, because a plain -a overflows for the
// smallest integer. The floating-point one uses -a, which turns 0.0 into -0.0, as 0 - a would not.
std::vector<TTarScriptFunctionClass> OperatorFunctions()
{
    return {
        Infix("+", "add (+)", Addition()),
        Infix("-", "subtract (-)", Arithmetic<std::minus<>>()),
        Infix("*", "multiply (*)", Arithmetic<std::multiplies<>>()),
        Infix("/", "float division (/)", {Fold(Apply<std::divides<>, double>)}),
        Infix("div", "int division (div)", {Fold(Divide)}),
        Infix("%", "modulo (%)", {Handler(Remainder), Handler(FlooredRemainder)}),
        {.ShortName = "Power",
         .Name = "power",
         .InfixOperatorName = "^",
         .Handlers = {Handler(IntegerPower), Handler(+[](double a, double b) { return std::pow(a, b); })}},
        {.Name = "negate (unary -)",
         .PrefixOperatorName = "-",
         .Handlers = {Handler(+[](int64_t a) { return Wrapping<std::minus<>>(0, a); }),
                      Handler(+[](double a) { return -a; })}},

        Infix(">", "greater (>)", Comparison<std::greater<>>()),
        Infix("<", "lesser (<)", Comparison<std::less<>>()),
        Infix(">=", "greater/equal (>=)", Comparison<std::greater_equal<>>()),
        Infix("<=", "lesser/equal (<=)", Comparison<std::less_equal<>>()),
        Infix("=", "equal (=)", Comparison<std::equal_to<>>()),
        Infix("<>", "not equal (<>)", Comparison<std::not_equal_to<>>()),

        Function("Or", "or (alternative)", {Fold(Apply<std::logical_or<>, bool>)}),
        Function("And", "and (conjunction)", {Fold(Apply<std::logical_and<>, bool>)}),
        Function("Not", "not (logical negation)", {Handler(+[](bool a) { return !a; })}),
    };
}

} // namespace tarn
