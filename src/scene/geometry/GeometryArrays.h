#pragma once

#include "base/Delegate.h"
#include "glbase/RenderEnums.h"
#include "math/Matrix.h"
#include "math/ShapeTriangle.h"
#include "math/Vector.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarn {

enum class TGeometryPrimitive {
    gpTriangles,
    gpTriangleFan,
    gpTriangleStrip,
    gpLineStrip,
    gpLineLoop,
    gpLines,
    gpPoints
};

enum class TColorPerVertexType { ctNone, ctRgb, ctRgbAlpha };

/// All but the first are computed while drawing, and take no room in the arrays.
enum class TTextureCoordinateGeneration {
    tgExplicit,
    tgBounds2d,
    tgBounds3d,
    tgSphereMap,
    tgCoord,
    tgCoordEye,
    tgCameraSpaceNormal,
    tgWorldSpaceNormal,
    tgCameraSpaceReflectionVector,
    tgWorldSpaceReflectionVector,
    tgProjection,
    tgMirrorPlane,
};

enum class TGeometryAttribType { atFloat, atVector2, atVector3, atVector4, atMatrix3, atMatrix4 };

/// Component k of a texture coordinate is the value of plane k at the vertex, in the shape's coordinates.
using TTextureGenerationVectors = std::array<TVector4, 3>;

/// Bound to a light or a viewpoint, which it does not hold.
using TProjectorMatrixFunction = TDelegate<TMatrix4()>;

/// The coordinates of one texture unit.
struct TGeometryTexCoord {
    TTextureCoordinateGeneration Generation = TTextureCoordinateGeneration::tgExplicit;
    /// For tgBounds2d and tgBounds3d.
    TTextureGenerationVectors GenerationBoundsVector = {};
    /// For tgProjection; empty when the projector is missing.
    TProjectorMatrixFunction GenerationProjectorMatrix = {};
    /// 2, 3 or 4.
    int Dimensions = 2;
    /// For tgExplicit: in bytes, within an element of the attribute array.
    uint32_t Offset = 0;

    bool IsExplicit() const { return Generation == TTextureCoordinateGeneration::tgExplicit; }
};

/// An attribute of a custom shader.
struct TGeometryAttrib {
    std::string Name;
    /// The engine's own, rather than declared by the model.
    bool Internal = false;
    TGeometryAttribType AType = TGeometryAttribType::atFloat;
    /// In bytes, within an element of the attribute array.
    uint32_t Offset = 0;
};

enum class TElementArray { eaCoordinates, eaAttributes };

/// Room for `bytes` of one element array, or an empty span to have the arrays allocate it. The room holds zeros, is
/// not the arrays', and must stay valid as long as they use it, until `FreeData`. A renderer thus has the elements
/// written straight into the memory of its buffers.
using TElementRoom = std::function<std::span<std::byte>(TElementArray array, size_t bytes)>;

/// One component of all elements of an interleaved array.
template <class T>
struct TInterleaved {
    std::byte* First = nullptr;
    size_t Stride = 0;

    T& operator[](size_t element) const { return *reinterpret_cast<T*>(First + element * Stride); }
};

/// The vertices of a shape, laid out as OpenGL takes them: a coordinate array with position, normal and perhaps
/// tangent, and an attribute array with all else. The positions and normals may instead be borrowed: read where the
/// geometry holds them, one for each element, rather than copied.
///
/// Components are added first; `SetCount` then makes the elements. Access to elements checks nothing.
class TGeometryArrays {
public:
    TGeometryPrimitive Primitive = TGeometryPrimitive::gpTriangles;
    /// The lengths of the strips, fans or polylines, which follow each other in the indexes, or else in the elements.
    /// Without it all vertices are one run.
    std::optional<std::vector<uint32_t>> Counts;
    /// For each vertex that is drawn, the face that it came from. Empty unless asked for, and for some geometries.
    std::vector<TFaceIndex> Faces;
    /// Element i is point i of the geometry, so that an animation can overwrite the positions in place.
    bool CoordinatePreserveGeometryOrder = false;
    bool CullFace = false;
    bool FrontFaceCcw = false;
    /// When set, the shape is drawn in this colour, without lighting.
    std::optional<TVector4> ForcedUnlitColor;
    /// The fog coordinates are the geometry's own, rather than distances into volumetric fog.
    bool FogDirectValues = false;

