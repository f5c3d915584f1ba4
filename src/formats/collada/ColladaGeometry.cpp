#include "formats/collada/ColladaGeometry.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "formats/ImportedGraph.h"
#include "formats/collada/ColladaIndexes.h"
#include "formats/collada/ColladaSource.h"
#include "x3d/Version.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/IndexedLineSetNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

#include <algorithm>
#include <limits>
#include <map>
#include <span>
#include <utility>

namespace tarn {
namespace {

/// The TEXCOORD input that textures are shown by: that of the set asked for, where the primitive has it, else the
/// first, as later sets are mostly for light maps and the like.
std::optional<TDOMElement> ShownTexCoords(TDOMElement primitive, std::optional<int32_t> set)
{
    std::optional<TDOMElement> first;
    for (const TDOMElement input : primitive.ChildrenIterator("input"))
        if (input.AttributeStringDef("semantic") == "TEXCOORD") {
            if (set && input.TryAttributeInteger("set") == set)
                return input;
            if (!first)
                first = input;
        }
    return first;
}

bool IsShown(TDOMElement input, const std::optional<TDOMElement>& shown)
{
    return shown && input.InternalNode() == shown->InternalNode();
}

/// Whether a face of these lists, with -1 after each, has a corner that turns the other way than the face winds, which
/// a fan of triangles would draw wrong. A face that crosses itself has such a corner too, or no winding at all.
bool HasConcaveFace(std::span<const int32_t> faces, std::span<const TVector3> points)
{
    const auto concave = [points](std::span<const int32_t> face) {
        if (face.size() < 4)
            return false;
        const auto point = [&](size_t i) {
            const int32_t index = face[i % face.size()];
            return index >= 0 && static_cast<size_t>(index) < points.size() ? points[index] : TVector3();
        };
        // The winding's normal, by Newell's sums, which a few corners of any turn do not outweigh.
        TVector3 normal;
        for (size_t i = 0; i < face.size(); ++i)
            normal += CrossProduct(point(i), point(i + 1));
        // That of a face which crosses itself may cancel out.
        if (normal.IsZero())
            return true;
        for (size_t i = 0; i < face.size(); ++i)
            if (DotProduct(CrossProduct(point(i + 1) - point(i), point(i + 2) - point(i + 1)), normal) < 0)
                return true;
        return false;
    };
    for (auto start = faces.begin(); start != faces.end();) {
        const auto end = std::find_if(start, faces.end(), [](int32_t index) { return index < 0; });
        if (concave({start, end}))
            return true;
        start = end == faces.end() ? end : end + 1;
    }
    return false;
}

/// Lines that write a segment again, between the same two points, show it as written last, as lines drawn in the
/// file's order over one another show it: the earlier writings are left out, whatever colours, normals or texture
/// coordinates their corners give. Lines of no segment written twice are kept as they are; else each segment kept is a
/// line of its own.
void KeepLastOfEachSegment(TFaceLists& lines)
{
    const std::vector<int32_t>& points = lines.Points;
    // Each segment by its two points, the lesser first, and where it starts; sorted, the writings of a segment are
    // next to one another, the last one last.
    const auto joins = [&](size_t i) { return points[i] >= 0 && points[i + 1] >= 0; };
    size_t count = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        count += joins(i);
    std::vector<std::pair<uint64_t, size_t>> segments;
    segments.reserve(count);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (joins(i)) {
            const auto [low, high] = std::minmax(points[i], points[i + 1]);
            segments.emplace_back(uint64_t(low) << 32 | uint64_t(high), i);
        }
    std::ranges::sort(segments);
    std::vector<bool> shown(points.size(), false);
    bool again = false;
    for (size_t k = 0; k < segments.size(); ++k) {
        const bool last = k + 1 == segments.size() || segments[k + 1].first != segments[k].first;
        shown[segments[k].second] = last;
        again = again || !last;
    }
    if (!again)
        return;
    segments = {};

    TFaceLists kept;
    const auto keep = [](std::vector<int32_t>& to, const std::vector<int32_t>& from, size_t i) {
        if (!from.empty())
            to.insert(to.end(), {from[i], from[i + 1], -1});
    };
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (shown[i]) {
            keep(kept.Points, points, i);
            for (size_t kind = 0; kind < CornerItemKinds; ++kind)
                keep(kept.Items[kind], lines.Items[kind], i);
        }
    lines = std::move(kept);
}

TColladaVertexLayout ReadVertexLayout(TDOMElement primitive, std::optional<int32_t> texCoordSet)
{
    TColladaVertexLayout layout;
    std::optional<int32_t> highestOffset;
    const TXMLElementIterator inputs = primitive.ChildrenIterator("input");
    const std::optional<TDOMElement> shown = ShownTexCoords(primitive, texCoordSet);
    for (const TDOMElement input : inputs) {
        const std::string_view semantic = input.AttributeStringDef("semantic");
        const bool firstTexCoords = IsShown(input, shown);
        const auto offset = input.TryAttributeInteger("offset");
        if (!offset)
            continue;
        highestOffset = std::max(highestOffset, offset);

        if (semantic == "VERTEX")
            layout.CoordOffset = *offset;
        else if (firstTexCoords)
            layout.TexCoordOffset = *offset;
        else if (semantic == "NORMAL")
            layout.NormalOffset = *offset;
        else if (semantic == "COLOR" && layout.ColorOffset < 0)
            layout.ColorOffset = *offset;
    }

    // Collada 1.3 has no offsets.
    layout.IntegerCount = highestOffset ? int64_t{*highestOffset} + 1 : static_cast<int64_t>(inputs.Count());
    return layout;
}

/// Takes the children of one <mesh> in order: a primitive knows the sources and the vertices that stand before it.
class TMeshReader {
public:
    TMeshReader(TDOMElement geometry, const TColladaDocument& document, std::optional<int32_t> texCoordSet)
        : FDocument(document), FId(geometry.AttributeStringDef("id")), FTexCoordSet(texCoordSet)
    {}

