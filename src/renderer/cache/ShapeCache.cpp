#include "renderer/cache/ShapeCache.h"

#include "base/Parallel.h"
#include "glbase/GLFeatures.h"
#include "glbase/RenderContext.h"
#include "scene/shapes/Shape.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

#include <epoxy/gl.h>

#include <cstring>

namespace tarn {

namespace {

GLenum Usage(bool streamed)
{
    return streamed ? GL_STREAM_DRAW : GL_STATIC_DRAW;
}

/// What arrays have to be made for to serve both. Otherwise two passes could have them regenerated in turn.
TArraysOptions Combined(TArraysOptions needs, const TArraysOptions& earlier)
{
    needs.TexCoordsNeeded = std::max(needs.TexCoordsNeeded, earlier.TexCoordsNeeded);
    needs.NormalsOfFlatFaces = needs.NormalsOfFlatFaces || earlier.NormalsOfFlatFaces;
    if (!needs.ShapeBumpMappingUsed) {
        needs.ShapeBumpMappingUsed = earlier.ShapeBumpMappingUsed;
        needs.ShapeBumpMappingTextureCoordinatesId = earlier.ShapeBumpMappingTextureCoordinatesId;
    }
    return needs;
}

} // namespace

void TShapeCache::Update(TShape& shape, const TArraysGenerator& generator, const TArraysOptions& needs)
{
    if (Serves(shape, needs) && (FVboToReload.IsEmpty() || FastUpdateArrays(shape)))
        return;

    FArrays.reset();
    FOptions = Combined(needs, FOptions);
    FOptions.BorrowGeometryData = !GLFeatures->ShapeVertexBuffers;
    FTransform = shape.Transformation().Transform;
    FDynamic = shape.DynamicGeometry();

    // Even moved points alone may change the indexes, since a concave face is triangulated anew.
    if (!GLFeatures->ShapeVertexBuffers)
        FArrays = generator.GenerateArrays(shape.ArraysSource(), FOptions);
    else if (!GLFeatures->Version_3_0 || !GenerateIntoVbo(shape, generator))
        LoadArraysToVbo(shape, generator);
    FVboToReload = {};
    VaoSetup.ProgramSerial = 0;
}

bool TShapeCache::Serves(TShape& shape, const TArraysOptions& needs) const
{
    const bool lostWithContext = FArrays && FArrays->DataFreed() && Vbo(TVboType::vtCoordinate) == 0;
    if (!FArrays || lostWithContext || needs.TexCoordsNeeded > FOptions.TexCoordsNeeded ||
        (needs.NormalsOfFlatFaces && FArrays->FlatFaces()))
        return false;
    // A change that is yet to be heard of must not have the arrays read freed memory.
    if ((!FArrays->PositionOffset() || !FArrays->NormalOffset()) &&
        !BorrowedDataCurrent(shape.Geometry(), shape.State(), *FArrays))
        return false;

    const bool sameTangents = FOptions.ShapeBumpMappingUsed && needs.ShapeBumpMappingTextureCoordinatesId ==
                                                                   FOptions.ShapeBumpMappingTextureCoordinatesId;
    if (needs.ShapeBumpMappingUsed && !sameTangents)
        return false;

    return !needs.FogVolumetric ||
           (FOptions.FogVolumetric && needs.FogVolumetricDirection == FOptions.FogVolumetricDirection &&
            needs.FogVolumetricVisibilityStart == FOptions.FogVolumetricVisibilityStart &&
            PerfectlyEquals(FTransform, shape.Transformation().Transform));
}

bool TShapeCache::FastUpdateArrays(TShape& shape)
{
    // Borrowed positions or normals are taken anew from where they now lie. Flat faces need no normals.
    const bool flat = FArrays->FlatFaces();
    if (FVboToReload != TVboTypes(TVboType::vtCoordinate) || !FDynamic || FOptions.FogVolumetric ||
        !FArrays->CoordinatePreserveGeometryOrder || !FArrays->PositionOffset() || (!FArrays->NormalOffset() && !flat))
        return false;

    TAbstractGeometryNode& geometry = shape.Geometry();
    const std::span<const TVector3> points = geometry.InternalCoordinates(shape.State()).Points;
    const TMFVec3f* normalField = geometry.InternalNormal();
    const TMFVec4f* tangentField = geometry.InternalTangent();
    const auto normals = normalField ? normalField->Items() : std::span<const TVector3>();
    const auto tangents = tangentField ? tangentField->Items() : std::span<const TVector4>();

    const size_t count = FArrays->Count();
    const std::optional<uint32_t> tangentOffset = FArrays->TangentOffset();
    if (count == 0 || points.size() != count || (!flat && normals.size() != count) ||
        (tangentOffset && tangents.size() != count))
        return false;

    // Arrays drawn from memory are rewritten where they lie, those in a buffer through a block that is kept for its
    // memory: an animation comes here in every frame.
    static std::vector<std::byte> block;
    const bool inMemory = !FArrays->DataFreed();
    if (!inMemory)
        block.resize(FBuffers[static_cast<size_t>(TVboType::vtCoordinate)].Size);
    std::byte* const first = inMemory ? FArrays->Coordinates<std::byte>(0).First : block.data();
    for (size_t i = 0; i < count; ++i) {
        std::byte* element = first + i * FArrays->CoordinateSize();
        std::memcpy(element + *FArrays->PositionOffset(), &points[i], sizeof(TVector3));
        if (!flat)
            std::memcpy(element + *FArrays->NormalOffset(), &normals[i], sizeof(TVector3));
        if (tangentOffset)
            std::memcpy(element + *tangentOffset, &tangents[i], sizeof(TVector4));
    }

    if (!inMemory)
        Upload(TVboType::vtCoordinate, block, true);
    FVboToReload = {};
    return true;
}

/// The buffers that a generator writes the elements into, mapped while it runs. Indexes too go in through the array
/// target, which leaves the current vertex array object alone.
class TShapeCache::TMappedRoom {
public:
    TMappedRoom(TShapeCache& cache, bool streamed) : FCache(cache), FStreamed(streamed) {}
    TMappedRoom(const TMappedRoom&) = delete;
    TMappedRoom& operator=(const TMappedRoom&) = delete;
    ~TMappedRoom() { Unmap(); }

