/*
 * Builds a tree of expression nodes by recursive descent: each binding strength has a method that
 * reads its operands through the next tighter one and leaves the lexer on the first token it did
 * not take. Operators, ";" and ":=" included, become function nodes just as built-in calls do, and
 * all of them pass through MakeCall. FFunction decides what is allowed and which names are known:
 * it is set while the body of a user function is read and null in a simple expression. Names are
 * resolved during parsing, so an unknown one fails even in a branch that would never run.
 */
#include "script/ScriptParser.h"

#include "base/EnumSet.h"
#include "base/Guards.h"
#include "base/text/Strings.h"
#include "script/ScriptLexer.h"
#include "script/library/FunctionHandlers.h"

namespace tarn {
namespace {

using TToken = TTarScriptLexer::TToken;
using enum TTarScriptLexer::TToken;
using TExpressionPtr = std::unique_ptr<TTarScriptExpression>;

/// These bound the recursion of the parser, and that of the evaluation, which a long sum deepens too.
constexpr int MaxNesting = 250;
constexpr int MaxCallDepth = 2000;

// Nodes are held by unique_ptr, which a braced initializer list could only copy, so they are moved
// in one at a time, from left to right.
template <class... TItems>
TTarScriptExpressionList ListOf(TItems... items)
{
    TTarScriptExpressionList list;
    (list.push_back(std::move(items)), ...);
    return list;
}

class TTarScriptParser {
public:
    TTarScriptParser(std::string_view text, const TTarScriptValueList& variables) : FLexer(text), FVariables(variables)
    {}

    std::unique_ptr<TTarScriptProgram> ReadProgram()
    {
        auto program = std::make_unique<TTarScriptProgram>();
        // Make gives this address to each node. The program is on the heap and cannot be copied,
        // so the address holds for as long as the program lives.
        FEnvironment = &program->Environment;
        // The reference from emplace_back lasts only until the vector grows again, so each
        // function is read to its end before the next is added. Empty text gives a program without
        // functions.
        while (Accept(tokFunctionKeyword))
            ReadFunction(program->Functions.emplace_back());
        FLexer.CheckTokenIs(tokEnd);
        return program;
    }

    TExpressionPtr ReadSimpleExpression()
    {
        // Starting below ReadPossiblyAssignment is what keeps ";" and ":=" out: "1; 2" stops after
        // the 1, and the check for the end then fails. FFunction is null here, so ReadInner
        // refuses them inside parentheses too.
        TExpressionPtr expression = ReadNonAssignment();
        FLexer.CheckTokenIs(tokEnd);
        return expression;
    }

private:
    using TRule = TExpressionPtr (TTarScriptParser::*)();

    [[noreturn]] void Fail(std::string message) const { FLexer.Fail<ETarScriptParserError>(std::move(message)); }

    void CheckDepth(int depth, int limit) const
    {
        // The limit itself is still allowed: with MaxNesting, level 250 passes and level 251
        // fails.
        if (depth > limit)
            Fail("Expression is nested too deeply");
    }

    bool Accept(TToken token)
    {
        const bool found = FLexer.Token() == token;
        if (found)
            FLexer.NextToken();
        return found;
    }

    void Expect(TToken token)
    {
        FLexer.CheckTokenIs(token);
        FLexer.NextToken();
    }

    std::string ReadIdentifier()
    {
        // Copied before Expect, which moves the lexer on to the next token.
        std::string name = FLexer.TokenString();
        Expect(tokIdentifier);
        return name;
    }

    /// Items between parentheses, with commas between them.
    void ReadList(const auto& readItem)
    {
        Expect(tokLParen);
        // "()" reads no item, but after a comma one must follow, so "(a, )" fails in readItem.
        for (bool more = FLexer.Token() != tokRParen; more; more = Accept(tokComma))
            readItem();
        Expect(tokRParen);
    }

    void ReadFunction(TTarScriptUserFunction& function)
    {
        function.Name = ReadIdentifier();
        ReadList([&] { function.Parameters.push_back(Make<TTarScriptParameterValue>(ReadIdentifier())); });

        // Set before the body is read, so that FindVariable sees the parameters and ReadInner
        // accepts statements, and put back afterwards.
        const TScopedValue inside(FFunction, &function);
        function.Body = ReadExpression();
    }