    TColladaGeometry Read(TDOMElement mesh)
    {
        TColladaGeometry primitives;
        size_t number = 0;
        for (const TDOMElement child : mesh.ChildrenIterator()) {
            const std::string_view tag = child.TagName();
            if (tag == "source")
                FSources.Add(child.AttributeStringDef("id"), TColladaSource(child, FDocument));
            else if (tag == "vertices")
                ReadVertices(child);
            else if (const auto kind = TryColladaPrimitiveKind(tag))
                ReadPrimitive(child, *kind, ++number, primitives);
            else
                ColladaWarning("Element \"{}\" within <mesh> not supported", tag);
        }
        return primitives;
    }

private:
    void ReadVertices(TDOMElement vertices)
    {
        if (FCoord)
            ColladaWarning("<vertices> specified multiple times within a geometry");
        FCoord = FDocument.Make<TCoordinateNode>(vertices.AttributeStringDef("id"));
        FVerticesValid = true;

        FVertexColor = nullptr;
        FVertexNormal.reset();
        FVertexTexCoord.reset();
        for (const TDOMElement input : vertices.ChildrenIterator("input")) {
            const std::string_view semantic = input.AttributeStringDef("semantic");
            if (semantic == "COLOR" && !FVertexColor)
                FVertexColor = ReadColor(input);
            else if (semantic == "NORMAL" && !FVertexNormal)
                FVertexNormal = input;
            else if (semantic == "TEXCOORD" && !FVertexTexCoord)
                FVertexTexCoord = input;
        }

        for (const TDOMElement input : vertices.ChildrenIterator("input")) {
            const auto sourceId = TryReferencedId(input, "source", FDocument);
            if (input.AttributeStringDef("semantic") != "POSITION" || !sourceId)
                continue;

            if (const TColladaSource* source = FSources.Find(*sourceId)) {
                TColladaVectors<3> points = source->VectorsXYZ();
                FCoord->FdPoint.SetValue(std::move(points.Items));
                FVerticesValid = points.Valid;
                return;
            }
            ColladaWarning(
                "Source attribute (of <input> element within <vertices>) references non-existing source \"{}\"",
                *sourceId);
        }
        ColladaWarning("<vertices> element has no <input> child with semantic=\"POSITION\" and some source attribute");
    }

