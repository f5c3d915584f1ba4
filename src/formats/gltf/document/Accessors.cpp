#include "formats/gltf/document/Accessors.h"

#include "base/Log.h"
#include "base/os/MappedFile.h"
#include "base/os/Memory.h"
#include "base/stream/ByteOrder.h"
#include "math/NonFinite.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <span>

namespace tarn::TGltf {
namespace {

using TComponentType = TAccessor::TComponentType;

/// `owner` is the JSON pointer of what reads the data, and `why` says what is wrong with it.
void CheckData(bool condition, std::string_view owner, std::string_view why)
{
    if (!condition)
        throw EGltfInvalidDocument("Invalid document: {} {}", owner, why);
}

/// For an accessor whose elements are of no kind that glTF knows: what reads it is left out, and the rest read.
void CheckDecodable(bool condition, std::string_view owner, std::string_view why)
{
    if (!condition)
        throw EGltfMissingData("Invalid document: {} {}", owner, why);
}

bool KnownComponentType(TComponentType type)
{
    using enum TAccessor::TComponentType;
    return type == SignedByte || type == UnsignedByte || type == SignedShort || type == UnsignedShort ||
           type == UnsignedInt || type == Float;
}

/// Calls `visit` with a zero of the type in which the components are stored.
decltype(auto) VisitComponentType(TComponentType type, auto visit)
{
    switch (type) {
    case TComponentType::SignedByte: return visit(int8_t{});
    case TComponentType::UnsignedByte: return visit(uint8_t{});
    case TComponentType::SignedShort: return visit(int16_t{});
    case TComponentType::UnsignedShort: return visit(uint16_t{});
    case TComponentType::UnsignedInt: return visit(uint32_t{});
    default: return visit(float{});
    }
}

/// How the components of one element lie in memory. Only a matrix has more than one column.
struct TElementLayout {
    TComponentType ComponentType;
    bool Normalized;
    size_t Columns = 1;
    size_t Rows;
    size_t ColumnSize;

    TElementLayout(TAccessor::TType type, TComponentType componentType, bool normalized, std::string_view owner)
        : ComponentType(componentType), Normalized(normalized)
    {
        CheckDecodable(KnownComponentType(componentType), owner,
                       FormatDot("has the component type {}, which glTF does not know", int(componentType)));
        if (type >= TAccessor::TType::Mat2)
            Columns = 2 + size_t(type) - size_t(TAccessor::TType::Mat2);
        Rows = TAccessor::TypeComponentCountTable[size_t(type)] / Columns;
        CheckDecodable(Rows > 0, owner, "has no type that glTF knows");

        ColumnSize = Rows * VisitComponentType(componentType, [](auto stored) { return sizeof(stored); });
        if (Columns > 1)
            ColumnSize = AlignTo4(ColumnSize);
    }

