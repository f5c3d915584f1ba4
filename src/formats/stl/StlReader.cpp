#include "formats/stl/StlReader.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "base/os/Memory.h"
#include "base/os/PassedPages.h"
#include "base/stream/ByteReader.h"
#include "base/stream/TextReader.h"
#include "math/Triangle.h"
#include "math/VectorFromText.h"

#include <array>

namespace tarn {
namespace {

using TCorners = std::array<TVector3, 3>;

constexpr size_t FacetsOffset = StlHeaderSize + sizeof(uint32_t);
constexpr size_t FacetSize = sizeof(TVector3) + sizeof(TCorners) + sizeof(uint16_t);
/// So that every point has a 32-bit index.
constexpr uint32_t MaxTriangles = INT32_MAX / 3;

/// The front of a facet is the side from which its corners run counter-clockwise, and that is the side the renderer
/// draws and lights. A stored normal that points to the other side (files whose normals all point inwards exist)
/// would leave every facet dark, so it gives way to the corners' own; so does a missing one.
void AddTriangle(TStlTriangles& triangles, TVector3 normal, const TCorners& corners)
{
    const TVector3 front = TriangleDirection(corners[0], corners[1], corners[2]);
    if (normal.IsPerfectlyZero() || WideDotProduct(normal, front) < 0)
        normal = front.Normalize();
    for (const TVector3& corner : corners) {
        triangles.Points.push_back(corner);
        triangles.Normals.push_back(normal);
    }
}

uint32_t DeclaredCount(std::string_view bytes)
{
    return LoadValue<uint32_t>(bytes.data() + StlHeaderSize);
}

/// Many binary files begin with "solid" too, so only the size tells.
bool IsBinary(std::string_view bytes)
{
    return bytes.size() >= FacetsOffset && bytes.size() == FacetsOffset + uint64_t{DeclaredCount(bytes)} * FacetSize;
}

TStlTriangles ReadBinary(std::string_view bytes)
{
    const uint32_t count = DeclaredCount(bytes);
    if (count > MaxTriangles)
        throw EReadError("STL binary file declares too many triangles: {} (max supported is {})", count, MaxTriangles);

    TStlTriangles triangles;
    ReserveLarge(triangles.Points, size_t{count} * 3);
    ReserveLarge(triangles.Normals, size_t{count} * 3);

    TByteReader in(bytes.substr(FacetsOffset));
    TPassedPages passed(bytes);
    while (!in.AtEnd()) {
        const auto normal = in.Read<TVector3>();
        AddTriangle(triangles, normal, in.Read<TCorners>());
        in.Skip(sizeof(uint16_t));
        passed.Pass(bytes.data() + FacetsOffset + in.Position());
    }
    return triangles;
}

bool ReadExpect(TTarnTextReader& reader, std::string_view expected)
{
    const std::string_view word = reader.Read();
    if (word.empty())
        WritelnWarning("STL", "Unexpected end of the file, expected \"{}\"", expected);
    else if (word != expected)
        WritelnWarning("STL", "Unexpected word \"{}\" in file, expected \"{}\"", word, expected);
    return word == expected;
}

/// Reads what follows the word "facet"; false when it was not all there.
bool ReadFacet(TTarnTextReader& reader, TStlTriangles& triangles)
{
    if (!ReadExpect(reader, "normal"))
        return false;
    const TVector3 normal = ReadVector3(reader);
    if (!ReadExpect(reader, "outer") || !ReadExpect(reader, "loop"))
        return false;

    TCorners corners;
    for (TVector3& corner : corners) {
        if (!ReadExpect(reader, "vertex"))
            return false;
        corner = ReadVector3(reader);
    }
    AddTriangle(triangles, normal, corners);
    return ReadExpect(reader, "endloop") && ReadExpect(reader, "endfacet");
}

/// Reads the facets of a solid whose first line is read; false when the text went astray before "endsolid".
bool ReadSolid(TTarnTextReader& reader, TStlTriangles& triangles, TPassedPages& passed)
{
    std::string_view word = reader.Read();
    for (; word == "facet"; word = reader.Read()) {
        if (!ReadFacet(reader, triangles))
            return false;
        passed.Pass(reader.Rest().data());
    }

    if (word == "endsolid")
        return true;
    WritelnWarning("STL", "Unexpected word \"{}\" in file, expected \"facet\" or \"endsolid\"", word);
    return false;
}

/// Tools that save several bodies into one file write a solid for each, one after another.
TStlTriangles ReadText(std::string_view text)
{
    TStlTriangles triangles;
    TTarnTextReader reader(text);
    TPassedPages passed(text);
    reader.Readln();
    while (ReadSolid(reader, triangles, passed)) {
        // The names that follow "endsolid" and "solid" say nothing about the shape.
        reader.Readln();
        if (reader.Read() != "solid")
            break;
        reader.Readln();
    }
    return triangles;
}

} // namespace

TStlTriangles ReadStl(std::string_view bytes)
{
    if (IsBinary(bytes))
        return ReadBinary(bytes);

    // No text holds a zero byte. Read as one, a binary file that was cut short would pass for an empty model.
    if (bytes.size() >= FacetsOffset && bytes.substr(0, FacetsOffset + FacetSize).find('\0') != std::string_view::npos)
        throw EReadError("STL binary file declares {} triangles, which does not match its size of {} bytes",
                         DeclaredCount(bytes), bytes.size());
    return ReadText(bytes);
}

} // namespace tarn
