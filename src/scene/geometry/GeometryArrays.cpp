/*
 * Lays out the elements of a shape's arrays and holds their memory. Adding a component only grows
 * a running element size and records the offset where the component starts; SetCount then
 * multiplies the sizes by the count and obtains zeroed memory. The layout must therefore be
 * complete, borrowing included, before SetCount. FreeData later drops the data but keeps layout
 * and counts, which drawing from uploaded buffers still needs.
 */
#include "scene/geometry/GeometryArrays.h"

#include "base/Errors.h"
#include "base/os/Memory.h"
#include "math/Plane.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace tarn {
namespace {

struct TAttribTypeInfo {
    std::string_view GLSLName;
    size_t Size;
};

TAttribTypeInfo InfoOf(TGeometryAttribType type)
{
    // The rows follow the order of TGeometryAttribType, whose value is the index here. Sizes are
    // in bytes, matrices tightly packed: mat3 is 9 floats, so 36.
    constexpr TAttribTypeInfo infos[] = {{"float", 4}, {"vec2", 8},  {"vec3", 12},
                                         {"vec4", 16}, {"mat3", 36}, {"mat4", 64}};
    return infos[size_t(type)];
}

template <class T>
void Release(std::vector<T>& list)
{
    // Assigning a new vector gives the memory back, where clear() would keep the capacity.
    list = std::vector<T>();
}

} // namespace

uint32_t TGeometryArrays::AppendAttribute(size_t size)
{
    // The old size is the new component's offset: at size 12, adding 8 bytes returns 12 and leaves
    // 20.
    return std::exchange(FAttributeSize, uint32_t(FAttributeSize + size));
}

void TGeometryArrays::AddTangent()
{
    // Tangents join the coordinate array: after position and normal, the offset is 24 and the size
    // becomes 40.
    if (!FTangentOffset)
        FTangentOffset = std::exchange(FCoordinateSize, uint32_t(FCoordinateSize + sizeof(TVector4)));
}

void TGeometryArrays::AddColor(TColorMode mode, bool withAlpha)
{
    FColorMode = mode;
    FColorType = withAlpha ? TColorPerVertexType::ctRgbAlpha : TColorPerVertexType::ctRgb;
    FColorOffset = AppendAttribute(withAlpha ? sizeof(TVector4) : sizeof(TVector3));
}

void TGeometryArrays::AddFogCoord()
{
    if (!FFogCoordOffset)
        FFogCoordOffset = AppendAttribute(sizeof(float));
}

void TGeometryArrays::AddSkinWeights0()
{
    if (!FSkinWeights0Offset)
        FSkinWeights0Offset = AppendAttribute(sizeof(TVector4));
}

void TGeometryArrays::AddSkinJoints0()
{
    if (!FSkinJoints0Offset)
        FSkinJoints0Offset = AppendAttribute(sizeof(TVector4));
}

TGeometryTexCoord& TGeometryArrays::AddTexCoord(TTextureCoordinateGeneration generation, int dimensions,
                                                size_t textureUnit)
{
    // Units may come in any order. Asking for unit 2 first leaves units 0 and 1 without a value.
    if (textureUnit >= FTexCoords.size())
        FTexCoords.resize(textureUnit + 1);

    std::optional<TGeometryTexCoord>& unit = FTexCoords[textureUnit];
    if (!unit) {
        unit = TGeometryTexCoord{.Generation = generation, .Dimensions = dimensions};
        if (unit->IsExplicit())
            unit->Offset = AppendAttribute(dimensions * sizeof(float));
    } else if (unit->Dimensions != dimensions) {
        throw EError("Texture unit {} is already allocated but for {}-dimensional tex coords (while {} requested)",
                     textureUnit, unit->Dimensions, dimensions);
    } else if (unit->Generation != generation) {
        throw EError("Texture unit {} is already allocated but for different tex coords generation method",
                     textureUnit);
    }
    return *unit;
}

