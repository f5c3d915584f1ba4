#pragma once

#include "base/EnumSet.h"
#include "x3d/Version.h"

#include <optional>
#include <string_view>

namespace tarn {

enum class TX3DToken : uint8_t {
    vtKeyword,
    vtName,
    vtOpenCurlyBracket,
    vtCloseCurlyBracket,
    vtOpenSqBracket,
    vtCloseSqBracket,
    // These four only in VRML 1.0 and Inventor.
    vtOpenBracket,
    vtCloseBracket,
    vtBar,
    vtComma,
    vtPeriod, ///< From VRML 2.0 on.
    vtColon,  ///< Only in X3D.
    vtFloat,
    vtInteger,
    vtString,
    vtEnd,
};

using TX3DTokens = TEnumSet<TX3DToken>;

inline constexpr TX3DTokens TokenNumbers = {TX3DToken::vtFloat, TX3DToken::vtInteger};

enum class TX3DKeyword : uint8_t {
    vkDEF,
    vkEXTERNPROTO,
    vkFALSE,
    vkIS,
    vkNULL,
    vkPROTO,
    vkROUTE,
    vkTO,
    vkTRUE,
    vkUSE,
    vkEventIn,
    vkEventOut,
    vkExposedField,
    vkField,
    vkAS,
    vkEXPORT,
    vkIMPORT,
    vkCOMPONENT,
    vkMETA,
    vkPROFILE,
    vkUNIT,
    vkInputOnly,
    vkOutputOnly,
    vkInputOutput,
    vkInitializeOnly,
};

using TX3DKeywords = TEnumSet<TX3DKeyword>;

/// For messages: "end of stream".
std::string_view TokenDescription(TX3DToken token);

std::string_view KeywordText(TX3DKeyword keyword);

/// The keyword that a word is in files of this version; in others the same word may be a plain name.
std::optional<TX3DKeyword> FindKeyword(std::string_view word, const TX3DVersion& version);

} // namespace tarn
