/*
 * Reads the statements that stand before the nodes of a classic file: profile, components, units
 * and meta data. ParseHeaderStatements calls one helper for each kind in that fixed order, and
 * each takes the statements of its kind and leaves the lexer on the first token after them. What
 * they find goes to the root node, except the unit factors, which go to the reader.
 */
#include "x3d/classic/Header.h"

#include "base/Log.h"
#include "x3d/graph/RootNode.h"
#include "x3d/io/Lexer.h"
#include "x3d/io/NodeReading.h"
#include "x3d/io/Reader.h"

#include <limits>

namespace tarn {

using enum TX3DKeyword;
using enum TX3DToken;

namespace {

/// Moves to the next token, which must be one of `tokens`.
TX3DLexer& Next(TX3DLexer& lexer, TX3DTokens tokens, std::string_view description)
{
    lexer.NextToken();
    lexer.CheckTokenIs(tokens, description);
    return lexer;
}

void ParseProfile(TX3DLexer& lexer, TX3DRootNode& root)
{
    // The lexer stays where it is, so a file without a profile still has its other header
    // statements read.
    if (!lexer.TokenIsKeyword(vkPROFILE))
        return WritelnWarning("VRML/X3D", "X3D PROFILE statement missing");

    root.Profile = Next(lexer, vtName, "X3D profile name").TokenX3DName();
    lexer.NextToken();
}

void ParseComponents(TX3DLexer& lexer, TX3DRootNode& root)
{
    for (; lexer.TokenIsKeyword(vkCOMPONENT); lexer.NextToken()) {
        const std::string name = Next(lexer, vtName, "X3D component name").TokenX3DName();
        Next(lexer, vtColon, TokenDescription(vtColon));
        const int64_t level = Next(lexer, vtInteger, "X3D component level").TokenInteger();
        // Checked while the level is still 64 bits wide, as the cast below could not keep one such
        // as 2147483648.
        if (level < std::numeric_limits<int>::min() || level > std::numeric_limits<int>::max())
            throw EX3DParserError(lexer, FormatDot("X3D component level {} is out of range", level));
        // A component named twice keeps the later level.
        root.Components[name] = static_cast<int>(level);
    }
}

void ParseUnits(TX3DLexer& lexer, TX3DReader& reader)
{
    for (; lexer.TokenIsKeyword(vkUNIT); lexer.NextToken()) {
        const std::string_view category = Next(lexer, vtName, "X3D unit category").TokenName();
        Next(lexer, vtName, "X3D unit name");
        Next(lexer, TokenNumbers, "X3D unit conversion factor (double-precision float)");
        reader.UnitConversion(category, lexer.TokenFloat());
    }
}

void ParseMeta(TX3DLexer& lexer, TX3DRootNode& root)
{
    // Warned of once, before the loop; the statements are still read and kept.
    if (lexer.TokenIsKeyword(vkMETA) && lexer.Version().Major < 3)
        WritelnWarning("VRML/X3D", "META is not allowed in VRML, you should use X3D instead");

    for (; lexer.TokenIsKeyword(vkMETA); lexer.NextToken()) {
        const std::string key(Next(lexer, vtString, "X3D meta key").TokenString());
        root.AddMeta(key, Next(lexer, vtString, "X3D meta value").TokenString());
    }
}

} // namespace

void ParseHeaderStatements(TX3DLexer& lexer, TX3DReader& reader, TX3DRootNode& root)
{
    if (lexer.Version().Major >= 3) {
        ParseProfile(lexer, root);
        ParseComponents(lexer, root);
        ParseUnits(lexer, reader);
        // Must follow ParseUnits, which hands the reader the conversion factors.
        ApplyLengthUnit(root, reader);
    }
    ParseMeta(lexer, root);
}

} // namespace tarn