    /// Appends what a primitive element holds: most often one primitive, but faces that lose items that they name
    /// and the file does not have are a primitive of their own.
    void ReadPrimitive(TDOMElement primitive, TColladaPrimitiveKind kind, size_t number, TColladaGeometry& primitives)
    {
        const std::string name = FormatDot("{}_collada_primitive_{}", FId, number);
        const bool isLines = kind == TColladaPrimitiveKind::Lines || kind == TColladaPrimitiveKind::Linestrips;
        TColladaPrimitive result{.Material = FDocument.Is14() ? primitive.AttributeStringDef("material")
                                                              : ReferencedId(primitive, "material", FDocument)};
        if (const auto shown = ShownTexCoords(primitive, FTexCoordSet))
            result.TexCoordSet = shown->TryAttributeInteger("set");
        for (const TDOMElement input : primitive.ChildrenIterator("input"))
            if (const auto set = input.TryAttributeInteger("set");
                set && input.AttributeStringDef("semantic") == "TEXCOORD")
                result.TexCoordSets.push_back(*set);
        if (isLines) {
            result.X3DGeometry = ReadLines(primitive, kind, name, result.LeftOutLines, result);
            primitives.push_back(std::move(result));
        } else
            ReadFaces(primitive, kind, name, std::move(result), primitives);
    }

    /// The points that a primitive can name; none, when the mesh gives no <vertices>.
    size_t PointCount() const { return FCoord ? FCoord->FdPoint.Count() : 0; }

    /// `result` gets the texture coordinates of the lines.
    TNodePtr<TAbstractGeometryNode> ReadLines(TDOMElement primitive, TColladaPrimitiveKind kind, std::string_view name,
                                              TFaceCheck& check, TColladaPrimitive& result)
    {
        auto lines = FDocument.Make<TIndexedLineSetNode>(name);
        lines->SetCoord(FCoord);
        ReadInputSources(primitive, nullptr);
        TColladaIndexes indexes = ReadColladaIndexes(primitive, kind, ReadVertexLayout(primitive, FTexCoordSet));
        TFaceLists& lists = indexes.Faces;
        using enum TCornerItem;
        // X3D lines hold points alone. The texture coordinates are kept beside them, for a texture to colour the
        // points by; an index of one that is not there names none, and leaves the line as it is.
        const std::optional<TDOMElement> shown = ShownTexCoords(primitive, FTexCoordSet);
        if (FVerticesValid && (shown || FVertexTexCoord))
            result.LineTexCoord = ReadTexCoords(shown ? *shown : *FVertexTexCoord);
        if (result.LineTexCoord && !shown)
            lists[TexCoord] = lists.Points;
        if (!result.LineTexCoord)
            lists[TexCoord].clear();
        // Lines of normals are lit by them, as a surface that holds the lines, where their material is lit.
        const std::optional<TDOMElement> normalInput = FVerticesValid ? LineNormalInput(primitive) : std::nullopt;
        const std::optional<TDOMElement> input = normalInput      ? normalInput
                                                 : FVerticesValid ? FVertexNormal
                                                                  : std::nullopt;
        const TNodePtr<TNormalNode> normals = input ? ReadNormals(*input) : nullptr;
        if (normals && !normalInput)
            lists[Normal] = lists.Points;
        if (!normals)
            lists[Normal].clear();
        // The colours of the points, of the primitive or else of the <vertices>, as the texture coordinates.
        const TNodePtr<TColorNode> color = FVerticesValid ? ReadLineColor(primitive) : nullptr;
        if (color && lists[Color].empty())
            lists[Color] = lists.Points;
        if (!color)
            lists[Color].clear();
        check.CountTooFewCorners(indexes.CutShort);
        constexpr size_t any = std::numeric_limits<size_t>::max();
        std::vector<TFaceLists> kept =
            check.Apply(std::move(lists), {.Points = PointCount(), .Items = {any, any, color ? any : 0}});
        if (!kept.empty()) {
            KeepLastOfEachSegment(kept.front());
            if (normals && LitLinesHaveAllNormals(kept.front().Points, kept.front()[Normal], *normals)) {
                result.LineNormal = normals;
                result.LineNormalIndex = std::move(kept.front()[Normal]);
            }
            lines->FdCoordIndex.SetValue(std::move(kept.front().Points));
            result.LineTexCoordIndex = std::move(kept.front()[TexCoord]);
            if (color && !kept.front()[Color].empty()) {
                lines->FdColor.SetValue(color);
                lines->FdColorIndex.SetValue(std::move(kept.front()[Color]));
            }
        }
        if (result.LineTexCoordIndex.empty())
            result.LineTexCoord = nullptr;
        return lines;
    }

