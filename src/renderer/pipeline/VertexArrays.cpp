#include "renderer/pipeline/VertexArrays.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/Parallel.h"
#include "base/os/Memory.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLVersion.h"
#include "glbase/RenderContext.h"
#include "renderer/cache/ShapeCache.h"
#include "renderer/cache/X3DGLSLProgram.h"
#include "renderer/pipeline/CoveringTriangles.h"
#include "scene/geometry/IndexSpread.h"

#include <epoxy/gl.h>

#include <memory>

namespace tarn {

namespace {

/// One of the two interleaved arrays, in a buffer or in memory.
struct TArraySource {
    uintptr_t Address;
    GLsizei Stride;

    const void* At(size_t offset) const { return reinterpret_cast<const void*>(Address + offset); }
};

void BindBuffer(TBufferTarget target, uint32_t buffer)
{
    if (GLFeatures->VertexBufferObject)
        RenderContext->SetBoundBuffer(target, buffer);
}

TArraySource BindArray(const TShapeCache& cache, TVboType type)
{
    const TGeometryArrays& arrays = cache.Arrays();
    const bool coordinates = type == TVboType::vtCoordinate;
    const std::byte* memory = (coordinates ? arrays.CoordinateArray() : arrays.AttributeArray()).data();

    BindBuffer(TBufferTarget::btArray, cache.Vbo(type));
    return {arrays.DataFreed() ? 0 : reinterpret_cast<uintptr_t>(memory),
            GLsizei(coordinates ? arrays.CoordinateSize() : arrays.AttributeSize())};
}

/// Where a position or a normal lies: in the coordinate array, or borrowed, in memory, where the arrays draw from it.
std::pair<GLsizei, const void*> VectorAt(const TArraySource& coordinates, std::optional<uint32_t> offset,
                                         std::span<const TVector3> borrowed)
{
    if (offset)
        return {coordinates.Stride, coordinates.At(*offset)};
    return {GLsizei(sizeof(TVector3)), borrowed.data()};
}

int ColorComponents(const TGeometryArrays& arrays)
{
    return arrays.ColorType() == TColorPerVertexType::ctRgbAlpha ? 4 : 3;
}

/// Points the attributes of a program at the arrays, and notes their locations.
class TAttributeSetup {
public:
    TAttributeSetup(const TShapeCache& cache, TX3DGLSLProgram& program, uint64_t& enabledLocations)
        : FCache(cache), FArrays(cache.Arrays()), FProgram(program), FEnabledLocations(enabledLocations)
    {}

    void EnableAll()
    {
        FSource = BindArray(FCache, TVboType::vtCoordinate);
        EnableVector(FProgram.AttributeTarn_Vertex.Location, FArrays.PositionOffset(), FArrays.BorrowedPositions());
        EnableVector(FProgram.AttributeTarn_Normal.Location, FArrays.NormalOffset(), FArrays.BorrowedNormals());
        Enable(FProgram.AttributeTarn_Tangent.Location, 4, FArrays.TangentOffset());

        FSource = BindArray(FCache, TVboType::vtAttribute);
        if (FArrays.ColorType() != TColorPerVertexType::ctNone)
            Enable(FProgram.AttributeTarn_ColorPerVertex.Location, ColorComponents(FArrays), FArrays.ColorOffset());
        Enable(FProgram.AttributeTarn_FogCoord.Location, 1, FArrays.FogCoordOffset());
        Enable(FProgram.AttributeTarn_SkinWeights0.Location, 4, FArrays.SkinWeights0Offset());
        Enable(FProgram.AttributeTarn_SkinJoints0.Location, 4, FArrays.SkinJoints0Offset());

        for (size_t unit = 0; const std::optional<TGeometryTexCoord>& texCoord : FArrays.TexCoords()) {
            if (texCoord && texCoord->IsExplicit())
                Enable(FProgram.TexCoordLocation(unit), texCoord->Dimensions, texCoord->Offset);
            ++unit;
        }

        for (const TGeometryAttrib& attrib : FArrays.Attribs())
            EnableCustom(attrib);
        BindBuffer(TBufferTarget::btArray, 0);
    }

private:
    void Enable(int location, int components, std::optional<uint32_t> offset)
    {
        if (location < 0 || !offset)
            return;

        EnableAt(location, components, FSource.Stride, FSource.At(*offset));
    }

