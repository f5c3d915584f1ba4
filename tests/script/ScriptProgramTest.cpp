/*
 * Runs short script programs and checks what they leave in a few variables. The fixture owns the
 * variables and hands their addresses to the parser, so a test sets a value, executes a function
 * by name and reads the same object afterwards. Values stay from run to run, so tests reset them
 * where a result depends on the start. The tests of long loops also set a global bound on steps
 * and expect a run that exceeds it to end with an error.
 */
#include "base/Guards.h"
#include "base/text/Format.h"
#include "script/ScriptLoopBudget.h"
#include "script/ScriptParser.h"
#include "support/Errors.h"

namespace tarn {
namespace {

class ScriptProgram : public testing::Test {
protected:
    ScriptProgram()
    {
        // Script text finds the variables by these names, so they are set before anything is
        // parsed.
        I.Name = "i";
        S.Name = "s";
        Divisor.Name = "divisor";
        Fixed.Name = "fixed";
        Text2.Name = "text2";
    }

    std::unique_ptr<TTarScriptProgram> Parse(std::string_view text)
    {
        // Text2 is left out here; a test that needs it calls ParseProgram with its own list.
        return ParseProgram(text, {&I, &S, &Divisor, &Fixed});
    }

    void RunBody(const std::string& body) { Parse("function f() " + body)->ExecuteFunction("f", {}); }

    TTarScriptInteger I{true};
    TTarScriptInteger S{true};
    TTarScriptFloat Divisor{true};
    // Made with false, so a script may read it but not assign to it.
    TTarScriptInteger Fixed{false};
    TTarScriptString Text2{true};
};

TEST_F(ScriptProgram, ControlFunctionsChooseWhatRuns)
{
    // Each case gives a body, then the values of i and s after it. A loop keeps its own count:
    // with i set to 100 in each turn, s is still 1 + 2 + 3 = 6. The upper end is read once: s
    // starts at 2 and grows in each turn, yet there are two turns, ending at 4. A loop without
    // turns leaves i alone and converts to 0. The last case must stop without counting past the
    // largest 32-bit integer.
    const std::tuple<const char*, int, int> cases[] = {
        {"i := 1; s := i + 1", 1, 2},
        {"i := s := 4", 4, 4},
        {"if(true, i := 1, i := 2); when(false, s := 1)", 1, 0},
        {"s := while(i < 3, i := i + 1)", 3, 3},
        {"for(i, 1, 3, s := s + i; i := 100)", 100, 6},
        {"s := 2; for(i, 1, s, s := s + 1)", 2, 4},
        {"s := int(for(i, 3, 1, 7))", 0, 0},
        {"for(i, 2147483646, 2147483647, s := s + 1)", 2147483647, 2},
    };
    for (const auto& [body, i, s] : cases) {
        // Without this reset the loop from 3 to 1 would show the 2 that the case before it left in
        // i.
        I.SetValue(0);
        S.SetValue(0);
        RunBody(body);
        EXPECT_EQ(I.Value(), i) << body;
        EXPECT_EQ(S.Value(), s) << body;
    }
}

TEST_F(ScriptProgram, AssignmentsKeepKindsAndLeaveAMark)
{
    // The first assignment has taken effect by the time the second one fails, and the failed one
    // leaves no mark on its target.
    EXPECT_ERROR(RunBody("divisor := 3; i := divisor"), ETarScriptAssignError,
                 "Assignment from TTarScriptFloat to TTarScriptInteger not possible");
    EXPECT_EQ(Divisor.Value(), 3);
    EXPECT_TRUE(Divisor.ValueAssigned);
    EXPECT_FALSE(I.ValueAssigned);

    for (const char* body : {"3 := 4", "fixed := 4", "i + 1 := 4", "for(fixed, 1, 2, 0)"})
        EXPECT_ERROR(RunBody(body), ETarScriptParserError, "must be a writeable operand") << body;
    // A float variable is writeable, so it passes the check above and fails later, for want of a
    // handler for such a counter.
    EXPECT_THROW(RunBody("for(divisor, 1, 2, 0)"), ETarScriptFunctionNoHandler);
}

TEST_F(ScriptProgram, ParametersAreTheCallersValues)
{
    const auto program = Parse("function twice(I) i := i + i  FUNCTION other() i := 7  function twice() 0");
    TTarScriptFloat number(true, 1.5);
    TTarScriptString text(true, "ab");

    // Function names ignore case, and the result lands in the caller's object: 1.5 + 1.5 gives 3,
    // and "ab" gives "abab".
    program->ExecuteFunction("TWICE", {&number});
    program->ExecuteFunction("twice", {&text});
    EXPECT_EQ(number.Value(), 3);
    EXPECT_EQ(text.Value(), "abab");
    EXPECT_FALSE(I.ValueAssigned);

    program->ExecuteFunction("other", {});
    EXPECT_EQ(I.Value(), 7);

    program->ExecuteFunction("missing", {}, true);
    EXPECT_ERROR(program->ExecuteFunction("missing", {}), ETarScriptMissingFunction, "\"missing\" is not defined");
    EXPECT_ERROR(program->ExecuteFunction("twice", {}), ETarScriptError, "requires 1 parameters, but passed 0");
}

TEST_F(ScriptProgram, LoopsThatMightNeverEndAreStoppedAfterTheirSteps)
{
    // In forever, i stays at 0 because 0 + 0 is 0; nested would take 30 * 30 = 900 inner turns,
    // though neither loop alone is long.
    const auto program = Parse(R"(
        function forever() i := 0; while(i < 3, i := i + i)
        function nested() for(i, 1, 30, for(s, 1, 30, 0))
        function shortOnes() while(i < 20, i := i + 1); for(s, 1, 40, 0)
        function huge() for(i, 0, 2147483647, 0))");
    const TScopedValue bound(ScriptMaxSteps, 100);

    for (const char* name : {"forever", "nested", "huge"})
        EXPECT_ERROR(program->ExecuteFunction(name, {}), ETarScriptError,
                     FormatDot("TarnScript function \"{}\" was stopped after 100 steps", name));

    // Each call counts anew, and the steps of all its loops together: 20 turns of the while, each with its 3 calls,
    // and the last condition; 40 turns of the for; the while, the for and the sequence.
    ScriptMaxSteps = 20 * 4 + 1 + 40 + 3;
    I.SetValue(0);
    // The first call needs all 124 steps. The second finds i at 20 already and needs 44, but would
    // fail if the count carried over.
    program->ExecuteFunction("shortOnes", {});
    program->ExecuteFunction("shortOnes", {});
    EXPECT_EQ(I.Value(), 20);
    ScriptMaxSteps -= 1;
    // The while must run its 20 turns again, or the call would fit within 123 steps.
    I.SetValue(0);
    EXPECT_ERROR(program->ExecuteFunction("shortOnes", {}), ETarScriptError, "after 123 steps");

    const auto expression = ParseSimpleExpression("while(true, 1)");
    EXPECT_ERROR(expression->Execute(), ETarScriptError, "TarnScript expression was stopped after 123 steps");
}

TEST_F(ScriptProgram, EachStatementOfALoopCountsAsAStep)
{
    std::string statements = "s := s + 1";
    for (int i = 1; i < 1000; ++i)
        statements += "; s := s + 1";
    const auto program = Parse("function long() while(true, " + statements + ")");

    // By the default bound, a turn that does much work is stopped after few turns, not after a great many.
    S.SetValue(0);
    EXPECT_ERROR(program->ExecuteFunction("long", {}), ETarScriptError, "was stopped after");
    // Together the two limits put the cost of a statement at two steps or more, but below three.
    EXPECT_LE(uint64_t(S.Value()), ScriptMaxSteps / 2);
    EXPECT_GT(uint64_t(S.Value()), ScriptMaxSteps / 3);
}

TEST_F(ScriptProgram, TextThatGrowsInALoopCountsAsSteps)
{
    TTarScriptString text(true, "ab");
    text.Name = "text";
    // The calls alone would not stop doubling: 62 turns of 3 steps are 186, well under 1000. The
    // size of the text has to count.
    const auto program = ParseProgram(R"(
        function doubling() for(i, 1, 62, text := text + text)
        function appending() for(i, 1, 200, text := text + text2)
        function comparing() for(i, 1, 200, when(text = text2, s := s + 1))
        function shortOnes() for(i, 1, 300, text := 'a few words' + text2))",
                                      {&I, &S, &text, &Text2});
    const TScopedValue bound(ScriptMaxSteps, 1000);