    /// The NORMAL input of lines that their indexes follow: the last.
    static std::optional<TDOMElement> LineNormalInput(TDOMElement primitive)
    {
        std::optional<TDOMElement> last;
        for (const TDOMElement input : primitive.ChildrenIterator("input"))
            if (input.AttributeStringDef("semantic") == "NORMAL" && input.HasAttribute("offset"))
                last = input;
        return last;
    }

    /// Lines whose normals are not all there stay unlit.
    static bool LitLinesHaveAllNormals(const std::vector<int32_t>& coordIndex, const std::vector<int32_t>& normalIndex,
                                       const TNormalNode& normals)
    {
        if (normalIndex.size() != coordIndex.size())
            return false;
        for (size_t i = 0; i < coordIndex.size(); ++i)
            if (coordIndex[i] >= 0 && (normalIndex[i] < 0 || size_t(normalIndex[i]) >= normals.FdVector.Count()))
                return false;
        return true;
    }

    /// That of the first COLOR input of the primitive, else that of the <vertices>.
    TNodePtr<TColorNode> ReadLineColor(TDOMElement primitive)
    {
        for (const TDOMElement input : primitive.ChildrenIterator("input"))
            if (input.AttributeStringDef("semantic") == "COLOR" && input.HasAttribute("offset"))
                return ReadColor(input);
        return FVertexColor;
    }

    /// Appends the faces of a primitive to `primitives`, as `result` with its geometry, and as copies of it with the
    /// geometry of the faces that lose items of some kinds, if there are such faces.
    void ReadFaces(TDOMElement primitive, TColladaPrimitiveKind kind, std::string_view name, TColladaPrimitive result,
                   TColladaGeometry& primitives)
    {
        auto faces = FDocument.Make<TIndexedFaceSetNode>(name);
        // A Collada face shows from both sides, whichever way it is wound: no viewer leaves one undrawn.
        faces->SetSolid(false);
        faces->SetCreaseAngle(NiceCreaseAngle);
        faces->SetCoord(FCoord);
        ReadInputSources(primitive, FVerticesValid ? faces.Get() : nullptr);
        // Normals, texture coordinates and colours of the <vertices>, where the primitive gives none, go with the
        // points.
        const bool vertexColors = FVerticesValid && FVertexColor && !faces->FdColor.Value();
        if (vertexColors)
            faces->FdColor.SetValue(FVertexColor);
        const bool vertexNormals = FVerticesValid && FVertexNormal && !faces->FdNormal.Value();
        if (vertexNormals)
            ReadNormalInput(*FVertexNormal, *faces);
        const bool vertexTexCoords = FVerticesValid && FVertexTexCoord && !faces->FdTexCoord.Value();
        if (vertexTexCoords)
            ReadTexCoordInput(*FVertexTexCoord, *faces);

        const std::span<const TVector3> points = FCoord ? FCoord->FdPoint.Items() : std::span<const TVector3>();
        TColladaIndexes indexes =
            ReadColladaIndexes(primitive, kind, ReadVertexLayout(primitive, FTexCoordSet), points);
        TFaceLists& lists = indexes.Faces;
        using enum TCornerItem;
        if (vertexNormals)
            lists[Normal] = lists.Points;
        if (vertexTexCoords)
            lists[TexCoord] = lists.Points;
        if (vertexColors)
            lists[Color] = lists.Points;
        result.WithoutOutline = indexes.WithoutOutline;
        result.SmallHoles = indexes.SmallHoles;
        result.HolesOutside = indexes.HolesOutside;
        // The indexes of items that could not be read name nothing, and take nothing from a face.
        const auto* texCoord = NodeCast<TTextureCoordinateNode>(faces->FdTexCoord.Value());
        const auto* normal = NodeCast<TNormalNode>(faces->FdNormal.Value());
        const auto* color = NodeCast<TColorNode>(faces->FdColor.Value());
        if (!texCoord)
            lists[TexCoord].clear();
        if (!normal)
            lists[Normal].clear();
        if (!color)
            lists[Color].clear();

        const std::array<bool, CornerItemKinds> named = {!lists[TexCoord].empty(), !lists[Normal].empty(),
                                                         !lists[Color].empty()};
        result.LeftOutFaces.CountTooFewCorners(indexes.CutShort);
        std::vector<TFaceLists> kept = result.LeftOutFaces.Apply(
            std::move(lists), {.Points = PointCount(),
                               .Items = {texCoord ? texCoord->FdPoint.Count() : 0,
                                         normal ? normal->FdVector.Count() : 0, color ? color->FdColor.Count() : 0}});
        if (kept.empty())
            kept.emplace_back();

        // What each part keeps of these, the first part in `faces` itself.
        const TNodeRef texCoords = faces->FdTexCoord.Value();
        const TNodeRef normals = faces->FdNormal.Value();
        const TNodeRef colors = faces->FdColor.Value();
        std::vector<TNodePtr<TIndexedFaceSetNode>> geometries;
        for (size_t i = 0; i < kept.size(); ++i) {
            TFaceLists& part = kept[i];
            const auto lost = [&](TCornerItem item) { return named[static_cast<size_t>(item)] && part[item].empty(); };
            const auto geometry = i == 0 ? faces : FDocument.Make<TIndexedFaceSetNode>(FormatDot("{}_{}", name, i));
            if (i != 0) {
                geometry->SetSolid(faces->GetSolid());
                geometry->SetCreaseAngle(faces->CreaseAngle());
                geometry->SetCoord(FCoord);
            }
            geometry->FdTexCoord.SetValue(lost(TexCoord) ? nullptr : texCoords);
            geometry->FdNormal.SetValue(lost(Normal) ? nullptr : normals);
            geometry->FdColor.SetValue(lost(Color) ? nullptr : colors);

            // Those that go with the points need no index of their own.
            if (vertexNormals)
                part[Normal].clear();
            if (vertexTexCoords)
                part[TexCoord].clear();
            if (vertexColors)
                part[Color].clear();
            // Only polygons may have more than three corners; a file gives concave ones as they are.
            const bool polygons = kind == TColladaPrimitiveKind::Polygons || kind == TColladaPrimitiveKind::Polylist;
            if (polygons && FCoord && HasConcaveFace(part.Points, FCoord->FdPoint.Items()))
                geometry->SetConvex(false);
            geometry->FdCoordIndex.SetValue(std::move(part.Points));
            geometry->FdTexCoordIndex.SetValue(std::move(part[TexCoord]));
            geometry->FdNormalIndex.SetValue(std::move(part[Normal]));
            if (geometry->FdColor.Value())
                geometry->FdColorIndex.SetValue(std::move(part[Color]));

            geometries.push_back(geometry);
        }

        const std::string_view material = result.Material;
        MultiplyColorsByMaterial(colors, material);
        result.X3DGeometry = geometries.front();
        const size_t first = primitives.size();
        primitives.push_back(std::move(result));
        for (size_t i = 1; i < geometries.size(); ++i)
            primitives.push_back({.Material = material, .X3DGeometry = geometries[i]});
        for (size_t i = first, end = primitives.size(); i < end; ++i)
            if (auto eachWay = SplitFacesAgainstTheirNormals(primitives[i], FDocument))
                primitives.push_back(std::move(*eachWay));
    }

