#pragma once

#include "base/EnumSet.h"
#include "glbase/GLName.h"
#include "glbase/VertexArrayObject.h"
#include "scene/geometry/ArraysGenerator.h"
#include "scene/geometry/GeometryArrays.h"

namespace tarn {

class TShape;

enum class TVboType { vtCoordinate, vtAttribute, vtIndex };
using TVboTypes = TEnumSet<TVboType>;
constexpr TVboTypes AllVboTypes = {TVboType::vtCoordinate, TVboType::vtAttribute, TVboType::vtIndex};

/// What the attributes of a vertex array object were last set up for.
struct TVaoSetup {
    const TRenderContext* Context = nullptr;
    /// 0 when they have to be set up again.
    uint64_t ProgramSerial = 0;
    /// A bit for each location that may be enabled.
    uint64_t EnabledLocations = 0;
};

/// The arrays of a geometry, and the buffers that they were uploaded to. Shapes that draw the same may share one.
class TShapeCache {
public:
    void InvalidateVertexData(TVboTypes changed) { FVboToReload += changed; }

    /// Generates and uploads the arrays if they are missing, are out of date, or lack something that `needs` asks for.
    void Update(TShape& shape, const TArraysGenerator& generator, const TArraysOptions& needs);

    /// After `Update`. Where shapes draw from buffers, only the layout is left of them.
    const TGeometryArrays& Arrays() const { return *FArrays; }
    /// 0 where shapes draw from memory.
    uint32_t Vbo(TVboType type) const { return FBuffers[static_cast<size_t>(type)].Name; }

    TVertexArrayObject Vao;
    TVaoSetup VaoSetup;

private:
    struct TBuffer {
        TGLBuffer Name;
        /// In bytes.
        size_t Size = 0;
        bool Streamed = false;
    };

    bool Serves(TShape& shape, const TArraysOptions& needs) const;
    /// Rewrites positions, normals and tangents in place, if they are all that changed and the geometry has them
    /// ready.
    bool FastUpdateArrays(TShape& shape);
    class TMappedRoom;

    /// Has the elements written straight into the buffers; false when the driver lost them.
    bool GenerateIntoVbo(TShape& shape, const TArraysGenerator& generator);
    void LoadArraysToVbo(TShape& shape, const TArraysGenerator& generator);
    /// Those arrays that are not yet in their buffers, and then frees them.
    void UploadArrays(bool dynamicGeometry, TVboTypes filled);
    void Upload(TVboType type, std::span<const std::byte> data, bool streamed);

    std::optional<TGeometryArrays> FArrays;
    /// What the arrays were made for. The transformation matters only to volumetric fog.
    TArraysOptions FOptions;
    TMatrix4 FTransform;
    /// Made for a geometry that changes often, and so rewritten in place where it can be.
    bool FDynamic = false;

    TVboTypes FVboToReload = AllVboTypes;
    std::array<TBuffer, 3> FBuffers;
};

} // namespace tarn