    void EnableVector(int location, std::optional<uint32_t> offset, std::span<const TVector3> borrowed)
    {
        if (location >= 0) {
            const auto [stride, pointer] = VectorAt(FSource, offset, borrowed);
            EnableAt(location, 3, stride, pointer);
        }
    }

    void EnableAt(int location, int components, GLsizei stride, const void* pointer)
    {
        FEnabledLocations |= uint64_t{1} << location;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, pointer);
    }

    void EnableCustom(const TGeometryAttrib& attrib)
    {
        const int location = FProgram.AttributeOptional(attrib.Name).Location;
        if (location < 0) {
            if (!attrib.Internal)
                WritelnWarning("VRML/X3D", "Shader attribute \"{}\" not found (or not used)", attrib.Name);
            return;
        }

        // By TGeometryAttribType. A matrix takes a location for each column.
        constexpr std::pair<int, int> Shapes[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {3, 3}, {4, 4}};
        const auto [columns, rows] = Shapes[static_cast<size_t>(attrib.AType)];
        for (int column = 0; column < columns; ++column)
            Enable(location + column, rows, uint32_t(attrib.Offset + column * rows * sizeof(float)));
    }

    const TShapeCache& FCache;
    const TGeometryArrays& FArrays;
    TX3DGLSLProgram& FProgram;
    uint64_t& FEnabledLocations;
    TArraySource FSource = {};
};

void DisableLocations(uint64_t locations)
{
    for (GLuint location = 0; locations != 0; ++location, locations >>= 1)
        if (locations & 1)
            glDisableVertexAttribArray(location);
}

void DrawRuns(const TGeometryArrays& arrays, GLenum mode, std::span<const uint32_t> counts)
{
    // Kept for their memory.
    static std::vector<GLint> firsts;
    static std::vector<const void*> indexPointers;
    firsts.clear();
    indexPointers.clear();

    GLint first = 0;
    for (const uint32_t count : counts) {
        if (arrays.HasIndexes())
            indexPointers.push_back(arrays.IndexesPtr(first));
        else
            firsts.push_back(first);
        first += count;
    }

    const auto* sizes = reinterpret_cast<const GLsizei*>(counts.data());
    if (!GLFeatures->Version_1_4) {
        for (size_t i = 0; i < counts.size(); ++i) {
            if (arrays.HasIndexes())
                glDrawElements(mode, sizes[i], GL_UNSIGNED_INT, indexPointers[i]);
            else
                glDrawArrays(mode, firsts[i], sizes[i]);
        }
    } else if (arrays.HasIndexes()) {
        glMultiDrawElements(mode, sizes, GL_UNSIGNED_INT, indexPointers.data(), counts.size());
    } else {
        glMultiDrawArrays(mode, firsts.data(), sizes, counts.size());
    }
}

/// Triangles drawn between two flushes of a long draw for an image: about as many are sorted either way, since the
/// back half of culled ones never are.
size_t SplitTriangles()
{
    return RenderContext->CullFace() ? 100'000 : 40'000;
}

/// A software rasterizer sorts a draw's triangles by the tiles of the screen before it fills them, and sorts the next
/// batch while it fills one, so two batches of some 36 MB each live at once while a large shape is drawn. A flush ends
/// a batch: a long draw split by flushes keeps each batch to a few megabytes, at no cost that a frame drawn once
/// shows, whereas pieces of fewer sorted triangles would cost time. On the screen each flush would cost every frame a
/// few milliseconds.
bool SplitsDraw(const TGeometryArrays& arrays, GLenum mode, size_t count)
{
    return RenderContext->FrameForImage && mode == GL_TRIANGLES && !arrays.Counts && count > 3 * SplitTriangles() &&
           GLVersion->SoftwareRasterizer;
}

void DrawSplit(const TGeometryArrays& arrays, size_t count)
{
    const size_t piece = 3 * SplitTriangles();
    for (size_t first = 0; first < count; first += piece) {
        if (first != 0)
            glFlush();
        const auto part = GLsizei(std::min(piece, count - first));
        if (arrays.HasIndexes())
            glDrawElements(GL_TRIANGLES, part, GL_UNSIGNED_INT, arrays.IndexesPtr(first));
        else
            glDrawArrays(GL_TRIANGLES, GLint(first), part);
    }
}

/// Where the triangles of a draw by a program of plain positions land, when that alone tells which pixels they fill:
/// none when the positions are not in memory, or a triangle may fill pixels whose centres it misses.
std::optional<TWindowProjection> CullingProjection(const TGeometryArrays& arrays, const TMatrix4& modelView)
{
    // No such program uses transform feedback or gl_PrimitiveID, which would see the triangles left out.
    if (arrays.DataFreed() || GLFeatures->CoreProfile || !GLFeatures->Version_1_2 || glIsEnabled(GL_POLYGON_SMOOTH))
        return std::nullopt;

    GLint samples = 0;
    GLint polygonModes[2] = {};
    glGetIntegerv(GL_SAMPLES, &samples);
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    if (samples > 1 || polygonModes[0] != GL_FILL || polygonModes[1] != GL_FILL)
        return std::nullopt;

    std::array<GLint, 4> viewport = {};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return TWindowProjection(RenderContext->ProjectionMatrix(), modelView, viewport);
}

/// Draws as `DrawSplit` does, without the triangles that fill no pixel: the rasterizer would set up and sort each of
/// them all the same. Pieces are sorted out on all cores, a few ahead of the one that is drawn.
void DrawCovering(const TShapeCache& cache, const TWindowProjection& projection, size_t count)
{
    const TGeometryArrays& arrays = cache.Arrays();
    const std::optional<uint32_t> positionOffset = arrays.PositionOffset();
    TTriangleVertices vertices = {
        .Positions = positionOffset ? arrays.CoordinateArray().data() + *positionOffset
                                    : reinterpret_cast<const std::byte*>(arrays.BorrowedPositions().data()),
        .Stride = positionOffset ? arrays.CoordinateSize() : sizeof(TVector3),
        .Indexes = arrays.HasIndexes() ? arrays.Indexes().first(count) : std::span<const uint32_t>(),
    };
    // Where the triangles reach their vertices all over, as those of a polygon soup do, projecting each vertex once
    // beforehand costs less than projecting most of them again for each of their triangles; and the rasterizer, which
    // fills them in their order, is given those of each piece by where they land. Long pieces give it more that land
    // together, and more that share their vertices, at the cost of the memory of fewer pieces sorted out at once.
    constexpr size_t StrewnPieceTriangles = 320'000;
    const bool strewn = ReachesPointsAllOver(vertices.Indexes, 3);
    const size_t pieceTriangles = strewn ? StrewnPieceTriangles : SplitTriangles();
    const size_t triangles = count / 3;
    const size_t pieces = (triangles + pieceTriangles - 1) / pieceTriangles;
    const size_t ahead = std::min({pieces, ProcessorCount() + 1, size_t{strewn ? 8u : 16u}});
    std::unique_ptr<TPlacedVertex[]> placed;
    if (strewn) {
        const size_t vertexCount = positionOffset ? arrays.Count() : arrays.BorrowedPositions().size();
        placed = std::make_unique_for_overwrite<TPlacedVertex[]>(vertexCount);
        // They are read all over, so that the translation of nearly every read misses its cache on small pages.
        PreferHugePages(placed.get(), vertexCount * sizeof(TPlacedVertex));
        projection.PlaceVertices(vertices, std::span(placed.get(), vertexCount));
        vertices.Placed = std::span(placed.get(), vertexCount);
    }

    struct TPiece {
        std::vector<uint32_t> Vertices;
        std::optional<TPlaceOrder> Order;
        uint32_t Lowest = 0, Highest = 0;
    };
    std::vector<TPiece> kept(ahead);
    const auto make = [&](size_t index) {
        TPiece& piece = kept[index % ahead];
        piece.Vertices.clear();
        piece.Vertices.reserve(3 * pieceTriangles);
        if (strewn && !piece.Order)
            piece.Order.emplace(projection.PixelsWide(), projection.PixelsHigh());
        const size_t first = index * pieceTriangles;
        projection.AppendCovering(vertices, first, std::min(pieceTriangles, triangles - first), piece.Vertices,
                                  piece.Order ? &*piece.Order : nullptr);
        if (piece.Order)
            piece.Order->Apply(piece.Vertices);
        if (!piece.Vertices.empty()) {
            const auto [lowest, highest] = std::ranges::minmax(piece.Vertices);
            piece.Lowest = lowest;
            piece.Highest = highest;
        }
    };
    // Every triangle handed over now is sorted into tiles, where most of those of `DrawSplit` were dropped before: a
    // batch of fewer of them holds as much.
    const size_t betweenFlushes = SplitTriangles() * 3 / 5;
    size_t sinceFlush = 0;
    const auto take = [&](size_t index) {
        const TPiece& piece = kept[index % ahead];
        const size_t drawn = piece.Vertices.size() / 3;
        for (size_t from = 0; from < drawn; from += betweenFlushes) {
            const size_t part = std::min(betweenFlushes, drawn - from);
            if (sinceFlush != 0 && sinceFlush + part > betweenFlushes) {
                glFlush();
                sinceFlush = 0;
            }
            glDrawRangeElements(GL_TRIANGLES, piece.Lowest, piece.Highest, GLsizei(3 * part), GL_UNSIGNED_INT,
                                piece.Vertices.data() + 3 * from);
            sinceFlush += part;
        }
    };

    // The indexes are in memory: with a buffer bound, they would be taken for offsets into it.
    BindBuffer(TBufferTarget::btElementArray, 0);
    const TScopeExit rebind([&] {
        if (arrays.HasIndexes())
            BindBuffer(TBufferTarget::btElementArray, cache.Vbo(TVboType::vtIndex));
    });
    ParallelInOrder(pieces, ahead, make, take);
}

/// With the model view matrix of a program of plain positions, a long draw for an image leaves out the triangles that
/// fill no pixel.
size_t DrawPrimitives(const TShapeCache& cache, const TMatrix4* plainModelView = nullptr)
{
    // By TGeometryPrimitive.
    constexpr GLenum Modes[] = {GL_TRIANGLES, GL_TRIANGLE_FAN, GL_TRIANGLE_STRIP, GL_LINE_STRIP,
                                GL_LINE_LOOP, GL_LINES,        GL_POINTS};
    const TGeometryArrays& arrays = cache.Arrays();
    const GLenum mode = Modes[static_cast<size_t>(arrays.Primitive)];

    if (arrays.HasIndexes())
        BindBuffer(TBufferTarget::btElementArray, cache.Vbo(TVboType::vtIndex));

    const size_t count = arrays.VerticesCount();
    if (SplitsDraw(arrays, mode, count)) {
        const std::optional<TWindowProjection> culling =
            plainModelView ? CullingProjection(arrays, *plainModelView) : std::nullopt;
        if (culling)
            DrawCovering(cache, *culling, count);
        else
            DrawSplit(arrays, count);
    } else if (arrays.Counts) {
        DrawRuns(arrays, mode, *arrays.Counts);
    } else if (arrays.HasIndexes()) {
        glDrawElements(mode, GLsizei(count), GL_UNSIGNED_INT, arrays.IndexesPtr(0));
    } else {
        glDrawArrays(mode, 0, GLsizei(count));
    }
    return arrays.Counts ? arrays.Counts->size() : 1;
}

/// Calls `visit(texCoord)` for each unit with an array, while that unit is the client's active one.
void ForEachClientUnit(const TGeometryArrays& arrays, auto visit)
{
    const auto texCoords = arrays.TexCoords();
    const size_t count =
        std::min<size_t>(texCoords.size(), GLFeatures->UseMultiTexturing ? GLFeatures->MaxTextureUnits() : 1);
    for (size_t unit = 0; unit < count; ++unit) {
        if (!texCoords[unit] || !texCoords[unit]->IsExplicit())
            continue;
        if (GLFeatures->UseMultiTexturing)
            glClientActiveTexture(GL_TEXTURE0 + unit);
        visit(*texCoords[unit]);
    }
}

} // namespace

