#include "formats/collada/ColladaIndexes.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/collada/ColladaDocument.h"
#include "math/FaceHoles.h"

#include <algorithm>

namespace tarn {
namespace {

class TIntegersParser {
public:
    explicit TIntegersParser(TDOMElement element) : FRest(element.TextData()), FTagName(element.TagName()) {}

    /// That of the element whose data this is.
    std::string_view TagName() const { return FTagName; }

    /// None at the end, and from the first token on that is no integer.
    std::optional<int32_t> GetNext()
    {
        const std::string_view token = NextToken(FRest);
        if (token.empty())
            return std::nullopt;

        try {
            return static_cast<int32_t>(std::clamp<int64_t>(StrToInt64(token), INT32_MIN, INT32_MAX));
        } catch (const EConvertError& error) {
            Stop(FormatDot("Invalid integer: {}", error.Message()));
            return std::nullopt;
        }
    }

    /// Warns, and ends the data here.
    void Stop(std::string_view message)
    {
        ColladaWarning(message);
        FRest = {};
        FStopped = true;
    }

    /// Whether a warning ended the data before its end.
    bool Stopped() const { return FStopped; }

private:
    std::string_view FRest;
    std::string_view FTagName;
    bool FStopped = false;
};

/// Whether all the vertices of a face were read, none as the data had ended, or only some.
enum class TFaceRead { Whole, AtEnd, CutShort };

/// One vertex. As it starts out, it ends a face.
struct TIndex {
    int32_t Coord = -1;
    int32_t TexCoord = -1;
    int32_t Normal = -1;
    int32_t Color = -1;
};

class TIndexesReader {
public:
    TIndexesReader(const TColladaVertexLayout& layout, std::span<const TVector3> points)
        : FLayout(layout), FPoints(points)
    {}

    TColladaIndexes Take() { return std::move(FIndexes); }

    /// Separate triangles or segments. One that the data ends in the middle of is left out, and counted unless a
    /// warning told of the bad data.
    void ReadFixedSize(TDOMElement primitive, int vertexCount)
    {
        if (const auto p = primitive.TryChild("p")) {
            TIntegersParser integers(*p);
            TFaceRead read;
            while ((read = ReadAddVertices(integers, vertexCount)) == TFaceRead::Whole)
                PolygonEnd();
            if (read == TFaceRead::CutShort && !integers.Stopped())
                ++FIndexes.CutShort;
        }
    }

    void ReadPolylist(TDOMElement primitive)
    {
        const auto vcount = primitive.TryChild("vcount");
        const auto p = primitive.TryChild("p");
        if (!vcount || !p)
            return;

        TIntegersParser counts(*vcount);
        TIntegersParser integers(*p);
        while (const auto count = counts.GetNext()) {
            if (ReadAddVertices(integers, *count) != TFaceRead::Whole)
                return ColladaWarning("Unexpected end of <p> data in <polylist>");
            PolygonEnd();
        }
    }

    /// A polygon or a polyline for each <p>, and of polygons one for each <ph>, in the order of the file.
    void ReadOutlines(TDOMElement primitive, bool polygons)
    {
        for (const TDOMElement child : primitive.ChildrenIterator()) {
            const std::string_view tag = child.TagName();
            if (tag == "p") {
                child.MarkAllRead();
                TIntegersParser integers(child);
                while (const auto vertex = ReadVertex(integers))
                    AddVertex(*vertex);
                PolygonEnd();
            } else if (polygons && tag == "ph")
                ReadWithHoles(child);
        }
    }

    /// A fan or a strip for each <p>. Each new vertex of a fan replaces the second of the two that it makes a
    /// triangle with; a strip replaces the first and the second by turns, which keeps the winding.
    void ReadJoinedTriangles(TDOMElement primitive, bool strips)
    {
        for (const TDOMElement p : primitive.ChildrenIterator("p")) {
            TIntegersParser integers(p);
            auto first = ReadVertex(integers);
            auto second = ReadVertex(integers);
            for (bool even = true; const auto vertex = ReadVertex(integers); even = !even) {
                AddVertex(*first);
                AddVertex(*second);
                AddVertex(*vertex);
                PolygonEnd();
                (strips && even ? first : second) = vertex;
            }
        }
    }

private:
    /// The vertices of a <p> or <h>, up to the end of its data or the first fault in it, and whether a warning told
    /// of that fault.
    std::pair<std::vector<TIndex>, bool> ReadRing(TDOMElement element) const
    {
        TIntegersParser integers(element);
        std::vector<TIndex> ring;
        while (const auto vertex = ReadVertex(integers))
            ring.push_back(*vertex);
        return {std::move(ring), integers.Stopped()};
    }

