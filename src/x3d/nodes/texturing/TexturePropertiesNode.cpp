/*
 * Translates between the filter words of the node's fields and the enumerations of the renderer.
 * Reading looks the word up in a list and uses its position as the enumeration value, while
 * writing indexes the same list with the value. A word that is not in the list is first replaced
 * by one that is.
 */
#include "x3d/nodes/texturing/TexturePropertiesNode.h"

#include "base/Log.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace tarn {

namespace {

// Both lists are in the order of their enumeration.
constexpr std::string_view MinificationWords[] = {"NEAREST_PIXEL",
                                                  "AVG_PIXEL",
                                                  "NEAREST_PIXEL_NEAREST_MIPMAP",
                                                  "NEAREST_PIXEL_AVG_MIPMAP",
                                                  "AVG_PIXEL_NEAREST_MIPMAP",
                                                  "AVG_PIXEL_AVG_MIPMAP",
                                                  "DEFAULT",
                                                  "FASTEST",
                                                  "NICEST"};
// Magnification has no mipmap words, so the same word can stand at another position than above:
// "DEFAULT" is 2 here and 6 there.
constexpr std::string_view MagnificationWords[] = {"NEAREST_PIXEL", "AVG_PIXEL", "DEFAULT", "FASTEST", "NICEST"};

/// The word of the standard to go by, in place of one that it lacks.
std::string_view SubstituteWord(std::string_view word, std::string_view filterKind)
{
    // The word must come in upper case, as this comparison is exact.
    if (word != "NEAREST" && word != "LINEAR") {
        WritelnWarning("VRML/X3D", "Unknown texture {} filter \"{}\"", filterKind, word);
        return "DEFAULT";
    }

    const std::string_view standard = word == "NEAREST" ? "NEAREST_PIXEL" : "AVG_PIXEL";
    WritelnWarning("VRML/X3D",
                   "\"{}\" is not allowed texture {}, this is an InstantReality extension, please fix to \"{}\"", word,
                   filterKind, standard);
    // Each result is a view of a literal, so it outlives the temporary string that the caller
    // passes as the word.
    return standard;
}

// The order of the words must match the values of TFilter, which must count up from 0.
template <class TFilter>
TFilter ReadFilter(std::string_view text, std::span<const std::string_view> words, std::string_view filterKind)
{
    // This comparison ignores case, unlike the one for the substitute, which is already spelled as
    // in the lists.
    auto found = std::ranges::find_if(words, [&](std::string_view word) { return SameText(word, text); });
    if (found == words.end())
        found = std::ranges::find(words, SubstituteWord(UpperCase(text), filterKind));
    // The position is always valid, since each substitute is in both lists. For example "linear"
    // becomes "AVG_PIXEL", at position 1, and an unknown word becomes "DEFAULT".
    return static_cast<TFilter>(found - words.begin());
}

} // namespace

TAutoMinificationFilter TTexturePropertiesNode::MinificationFilter() const
{
    return ReadFilter<TAutoMinificationFilter>(FdMinificationFilter.Value(), MinificationWords, "minification");
}

void TTexturePropertiesNode::SetMinificationFilter(TAutoMinificationFilter filter)
{
    // The filter must be one of the values that the list covers, as the index is not checked.
    FdMinificationFilter.Send(MinificationWords[static_cast<size_t>(filter)]);
}

TAutoMagnificationFilter TTexturePropertiesNode::MagnificationFilter() const
{
    return ReadFilter<TAutoMagnificationFilter>(FdMagnificationFilter.Value(), MagnificationWords, "magnification");
}

void TTexturePropertiesNode::SetMagnificationFilter(TAutoMagnificationFilter filter)
{
    FdMagnificationFilter.Send(MagnificationWords[static_cast<size_t>(filter)]);
}

} // namespace tarn