    /// Collada multiplies the diffuse colour of a material by that of a vertex, which X3D replaces. Without a material
    /// the colours are shown as they are, not darkened by a default grey.
    static void MultiplyColorsByMaterial(const TNodeRef& colors, std::string_view material)
    {
        if (auto* color = NodeCast<TColorNode>(colors.Get()); color && !material.empty() && X3DExtensions)
            color->SetMode(TColorMode::cmModulate);
    }

    /// `faces` gets the texture coordinates and the normals; it is null when they are not wanted.
    void ReadInputSources(TDOMElement primitive, TIndexedFaceSetNode* faces)
    {
        const std::optional<TDOMElement> shown = ShownTexCoords(primitive, FTexCoordSet);
        for (const TDOMElement input : primitive.ChildrenIterator("input")) {
            const std::string_view semantic = input.AttributeStringDef("semantic");
            if (semantic == "VERTEX")
                CheckVertexInput(input);
            else if (faces && IsShown(input, shown))
                ReadTexCoordInput(input, *faces);
            else if (faces && semantic == "NORMAL")
                ReadNormalInput(input, *faces);
            else if (faces && semantic == "COLOR" && !faces->FdColor.Value())
                faces->FdColor.SetValue(ReadColor(input));
        }
    }

    /// Null, after a warning, without a source.
    TNodePtr<TColorNode> ReadColor(TDOMElement input)
    {
        const std::string_view id = ReferencedId(input, "source", FDocument);
        if (const TNodePtr<TColorNode>* known = FColors.Find(id))
            return *known;
        const TColladaSource* source = FSources.Find(id);
        if (!source) {
            ColladaWarning("<source> with id \"{}\" for colors not found", id);
            return nullptr;
        }
        auto color = FDocument.Make<TColorNode>(id);
        color->FdColor.SetValue(source->VectorsRGB().Items);
        FColors.Add(id, color);
        return color;
    }

