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

/// X3D has other words for these, but many hand-written X3D files keep those of VRML 97, and other browsers read them.
std::optional<TX3DAccessType> VrmlAccessTypeInX3D(const TX3DLexer& lexer)
{
    if (lexer.Token() != vtName || lexer.Version().Major < 3)
        return std::nullopt;
    const auto found = std::ranges::find(VrmlAccessNames, lexer.TokenName());
    if (found == std::ranges::end(VrmlAccessNames))
        return std::nullopt;
    return static_cast<TX3DAccessType>(found - std::ranges::begin(VrmlAccessNames));
}

} // namespace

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

std::unique_ptr<TX3DFieldOrEvent> ParseDeclaration(TX3DLexer& lexer)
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
    const TFieldType type = CurrentFieldType(lexer, "field type (for interface declaration)");
    lexer.NextToken();
    lexer.CheckTokenIs(vtName, "name (for interface declaration)");

    auto member = CreateFieldOrEvent(type, *access, lexer.TokenX3DName());
    lexer.NextToken();
    if (TX3DField* field = member->AsField(); field && field->Is<TSFNode>())
        field->As<TSFNode>()->SetAutomaticWeakLink(true);
    else if (field && field->Is<TMFNode>())
        field->As<TMFNode>()->SetAutomaticWeakLink(true);
    return member;
}

bool ParseIsClause(TX3DFieldOrEvent& member, TX3DLexer& lexer)
{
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
        if (lexer.Version().Major <= 1 && lexer.Token() != vtCloseSqBracket)
            lexer.Skip(vtComma);
    }
    lexer.NextToken();
}

} // namespace tarn