    /// An outline, the first <p>, and the holes within it, each <h>: one face, which reaches each hole by a bridge.
    /// An outline of too few corners to hold a hole is given alone, for the check of the faces to leave out.
    void ReadWithHoles(TDOMElement withHoles)
    {
        const auto outlines = withHoles.ChildrenIterator("p");
        if (outlines.IsEmpty()) {
            ++FIndexes.WithoutOutline;
            withHoles.MarkAllRead();
            return;
        }
        std::vector<std::vector<TIndex>> rings{ReadRing(*outlines).first};
        if (rings[0].size() < 3)
            withHoles.MarkAllRead();
        else
            for (const TDOMElement hole : withHoles.ChildrenIterator("h")) {
                auto [ring, stopped] = ReadRing(hole);
                if (ring.size() >= 3)
                    rings.push_back(std::move(ring));
                else if (!stopped)
                    ++FIndexes.SmallHoles;
            }

        std::vector<std::vector<TVector3>> places(rings.size());
        for (size_t i = 0; i < rings.size(); ++i)
            for (const TIndex& vertex : rings[i]) {
                const bool known = vertex.Coord >= 0 && size_t(vertex.Coord) < FPoints.size();
                places[i].push_back(known ? FPoints[vertex.Coord] : TVector3());
            }
        const TBridgedFace face = BridgeHoles(places);
        FIndexes.HolesOutside += face.HolesOutside;
        for (const TRingCorner& corner : face.Corners)
            AddVertex(rings[corner.Ring][corner.Corner]);
        PolygonEnd();
    }

    std::optional<TIndex> ReadVertex(TIntegersParser& integers) const
    {
        TIndex index;
        for (int64_t position = 0; position < FLayout.IntegerCount; ++position) {
            const auto value = integers.GetNext();
            if (!value) {
                if (position > 0 && !integers.Stopped())
                    integers.Stop(
                        FormatDot("Indexes in <{}> suddenly end, in the middle of a vertex", integers.TagName()));
                return std::nullopt;
            }

            // A negative index names nothing, like one past the end; it must not pass for the -1 that ends a face.
            const int32_t item = *value < 0 ? INT32_MAX : *value;
            if (position == FLayout.CoordOffset)
                index.Coord = item;
            if (position == FLayout.TexCoordOffset)
                index.TexCoord = item;
            if (position == FLayout.NormalOffset)
                index.Normal = item;
            if (position == FLayout.ColorOffset)
                index.Color = item;
        }
        return index;
    }

    /// Adds the vertices of a face, or none when the data ends first.
    TFaceRead ReadAddVertices(TIntegersParser& integers, int32_t count)
    {
        const size_t start = FIndexes.Faces.Points.size();
        for (int32_t i = 0; i < count; ++i) {
            const auto vertex = ReadVertex(integers);
            if (!vertex) {
                TakeBackFrom(start);
                return i == 0 ? TFaceRead::AtEnd : TFaceRead::CutShort;
            }
            AddVertex(*vertex);
        }
        return TFaceRead::Whole;
    }

    void TakeBackFrom(size_t start)
    {
        TFaceLists& faces = FIndexes.Faces;
        faces.Points.resize(start);
        for (std::vector<int32_t>& list : faces.Items)
            if (!list.empty())
                list.resize(start);
    }

    void AddVertex(const TIndex& index)
    {
        TFaceLists& faces = FIndexes.Faces;
        faces.Points.push_back(index.Coord);
        if (FLayout.TexCoordOffset >= 0)
            faces[TCornerItem::TexCoord].push_back(index.TexCoord);
        if (FLayout.NormalOffset >= 0)
            faces[TCornerItem::Normal].push_back(index.Normal);
        if (FLayout.ColorOffset >= 0)
            faces[TCornerItem::Color].push_back(index.Color);
    }

    void PolygonEnd() { AddVertex({}); }

    TColladaVertexLayout FLayout;
    std::span<const TVector3> FPoints;
    TColladaIndexes FIndexes;
};

} // namespace

std::optional<TColladaPrimitiveKind> TryColladaPrimitiveKind(std::string_view tagName)
{
    static constexpr std::string_view Tags[] = {"polygons",  "polylist", "triangles", "trifans",
                                                "tristrips", "lines",    "linestrips"};
    const auto index = ArrayPosText(tagName, Tags, TCase::Sensitive);
    return index ? std::optional(static_cast<TColladaPrimitiveKind>(*index)) : std::nullopt;
}

TColladaIndexes ReadColladaIndexes(TDOMElement primitive, TColladaPrimitiveKind kind,
                                   const TColladaVertexLayout& layout, std::span<const TVector3> points)
{
    if (layout.IntegerCount <= 0) {
        ColladaWarning("<{}> has no <input> with a valid offset, ignoring its indexes", primitive.TagName());
        primitive.MarkAllRead();
        return {};
    }

    using enum TColladaPrimitiveKind;
    TIndexesReader reader(layout, points);
    switch (kind) {
    case Triangles: reader.ReadFixedSize(primitive, 3); break;
    case Lines: reader.ReadFixedSize(primitive, 2); break;
    case Polylist: reader.ReadPolylist(primitive); break;
    case Polygons:
    case Linestrips: reader.ReadOutlines(primitive, kind == Polygons); break;
    case Trifans:
    case Tristrips: reader.ReadJoinedTriangles(primitive, kind == Tristrips); break;
    }
    return reader.Take();
}

} // namespace tarn
