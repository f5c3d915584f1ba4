/*
 * Reads the text header of a PLY file into a TPlyHeader, and leaves the data after it as a view.
 * ReadPlyHeader goes line by line: an "element" line opens an element, and the "property" lines
 * after it add to the last one opened. Words become enumeration values by their position in the
 * tables, so tables and enumerations have to change together. Each element also gathers a set of
 * the known names it accepts, from which HasNormals and HasColors decide what can be drawn. The
 * warnings about unread data come last, when the elements are complete.
 */
#include "formats/ply/PlyHeader.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "base/stream/ByteReader.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace tarn {
namespace {

using enum TPlyPropertyKnownNames;

// Each table is in the order of its enumeration.
constexpr std::string_view FormatWords[] = {"ascii", "binary_little_endian", "binary_big_endian"};
constexpr std::string_view TypeWords[] = {"int8", "uint8", "int16", "uint16", "int32", "uint32", "float32", "float64"};
constexpr std::string_view TypeAliases[] = {"char", "uchar", "short", "ushort", "int", "uint", "float", "double"};
// The empty first entry holds the place of pnUnknown, so that the positions of the others match
// their values.
constexpr std::string_view PropertyNames[] = {
    "",      "x",    "y",     "z",      "nx",     "ny",     "nz",      "red",
    "green", "blue", "alpha", "f_dc_0", "f_dc_1", "f_dc_2", "opacity", "vertex_indices"};

TPlyFormat ParseFormat(std::string_view word)
{
    if (const std::optional<size_t> index = ArrayPosText(word, FormatWords, TCase::Ignore))
        return static_cast<TPlyFormat>(*index);
    throw EReadError("Unknown PLY format \"{}\"", word);
}

TPlyPropertyType ParseType(std::string_view word)
{
    for (const auto& words : {std::span(TypeWords), std::span(TypeAliases)})
        if (const std::optional<size_t> index = ArrayPosText(word, words, TCase::Ignore))
            return static_cast<TPlyPropertyType>(*index);
    throw EReadError("Unknown PLY property type \"{}\"", word);
}

// Gives pnUnknown, which is 0, for a name that is not in the table. "diffuse_red" calls this again
// with "red" and gives pnRed; "diffuse_x" gives pnX there, which is no colour, so the whole name
// is looked up and is unknown.
TPlyPropertyKnownNames ParseName(std::string_view name)
{
    if (SameText(name, "vertex_index"))
        return pnVertexIndices;
    // As several scanners and their tools name the colours.
    constexpr std::string_view Diffuse = "diffuse_";
    if (name.size() > Diffuse.size() && SameText(name.substr(0, Diffuse.size()), Diffuse))
        if (const TPlyPropertyKnownNames color = ParseName(name.substr(Diffuse.size()));
            color == pnRed || color == pnGreen || color == pnBlue || color == pnAlpha)
            return color;
    return static_cast<TPlyPropertyKnownNames>(ArrayPosText(name, PropertyNames, TCase::Ignore).value_or(0));
}

TPlyElement ParseElement(std::string_view line)
{
    const std::string_view name = NextToken(line);
    const int32_t count = StrToInt(NextToken(line));
    if (name != "vertex" && name != "face" && name != "tristrips")
        WritelnWarning("PLY", "Unknown PLY element \"{}\", still parsing but ignoring it", name);
    // A negative count becomes 0 before the cast, which would otherwise make a huge size of it.
    return {.Name = name, .Count = static_cast<size_t>(std::max(count, 0))};
}

TPlyProperty ParseProperty(std::string_view line)
{
    // The words are taken in order, each call going on from where the last one stopped. "list
    // uchar int vertex_indices" gives a CountType of ptUInt8, a PropertyType of ptInt32 and a
    // KnownName of pnVertexIndices.
    TPlyProperty property;
    std::string_view type = NextToken(line);
    if (type == "list") {
        property.IsList = true;
        property.CountType = ParseType(NextToken(line));
        type = NextToken(line);
    }
    property.PropertyType = ParseType(type);
    property.Name = NextToken(line);
    property.KnownName = ParseName(property.Name);
    return property;
}

/// A face may have a colour of its own.
bool IsFaceColor(TPlyPropertyKnownNames name)
{
    return name == pnRed || name == pnGreen || name == pnBlue || name == pnAlpha;
}

void AddProperty(TPlyElement& element, const TPlyProperty& property)
{
    // The property is kept even when it is ignored below: its values are still in the data, and
    // the list has to describe the whole of an item. Only Known leaves the name out.
    element.Properties.push_back(property);

    const TPlyPropertyKnownNames name = property.KnownName;
    if (element.Name == "vertex" && name == pnVertexIndices)
        WritelnWarning("PLY", "Vertex element should not have vertex_indices property, ignoring it");
    else if (element.Name == "face" && name != pnVertexIndices && name != pnUnknown && !IsFaceColor(name))
        WritelnWarning("PLY", "Face element should only have vertex_indices property, ignoring known property name {}",
                       property.Name);
    else
        element.Known += name;
}

/// Whether a property of the vertices is drawn: one of a name that is not known is not, nor a part of a normal or a
/// colour that lacks the others.
bool IsDrawn(const TPlyElement& vertices, TPlyPropertyKnownNames name)
{
    switch (name) {
    case pnUnknown: return false;
    case pnNormalX:
    case pnNormalY:
    case pnNormalZ: return HasNormals(vertices);
    case pnRed:
    case pnGreen:
    case pnBlue:
    case pnAlpha:
    case pnRedSH:
    case pnGreenSH:
    case pnBlueSH:
    case pnOpacityLogit: return HasColors(vertices);
    default: return true;
    }
}

/// Names the properties of the vertices that are not drawn. Those of the faces are named as they are read.
void WarnOfUnreadProperties(const TPlyHeader& header)
{
    constexpr size_t Named = 10;
    std::string list;
    size_t count = 0;
    // Needs a header that has a "vertex" element, which ReadPlyHeader checks before it calls this.
    const TPlyElement& vertices = *header.FindElement("vertex");
    // Every property that is not drawn is counted, but only the first ten are named: 13 of them
    // give ten names, then "and 3 more".
    for (const TPlyProperty& property : vertices.Properties)
        if (!IsDrawn(vertices, property.KnownName) && count++ < Named)
            list += FormatDot("{}\"{}\"", list.empty() ? "" : ", ", property.Name);
    if (count > Named)
        list += FormatDot(" and {} more", count - Named);
    if (count == 1)
        WritelnWarning("PLY", "The property {} of the vertices is not read", list);
    else if (count > 1)
        WritelnWarning("PLY", "The {} properties {} of the vertices are not read", count, list);
}

/// A later element of vertices or faces takes the place of one before it, whose items are not drawn.
void WarnOfRepeatedElements(const TPlyHeader& header)
{
    for (const std::string_view name : {"vertex", "face"})
        if (const auto count = std::ranges::count(header.Elements, name, &TPlyElement::Name); count > 1)
            WritelnWarning("PLY", "The file has {} elements \"{}\": only the last is read", count, name);
}

/// Only LF ends a line here, but in a file whose first line ends in a CR alone, as old Macintosh tools write it: a CR
/// may be the first byte of binary data.
std::string_view ReadLine(TByteReader& in, char end)
{
    // The line stops before its end character, which the skip then passes. With LF as the end, a
    // CR left over from a CR LF pair is removed from the text.
    const std::string_view line = in.ReadUpto(end);
    in.Skip(1);
    return SuffixRemove("\r", line);
}

} // namespace

