/*
 * Reads declarations of fields and events in the classic encoding, and passes over those of
 * unknown types. ParseDeclaration finds the access type, the field type and the name in turn, and
 * leaves a value or IS clause of a known member to its caller, who can use ParseIsClause for the
 * latter. The functions work from the lexer's current token, and those that read leave it on the
 * first token past what they took.
 */
#include "x3d/classic/Declarations.h"

#include "base/Log.h"
#include "x3d/fields/NodeFields.h"
#include "x3d/io/AccessNames.h"
#include "x3d/io/Lexer.h"

namespace tarn {

using enum TX3DKeyword;
using enum TX3DToken;

namespace {

TFieldType CurrentFieldType(const TX3DLexer& lexer, std::string_view description)
{
    lexer.CheckTokenIs(vtName, description);
    if (const auto type = FindFieldType(lexer.TokenName()))
        return *type;
    throw EX3DParserError(
        lexer, FormatDot("Expected field type name (like SFVec2f etc.) but found {}", lexer.DescribeToken()));
}

/// Moves past the rest of a declaration whose type the program does not know, which is left out; returns its name.
std::string SkipUnknownDeclaration(TX3DLexer& lexer, TX3DAccessType access, bool withValue)
{
    // Copied, as the warning below comes after the lexer has moved on from the type.
    const std::string typeName(lexer.TokenName());
    lexer.NextToken();
    lexer.CheckTokenIs(vtName, "name (for interface declaration)");
    std::string name = lexer.TokenX3DName();
    WritelnWarning("VRML/X3D", "Field type \"{}\" unknown, the declaration of \"{}\" is left out", typeName, name);
    lexer.NextToken();
    const bool valued = access == TX3DAccessType::atInitializeOnly || access == TX3DAccessType::atInputOutput;
    if (lexer.TokenIsKeyword(vkIS) || (withValue && valued))
        SkipUnknownValue(lexer);
    return name;
}

/// X3D has other words for these, but many hand-written X3D files keep those of VRML 97, and other browsers read them.
std::optional<TX3DAccessType> VrmlAccessTypeInX3D(const TX3DLexer& lexer)
{
    // In X3D these words are expected as plain names; in older versions DeclaredAccessType meets
    // them as keywords.
    if (lexer.Token() != vtName || lexer.Version().Major < 3)
        return std::nullopt;
    const auto found = std::ranges::find(VrmlAccessNames, lexer.TokenName());
    if (found == std::ranges::end(VrmlAccessNames))
        return std::nullopt;
    // The position in VrmlAccessNames becomes the enum value, so the order of that table and of
    // TX3DAccessType must agree.
    return static_cast<TX3DAccessType>(found - std::ranges::begin(VrmlAccessNames));
}

} // namespace

void SkipUnknownValue(TX3DLexer& lexer)
{
    if (lexer.TokenIsKeyword(vkIS)) {
        lexer.NextToken();
        lexer.CheckTokenIs(vtName);
        lexer.NextToken();
        return;
    }
    if (lexer.Token() != vtOpenSqBracket) {
        // Without brackets nothing marks the end of the value, so this takes numbers, strings,
        // TRUE, FALSE and NULL in a row and stops at the first other token, such as the keyword of
        // the next declaration.
        while (TokenNumbers.Contains(lexer.Token()) || lexer.Token() == vtString ||
               lexer.TokenIsKeyword({vkTRUE, vkFALSE, vkNULL}))
            lexer.NextToken();
        return;
    }
    int depth = 0;
    // The first token is the opening bracket, so the depth is 1 at the first test. For [ 1 [ 2 ] ]
    // it runs 1, 1, 2, 2, 1, 0, and the lexer ends past the last bracket.
    do {
        // At the end of the text this check fails, which reports the unclosed list instead of
        // looping on.
        if (lexer.Token() == vtEnd)
            lexer.CheckTokenIs(vtCloseSqBracket);
        depth += lexer.Token() == vtOpenSqBracket ? 1 : lexer.Token() == vtCloseSqBracket ? -1 : 0;
        lexer.NextToken();
    } while (depth > 0);
}

std::optional<TX3DAccessType> DeclaredAccessType(const TX3DLexer& lexer)
{
    if (const auto access = VrmlAccessTypeInX3D(lexer))
        return access;
    if (lexer.TokenIsKeyword({vkEventIn, vkInputOnly}))
        return TX3DAccessType::atInputOnly;
    if (lexer.TokenIsKeyword({vkEventOut, vkOutputOnly}))
        return TX3DAccessType::atOutputOnly;
    if (lexer.TokenIsKeyword({vkField, vkInitializeOnly}))
        return TX3DAccessType::atInitializeOnly;
    if (lexer.TokenIsKeyword({vkExposedField, vkInputOutput}))
        return TX3DAccessType::atInputOutput;
    return std::nullopt;
}

TClassicDeclaration ParseDeclaration(TX3DLexer& lexer, bool withValue)
{
    const auto access = DeclaredAccessType(lexer);
    if (!access)
        throw EX3DParserError(lexer, FormatDot("Expected interface declaration (for VRML 2.0: eventIn, eventOut, field "
                                               "or exposedField keyword; for X3D: inputOnly, outputOnly, "
                                               "initializeOnly or inputOutput keyword) but found {}",
                                               lexer.DescribeToken()));
    if (VrmlAccessTypeInX3D(lexer))
        WritelnWarning("VRML/X3D", "VRML 97 access type \"{}\" in an X3D file, read as \"{}\"", lexer.TokenName(),
                       X3DAccessNames[static_cast<size_t>(*access)]);
    lexer.NextToken();
    lexer.CheckTokenIs(vtName, "field type (for interface declaration)");
    // An unknown type returns with Member null and only LeftOutName set. For "field SFOdd x 1 2
    // 3", read with its value, the name is x and the lexer stops after the 3.
    if (!FindFieldType(lexer.TokenName()))
        return {.LeftOutName = SkipUnknownDeclaration(lexer, *access, withValue)};
    const TFieldType type = CurrentFieldType(lexer, "field type (for interface declaration)");
    lexer.NextToken();
    lexer.CheckTokenIs(vtName, "name (for interface declaration)");

    auto member = CreateFieldOrEvent(type, *access, lexer.TokenX3DName());
    lexer.NextToken();
    // An event gives null from AsField, so only fields that hold nodes get the weak link setting.
    if (TX3DField* field = member->AsField(); field && field->Is<TSFNode>())
        field->As<TSFNode>()->SetAutomaticWeakLink(true);
    else if (field && field->Is<TMFNode>())
        field->As<TMFNode>()->SetAutomaticWeakLink(true);
    return {.Member = std::move(member)};
}

bool ParseIsClause(TX3DFieldOrEvent& member, TX3DLexer& lexer)
{
    // The lexer has not moved when this returns false, so the caller can read a value from the
    // same token.
    if (!lexer.TokenIsKeyword(vkIS))
        return false;

    lexer.NextToken();
    lexer.CheckTokenIs(vtName);
    member.IsClauseNamesAdd(lexer.TokenX3DName());
    lexer.NextToken();
    return true;
}

void SkipFieldDescriptions(TX3DLexer& lexer)
{
    const auto skipOne = [&] {
        CurrentFieldType(lexer, "Field type name");
        lexer.NextToken();
        lexer.CheckTokenIs(vtName, "Field name");
        lexer.NextToken();
    };

    if (lexer.Token() != vtOpenSqBracket)
        return skipOne();

    lexer.NextToken();
    while (lexer.Token() != vtCloseSqBracket) {
        skipOne();
        // Up to version 1 a comma is expected between descriptions; one before the closing bracket
        // is accepted too, as the loop then ends.
        if (lexer.Version().Major <= 1 && lexer.Token() != vtCloseSqBracket)
            lexer.Skip(vtComma);
    }
    lexer.NextToken();
}

} // namespace tarn