    TExpressionPtr ReadExpression()
    {
        // "a; b; c" becomes one flat node with three operands, so a long body does not deepen the
        // tree, and a single statement gets no sequence node. The ";" separates and does not end:
        // after the last statement it makes the parser look for another one.
        TTarScriptExpressionList items = ListOf(ReadPossiblyAssignment());
        while (Accept(tokSemicolon))
            items.push_back(ReadPossiblyAssignment());
        return items.size() == 1 ? std::move(items.front()) : MakeInfix(tokSemicolon, std::move(items));
    }

    TExpressionPtr ReadPossiblyAssignment()
    {
        // Whatever expression stands on the left is read as the target. The grammar does not judge
        // it; the class of ":=" demands an assignable first argument.
        TExpressionPtr target = ReadNonAssignment();
        if (!Accept(tokAssignment))
            return target;
        // Recursion on the right side makes "a := b := 1" mean a := (b := 1). Each ":=" in such a
        // row costs one level of nesting.
        return MakeInfix(tokAssignment,
                         ListOf(std::move(target), ReadNested(&TTarScriptParser::ReadPossiblyAssignment)));
    }

    TExpressionPtr ReadNonAssignment()
    {
        return ReadChain(&TTarScriptParser::ReadComparisonArgument,
                         {tokGreater, tokLesser, tokGreaterEqual, tokLesserEqual, tokEqual, tokNotEqual});
    }

    TExpressionPtr ReadComparisonArgument() { return ReadChain(&TTarScriptParser::ReadTerm, {tokPlus, tokMinus}); }

    TExpressionPtr ReadTerm()
    {
        // Power shares the level of the product, so "2 * 3 ^ 2" is read as (2 * 3) ^ 2, which is
        // 36, and "2 ^ 3 ^ 2" as (2 ^ 3) ^ 2.
        return ReadChain(&TTarScriptParser::ReadFactor,
                         {tokMultiply, tokFloatDivide, tokIntDivide, tokPower, tokModulo});
    }

    TExpressionPtr ReadChain(TRule readOperand, TEnumSet<TToken> operators)
    {
        TExpressionPtr chain = (this->*readOperand)();
        while (operators.Contains(FLexer.Token())) {
            const TToken token = FLexer.Token();
            FLexer.NextToken();
            // The chain so far becomes the left operand: "1 - 2 - 3" gives 1 - 2 first and then (1
            // - 2) - 3. This loop leaves FNesting alone though the tree grows deeper with each
            // operator, which is why MakeCall has a limit of its own.
            chain = MakeInfix(token, ListOf(std::move(chain), (this->*readOperand)()));
        }
        return chain;
    }

    TExpressionPtr ReadFactor()
    {
        // The sign takes only the next factor, so "-2 ^ 2" is (-2) ^ 2. Each further sign
        // recurses, hence the nesting count.
        if (Accept(tokMinus))
            return MakeCall(FunctionHandlers().PrefixOperator("-"), ListOf(ReadNested(&TTarScriptParser::ReadFactor)));

        if (Accept(tokLParen)) {
            TExpressionPtr inner = ReadInner();
            Expect(tokRParen);
            return inner;
        }

        if (FLexer.Token() == tokFuncName)
            return ReadCall();

        // MakeOperand reads the current token without consuming it, so the lexer may move on only
        // afterwards.
        TExpressionPtr operand = MakeOperand();
        FLexer.NextToken();
        return operand;
    }

    TExpressionPtr ReadCall()
    {
        // Must be taken while the name is still the current token, for the arguments pass through
        // the same lexer.
        const TTarScriptFunctionClass& functionClass = FLexer.TokenFunctionClass();
        FLexer.NextToken();

        TTarScriptExpressionList args;
        ReadList([&] { args.push_back(ReadInner()); });
        return MakeCall(functionClass, std::move(args));
    }

    /// What stands in parentheses, or as an argument.
    TExpressionPtr ReadInner()
    {
        // Within a function, an argument may be a whole sequence, which is how loops get their
        // bodies: "while(a < 3, a := a + 1; b := b + a)".
        return ReadNested(FFunction ? &TTarScriptParser::ReadExpression : &TTarScriptParser::ReadNonAssignment);
    }

    TExpressionPtr ReadNested(TRule read)
    {
        // The old count comes back on return, so only levels inside one another add up: the three
        // arguments in "max(1, 2, 3)" are each one level deep, not three.
        const TScopedValue nesting(FNesting, FNesting + 1);
        CheckDepth(FNesting, MaxNesting);
        return (this->*read)();
    }