bool HasNormals(const TPlyElement& vertices)
{
    const auto& known = vertices.Known;
    return known.Contains(pnNormalX) && known.Contains(pnNormalY) && known.Contains(pnNormalZ);
}

bool HasColors(const TPlyElement& vertices)
{
    // Plain and splat names may be mixed from channel to channel: "red", "f_dc_1" and "blue"
    // together count as colours. Alpha and opacity are not asked for.
    const auto& known = vertices.Known;
    return known.Intersects({pnRed, pnRedSH}) && known.Intersects({pnGreen, pnGreenSH}) &&
           known.Intersects({pnBlue, pnBlueSH});
}

const TPlyElement* TPlyHeader::FindElement(std::string_view name) const
{
    // Searches from the back, so that the last of several elements of one name is found. The
    // pointer refers into Elements, and holds only while that list is not changed.
    const auto found = std::find_if(Elements.rbegin(), Elements.rend(),
                                    [&](const TPlyElement& element) { return element.Name == name; });
    return found == Elements.rend() ? nullptr : &*found;
}

TPlyHeader ReadPlyHeader(std::string_view bytes)
{
    TByteReader in(bytes);
    // "ply" with a CR and no LF after it means that CR ends the lines. A file with CR LF is read
    // by its LF.
    const char end = bytes.starts_with("ply\r") && !bytes.starts_with("ply\r\n") ? '\r' : '\n';
    // The first test keeps ReadLine from searching data of another kind for a line end; the second
    // refuses a first line that merely begins with "ply".
    if (!bytes.starts_with("ply") || ReadLine(in, end) != "ply")
        throw EReadError("PLY file must start with \"ply\"");

    TPlyHeader header;
    std::optional<TPlyFormat> format;
    size_t number = 2;
    for (std::string_view line = ReadLine(in, end); line != "end_header"; line = ReadLine(in, end), ++number) {
        try {
            // Taking the keyword shortens line to what the parsers below need. The test for a
            // property before any element has to come first, as back() of an empty list is
            // undefined. A second "format" line replaces the first.
            const std::string_view keyword = NextToken(line);
            if (keyword == "format")
                format = ParseFormat(NextToken(line));
            else if (keyword == "element")
                header.Elements.push_back(ParseElement(line));
            else if (keyword == "property" && header.Elements.empty())
                WritelnWarning("PLY", "Property declaration before any element, ignoring");
            else if (keyword == "property")
                AddProperty(header.Elements.back(), ParseProperty(line));
            else if (!keyword.empty() && keyword != "comment" && keyword != "obj_info")
                WritelnWarning("PLY", "Unknown PLY header keyword \"{}\", ignoring", keyword);
        } catch (EError& error) {
            // Adds the number of the line to the message, then passes the same error on, so that
            // its type stays as it was.
            error.SetMessage(FormatDot("Error at line {}: {}", number, error.Message()));
            throw;
        }
    }
    header.DataLine = number + 1;

    if (!format)
        throw EReadError("PLY header missing \"format\" declaration");
    // Has to come before the warnings, which use the element without asking whether it is there.
    if (!header.FindElement("vertex"))
        throw EReadError("PLY header missing \"vertex\" element");
    WarnOfUnreadProperties(header);
    WarnOfRepeatedElements(header);
    header.PlyFormat = *format;
    // The line end after "end_header" has been skipped, so the data begins with the very next
    // byte.
    header.Data = in.Rest();
    return header;
}

} // namespace tarn