TGeometryTexCoord& TGeometryArrays::AddTexCoordGenerated(TTextureCoordinateGeneration generation, size_t textureUnit)
{
    // One fixed number of dimensions lets repeated requests for a generated unit agree; TexCoord
    // reads Dimensions only for explicit units.
    return AddTexCoord(generation, 2, textureUnit);
}

void TGeometryArrays::AddTexCoordCopy(size_t newTextureUnit, size_t existingTextureUnit)
{
    // A copy, not a reference, since AddTexCoord may resize the list and move its units. The
    // existing unit must be present.
    const TGeometryTexCoord existing = *FTexCoords[existingTextureUnit];
    TGeometryTexCoord& copy = AddTexCoord(existing.Generation, existing.Dimensions, newTextureUnit);
    copy.GenerationBoundsVector = existing.GenerationBoundsVector;
    copy.GenerationProjectorMatrix = existing.GenerationProjectorMatrix;
}

const TGeometryAttrib& TGeometryArrays::AddGLSLAttribute(TGeometryAttribType type, std::string_view name, bool internal)
{
    const auto existing = std::ranges::find(FAttribs, name, &TGeometryAttrib::Name);
    if (existing == FAttribs.end()) {
        FAttribs.push_back({std::string(name), internal, type, AppendAttribute(InfoOf(type).Size)});
        return FAttribs.back();
    }

    if (existing->AType != type)
        throw EError("GLSL attribute \"{}\" is already allocated but for different type ({}) than currently "
                     "requested ({})",
                     name, InfoOf(existing->AType).GLSLName, InfoOf(type).GLSLName);
    if (existing->Internal != internal)
        throw EError("GLSL attribute \"{}\" is already allocated but for different internal ({}) than currently "
                     "requested ({})",
                     name, existing->Internal ? "True" : "False", internal ? "True" : "False");
    return *existing;
}

void TGeometryArrays::BorrowPositions(std::span<const TVector3> items)
{
    Borrow(FPositionOffset, FBorrowedPositions, items);
}

void TGeometryArrays::BorrowNormals(std::span<const TVector3> items)
{
    Borrow(FNormalOffset, FBorrowedNormals, items);
}

void TGeometryArrays::SetFlatFaces()
{
    // The empty span leaves no normals to read, and the flag keeps SetCount from demanding them.
    Borrow(FNormalOffset, FBorrowedNormals, {});
    FFlatFaces = true;
}

void TGeometryArrays::Borrow(std::optional<uint32_t>& offset, std::span<const TVector3>& borrowed,
                             std::span<const TVector3> items)
{
    // Removing a component shifts offsets and shrinks the stride, which would misplace elements
    // already written.
    if (FCount != 0 || FDataFreed)
        throw EInternalError("Components are borrowed before the elements are made");
    borrowed = items;
    // A component that is already out only gets its new span; the size must not shrink twice.
    if (!offset)
        return;

    // The components after it move up into its room.
    const uint32_t removed = *std::exchange(offset, std::nullopt);
    // With a tangent present, borrowing the normals removes offset 12: the tangent moves from 24
    // to 12, and the size falls from 40 to 28.
    for (std::optional<uint32_t>* other : {&FPositionOffset, &FNormalOffset, &FTangentOffset}) {
        if (*other && **other > removed)
            **other -= sizeof(TVector3);
    }
    FCoordinateSize -= sizeof(TVector3);
}

const TGeometryAttrib& TGeometryArrays::GLSLAttribute(std::string_view name) const
{
    const auto attrib = std::ranges::find(FAttribs, name, &TGeometryAttrib::Name);
    if (attrib == FAttribs.end())
        throw EError("GLSL attribute \"{}\" is not allocated", name);
    return *attrib;
}

void TGeometryArrays::TFree::operator()(std::byte* block) const
{
    // The block comes from calloc, so delete would not match it.
    std::free(block);
}

