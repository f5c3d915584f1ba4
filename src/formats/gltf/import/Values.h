#pragma once

#include "base/json/Json.h"
#include "formats/gltf/document/Accessors.h"

// The small readings that the steps of the import share.

namespace tarn {

/// Null, with a warning, when there is no such accessor.
const TGltf::TAccessor* GetAccessor(const TGltf::TDocument& document, TGltf::TIndex index);

/// Empty, with a warning, when there is no such accessor.
template <class TItem>
std::vector<TItem> ReadAccessor(const TGltf::TDocument& document, TGltf::TIndex index)
{
    const TGltf::TAccessor* accessor = GetAccessor(document, index);
    return accessor ? TGltf::DecodeAccessor<TItem>(document, *accessor) : std::vector<TItem>();
}

/// From a quaternion to an axis with an angle.
TVector4 RotationFromGltf(const TVector4& quaternion);

inline float FloatMember(const TJsonItemObject& object, std::string_view key, float defaultValue)
{
    return float(TJson::GetNumber(object.GetProperty(key), defaultValue));
}

/// The default, too, when the member is an array of another length.
template <int N>
TVector<float, N> VectorMember(const TJsonItemObject& object, std::string_view key, TVector<float, N> defaultValue)
{
    const TJsonItemArray* items = object.FindArray(key);
    if (!items || items->size() != N)
        return defaultValue;
    return TVector<float, N>::Generate([&](int i) { return float(TJson::GetNumber(&(*items)[i], defaultValue[i])); });
}

} // namespace tarn