    // Adding components. Each goes to the end of its element; a repeated request changes nothing, except for a colour.

    void AddTangent();
    void AddColor(TColorMode mode, bool withAlpha);
    void AddFogCoord();
    void AddSkinWeights0();
    void AddSkinJoints0();
    /// Raises when the unit exists in another form. The result is valid until the next unit is added.
    TGeometryTexCoord& AddTexCoord(TTextureCoordinateGeneration generation, int dimensions, size_t textureUnit);
    TGeometryTexCoord& AddTexCoordGenerated(TTextureCoordinateGeneration generation, size_t textureUnit);
    /// An explicit unit gets room of its own, which has to be filled too.
    void AddTexCoordCopy(size_t newTextureUnit, size_t existingTextureUnit);
    /// Raises when the name exists in another form. The result is valid until the next attribute is added.
    const TGeometryAttrib& AddGLSLAttribute(TGeometryAttribType type, std::string_view name, bool internal);
    /// Takes the component out of the elements, to be read from `items` where they lie, which must stay as they are
    /// while the arrays are used and hold at least an item for each element. Before `SetCount`.
    void BorrowPositions(std::span<const TVector3> items);
    void BorrowNormals(std::span<const TVector3> items);
    /// Takes the normals out of the elements: each triangle is lit by its own plane, which the renderer finds as it
    /// draws, and a walk over the triangles from their corners. Before `SetCount`.
    void SetFlatFaces();
    bool FlatFaces() const { return FFlatFaces; }

    // The layout, in bytes. An offset is missing when its component is.

    uint32_t CoordinateSize() const { return FCoordinateSize; }
    std::optional<uint32_t> PositionOffset() const { return FPositionOffset; }
    std::optional<uint32_t> NormalOffset() const { return FNormalOffset; }
    uint32_t AttributeSize() const { return FAttributeSize; }
    std::optional<uint32_t> TangentOffset() const { return FTangentOffset; }
    TColorPerVertexType ColorType() const { return FColorType; }
    TColorMode ColorMode() const { return FColorMode; }
    uint32_t ColorOffset() const { return FColorOffset; }
    std::optional<uint32_t> FogCoordOffset() const { return FFogCoordOffset; }
    std::optional<uint32_t> SkinWeights0Offset() const { return FSkinWeights0Offset; }
    std::optional<uint32_t> SkinJoints0Offset() const { return FSkinJoints0Offset; }
    /// By texture unit.
    std::span<const std::optional<TGeometryTexCoord>> TexCoords() const { return FTexCoords; }
    std::span<const TGeometryAttrib> Attribs() const { return FAttribs; }
    /// Raises when there is none of that name.
    const TGeometryAttrib& GLSLAttribute(std::string_view name) const;

    // The elements and the indexes into them.

    /// Makes the elements, all zeros, in room of their own or in that which `room` gives. Once only.
    void SetCount(size_t count, const TElementRoom& room = {});
    size_t Count() const { return FCount; }

    void SetIndexes(std::vector<uint32_t> indexes);
    bool HasIndexes() const { return FIndexesCount.has_value(); }
    size_t IndexesCount() const { return FIndexesCount.value_or(0); }
    std::span<const uint32_t> Indexes() const { return FIndexes; }
    /// What glDrawElements takes: an address, or after `FreeData` an offset into the bound buffer.
    const void* IndexesPtr(size_t first) const;

    /// How many vertices a walk over the arrays meets, and the element of each.
    size_t VerticesCount() const { return FIndexesCount.value_or(FCount); }
    size_t ElementOfVertex(size_t vertex) const { return HasIndexes() ? FIndexes[vertex] : vertex; }