    // Each would pass the bound by far in the memory or the time it takes.
    EXPECT_ERROR(program->ExecuteFunction("doubling", {}), ETarScriptError,
                 "TarnScript function \"doubling\" was stopped after 1000 steps");
    EXPECT_LT(text.Value().size(), 1'000'000u);

    Text2.SetValue(std::string(10'000, 'x'));
    text.SetValue("");
    EXPECT_ERROR(program->ExecuteFunction("appending", {}), ETarScriptError, "after 1000 steps");
    // Equal texts make each comparison read all 10,000 characters instead of ending at the first
    // difference.
    text.SetValue(Text2.Value());
    EXPECT_ERROR(program->ExecuteFunction("comparing", {}), ETarScriptError, "after 1000 steps");

    // Short texts cost a few steps beyond their calls: in each turn, the addition and the assignment take and make
    // some 80 bytes.
    Text2.SetValue(" and more");
    ScriptMaxSteps = 300 * (3 + 2 * 80 / ScriptTextBytesPerStep);
    program->ExecuteFunction("shortOnes", {});
    EXPECT_EQ(text.Value(), "a few words and more");

    // By the default bound, a text that doubles stops within a few dozen megabytes, and so does one that grows.
    ScriptMaxSteps = 20'000'000;
    text.SetValue("ab");
    EXPECT_ERROR(program->ExecuteFunction("doubling", {}), ETarScriptError, "after 20000000 steps");
    // Doubling from 2 characters gives powers of two, so the longest text allowed here has
    // 16,777,216.
    EXPECT_LT(text.Value().size(), 32'000'000u);
    Text2.SetValue(std::string(10'000, 'x'));
    text.SetValue("");
    EXPECT_ERROR(program->ExecuteFunction("appending", {}), ETarScriptError, "after 20000000 steps");
    // All 200 turns would make exactly 2,000,000 characters, so a smaller size shows that the loop
    // was cut short.
    EXPECT_LT(text.Value().size(), 2'000'000u);
}

TEST_F(ScriptProgram, IsOnlyFunctions)
{
    EXPECT_TRUE(Parse(" { nothing } ")->Functions.empty());
    EXPECT_ERROR(Parse("i := 1"), ETarScriptParserError, "Expected \"end of stream\"");
    // A semicolon continues the body, so the parser wants another expression and meets the keyword
    // instead.
    EXPECT_ERROR(Parse("function f(x) x := 1; function g() 2"), ETarScriptParserError, "factor: \"function\"");
    // The constant pi is already a number when the parser looks for a parameter name.
    EXPECT_ERROR(Parse("function f(pi) 1"), ETarScriptParserError, "Expected \"identifier\", but got \"float 3.14");
    EXPECT_ERROR(Parse("function f(x) 1 function g() x"), ETarScriptParserError, "Undefined identifier \"x\"");
}

} // namespace
} // namespace tarn
