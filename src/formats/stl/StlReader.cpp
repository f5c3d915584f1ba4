#include "formats/stl/StlReader.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "base/os/Charsets.h"
#include "base/os/Memory.h"
#include "base/os/PassedPages.h"
#include "base/stream/ByteReader.h"
#include "base/stream/TextReader.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/text/TextPosition.h"
#include "formats/ImportedGraph.h"
#include "math/Triangle.h"
#include "math/VectorFromText.h"

#include <algorithm>
#include <array>
#include <span>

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
void AddTriangle(TStlTriangles& triangles, TVector3 normal, TCorners corners)
{
    triangles.NonFinite += ZeroNonFinite(corners) + ZeroNonFinite(std::span(&normal, 1));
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

uint64_t DeclaredSize(std::string_view bytes)
{
    return FacetsOffset + uint64_t{DeclaredCount(bytes)} * FacetSize;
}

/// Many binary files begin with "solid" too, so only the size tells.
bool IsBinary(std::string_view bytes)
{
    return bytes.size() >= FacetsOffset && bytes.size() == DeclaredSize(bytes);
}

/// A binary file whose size does not match its count: no text holds a zero byte, and the header, the count and the
/// first facet of a binary file mostly do.
bool IsMisSizedBinary(std::string_view bytes)
{
    return bytes.size() >= FacetsOffset &&
           bytes.substr(0, FacetsOffset + FacetSize).find('\0') != std::string_view::npos;
}

/// Reads the triangles that the count declares, or those of them that are whole in a file cut short.
TStlTriangles ReadBinary(std::string_view bytes)
{
    // Some exporters pad the file after the last triangle.
    const uint32_t declared = DeclaredCount(bytes);
    const uint64_t expected = DeclaredSize(bytes);
    const size_t whole = (bytes.size() - FacetsOffset) / FacetSize;
    const size_t count = std::min<size_t>(declared, whole);
    if (count > MaxTriangles)
        throw EReadError("STL binary file declares too many triangles: {} (max supported is {})", declared,
                         MaxTriangles);
    if (bytes.size() > expected)
        WritelnWarning("STL", "STL binary file has {} bytes after its {} triangle{}, which are not read",
                       bytes.size() - expected, declared, declared == 1 ? "" : "s");
    else if (count < declared)
        WritelnWarning("STL",
                       "STL binary file declares {} triangle{}, but ends after {} bytes; whole triangles read: {}",
                       declared, declared == 1 ? "" : "s", bytes.size(), count);

    TStlTriangles triangles;
    ReserveLarge(triangles.Points, count * 3);
    ReserveLarge(triangles.Normals, count * 3);

    TByteReader in(bytes.substr(FacetsOffset, count * FacetSize));
    TPassedPages passed(bytes);
    // The format leaves the attributes of a facet 0, and some exporters fill them with spaces. Some programs keep a
    // colour there: one with its highest bit set, or any, when the header gives "COLOR=".
    const uint16_t colorBits =
        bytes.substr(0, StlHeaderSize).find("COLOR=") != std::string_view::npos ? 0xFFFF : 0x8000;
    size_t colored = 0;
    while (!in.AtEnd()) {
        const auto normal = in.Read<TVector3>();
        AddTriangle(triangles, normal, in.Read<TCorners>());
        colored += (in.Read<uint16_t>() & colorBits) != 0;
        passed.Pass(bytes.data() + FacetsOffset + in.Position());
    }
    if (colored > 0)
        WritelnWarning("STL", "The colours that the attributes of {} facet{} of the binary file may give are not read",
                       colored, colored == 1 ? "" : "s");
    return triangles;
}

/// Reads a text, and tells where in it a message is.
class TTextStl {
public:
    explicit TTextStl(std::string_view text) : FText(text), FReader(text), FPassed(text) {}

    /// Keywords are read in any letter case, as several exporters write them in capitals. Tools that save several
    /// bodies into one file write a solid for each, one after another.
    TStlTriangles Read()
    {
        try {
            FReader.Readln();
            while (ReadSolid()) {
                // The names that follow "endsolid" and "solid" say nothing about the shape.
                FReader.Readln();
                if (!SameText(FReader.Read(), "solid"))
                    break;
                FReader.Readln();
            }
        } catch (EError& error) {
            error.SetMessage(FormatDot("Error at line {}: {}", Line(), error.Message()));
            throw;
        }
        return std::move(FTriangles);
    }

private:
    /// The number of the line that the reading is on, from 1.
    size_t Line() const
    {
        return TextPositionAt(FText, static_cast<size_t>(FReader.Rest().data() - FText.data())).ShownLine();
    }

    bool ReadExpect(std::string_view expected)
    {
        const std::string_view word = FReader.Read();
        const bool expectedWord = SameText(word, expected);
        if (word.empty())
            WritelnWarning("STL", "Unexpected end of the file, expected \"{}\"", expected);
        else if (!expectedWord)
            WritelnWarning("STL", "Unexpected word \"{}\" at line {}, expected \"{}\"; the text is read no further",
                           word, Line(), expected);
        return expectedWord;
    }

    /// Reads what follows the word "facet"; false when it was not all there.
    bool ReadFacet()
    {
        if (!ReadExpect("normal"))
            return false;
        const TVector3 normal = ReadVector3(FReader);
        if (!ReadExpect("outer") || !ReadExpect("loop"))
            return false;

        TCorners corners;
        for (TVector3& corner : corners) {
            if (!ReadExpect("vertex"))
                return false;
            corner = ReadVector3(FReader);
        }
        AddTriangle(FTriangles, normal, corners);
        return ReadExpect("endloop") && ReadExpect("endfacet");
    }

    /// Reads the facets of a solid whose first line is read; false when the text went astray before "endsolid".
    bool ReadSolid()
    {
        std::string_view word = FReader.Read();
        for (; SameText(word, "facet"); word = FReader.Read()) {
            if (!ReadFacet())
                return false;
            FPassed.Pass(FReader.Rest().data());
        }

        if (SameText(word, "endsolid"))
            return true;
        if (word.empty())
            WritelnWarning("STL", "Unexpected end of the file, expected \"facet\" or \"endsolid\"");
        else
            WritelnWarning("STL",
                           "Unexpected word \"{}\" at line {}, expected \"facet\" or \"endsolid\"; the text is read no "
                           "further",
                           word, Line());
        return false;
    }

    std::string_view FText;
    TTarnTextReader FReader;
    TPassedPages FPassed;
    TStlTriangles FTriangles;
};

} // namespace

TStlTriangles ReadStl(std::string_view bytes)
{
    if (IsBinary(bytes))
        return ReadBinary(bytes);
    // Some editors save text as UTF-16, whose zero bytes would make it pass for a broken binary file.
    if (const auto utf8 = TryMarkedUnicodeToUtf8(bytes))
        return TTextStl(*utf8).Read();

    // Read as a text, a binary file that was cut short would pass for an empty model.
    if (IsMisSizedBinary(bytes))
        return ReadBinary(bytes);
    return TTextStl(bytes).Read();
}

} // namespace tarn