    size_t Size() const { return Columns * ColumnSize; }
};

/// Elements that are known to lie within their buffer.
struct TElements {
    TElementLayout Layout;
    const char* First = nullptr;
    size_t Stride = 0;
    size_t Count = 0;
};

/// `owner` is the JSON pointer of the object that names the view.
TElements LocateElements(const TDocument& document, TIndex viewIndex, uint64_t offset, uint64_t count,
                         const TElementLayout& layout, TElementAlignment alignment, std::string_view owner)
{
    const TBufferView* view = Find(document.BufferViews, viewIndex);
    if (!view)
        throw EGltfInvalidDocument("Invalid GLTF document: {}/bufferView is {}, but there are {} buffer views", owner,
                                   viewIndex, document.BufferViews.size());
    const std::string viewPath = FormatDot("/bufferViews/{}", viewIndex);
    const TBuffer* buffer = Find(document.Buffers, view->Buffer);
    if (!buffer)
        throw EListError("Out of index range: {}/buffer is {}, but there are {} buffers", viewPath, view->Buffer,
                         document.Buffers.size());
    if (count == 0)
        return {layout};

    const std::string bufferPath = FormatDot("/buffers/{}", view->Buffer);
    if (buffer->HasNoData())
        throw EGltfMissingData("Invalid document: {} reads {}, which has no data, as it has no \"uri\"", owner,
                               bufferPath);

    const std::string_view bytes = buffer->Bytes();
    const uint64_t size = bytes.size();
    CheckData(view->ByteOffset <= size, viewPath,
              FormatDot("starts at byte {} of {}, which holds {} bytes", view->ByteOffset, bufferPath, size));
    CheckData(offset <= size - view->ByteOffset, owner,
              FormatDot("starts {} bytes into {}, past the end of {}, which holds {} bytes", offset, viewPath,
                        bufferPath, size));
    const uint64_t start = view->ByteOffset + offset;
    const uint64_t room = std::min(view->ByteLength, size - start);

    // No second element fits with a stride beyond the buffer; the limit keeps the alignment from overflowing.
    uint64_t stride = view->ByteStride == 0 ? layout.Size() : std::min(view->ByteStride, size);
    if (alignment == TElementAlignment::Vertex)
        stride = AlignTo4(stride);

    CheckData(layout.Size() <= room && count - 1 <= (room - layout.Size()) / stride, owner,
              FormatDot("needs {} elements of {} bytes, {} bytes apart, from byte {} of {}, which has room for {} of "
                        "them (its length is {}, and {} holds {} bytes)",
                        count, layout.Size(), stride, offset, viewPath,
                        layout.Size() <= room ? (room - layout.Size()) / stride + 1 : 0, view->ByteLength, bufferPath,
                        size));
    return {layout, bytes.data() + start, stride, count};
}

/// An accessor without a view is all zeros, and no bytes vouch for its count. Those of compressed meshes are like
/// that, and the limit leaves room for them.
constexpr uint64_t AlwaysAllowedWithoutData = 1 << 20;
constexpr uint64_t ElementsPerByte = 16;

uint64_t BytesOfAllBuffers(const TDocument& document)
{
    uint64_t bytes = 0;
    for (const TBuffer& buffer : document.Buffers)
        bytes += buffer.Bytes().size();
    return bytes;
}

void CheckCountWithoutData(const TDocument& document, uint64_t count, std::string_view owner)
{
    if (count <= AlwaysAllowedWithoutData)
        return;

    const uint64_t bytes = BytesOfAllBuffers(document);
    CheckData(count / ElementsPerByte <= bytes, owner,
              FormatDot("has {} elements and no buffer view, more than the {} bytes of all buffers can stand for",
                        count, bytes));
}

/// An integer is truncated, and keeps its low bits.
template <class TScalar, class TStored>
TScalar ConvertComponent(TStored stored, bool normalized)
{
    if constexpr (std::is_integral_v<TStored>) {
        if (normalized)
            return TScalar(std::max(double(stored) / std::numeric_limits<TStored>::max(), -1.0));
    } else if constexpr (std::is_integral_v<TScalar>) {
        return std::abs(stored) < 0x1p63f ? TScalar(int64_t(stored)) : 0;
    }
    return TScalar(stored);
}

template <class TScalar, class TStored>
void ConvertStoredElements(const TElements& elements, char* target)
{
    const TElementLayout layout = elements.Layout;
    for (size_t element = 0; element < elements.Count; ++element) {
        const char* column = elements.First + element * elements.Stride;
        for (size_t c = 0; c < layout.Columns; ++c, column += layout.ColumnSize) {
            for (size_t row = 0; row < layout.Rows; ++row, target += sizeof(TScalar)) {
                const auto stored = LoadValue<TStored>(column + row * sizeof(TStored));
                const auto value = ConvertComponent<TScalar>(stored, layout.Normalized);
                std::memcpy(target, &value, sizeof(value));
            }
        }
    }
}

/// Writes all components, one after another, to the memory at `target`.
template <class TScalar>
void ConvertElements(const TElements& elements, void* target)
{
    const TElementLayout& layout = elements.Layout;
    const bool storedAsWanted = std::is_integral_v<TScalar>
                                    ? layout.ComponentType == TComponentType::UnsignedInt && !layout.Normalized
                                    : layout.ComponentType == TComponentType::Float;
    if (storedAsWanted && elements.Stride == layout.Size()) {
        std::memcpy(target, elements.First, elements.Count * elements.Stride);
        return;
    }

    VisitComponentType(layout.ComponentType, [&]<class TStored>(TStored) {
        ConvertStoredElements<TScalar, TStored>(elements, static_cast<char*>(target));
    });
}

template <class TScalar>
std::vector<TScalar> ScalarsOf(const TElements& elements)
{
    std::vector<TScalar> scalars(elements.Count * elements.Layout.Columns * elements.Layout.Rows);
    ConvertElements<TScalar>(elements, scalars.data());
    return scalars;
}

/// Appends the components of all elements to `items`, the last item filled up with zeros, so that the room is written
/// only once. They pass through a small buffer, as a vector grows only by items that are already made.
template <class TScalar, class TItem>
void AppendElements(const TElements& elements, std::vector<TItem>& items)
{
    constexpr size_t ScalarsPerItem = sizeof(TItem) / sizeof(TScalar); // NOLINT(bugprone-sizeof-expression)
    constexpr size_t BufferBytes = 12 << 10;
    static_assert(BufferBytes % sizeof(TItem) == 0);
    const size_t elementScalars = elements.Layout.Columns * elements.Layout.Rows;
    // A whole number of items, so that only the last piece may end within one.
    const size_t pieceElements =
        std::max<size_t>(1, BufferBytes / (elementScalars * sizeof(TScalar) * ScalarsPerItem)) * ScalarsPerItem;
    if (pieceElements * elementScalars * sizeof(TScalar) > BufferBytes)
        throw EInternalError("Elements too large for their buffer");

    std::array<TItem, BufferBytes / sizeof(TItem)> buffer;
    for (size_t first = 0; first < elements.Count; first += pieceElements) {
        TElements piece = elements;
        piece.First += first * elements.Stride;
        piece.Count = std::min(pieceElements, elements.Count - first);
        ConvertElements<TScalar>(piece, buffer.data());

        const size_t bytes = piece.Count * elementScalars * sizeof(TScalar);
        const size_t count = (bytes + sizeof(TItem) - 1) / sizeof(TItem);
        std::memset(reinterpret_cast<char*>(buffer.data()) + bytes, 0, count * sizeof(TItem) - bytes);
        items.insert(items.end(), buffer.begin(), buffer.begin() + count);
    }
}

template <class TScalar>
void ApplySparse(const TDocument& document, const TAccessor& accessor, TElementAlignment alignment, void* target,
                 std::string_view owner)
{
    const TAccessor::TSparse& sparse = accessor.Sparse;
    const std::string indicesPath = FormatDot("{}/sparse/indices", owner);
    const std::string valuesPath = FormatDot("{}/sparse/values", owner);
    const auto indices =
        ScalarsOf<int32_t>(LocateElements(document, sparse.Indices.BufferView, sparse.Indices.ByteOffset, sparse.Count,
                                          {TAccessor::TType::Scalar, sparse.Indices.ComponentType, false, indicesPath},
                                          TElementAlignment::Packed, indicesPath));
    const auto values = ScalarsOf<TScalar>(
        LocateElements(document, sparse.Values.BufferView, sparse.Values.ByteOffset, sparse.Count,
                       {accessor.Type, accessor.ComponentType, accessor.Normalized, owner}, alignment, valuesPath));

    const size_t components = TAccessor::TypeComponentCountTable[size_t(accessor.Type)];
    const size_t elementSize = components * sizeof(TScalar);
    for (size_t i = 0; i < indices.size(); ++i) {
        CheckData(indices[i] >= 0 && uint64_t(indices[i]) < accessor.Count, indicesPath,
                  FormatDot("holds {}, outside the accessor's {} elements", indices[i], accessor.Count));
        std::memcpy(static_cast<char*>(target) + indices[i] * elementSize, &values[i * components], elementSize);
    }
}

/// glTF has no infinities or NaNs, and a model written with them could not be read again: they become 0, with a
/// warning, as in every other format. The first pass only looks, so that the common case costs little.
void ReplaceNonFinite(std::span<float> values, std::string_view owner)
{
    bool any = false;
    for (const float value : values)
        any |= (std::bit_cast<uint32_t>(value) & 0x7F800000u) == 0x7F800000u;
    if (any)
        WarnOfNonFinite("glTF", ZeroNonFinite(values), owner);
}

} // namespace

void CheckAccessorsWithoutData(const TDocument& document)
{
    constexpr uint64_t Unbounded = std::numeric_limits<uint64_t>::max();
    uint64_t count = 0;
    for (const TAccessor& accessor : document.Accessors)
        if (accessor.BufferView < 0)
            count = accessor.Count > Unbounded - count ? Unbounded : count + accessor.Count;
    if (count <= AlwaysAllowedWithoutData)
        return;

    const uint64_t bytes = BytesOfAllBuffers(document);
    if (count / ElementsPerByte > bytes)
        throw EGltfInvalidDocument(
            "Invalid document: the accessors without a buffer view have {} elements in all, more "
            "than the {} bytes of all buffers can stand for",
            count, bytes);
}

template <class TItem>
std::vector<TItem> DecodeAccessor(const TDocument& document, const TAccessor& accessor, TElementAlignment alignment)
{
    using TScalar = std::conditional_t<std::is_integral_v<TItem>, TItem, float>;
    constexpr size_t ScalarsPerItem = sizeof(TItem) / sizeof(TScalar); // NOLINT(bugprone-sizeof-expression): 1 or more

    const std::string owner = PathOf("accessors", document.Accessors, accessor);
    std::optional<TElements> elements;
    if (accessor.BufferView < 0)
        CheckCountWithoutData(document, accessor.Count, owner);
    else
        elements =
            LocateElements(document, accessor.BufferView, accessor.ByteOffset, accessor.Count,
                           {accessor.Type, accessor.ComponentType, accessor.Normalized, owner}, alignment, owner);

    const size_t scalars = accessor.Count * TAccessor::TypeComponentCountTable[size_t(accessor.Type)];
    const size_t itemCount = (scalars + ScalarsPerItem - 1) / ScalarsPerItem;
    std::vector<TItem> items;
    if (elements) {
        ReserveLarge(items, itemCount);
        AppendElements<TScalar>(*elements, items);
        // Few accessors share their bytes, and those that do find them again in the file.
        if (elements->Count > 0)
            TMappedFile::ReleasePages(
                {elements->First, (elements->Count - 1) * elements->Stride + elements->Layout.Size()});
    }
    // A view holds all elements, so there are items to fill up only without one.
    items.resize(itemCount);
    if (accessor.Sparse.Count > 0)
        ApplySparse<TScalar>(document, accessor, alignment, items.data(), owner);

    items.resize(scalars / ScalarsPerItem);
    if constexpr (!std::is_integral_v<TScalar>) {
        if (accessor.ComponentType == TComponentType::Float)
            ReplaceNonFinite({reinterpret_cast<float*>(items.data()), items.size() * ScalarsPerItem}, owner);
    }
    return items;
}

template std::vector<int32_t> DecodeAccessor(const TDocument&, const TAccessor&, TElementAlignment);
template std::vector<float> DecodeAccessor(const TDocument&, const TAccessor&, TElementAlignment);
template std::vector<TVector2> DecodeAccessor(const TDocument&, const TAccessor&, TElementAlignment);
template std::vector<TVector3> DecodeAccessor(const TDocument&, const TAccessor&, TElementAlignment);
template std::vector<TVector4> DecodeAccessor(const TDocument&, const TAccessor&, TElementAlignment);
template std::vector<TMatrix4> DecodeAccessor(const TDocument&, const TAccessor&, TElementAlignment);

} // namespace tarn::TGltf