    void CheckVertexInput(TDOMElement input) const
    {
        if (!FCoord || TryReferencedId(input, "source", FDocument) != FCoord->X3DName())
            ColladaWarning("<input> with semantic=\"VERTEX\" (of primitive element within <mesh>) does not reference "
                           "<vertices> element within the same <mesh>");
    }

    void ReadTexCoordInput(TDOMElement input, TIndexedFaceSetNode& faces)
    {
        if (const auto texCoord = ReadTexCoords(input))
            faces.FdTexCoord.SetValue(texCoord);
    }

    /// Null, after a warning, without a source.
    TNodePtr<TTextureCoordinateNode> ReadTexCoords(TDOMElement input)
    {
        if (!input.HasAttribute("source")) {
            ColladaWarning("Missing source for <input> with semantic=\"TEXCOORD\". We have texture coord "
                           "indexes, but they will be ignored, since we have no actual texture coords");
            return nullptr;
        }

        const std::string_view id = ReferencedId(input, "source", FDocument);
        if (!FLastTexCoord || FLastTexCoord->X3DName() != id) {
            const TColladaSource* source = FSources.Find(id);
            if (!source) {
                ColladaWarning("<source> with id \"{}\" for texture coordinates not found", id);
                return nullptr;
            }
            FLastTexCoord = FDocument.Make<TTextureCoordinateNode>(id);
            FLastTexCoord->FdPoint.SetValue(source->VectorsST().Items);
        }
        return FLastTexCoord;
    }

    void ReadNormalInput(TDOMElement input, TIndexedFaceSetNode& faces)
    {
        if (const TNodePtr<TNormalNode> normals = ReadNormals(input))
            faces.FdNormal.SetValue(normals);
    }

    /// Null, after a warning, without a source.
    TNodePtr<TNormalNode> ReadNormals(TDOMElement input)
    {
        if (!input.HasAttribute("source")) {
            ColladaWarning("Missing source for <input> with semantic=\"NORMAL\". We have normal indexes, but they "
                           "will be ignored, since we have no actual normals");
            return nullptr;
        }

        const std::string_view id = ReferencedId(input, "source", FDocument);
        if (!FLastNormal || FLastNormal->X3DName() != id) {
            const TColladaSource* source = FSources.Find(id);
            if (!source) {
                ColladaWarning("<source> with id \"{}\" for normals not found", id);
                return nullptr;
            }
            FLastNormal = FDocument.Make<TNormalNode>(id);
            FLastNormal->FdVector.SetValue(source->VectorsXYZ().Items);
        }
        return FLastNormal;
    }

    const TColladaDocument& FDocument;
    std::string_view FId;
    std::optional<int32_t> FTexCoordSet;