    // The false passed to each literal makes it not writeable, so it cannot be the target of an
    // assignment.
    TExpressionPtr MakeOperand() const
    {
        switch (FLexer.Token()) {
        case tokInteger: return Make<TTarScriptInteger>(false, FLexer.TokenInteger());
        case tokFloat: return Make<TTarScriptFloat>(false, FLexer.TokenFloat());
        case tokBoolean: return Make<TTarScriptBoolean>(false, FLexer.TokenBoolean());
        case tokString: return Make<TTarScriptString>(false, FLexer.TokenString());
        case tokIdentifier: return Make<TTarScriptReference>(FindVariable(FLexer.TokenString()));
        default: Fail(FormatDot("Incorrect expression factor: \"{}\"", FLexer.TokenDescription()));
        }
    }

    TTarScriptExpression& FindVariable(std::string_view name) const
    {
        // Parameters come first, so one hides a host variable of the same name. Of two equal names
        // in either list, the first is taken.
        if (FFunction)
            for (const auto& parameter : FFunction->Parameters)
                if (SameText(parameter->Name, name))
                    return *parameter;

        for (TTarScriptValue* variable : FVariables)
            if (SameText(variable->Name, name))
                return *variable;
        Fail(FormatDot("Undefined identifier \"{}\"", name));
    }

    TExpressionPtr MakeInfix(TToken token, TTarScriptExpressionList operands) const
    {
        // The lexer's name for the token must equal the InfixOperatorName of its class, as ":="
        // does. A token without such a class raises EInternalError, not a syntax error.
        return MakeCall(FunctionHandlers().InfixOperator(TTarScriptLexer::TokenName(token)), std::move(operands));
    }

    TExpressionPtr MakeCall(const TTarScriptFunctionClass& functionClass, TTarScriptExpressionList args) const
    {
        // Wrong arguments are found when the node is made, after the whole list has been read. The
        // error is raised again through the lexer, as a parser error like the others.
        try {
            TExpressionPtr call = Make<TTarScriptFunction>(functionClass, std::move(args));
            // Trees grow from the leaves up, so the first call that is too deep stops the parser
            // before anything larger is built on it.
            CheckDepth(call->Depth(), MaxCallDepth);
            return call;
        } catch (const ETarScriptFunctionArgumentsError& error) {
            Fail(error.Message());
        }
    }

    template <class T, class... TArgs>
    std::unique_ptr<T> Make(TArgs&&... args) const
    {
        auto expression = std::make_unique<T>(std::forward<TArgs>(args)...);
        expression->Environment = FEnvironment;
        return expression;
    }

    TTarScriptLexer FLexer;
    const TTarScriptValueList& FVariables;
    const TTarScriptEnvironment* FEnvironment = nullptr;
    /// Whose body is being read; null in a simple expression.
    const TTarScriptUserFunction* FFunction = nullptr;
    int FNesting = 0;
};

} // namespace

std::unique_ptr<TTarScriptProgram> ParseProgram(std::string_view text, const TTarScriptValueList& variables)
{
    return TTarScriptParser(text, variables).ReadProgram();
}

std::unique_ptr<TTarScriptExpression> ParseSimpleExpression(std::string_view text, const TTarScriptValueList& variables)
{
    TTarScriptParser parser(text, variables);
    // Catching by reference and throwing again without an operand keep the type of the error,
    // which ParseConstantFloatExpression needs to recognize a syntax error.
    try {
        return parser.ReadSimpleExpression();
    } catch (ETarScriptError& error) {
        if (ScriptVerboseMessages)
            error.SetMessage(FormatDot("{}\nThe error above is inside expression:\n{}", error.Message(), text));
        throw;
    }
}

std::unique_ptr<TTarScriptExpression> ParseFloatExpression(std::string_view text, const TTarScriptValueList& variables)
{
    // The library must define "float", since the result of the search is used without a test for
    // null.
    return std::make_unique<TTarScriptFunction>(*FunctionHandlers().SearchFunctionShortName("float"),
                                                ListOf(ParseSimpleExpression(text, variables)));
}

double ParseConstantFloatExpression(std::string_view text)
{
    try {
        // The cast relies on the outermost node being the call of "float". The number is copied
        // out before the temporary tree is destroyed at the end of the statement.
        return static_cast<TTarScriptFloat&>(ParseFloatExpression(text)->Execute()).Value();
    } catch (ETarScriptSyntaxError& error) {
        // Blank text fails as a missing factor, so it gets a plainer message here. Errors of other
        // types pass through unchanged.
        error.SetMessage(Trim(text).empty() ? "Empty string is not a valid float value"
                                            : "Error when parsing constant float expression: " + error.Message());
        throw;
    }
}

} // namespace tarn
