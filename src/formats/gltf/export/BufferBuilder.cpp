/*
 * Vectors and indices become accessors in three steps: the least and greatest values are taken,
 * the bytes go through AddView, and an accessor that refers to the new view is appended to the
 * document. AddView only ever extends the data of buffer 0, so the offsets of earlier views stay
 * valid.
 */
#include "formats/gltf/export/BufferBuilder.h"

#include "base/stream/ByteOrder.h"

#include <limits>

namespace tarn {

using TGltf::TAccessor;
using TGltf::TBufferView;

TGltf::TIndex TGltfBufferBuilder::AddAccessorVector2(std::span<const TVector2> vectors)
{
    return AddVectors(vectors, TAccessor::TType::Vec2);
}

TGltf::TIndex TGltfBufferBuilder::AddAccessorVector3(std::span<const TVector3> vectors)
{
    return AddVectors(vectors, TAccessor::TType::Vec3);
}

template <int N>
TGltf::TIndex TGltfBufferBuilder::AddVectors(std::span<const TVector<float, N>> vectors, TAccessor::TType type)
{
    // An empty range has no minimum, so this must come before the call of `minmax`.
    if (vectors.empty())
        return TGltf::NoIndex;

    TAccessor accessor;
    accessor.BufferView = AddView(BytesOf(vectors), TBufferView::TTargetType::ArrayBuffer);
    accessor.ComponentType = TAccessor::TComponentType::Float;
    accessor.Type = type;
    accessor.Count = vectors.size();
    for (int axis = 0; axis < N; ++axis) {
        // The projection compares one axis but yields whole vectors, hence the `[axis]` below. For
        // (1, 5) and (3, 2) the bounds become (1, 2) and (3, 5), which need not be a vector of the
        // list.
        const auto [min, max] = std::ranges::minmax(vectors, {}, [&](const auto& vector) { return vector[axis]; });
        accessor.MinArray.push_back(min[axis]);
        accessor.MaxArray.push_back(max[axis]);
    }
    return TGltf::Append(FDocument.Accessors, std::move(accessor));
}

TGltf::TIndex TGltfBufferBuilder::AddAccessorIndices(std::span<const int32_t> indices)
{
    if (indices.empty())
        return TGltf::NoIndex;

    const auto [min, max] = std::ranges::minmax(indices);
    TAccessor accessor;
    accessor.Type = TAccessor::TType::Scalar;
    accessor.Count = indices.size();
    accessor.MinArray = {double(min)};
    accessor.MaxArray = {double(max)};

    // The largest value of a type is forbidden, because it restarts a primitive in some graphics interfaces.
    constexpr auto Target = TBufferView::TTargetType::ElementArrayBuffer;
    // A greatest index of 65534 still takes 16 bits, 65535 takes 32.
    if (max < std::numeric_limits<uint16_t>::max()) {
        accessor.ComponentType = TAccessor::TComponentType::UnsignedShort;
        // The narrowed copy lives until the end of this statement, by which time AddView has
        // copied its bytes.
        accessor.BufferView = AddView(BytesOf(std::vector<uint16_t>(indices.begin(), indices.end())), Target);
    } else {
        accessor.ComponentType = TAccessor::TComponentType::UnsignedInt;
        accessor.BufferView = AddView(BytesOf(indices), Target);
    }
    return TGltf::Append(FDocument.Accessors, std::move(accessor));
}

TGltf::TIndex TGltfBufferBuilder::AddView(std::string_view bytes, TBufferView::TTargetType target)
{
    TGltf::TBuffer& buffer = FDocument.Buffers.empty() ? FDocument.Buffers.emplace_back() : FDocument.Buffers[0];

    TBufferView view;
    view.Buffer = 0;
    // Three 16-bit indices end at byte 6, so the next view starts at 8. The padding counts in the
    // buffer's length, not in that of a view.
    view.ByteOffset = TGltf::AlignTo4(buffer.Data.size());
    view.ByteLength = bytes.size();
    view.Target = target;

    buffer.Data.resize(view.ByteOffset);
    buffer.Data += bytes;
    buffer.ByteLength = buffer.Data.size();
    return TGltf::Append(FDocument.BufferViews, std::move(view));
}

} // namespace tarn