size_t DrawWithProgram(TShapeCache& cache, TX3DGLSLProgram& program, const TMatrix4& modelView)
{
    const TMatrix4* plainModelView = program.PlainPosition ? &modelView : nullptr;
    // Arrays in memory go only to the default vertex array object: the driver takes no client arrays into others.
    if (!GLFeatures->VertexArrayObject || !GLFeatures->ShapeVertexBuffers) {
        RenderContext->SetCurrentVao(nullptr);
        uint64_t locations = 0;
        TAttributeSetup(cache, program, locations).EnableAll();
        const size_t runs = DrawPrimitives(cache, plainModelView);
        DisableLocations(locations);
        BindBuffer(TBufferTarget::btElementArray, 0);
        return runs;
    }

    RenderContext->SetCurrentVao(&cache.Vao);
    TVaoSetup& setup = cache.VaoSetup;
    if (setup.ProgramSerial != program.Serial() || setup.Context != RenderContext) {
        // The locations add up, since each context has an object of its own that may still have earlier ones.
        DisableLocations(setup.EnabledLocations);
        TAttributeSetup(cache, program, setup.EnabledLocations).EnableAll();
        setup.Context = RenderContext;
        setup.ProgramSerial = program.Serial();
    }
    return DrawPrimitives(cache, plainModelView);
}

