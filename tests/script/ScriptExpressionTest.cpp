/*
 * Runs TarnScript expressions given as text and compares their values, kinds and errors with
 * tables of cases. Evaluate parses and executes one expression and turns the result into text, and
 * ExpectResults and ExpectErrors apply it to a table, naming the expression that fails. Errors are
 * grouped by type, which separates the lexer, the parser, a missing handler and the calculation
 * itself. Further cases cover the depth of nesting, variables that change after parsing, and the
 * hooks to the host, which are replaced through TScopedValue for the length of a test.
 */
#include "base/Guards.h"
#include "script/ScriptHooks.h"
#include "script/ScriptParser.h"
#include "support/Errors.h"
#include "support/Warnings.h"

#include <cmath>
#include <numbers>

namespace tarn {
namespace {

/// The result, written so that its kind shows: "7", "7.0", "true", "'7'".
std::string Evaluate(std::string_view text)
{
    const auto expression = ParseSimpleExpression(text);
    // The result is a reference, so the expression is kept in a local for as long as the result is
    // read.
    const TTarScriptValue& result = expression->Execute();
    // As gives null for another kind, so the kinds are tried in turn. What is not an integer, a
    // float or a boolean is taken for a string at the end.
    if (const auto* integer = result.As<int64_t>())
        return std::to_string(integer->Value());
    // One decimal always shows, which keeps 7.0 apart from the integer 7. Cases have to use values
    // that a single decimal can hold.
    if (const auto* number = result.As<double>())
        return FormatDot("{:.1f}", number->Value());
    if (const auto* boolean = result.As<bool>())
        return boolean->Value() ? "true" : "false";
    return "'" + result.As<std::string>()->Value() + "'";
}

using TCases = std::initializer_list<std::pair<const char*, const char*>>;

void ExpectResults(TCases cases)
{
    for (const auto& [text, result] : cases)
        EXPECT_EQ(Evaluate(text), result) << text;
}

// The type of the error cannot be deduced from the cases, so each call names it.
template <class TError>
void ExpectErrors(TCases cases)
{
    for (const auto& failing : cases)
        EXPECT_ERROR(Evaluate(failing.first), TError, failing.second) << failing.first;
}

std::string Repeat(std::string_view text, int count)
{
    std::string repeated;
    while (count-- > 0)
        repeated += text;
    return repeated;
}

TEST(ScriptExpression, OperatorsBindAndPromote)
{
    // Powers group from the left: 2 ^ 3 ^ 2 is 8 ^ 2, or 64. A minus binds tighter than a power,
    // so -2.0 ^ 2 is 4.0. Integers divide towards zero, with -7 % 3 = -1, but the float remainder
    // goes by the floor: -7.5 + 8 = 0.5. Integer addition wraps around. An infinity inside an
    // expression is no error if the end result is finite, as in 1 / (1 / 0.0).
    ExpectResults({
        {"1 + 2 * 3", "7"},
        {"2 * 3 ^ 2", "36"},
        {"2 ^ 3 ^ 2", "64"},
        {"10 - 4 - (3)", "3"},
        {"1 + 2.5", "3.5"},
        {"7 / 2", "3.5"},
        {"-7 div 2", "-3"},
        {"7div2", "3"},
        {"-7 % 3", "-1"},
        {"-7.5 % 2", "0.5"},
        {"17000000001.5 % 2", "1.5"},
        {"10 ^ 10", "10000000000"},
        {"-2.0 ^ 2", "4.0"},
        {"9223372036854775807 + 1", "-9223372036854775808"},
        {"(9223372036854775807 + 1) % -1", "0"},
        {"1 / (1 / 0.0)", "0.0"},
        {"1 < 2 = true", "true"},
        {"and(2 >= 2.0, 2 <= 2, 3 > 2, 1 <> 2, false < true, 'ab' < 'abc', 'B' < 'a')", "true"},
        {"sqrt(-1) = sqrt(-1)", "false"},
        {"{ a { b } 'it''s' {} {c}+ ''''", "'it's''"},
    });
}

TEST(ScriptExpression, FunctionsGiveTheirKinds)
{
    // Halves round to the even number, so 2.5 and 3.5 give 2 + 4 = 6. The int function cuts off
    // the fraction: -2 + 12 + 1 = 11. Code 300 adds no character. The 1 div 0 in coalesce and if
    // would fail if it were executed, so those cases show that unneeded arguments are skipped.
    ExpectResults({
        {"max(3, 9, 4)", "9"},
        {"min(3, 2.5)", "2.5"},
        {"sgn(-0.5)", "-1"},
        {"abs(-3) + sqr(3)", "12"},
        {"abs(-0.5) + sqr(3.0)", "9.5"},
        {"round(2.5) + round(3.5)", "6"},
        {"Floor(-2.5) * 10 + CEIL(-2.5)", "-32"},
        {"int(-2.9) + int('12') + int(true)", "11"},
        {"float(2) + float('0.5') + float(false)", "2.5"},
        {"and(bool('TRUE'), bool(0.5), not(bool(0)), or(false, true))", "true"},
        {"string(2.5) + string(true) + string(ACTION_KEY_F1) + string(action_key_right)", "'2.5true120'"},
        {"character_from_code(233) + character_from_code(300)", "'é'"},
        {"coalesce('', 'b', 1 div 0)", "'b'"},
        {"coalesce('', 5)", "5"},
        {"if(false, 1 div 0, 2, 1 div 0)", "2"},
        {"when(false, 1)", "false"},
        {"random(1) + int(random())", "0"},
    });
}

TEST(ScriptExpression, RealFunctionsAreTheOnesNamed)
{
    const double x = 0.5;
    // The first argument of log is the base, as 3 ^ 4 = 81, and lerp starts from its second: 10 +
    // 0.25 * 10 = 12.5. Integer results such as that of log2(8) are accepted as floats too.
    const std::pair<const char*, double> cases[] = {
        {"sin(0.5)", std::sin(x)},
        {"cos(0.5)", std::cos(x)},
        {"tan(0.5)", std::tan(x)},
        {"cotan(0.5)", 1 / std::tan(x)},
        {"arcsin(0.5)", std::asin(x)},
        {"arccos(0.5)", std::acos(x)},
        {"arctan(0.5)", std::atan(x)},
        {"arccotan(0.5)", std::atan(2)},
        {"sinh(0.5)", std::sinh(x)},
        {"cosh(0.5)", std::cosh(x)},
        {"tanh(0.5)", std::tanh(x)},
        {"cotanh(0.5)", 1 / std::tanh(x)},
        {"log2(8)", 3},
        {"ln(enat)", 1},
        {"log(3, 81)", 4},
        {"power2(3)", 8},
        {"exp(1)", std::numbers::e},
        {"power(9, 0.5)", 3},
        {"lerp(0.25, 10, 20)", 12.5},
        {"deg(180) / PI", 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_NEAR(ParseConstantFloatExpression(text), value, 1e-6) << text;
}

TEST(ScriptExpression, EvaluationFails)
{
    // The sum wraps to the lowest integer, and dividing that by -1 has no result that fits,
    // although the remainder by -1 is 0.
    ExpectErrors<ETarScriptAnyMathError>({
        {"1 / 0.0", "Floating point error"},
        {"7 div 0", "Integer error "},
        {"7 % 0", "Integer error "},
        {"(9223372036854775807 + 1) div -1", "Integer error "},
        {"int(sqrt(-1))", "Math error "},
    });
    // The first message lists the integer 1 as a float, so it shows the kinds after promotion.
    ExpectErrors<ETarScriptFunctionNoHandler>({
        {"'a' + 1",
         "\"add (+)\" is not defined for this combination of arguments: (TTarScriptString, TTarScriptFloat)"},
        {"if(true, 1)", "\"if\" is not defined for this combination of arguments: (TTarScriptBoolean, anything)"},
        {"sin()", "sinus"},
        {"sin(1, 2)", "sinus"},
        {"random(1.5)", "random"},
        {"1.0 div 2", "int division"},
        {"for()", "for"},
    });
    // Here -2 ^ 2 means (-2) ^ 2, which is refused for integers although the float form gives 4.0.
    ExpectErrors<ETarScriptError>({
        {"-2 ^ 2", "expects both arguments to be >= 0"},
        {"int('x')", "Error when converting string \"x\" to integer: "},
        {"bool('yes')", "\"yes\" to boolean"},
        {"while(1, 2)", "must return a boolean value"},
        {"coalesce(1, '')", "must be a string"},
    });
}

TEST(ScriptExpression, BadTextFails)
{
    ExpectErrors<ETarScriptLexerError>({
        {"1 { open", "Unfinished comment"},
        {"'it''", "Unfinished string"},
        {"1.", "Digit expected"},
        {".5", "Invalid character \".\""},
        {"1 + ş", "Invalid character \"ş\" not allowed in TarnScript"},
        {"9223372036854775808", "too large"},
    });
    // There is no exponent notation: 1e5 is the number 1 followed by the identifier e5. A keyword
    // is not split off a longer word either, so divisor is one identifier, while 7div2 is three
    // tokens.
    ExpectErrors<ETarScriptParserError>({
        {"1e5", "Expected \"end of stream\", but got \"identifier e5\""},
        {"1 SIN", "but got \"built-in function sinus\""},
        {"1; 2", "but got \";\""},
        {"(1 := 1)", "Expected \")\", but got \":=\""},
        {"max(1,)", "Incorrect expression factor: \")\""},
        {"divisor", "Undefined identifier \"divisor\""},
    });

    EXPECT_THAT([] { Evaluate("'ğ' + x + 2"); },
                testing::Throws<ETarScriptSyntaxError>(testing::Field(&ETarScriptSyntaxError::LexerTextPos, 7)));
    EXPECT_ERROR(ParseConstantFloatExpression("  "), ETarScriptParserError, "Empty string is not a valid float value");
    EXPECT_ERROR(ParseConstantFloatExpression("2 +"), ETarScriptParserError, "float expression: Incorrect");

    // Turned on after the other checks, as it adds the text of the expression to the message.
    const TScopedValue verbose(ScriptVerboseMessages, true);
    EXPECT_ERROR(Evaluate("2 +"), ETarScriptParserError, "\nThe error above is inside expression:\n2 +");
}

TEST(ScriptExpression, DepthIsBounded)
{
    // Nesting of 250 calls and a chain of 2000 additions must still work. Chains have a limit too,
    // since 100'000 of them fail below.
    EXPECT_EQ(Evaluate(Repeat("abs(", 250) + "1" + Repeat(")", 250)), "1");
    EXPECT_EQ(Evaluate(Repeat("1 + ", 2000) + "1"), "2001");

    // These steps nest in different ways: brackets, a sign, a call, an operator and an assignment.
    // They run inside a function because a plain expression does not accept ":=".
    for (const char* step : {"(", "-", "sin(", "1 + ", "x := "})
        EXPECT_ERROR(ParseProgram("function f(x) " + Repeat(step, 100'000) + "1", {}), ETarScriptParserError,
                     "nested too deeply");
}

TEST(ScriptExpression, FollowsItsVariablesAndTheirKinds)
{
    TTarScriptBoolean whole(false, true);
    // The expression spells it "Whole", so names match whatever their case.
    whole.Name = "whole";
    // The expression works with the variable itself and sees later changes to it, so the variable
    // must outlive it.
    const auto expression = ParseSimpleExpression("if(Whole, 2, 0.5) * 3", {&whole});

    TCapturedWarnings warnings;
    EXPECT_EQ(expression->AsInt(), 6);
    // The result is the integer 6, which is not turned into a float here: the default of -1 comes
    // back, with a warning.
    EXPECT_EQ(expression->AsFloat(-1), -1);
    // The same expression now gives 0.5 * 3, so its kind changes from integer to float without
    // parsing again.
    whole.SetValue(false);
    EXPECT_EQ(expression->AsFloat(), 1.5);

    // Neither call throws for ln(0), and just one warning comes from the two of them.
    EXPECT_FALSE(ParseSimpleExpression("ln(0)")->TryExecuteMath());
    EXPECT_EQ(ParseSimpleExpression("ln(0)")->AsString("none"), "none");
    EXPECT_THAT(warnings.Texts(),
                testing::ElementsAre("TarnScript: TarnScript expression result is not float",
                                     "TarnScript: Error when executing TarnScript expression: Floating point error"));
}

TEST(ScriptExpression, ReachesTheHostThroughHooks)
{
    // Declared before the hook that captures it by reference, so it is still there when the hook
    // is taken back.
    std::string written;
    const TScopedValue message(OnScriptMessage, [&](const std::string& text) { written = text; });
    const TScopedValue shortcuts(OnScriptShortcutDescription, [](std::string_view name) {
        return name == "jump" ? std::optional<std::string>("Space") : std::nullopt;
    });

    // The value of writeln is the text that it wrote, so "Space" reaches the hook and also starts
    // the result. A shortcut that the hook does not know gives a text in brackets, not an error.
    EXPECT_EQ(Evaluate("writeln(shortcut('jump')) + shortcut('fly')"), "'Space(shortcut name \"fly\" undefined)'");
    EXPECT_EQ(written, "Space");
}

} // namespace
} // namespace tarn