    std::span<std::byte> Map(TElementArray array, size_t bytes)
    {
        // The heap serves a smaller block, as a copy in the driver's memory often is, from pages that the generator
        // has just freed; mapped, it would take fresh ones while the generator still holds its own.
        constexpr size_t MinimumMappedSize = 32 << 20;
        if (bytes < MinimumMappedSize)
            return {};
        const TVboType type = array == TElementArray::eaCoordinates ? TVboType::vtCoordinate : TVboType::vtAttribute;
        TBuffer& buffer = FCache.FBuffers[static_cast<size_t>(type)];
        if (!buffer.Name)
            buffer.Name = TGLBuffer::Create();
        RenderContext->SetBoundBuffer(TBufferTarget::btArray, buffer.Name);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, Usage(FStreamed));
        void* room = glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_READ_BIT | GL_MAP_WRITE_BIT);
        RenderContext->SetBoundBuffer(TBufferTarget::btArray, 0);
        buffer.Size = room ? bytes : 0;
        buffer.Streamed = FStreamed;
        if (!room)
            return {};

        FMapped.push_back(buffer.Name);
        FFilled += type;
        // The arrays start from zeros, and the driver promises nothing of the contents. The buffer is large, and
        // mostly fresh pages, so the system's work of handing them out is shared by all cores.
        const std::span<std::byte> all(static_cast<std::byte*>(room), bytes);
        constexpr size_t piece = 4 << 20;
        ParallelFor((bytes + piece - 1) / piece, [&](size_t number) {
            const std::span<std::byte> part = all.subspan(number * piece, std::min(piece, bytes - number * piece));
            std::memset(part.data(), 0, part.size());
        });
        return all;
    }

    /// False when a buffer lost its contents while it was mapped, which a driver may report.
    bool Unmap()
    {
        bool kept = true;
        for (const uint32_t name : std::exchange(FMapped, {})) {
            RenderContext->SetBoundBuffer(TBufferTarget::btArray, name);
            kept = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE && kept;
        }
        RenderContext->SetBoundBuffer(TBufferTarget::btArray, 0);
        return kept;
    }

    /// The buffers that the elements went into.
    TVboTypes Filled() const { return FFilled; }

private:
    TShapeCache& FCache;
    bool FStreamed;
    std::vector<uint32_t> FMapped;
    TVboTypes FFilled;
};

bool TShapeCache::GenerateIntoVbo(TShape& shape, const TArraysGenerator& generator)
{
    TMappedRoom room(*this, shape.DynamicGeometry());
    FArrays = generator.GenerateArrays(shape.ArraysSource(), FOptions,
                                       [&room](TElementArray array, size_t bytes) { return room.Map(array, bytes); });
    if (!room.Unmap()) {
        FArrays.reset();
        return false;
    }

    UploadArrays(shape.DynamicGeometry(), room.Filled());
    return true;
}

void TShapeCache::LoadArraysToVbo(TShape& shape, const TArraysGenerator& generator)
{
    FArrays = generator.GenerateArrays(shape.ArraysSource(), FOptions);
    UploadArrays(shape.DynamicGeometry(), {});
}

void TShapeCache::UploadArrays(bool dynamicGeometry, TVboTypes filled)
{
    if (!filled.Contains(TVboType::vtCoordinate))
        Upload(TVboType::vtCoordinate, FArrays->CoordinateArray(), dynamicGeometry);
    if (FArrays->AttributeSize() > 0 && !filled.Contains(TVboType::vtAttribute))
        Upload(TVboType::vtAttribute, FArrays->AttributeArray(), dynamicGeometry);
    if (FArrays->HasIndexes())
        Upload(TVboType::vtIndex, std::as_bytes(FArrays->Indexes()), dynamicGeometry);
    FArrays->FreeData();
}

void TShapeCache::Upload(TVboType type, std::span<const std::byte> data, bool streamed)
{
    TBuffer& buffer = FBuffers[static_cast<size_t>(type)];
    const bool reusable = buffer.Name && buffer.Size == data.size() && buffer.Streamed == streamed;
    if (!buffer.Name)
        buffer.Name = TGLBuffer::Create();

    // Indexes too go in this way, which leaves the current vertex array object alone.
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, buffer.Name);
    if (reusable)
        glBufferSubData(GL_ARRAY_BUFFER, 0, data.size(), data.data());
    else
        glBufferData(GL_ARRAY_BUFFER, data.size(), data.data(), Usage(streamed));
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, 0);

    buffer.Size = data.size();
    buffer.Streamed = streamed;
}

} // namespace tarn