size_t DrawFixedFunction(const TShapeCache& cache, bool needsNormals, bool needsColors)
{
    const TGeometryArrays& arrays = cache.Arrays();
    RenderContext->SetCurrentVao(nullptr);

    const TArraySource coordinates = BindArray(cache, TVboType::vtCoordinate);
    glEnableClientState(GL_VERTEX_ARRAY);
    const auto [positionStride, positions] = VectorAt(coordinates, arrays.PositionOffset(), arrays.BorrowedPositions());
    glVertexPointer(3, GL_FLOAT, positionStride, positions);
    if (needsNormals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        const auto [normalStride, normals] = VectorAt(coordinates, arrays.NormalOffset(), arrays.BorrowedNormals());
        glNormalPointer(GL_FLOAT, normalStride, normals);
    }

    const TArraySource attributes = BindArray(cache, TVboType::vtAttribute);
    if (needsColors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(ColorComponents(arrays), GL_FLOAT, attributes.Stride, attributes.At(arrays.ColorOffset()));
    }
    ForEachClientUnit(arrays, [&](const TGeometryTexCoord& texCoord) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(texCoord.Dimensions, GL_FLOAT, attributes.Stride, attributes.At(texCoord.Offset));
    });

    const size_t runs = DrawPrimitives(cache);

    ForEachClientUnit(arrays, [](const TGeometryTexCoord&) { glDisableClientState(GL_TEXTURE_COORD_ARRAY); });
    for (const GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY})
        glDisableClientState(array);
    BindBuffer(TBufferTarget::btArray, 0);
    BindBuffer(TBufferTarget::btElementArray, 0);
    return runs;
}

} // namespace tarn
