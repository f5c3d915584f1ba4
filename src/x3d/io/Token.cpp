/*
 * Tells keywords from plain names by the version of the file, and gives the texts of tokens and
 * keywords for messages. One table serves both directions: `KeywordText` indexes it by the
 * enumeration, and `FindKeyword` searches it after a quick test of first byte and length.
 */
#include "x3d/io/Token.h"

#include <algorithm>
#include <array>

namespace tarn {

namespace {

constexpr int Vrml1 = 1;
constexpr int Vrml2 = 2;
constexpr int X3D = 3;

// The versions are families, and both ends of the range are included. A keyword without a last
// version stays one in X3D.
struct TKeywordInfo {
    TX3DKeyword Keyword;
    std::string_view Text;
    int FirstVersion;
    int LastVersion = X3D;
};

using enum TX3DKeyword;

/// In the order of the enumeration, followed by the other spellings.
constexpr TKeywordInfo Keywords[] = {
    {vkDEF, "DEF", Vrml1},
    {vkEXTERNPROTO, "EXTERNPROTO", Vrml2},
    {vkFALSE, "FALSE", Vrml1},
    {vkIS, "IS", Vrml2},
    {vkNULL, "NULL", Vrml2},
    {vkPROTO, "PROTO", Vrml2},
    {vkROUTE, "ROUTE", Vrml2},
    {vkTO, "TO", Vrml2},
    {vkTRUE, "TRUE", Vrml1},
    {vkUSE, "USE", Vrml1},
    {vkEventIn, "eventIn", Vrml2, Vrml2},
    {vkEventOut, "eventOut", Vrml2, Vrml2},
    {vkExposedField, "exposedField", Vrml2, Vrml2},
    {vkField, "field", Vrml2, Vrml2},
    {vkAS, "AS", Vrml2},
    {vkEXPORT, "EXPORT", Vrml2},
    {vkIMPORT, "IMPORT", Vrml2},
    {vkCOMPONENT, "COMPONENT", X3D},
    {vkMETA, "META", Vrml2},
    {vkPROFILE, "PROFILE", X3D},
    {vkUNIT, "UNIT", X3D},
    {vkInputOnly, "inputOnly", X3D},
    {vkOutputOnly, "outputOnly", X3D},
    {vkInputOutput, "inputOutput", X3D},
    {vkInitializeOnly, "initializeOnly", X3D},
    {vkFALSE, "false", X3D},
    {vkTRUE, "true", X3D},
};

/// For each first byte, the lengths of the keywords that start with it. This rules out nearly every name at once.
constexpr auto KeywordLengths = [] {
    // Bit n is set when a keyword of n characters starts with the byte. For 'E' these are bits 6
    // (EXPORT) and 11 (EXTERNPROTO), so "Extrusion", with 9, is ruled out. A keyword of 16 or more
    // characters would not fit the 16 bits.
    std::array<uint16_t, 256> lengths{};
    for (const TKeywordInfo& info : Keywords)
        lengths[static_cast<uint8_t>(info.Text.front())] |= 1 << info.Text.size();
    return lengths;
}();

bool MayBeKeyword(std::string_view word)
{
    // The test of the size keeps the shift within the bits of the entry.
    return !word.empty() && word.size() < 16 && (KeywordLengths[static_cast<uint8_t>(word.front())] >> word.size() & 1);
}

} // namespace

std::string_view TokenDescription(TX3DToken token)
{
    static constexpr std::string_view Descriptions[] = {
        "keyword", "name",  "\"{\"", "\"}\"", "\"[\"", "\"]\"",   "\"(\"",  "\")\"",
        "\"|\"",   "\",\"", "\".\"", "\":\"", "float", "integer", "string", "end of stream",
    };
    // The texts stand in the order of `TX3DToken`, so a token added there needs its text at the
    // same place here.
    return Descriptions[static_cast<size_t>(token)];
}

std::string_view KeywordText(TX3DKeyword keyword)
{
    // Other spellings stand after the whole enumeration, so `vkFALSE` gives "FALSE" and never
    // "false".
    return Keywords[static_cast<size_t>(keyword)].Text;
}

std::optional<TX3DKeyword> FindKeyword(std::string_view word, const TX3DVersion& version)
{
    if (!MayBeKeyword(word))
        return std::nullopt;

    // Version 0.0 of Inventor counts as VRML 1.0, and a major version above 3 as X3D.
    const int family = std::clamp(version.Major, Vrml1, X3D);
    // Letter case matters: "true" is a keyword in X3D, but in VRML 2.0 no entry fits and it stays
    // a name.
    for (const TKeywordInfo& info : Keywords)
        if (info.Text == word && family >= info.FirstVersion && family <= info.LastVersion)
            return info.Keyword;
    return std::nullopt;
}

} // namespace tarn