void TGeometryArrays::TElementBlock::Allocate(TElementArray array, size_t bytes, const TElementRoom& room)
{
    // The size is zero when there are no elements, or when nothing is left in them, as with
    // positions and normals both borrowed and no tangent. The room is then not asked for.
    if (bytes == 0)
        return;
    if (room)
        Bytes = room(array, bytes);
    // Reached without a room, or when the room declined with an empty span.
    if (Bytes.empty()) {
        // A large block comes zeroed from the system, and so is touched first where it is filled.
        Owned.reset(static_cast<std::byte*>(std::calloc(bytes, 1)));
        if (!Owned)
            throw std::bad_alloc();
        PreferHugePages(Owned.get(), bytes);
        Bytes = {Owned.get(), bytes};
    } else if (Bytes.size() != bytes) {
        throw EInternalError("Room of the wrong size given for elements");
    }
}

void TGeometryArrays::SetCount(size_t count, const TElementRoom& room)
{
    if (FCount != 0 || FDataFreed)
        throw EInternalError("The elements of arrays are made once");
    // Position and Normal index the borrowed spans unchecked, so each needs an item for every
    // element. Flat faces have no normals to count.
    if ((!FPositionOffset && FBorrowedPositions.size() < count) ||
        (!FNormalOffset && !FFlatFaces && FBorrowedNormals.size() < count))
        throw EInternalError("Fewer borrowed items than elements");
    FCoordinateArray.Allocate(TElementArray::eaCoordinates, count * FCoordinateSize, room);
    FAttributeArray.Allocate(TElementArray::eaAttributes, count * FAttributeSize, room);
    // Set last, so the count stays 0 if an allocation throws.
    FCount = count;
}

void TGeometryArrays::SetIndexes(std::vector<uint32_t> indexes)
{
    // Read before the move empties the vector. The count is stored apart because it must outlive
    // the indexes.
    FIndexesCount = indexes.size();
    FIndexes = std::move(indexes);
}

const void* TGeometryArrays::IndexesPtr(size_t first) const
{
    // The offset is in bytes: a first index of 6 gives 24.
    return FDataFreed ? reinterpret_cast<const void*>(first * sizeof(uint32_t)) : FIndexes.data() + first;
}

TVector4 TGeometryArrays::TexCoord(size_t textureUnit, size_t element) const
{
    // These defaults widen a shorter coordinate: an explicit 2D (u, v) becomes (u, v, 0, 1).
    TVector4 result(0, 0, 0, 1);
    if (textureUnit >= FTexCoords.size())
        return result;

    const auto& unit = FTexCoords[textureUnit];
    if (!unit)
        return result;
    using enum TTextureCoordinateGeneration;
    switch (unit->Generation) {
    case tgExplicit:
        for (int i = 0; i < unit->Dimensions; ++i)
            result[i] = Attribute<float>(uint32_t(unit->Offset + i * sizeof(float)), element);
        break;
    case tgBounds2d:
    case tgBounds3d:
        // Two planes fill x and y only, three fill z as well; w stays 1.
        for (int i = 0; i < (unit->Generation == tgBounds2d ? 2 : 3); ++i)
            result[i] = float(PlaneValue(unit->GenerationBoundsVector[i], Position(element)));
        break;
    case tgCoord: result = Vector4(Position(element), 1); break;
    default: break;
    }
    return result;
}

void TGeometryArrays::FreeData()
{
    // From here on IndexesPtr gives buffer offsets, and SetCount and borrowing are refused.
    FDataFreed = true;
    // Frees memory of the arrays' own; room that was given is merely no longer referred to.
    FCoordinateArray = {};
    FAttributeArray = {};
    Release(FIndexes);
    Release(Faces);
    // The geometry may now change or free its items, as nothing here points at them any more.
    FBorrowedPositions = {};
    FBorrowedNormals = {};
}

} // namespace tarn