    std::span<const std::byte> CoordinateArray() const { return FCoordinateArray.Bytes; }
    std::span<const std::byte> AttributeArray() const { return FAttributeArray.Bytes; }

    /// The component at an offset, for writing.
    template <class T>
    TInterleaved<T> Coordinates(uint32_t offset)
    {
        return {FCount ? FCoordinateArray.Bytes.data() + offset : nullptr, FCoordinateSize};
    }
    template <class T>
    TInterleaved<T> Attributes(uint32_t offset)
    {
        return {FCount ? FAttributeArray.Bytes.data() + offset : nullptr, FAttributeSize};
    }

    /// What the component was borrowed from; empty where it is in the elements, or where there are no normals.
    std::span<const TVector3> BorrowedPositions() const { return FBorrowedPositions; }
    std::span<const TVector3> BorrowedNormals() const { return FBorrowedNormals; }

    const TVector3& Position(size_t element) const
    {
        return FPositionOffset ? Coordinate<TVector3>(*FPositionOffset, element) : FBorrowedPositions[element];
    }
    /// Not for flat faces, whose elements have no normals.
    const TVector3& Normal(size_t element) const
    {
        return FNormalOffset ? Coordinate<TVector3>(*FNormalOffset, element) : FBorrowedNormals[element];
    }
    const TVector4& Tangent(size_t element) const { return Coordinate<TVector4>(*FTangentOffset, element); }
    /// Widened to four dimensions. A unit generated from the shape's box or coordinates is computed from the position,
    /// as the renderer does; (0, 0, 0, 1) when the unit is missing or generated otherwise.
    TVector4 TexCoord(size_t textureUnit, size_t element) const;

    template <class T>
    const T& Attribute(uint32_t offset, size_t element) const
    {
        return *reinterpret_cast<const T*>(&FAttributeArray.Bytes[element * FAttributeSize + offset]);
    }

    /// Drops the elements, indexes and faces once they are uploaded. The layout and all counts stay.
    void FreeData();
    bool DataFreed() const { return FDataFreed; }

private:
    template <class T>
    const T& Coordinate(uint32_t offset, size_t element) const
    {
        return *reinterpret_cast<const T*>(&FCoordinateArray.Bytes[element * FCoordinateSize + offset]);
    }

    /// Returns the offset of the new component.
    uint32_t AppendAttribute(size_t size);
    void Borrow(std::optional<uint32_t>& offset, std::span<const TVector3>& borrowed, std::span<const TVector3> items);

    struct TFree {
        void operator()(std::byte* block) const;
    };
    /// Elements in memory of the arrays' own, or in room given to them.
    struct TElementBlock {
        std::unique_ptr<std::byte, TFree> Owned;
        std::span<std::byte> Bytes;

        void Allocate(TElementArray array, size_t bytes, const TElementRoom& room);
    };

    size_t FCount = 0;
    TElementBlock FCoordinateArray;
    TElementBlock FAttributeArray;
    std::vector<uint32_t> FIndexes;
    std::optional<size_t> FIndexesCount;
    bool FDataFreed = false;

    uint32_t FCoordinateSize = 2 * sizeof(TVector3);
    std::optional<uint32_t> FPositionOffset = 0;
    std::optional<uint32_t> FNormalOffset = sizeof(TVector3);
    std::span<const TVector3> FBorrowedPositions;
    std::span<const TVector3> FBorrowedNormals;
    bool FFlatFaces = false;
    uint32_t FAttributeSize = 0;
    std::optional<uint32_t> FTangentOffset;
    TColorPerVertexType FColorType = TColorPerVertexType::ctNone;
    TColorMode FColorMode = TColorMode::cmReplace;
    uint32_t FColorOffset = 0;
    std::optional<uint32_t> FFogCoordOffset;
    std::optional<uint32_t> FSkinWeights0Offset;
    std::optional<uint32_t> FSkinJoints0Offset;
    std::vector<std::optional<TGeometryTexCoord>> FTexCoords;
    std::vector<TGeometryAttrib> FAttribs;
};

} // namespace tarn