    TColladaIds<TColladaSource> FSources;
    TNodePtr<TCoordinateNode> FCoord;
    bool FVerticesValid = false;
    TNodePtr<TTextureCoordinateNode> FLastTexCoord;
    TNodePtr<TNormalNode> FLastNormal;
    TNodePtr<TColorNode> FVertexColor;
    std::optional<TDOMElement> FVertexNormal;
    std::optional<TDOMElement> FVertexTexCoord;
    TColladaIds<TNodePtr<TColorNode>> FColors;
};

/// Calls `face` with the start and the end of each face of these lists, ended by a negative number each.
template <class F>
void ForEachFace(const std::vector<int32_t>& corners, F&& face)
{
    for (size_t start = 0; start < corners.size();) {
        const auto end = static_cast<size_t>(std::find(corners.begin() + std::ptrdiff_t(start), corners.end(), -1) -
                                             corners.begin());
        face(start, end);
        start = end + 1;
    }
}

/// The lists of the faces of `faces` that go with their corners, which are those of the reader's geometries, taken
/// from it: they are set again, in another order, and a large model should not hold them one time more meanwhile.
TFaceLists TakeLists(TIndexedFaceSetNode& faces)
{
    using enum TCornerItem;
    TFaceLists lists{.Points = std::move(faces.FdCoordIndex.EditItems())};
    lists[TexCoord] = std::move(faces.FdTexCoordIndex.EditItems());
    lists[Normal] = std::move(faces.FdNormalIndex.EditItems());
    lists[Color] = std::move(faces.FdColorIndex.EditItems());
    return lists;
}

void SetLists(TIndexedFaceSetNode& faces, TFaceLists lists)
{
    using enum TCornerItem;
    faces.FdCoordIndex.SetValue(std::move(lists.Points));
    faces.FdTexCoordIndex.SetValue(std::move(lists[TexCoord]));
    faces.FdNormalIndex.SetValue(std::move(lists[Normal]));
    faces.FdColorIndex.SetValue(std::move(lists[Color]));
}

/// Appends the face from `start` to `end` of each list of `from` whose corners are those of its points, ended by -1;
/// turned around, it keeps its first corner first, and so where a fan of it starts.
void AppendFace(TFaceLists& to, const TFaceLists& from, size_t start, size_t end, bool turned)
{
    const auto append = [&](std::vector<int32_t>& list, const std::vector<int32_t>& items) {
        if (items.size() != from.Points.size())
            return;
        const auto first = items.begin() + std::ptrdiff_t(start);
        const auto last = items.begin() + std::ptrdiff_t(end);
        list.push_back(*first);
        if (turned)
            list.insert(list.end(), std::make_reverse_iterator(last), std::make_reverse_iterator(first + 1));
        else
            list.insert(list.end(), first + 1, last);
        list.push_back(-1);
    };
    append(to.Points, from.Points);
    for (size_t kind = 0; kind < CornerItemKinds; ++kind)
        append(to.Items[kind], from.Items[kind]);
}

/// Whether the normals of the face from `start` to `end` of `corners`, taken together, point against its winding.
bool AgainstItsNormals(const std::vector<int32_t>& corners, const std::vector<int32_t>& normalIndex, size_t start,
                       size_t end, std::span<const TVector3> points, std::span<const TVector3> normals)
{
    if (end - start < 3 || normalIndex.size() != corners.size())
        return false;
    const auto within = [](int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; };
    // The winding's normal, by Newell's sums, against the normals of the corners at one length each, which a longer
    // one does not outweigh.
    TVector3 winding;
    TVector3 given;
    for (size_t i = start; i < end; ++i) {
        const int32_t next = corners[i + 1 < end ? i + 1 : start];
        if (!within(corners[i], points.size()) || !within(next, points.size()) ||
            !within(normalIndex[i], normals.size()))
            return false;
        winding += CrossProduct(points[size_t(corners[i])], points[size_t(next)]);
        given += normals[size_t(normalIndex[i])].Normalize();
    }
    return DotProduct(winding, given) < 0;
}

} // namespace

std::optional<TColladaPrimitive> SplitFacesAgainstTheirNormals(TColladaPrimitive& primitive,
                                                               const TColladaDocument& document)
{
    auto* faces = NodeCast<TIndexedFaceSetNode>(primitive.X3DGeometry.Get());
    const auto* coord = faces ? NodeCast<TCoordinateNode>(faces->FdCoord.Value()) : nullptr;
    const auto* normal = faces ? NodeCast<TNormalNode>(faces->FdNormal.Value()) : nullptr;
    if (!coord || !normal || !faces->NormalPerVertex() || !faces->ColorPerVertex() || primitive.EachWayRound)
        return std::nullopt;

    // Most files have no such face: the lists are looked at before they are copied.
    const std::vector<int32_t>& corners = faces->FdCoordIndex.Items();
    const std::vector<int32_t>& normalIndex =
        faces->FdNormalIndex.Items().empty() ? corners : faces->FdNormalIndex.Items();
    std::vector<bool> against;
    bool any = false;
    ForEachFace(corners, [&](size_t start, size_t end) {
        against.push_back(
            AgainstItsNormals(corners, normalIndex, start, end, coord->FdPoint.Items(), normal->FdVector.Items()));
        any = any || against.back();
    });
    if (!any)
        return std::nullopt;

    const TFaceLists lists = TakeLists(*faces);
    TFaceLists kept;
    TFaceLists eachWay;
    size_t face = 0;
    ForEachFace(lists.Points, [&](size_t start, size_t end) {
        if (against[face++]) {
            AppendFace(eachWay, lists, start, end, false);
            AppendFace(eachWay, lists, start, end, true);
        } else if (end > start)
            AppendFace(kept, lists, start, end, false);
    });

    if (kept.Points.empty()) {
        faces->SetSolid(true);
        SetLists(*faces, std::move(eachWay));
        primitive.EachWayRound = true;
        return std::nullopt;
    }
    const auto other = document.Make<TIndexedFaceSetNode>(FormatDot("{}_each_way_round", faces->X3DName()));
    other->SetSolid(true);
    other->SetCreaseAngle(faces->CreaseAngle());
    other->SetConvex(faces->Convex());
    other->FdCoord.SetValue(faces->FdCoord.Value());
    other->FdNormal.SetValue(faces->FdNormal.Value());
    other->FdTexCoord.SetValue(faces->FdTexCoord.Value());
    other->FdColor.SetValue(faces->FdColor.Value());
    SetLists(*other, std::move(eachWay));
    SetLists(*faces, std::move(kept));
    return TColladaPrimitive{.Material = primitive.Material,
                             .X3DGeometry = other,
                             .TexCoordSet = primitive.TexCoordSet,
                             .TexCoordSets = primitive.TexCoordSets,
                             .EachWayRound = true};
}

void JoinFacesEachWayRound(TColladaPrimitive& primitive)
{
    auto* faces = NodeCast<TIndexedFaceSetNode>(primitive.X3DGeometry.Get());
    if (!primitive.EachWayRound || !faces)
        return;
    const TFaceLists lists = TakeLists(*faces);
    TFaceLists joined;
    bool first = true;
    ForEachFace(lists.Points, [&](size_t start, size_t end) {
        if (first && end > start)
            AppendFace(joined, lists, start, end, false);
        first = !first;
    });
    SetLists(*faces, std::move(joined));
    faces->SetSolid(false);
    primitive.EachWayRound = false;
}

TColladaGeometry ReadColladaGeometry(TDOMElement geometry, const TColladaDocument& document,
                                     std::optional<int32_t> texCoordSet)
{
    const auto mesh = geometry.TryChild("mesh");
    return mesh ? TMeshReader(geometry, document, texCoordSet).Read(*mesh) : TColladaGeometry();
}

TNodePtr<TIndexedLineSetNode> MakeColladaLitLines(const TColladaPrimitive& primitive, const TColladaDocument& document)
{
    const auto* source = NodeCast<TIndexedLineSetNode>(primitive.X3DGeometry.Get());
    const auto* coord = source ? NodeCast<TCoordinateNode>(source->FdCoord.Value()) : nullptr;
    if (!coord || !primitive.LineNormal)
        return nullptr;

    const std::vector<TVector3>& points = coord->FdPoint.Items();
    const std::vector<TVector3>& vectors = primitive.LineNormal->FdVector.Items();
    std::vector<int32_t> coordIndex = source->FdCoordIndex.Items();
    const std::vector<int32_t>& normalIndex = primitive.LineNormalIndex;
    std::map<std::pair<int32_t, int32_t>, int32_t> made;
    std::vector<TVector3> litPoints;
    std::vector<TVector3> litNormals;
    for (size_t i = 0; i < coordIndex.size(); ++i) {
        if (coordIndex[i] < 0)
            continue;
        const auto [found, added] = made.try_emplace({coordIndex[i], normalIndex[i]}, int32_t(litPoints.size()));
        if (added) {
            litPoints.push_back(points[size_t(coordIndex[i])]);
            litNormals.push_back(vectors[size_t(normalIndex[i])]);
        }
        coordIndex[i] = found->second;
    }

    auto lines = document.Make<TIndexedLineSetNode>(FormatDot("{}_lit", source->X3DName()));
    auto litCoord = document.Make<TCoordinateNode>();
    litCoord->FdPoint.SetValue(std::move(litPoints));
    auto normal = document.Make<TNormalNode>();
    normal->FdVector.SetValue(std::move(litNormals));
    lines->SetCoord(litCoord);
    lines->FdNormal.SetValue(normal);
    lines->FdCoordIndex.SetValue(std::move(coordIndex));
    lines->FdColor.SetValue(source->FdColor.Value());
    lines->FdColorIndex.SetValue(source->FdColorIndex.Items());
    return lines;
}

} // namespace tarn
