#include "renderer/cache/ShapeCache.h"

#include "glbase/GLFeatures.h"
#include "glbase/RenderContext.h"
#include "scene/shapes/Shape.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

#include <epoxy/gl.h>

namespace tarn {

namespace {

/// What arrays have to be made for to serve both. Otherwise two passes could have them regenerated in turn.
TArraysOptions Combined(TArraysOptions needs, const TArraysOptions& earlier)
{
    needs.TexCoordsNeeded = std::max(needs.TexCoordsNeeded, earlier.TexCoordsNeeded);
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
    FTransform = shape.Transformation().Transform;
    FArrays = generator.GenerateArrays(shape.ArraysSource(), FOptions);

    // Even moved points alone may change the indexes, since a concave face is triangulated anew.
    if (GLFeatures->VertexBufferObject)
        LoadArraysToVbo(shape.DynamicGeometry());
    FVboToReload = {};
    VaoSetup.ProgramSerial = 0;
}

bool TShapeCache::Serves(const TShape& shape, const TArraysOptions& needs) const
{
    const bool lostWithContext = FArrays && FArrays->DataFreed() && Vbo(TVboType::vtCoordinate) == 0;
    if (!FArrays || lostWithContext || needs.TexCoordsNeeded > FOptions.TexCoordsNeeded)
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
    const TBuffer& buffer = FBuffers[static_cast<size_t>(TVboType::vtCoordinate)];
    if (FVboToReload != TVboTypes(TVboType::vtCoordinate) || !buffer.Streamed || FOptions.FogVolumetric ||
        !FArrays->CoordinatePreserveGeometryOrder)
        return false;

    TAbstractGeometryNode& geometry = shape.Geometry();
    const std::span<const TVector3> points = geometry.InternalCoordinates(shape.State()).Points;
    const TMFVec3f* normalField = geometry.InternalNormal();
    const TMFVec4f* tangentField = geometry.InternalTangent();
    const auto normals = normalField ? normalField->Items() : std::span<const TVector3>();
    const auto tangents = tangentField ? tangentField->Items() : std::span<const TVector4>();

    const size_t count = FArrays->Count();
    const std::optional<uint32_t> tangentOffset = FArrays->TangentOffset();
    if (count == 0 || points.size() != count || normals.size() != count || (tangentOffset && tangents.size() != count))
        return false;

    // Kept for its memory: an animation comes here in every frame.
    static std::vector<std::byte> block;
    block.resize(buffer.Size);
    for (size_t i = 0; i < count; ++i) {
        std::byte* element = &block[i * FArrays->CoordinateSize()];
        std::memcpy(element + TGeometryArrays::PositionOffset, &points[i], sizeof(TVector3));
        std::memcpy(element + TGeometryArrays::NormalOffset, &normals[i], sizeof(TVector3));
        if (tangentOffset)
            std::memcpy(element + *tangentOffset, &tangents[i], sizeof(TVector4));
    }

    Upload(TVboType::vtCoordinate, block, true);
    FVboToReload = {};
    return true;
}

void TShapeCache::LoadArraysToVbo(bool dynamicGeometry)
{
    Upload(TVboType::vtCoordinate, FArrays->CoordinateArray(), dynamicGeometry);
    if (FArrays->AttributeSize() > 0)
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
        glBufferData(GL_ARRAY_BUFFER, data.size(), data.data(), streamed ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, 0);

    buffer.Size = data.size();
    buffer.Streamed = streamed;
}

} // namespace tarn
