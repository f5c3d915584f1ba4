#include "formats/geo/GeoFormat.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "base/stream/TextReader.h"
#include "base/text/Numbers.h"
#include "base/text/TextPosition.h"
#include "formats/ImportedGraph.h"
#include "math/NonFinite.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <algorithm>

namespace tarn {
namespace {

struct TGeoHeader {
    int32_t VertexCount;
    /// Only the old variant says it; in the others, polygons follow up to the end.
    std::optional<int32_t> PolygonCount;
    /// The number by which polygons name the first vertex.
    int32_t FirstIndex;
};

int32_t ParseCount(std::string_view text)
{
    const int32_t count = StrToInt(text);
    if (count < 0)
        throw EError("Negative count in the GEO header: {}", count);
    return count;
}

/// Reads by lines, noting where the last one starts, so that an error can say on which one it is.
class TGeoLines {
public:
    explicit TGeoLines(std::string_view text) : FText(text), FReader(text), FLastLine(FReader.Rest().data()) {}

    bool Eof() const { return FReader.Eof(); }
    std::string_view Readln()
    {
        FLastLine = FReader.Rest().data();
        return FReader.Readln();
    }
    /// Of the line read last.
    TTextPosition Position() const { return TextPositionAt(FText, static_cast<size_t>(FLastLine - FText.data())); }

private:
    std::string_view FText;
    TTarnTextReader FReader;
    const char* FLastLine;
};

TGeoHeader ReadHeader(TGeoLines& reader)
{
    const std::string_view line = Trim(reader.Readln());
    if (SameText(line, "3DG1") || SameText(line, "GOUR"))
        return {ParseCount(Trim(reader.Readln())), std::nullopt, 0};

    const std::vector<std::string_view> counts = CreateTokens(line);
    if (counts.size() != 3)
        throw EError("First GEO line should contain 3 numbers");
    // The number of all corners tells nothing that the polygons do not.
    ParseCount(counts[2]);
    return {ParseCount(counts[0]), ParseCount(counts[1]), 1};
}

/// What the lines of polygons hold that is not read, counted over the file.
struct TGeoUnread {
    /// The words after the corners, such as the polygon's colour, which names a colour of the modeller's palette.
    size_t Colours = 0;
    /// After the last polygon that the header of the old variant counts.
    size_t LinesAfterPolygons = 0;

    void Warn() const
    {
        if (Colours > 0)
            WritelnWarning("GEO", "The colour of a polygon is not read ({} times)", Colours);
        if (LinesAfterPolygons > 0)
            WritelnWarning("GEO", "A line after the last polygon is not read ({} times)", LinesAfterPolygons);
    }
};

/// Appends the polygon of one line as a fan of triangles. A polygon that names a vertex that the file does not have is
/// left out, and counted in `check`.
void AddPolygon(TInt32List& coordIndex, std::string_view line, const TGeoHeader& header, TFaceCheck& check,
                TGeoUnread& unread)
{
    const std::string_view countText = NextToken(line);
    if (countText.empty())
        return WritelnWarning("GEO", "Empty line");
    const int32_t count = StrToInt(countText);
    if (count <= 2)
        return WritelnWarning("GEO", "Polygon with less than 3 vertexes");

    thread_local TInt32List corners;
    corners.clear();
    for (int32_t corner = 0; corner < count; ++corner) {
        const std::string_view indexText = NextToken(line);
        if (indexText.empty())
            return WritelnWarning("GEO", "Not enough vertex indexes on line");
        // One below the first names nothing, as one past the last does.
        corners.push_back(
            static_cast<int32_t>(std::max<int64_t>(int64_t{StrToInt(indexText)} - header.FirstIndex, -1)));
    }
    if (!check.Keeps(corners, static_cast<size_t>(header.VertexCount)))
        return;
    unread.Colours += !NextToken(line).empty();
    for (size_t corner = 2; corner < corners.size(); ++corner)
        coordIndex.insert(coordIndex.end(), {corners[0], corners[corner - 1], corners[corner], -1});
}

/// A number that is infinite, not a number or past the range of a float is kept so, for the loader to read it as 0.
TVector3 ReadPoint(std::string_view line)
{
    const TVector3 point =
        TVector3::Generate([&](int) { return static_cast<float>(StrToFloatDotOrNonFinite(NextToken(line))); });
    if (!NextToken(line).empty())
        throw EConvertError("Expected end of data when reading vector from string");
    return point;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the type of every loader.
TNodePtr<TX3DRootNode> LoadGEO(std::string bytes, const std::string&, const TTarnSceneLoadOptions*)
{
    TGeoLines reader(bytes);
    auto coord = MakeNode<TCoordinateNode>();
    std::vector<TVector3>& points = coord->FdPoint.EditItems();
    TInt32List coordIndex;
    TFaceCheck check;
    TGeoUnread unread;
    int64_t polygonLines = 0;
    try {
        const TGeoHeader header = ReadHeader(reader);
        for (int32_t i = 0; i < header.VertexCount; ++i) {
            if (reader.Eof())
                throw EReadError("GEO file ends after {} of {} vertices", i, header.VertexCount);
            points.push_back(ReadPoint(reader.Readln()));
        }

        for (int64_t i = 0; header.PolygonCount ? i < *header.PolygonCount : !reader.Eof(); ++i) {
            if (reader.Eof())
                throw EReadError("GEO file ends after {} of {} polygons", i, *header.PolygonCount);
            AddPolygon(coordIndex, reader.Readln(), header, check, unread);
            ++polygonLines;
        }
        while (!reader.Eof())
            unread.LinesAfterPolygons += !Trim(reader.Readln()).empty();
    } catch (EConvertError& error) {
        // A number that cannot be read says nothing of where it is, in a file of thousands of lines.
        error.SetMessage(FormatDot("Error at line {}: {}", reader.Position().ShownLine(), error.Message()));
        throw;
    }
    if (points.empty())
        WritelnWarning("GEO", "The file has no vertices: it shows nothing");
    else if (polygonLines == 0)
        WritelnWarning("GEO", "The file has {} vertices but no polygons: it shows nothing", points.size());
    WarnOfNonFinite("GEO", ZeroNonFinite(points));
    WarnOfFacesLeftOut("GEO", check);
    unread.Warn();

    auto faces = MakeNode<TIndexedFaceSetNode>();
    faces->SetCreaseAngle(NiceCreaseAngle);
    faces->SetSolid(false);
    faces->FdCoordIndex.SetValue(std::move(coordIndex));
    faces->SetCoord(coord);

    auto root = MakeImportedRoot();
    root->FdChildren.Add(MakeShape(*faces, *MakeDefaultAppearance()));
    return root;
}

} // namespace

TModelFormat GeoFormat()
{
    return {.MimeTypes = {"application/x-geo"},
            .FileFilterName = "Videoscape (*.geo)",
            .Extensions = {".geo"},
            .OnLoad = LoadGEO};
}

} // namespace tarn
