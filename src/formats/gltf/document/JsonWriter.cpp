/*
 * Turns a document into JSON text by one recursion over its types. ToJson picks a form by the type
 * of the value: a number, a text, an array or an object. For an object, ObjectToJson makes a
 * TMembers, the Write overload for the type fills it, and Finish adds the extensions and extras.
 * The TMembers calls in Write decide what is left out and pass the rest back to ToJson. Objects
 * refer to each other by position in the lists, so elements are written in order and none is
 * skipped.
 */
#include "formats/gltf/document/JsonWriter.h"

#include "base/json/Json.h"
#include "base/text/Numbers.h"

#include <cmath>
#include <cstring>

namespace tarn::TGltf {
namespace {

// Declared ahead because TMembers calls it for its values, while its definition needs the Write
// overloads, which need TMembers.
template <class T>
TJsonItem ToJson(const T& value);

/// Collects the members of one JSON object.
class TMembers {
public:
    template <class T>
    void Always(std::string_view key, const T& value)
    {
        FObject.Add(key, ToJson(value));
    }

    /// Vectors and matrices are compared bit for bit, so that a negative zero is kept.
    template <class T>
    void Unless(std::string_view key, const T& value, const std::type_identity_t<T>& defaultValue)
    {
        // The type of the default is not deduced, so a call can pass {0, 0, 0}, or a plain 1 for a
        // float. A translation of {-0, 0, 0} differs from {0, 0, 0} in its sign bit and is
        // therefore written. Comparing memory also requires class types without padding.
        if (std::is_class_v<T> ? std::memcmp(&value, &defaultValue, sizeof(T)) != 0 : value != defaultValue)
            Always(key, value);
    }

    void Index(std::string_view key, TIndex index)
    {
        // A negative index stands for no reference; 0 is the first element and must be written.
        if (index >= 0)
            Always(key, index);
    }

    /// For texts, lists, and the objects that can tell that they say nothing.
    template <class T>
    void NonEmpty(std::string_view key, const T& value)
    {
        // Decided at compile time, so a type needs just one of Empty() and empty().
        if constexpr (requires { value.Empty(); }) {
            if (!value.Empty())
                Always(key, value);
        } else if (!value.empty()) {
            Always(key, value);
        }
    }

    // Moves the collected members out, so call it once per TMembers, after Write. Taking the
    // common base lets it serve every object type, and no Write overload has to add these two
    // members itself.
    TJsonItem Finish(const TBaseExtensionsExtrasObject& object)
    {
        if (!object.Extensions.IsEmpty())
            FObject.Add("extensions", object.Extensions);
        if (!object.Extras.IsEmpty())
            FObject.Add("extras", object.Extras);
        return std::move(FObject);
    }

private:
    TJsonItemObject FObject;
};

void Write(TMembers& out, const TAsset& asset)
{
    out.NonEmpty("copyright", asset.Copyright);
    out.NonEmpty("generator", asset.Generator);
    out.NonEmpty("minVersion", asset.MinVersion);
    out.Always("version", asset.Version);
}

void Write(TMembers& out, const TAccessor::TSparse::TValues& values)
{
    out.Index("bufferView", values.BufferView);
    out.Always("byteOffset", values.ByteOffset);
}

void Write(TMembers& out, const TAccessor::TSparse::TIndices& indices)
{
    out.Unless("componentType", indices.ComponentType, TAccessor::TComponentType::None);
    // The cast selects the overload for the base; without it this function would call itself
    // without end.
    Write(out, static_cast<const TAccessor::TSparse::TValues&>(indices));
}

void Write(TMembers& out, const TAccessor::TSparse& sparse)
{
    out.Index("count", sparse.Count);
    out.Always("indices", sparse.Indices);
    out.Always("values", sparse.Values);
}

void Write(TMembers& out, const TAccessor& accessor)
{
    out.Index("bufferView", accessor.BufferView);
    out.Always("byteOffset", accessor.ByteOffset);
    out.Unless("componentType", accessor.ComponentType, TAccessor::TComponentType::None);
    out.Always("count", accessor.Count);
    out.NonEmpty("min", accessor.MinArray);
    out.NonEmpty("max", accessor.MaxArray);
    out.NonEmpty("name", accessor.Name);
    out.Unless("normalized", accessor.Normalized, false);
    out.NonEmpty("sparse", accessor.Sparse);
    // The enum value is the position in TypeNames, so the two must keep the same order. A type
    // whose name is empty writes no member.
    out.NonEmpty("type", TAccessor::TypeNames[size_t(accessor.Type)]);
}

void Write(TMembers& out, const TAnimation::TChannel::TTarget& target)
{
    out.Index("node", target.Node);
    out.NonEmpty("path", target.Path);
}

void Write(TMembers& out, const TAnimation::TChannel& channel)
{
    out.Index("sampler", channel.Sampler);
    out.Always("target", channel.Target);
}

void Write(TMembers& out, const TAnimation::TSampler& sampler)
{
    out.Index("input", sampler.Input);
    out.Index("output", sampler.Output);
    out.Always("interpolation", TAnimation::TSampler::TypeNames[size_t(sampler.Interpolation)]);
}

void Write(TMembers& out, const TAnimation& animation)
{
    out.NonEmpty("name", animation.Name);
    out.NonEmpty("channels", animation.Channels);
    out.NonEmpty("samplers", animation.Samplers);
}

// Data itself is not written. Bytes held in memory reach the JSON only if SetEmbeddedResourceData
// has put them into URI beforehand.
void Write(TMembers& out, const TBuffer& buffer)
{
    out.NonEmpty("name", buffer.Name);
    out.NonEmpty("uri", buffer.URI);
    out.Always("byteLength", buffer.ByteLength);
}

void Write(TMembers& out, const TBufferView& view)
{
    out.NonEmpty("name", view.Name);
    out.Index("buffer", view.Buffer);
    out.Always("byteLength", view.ByteLength);
    out.Always("byteOffset", view.ByteOffset);
    // 0 stands for no stride, which glTF reads as tightly packed elements.
    out.Unless("byteStride", view.ByteStride, 0);
    out.Unless("target", view.Target, TBufferView::TTargetType::None);
}

void Write(TMembers& out, const TCamera::TOrthographic& orthographic)
{
    // The magnitudes are left out at NotSet, but the planes at its negative.
    constexpr float NotSet = TCamera::TOrthographic::NotSet;
    out.Unless("xmag", orthographic.XMag, NotSet);
    out.Unless("ymag", orthographic.YMag, NotSet);
    out.Unless("znear", orthographic.ZNear, -NotSet);
    out.Unless("zfar", orthographic.ZFar, -NotSet);
}

void Write(TMembers& out, const TCamera::TPerspective& perspective)
{
    out.Always("aspectRatio", perspective.AspectRatio);
    out.Always("yfov", perspective.YFov);
    out.Always("znear", perspective.ZNear);
    out.Always("zfar", perspective.ZFar);
}

void Write(TMembers& out, const TCamera& camera)
{
    out.NonEmpty("name", camera.Name);
    out.NonEmpty("type", TCamera::TypeNames[size_t(camera.Type)]);
    // Only the projection that Type names is written; values left in the other one are dropped.
    if (camera.Type == TCamera::TCameraType::Orthographic)
        out.Always("orthographic", camera.Orthographic);
    else if (camera.Type == TCamera::TCameraType::Perspective)
        out.Always("perspective", camera.Perspective);
}

void Write(TMembers& out, const TImage& image)
{
    if (image.URI.empty() || image.BufferView > 0)
        out.Index("bufferView", image.BufferView);
    out.NonEmpty("name", image.Name);
    out.NonEmpty("mimeType", image.MimeType);
    out.NonEmpty("uri", image.URI);
}

void Write(TMembers& out, const TMaterial::TTexture& texture)
{
    out.Index("index", texture.Index);
    // Set 0 is what glTF assumes when the member is absent.
    if (texture.TexCoord > 0)
        out.Always("texCoord", texture.TexCoord);
}

void Write(TMembers& out, const TMaterial::TNormalTexture& texture)
{
    Write(out, static_cast<const TMaterial::TTexture&>(texture));
    out.Unless("scale", texture.Scale, 1);
}

void Write(TMembers& out, const TMaterial::TOcclusionTexture& texture)
{
    Write(out, static_cast<const TMaterial::TTexture&>(texture));
    out.Unless("strength", texture.Strength, 1);
}

void Write(TMembers& out, const TMaterial::TPBRMetallicRoughness& pbr)
{
    // Factors of 1 are the glTF defaults, so {1, 1, 1, 1} is dropped, while {1, 1, 1, 0.5} is
    // written with all four numbers.
    out.Unless("baseColorFactor", pbr.BaseColorFactor, {1, 1, 1, 1});
    out.NonEmpty("baseColorTexture", pbr.BaseColorTexture);
    out.Unless("metallicFactor", pbr.MetallicFactor, 1);
    out.NonEmpty("metallicRoughnessTexture", pbr.MetallicRoughnessTexture);
    out.Unless("roughnessFactor", pbr.RoughnessFactor, 1);
}

void Write(TMembers& out, const TMaterial& material)
{
    out.Unless("alphaCutoff", material.AlphaCutOff, 0.5f);
    // Unless would write the enum as its number, but glTF wants the name here, so the default is
    // tested by hand.
    if (material.AlphaMode != TMaterial::TAlphaMode::Opaque)
        out.Always("alphaMode", TMaterial::AlphaModeNames[size_t(material.AlphaMode)]);
    out.Unless("doubleSided", material.DoubleSided, false);
    out.Unless("emissiveFactor", material.EmissiveFactor, {0, 0, 0});
    out.NonEmpty("emissiveTexture", material.EmissiveTexture);
    out.NonEmpty("name", material.Name);
    out.NonEmpty("normalTexture", material.NormalTexture);
    out.NonEmpty("occlusionTexture", material.OcclusionTexture);
    out.NonEmpty("pbrMetallicRoughness", material.PBRMetallicRoughness);
}

void Write(TMembers& out, const TMesh::TPrimitive& primitive)
{
    out.NonEmpty("attributes", primitive.Attributes);
    out.Index("indices", primitive.Indices);
    out.Index("material", primitive.Material);
    // Stays a number, as glTF defines the mode, unlike the alpha mode of a material.
    out.Unless("mode", primitive.Mode, TMesh::TPrimitive::TMode::Triangles);
    out.NonEmpty("targets", primitive.Targets);
}

void Write(TMembers& out, const TMesh& mesh)
{
    out.NonEmpty("primitives", mesh.Primitives);
    out.NonEmpty("weights", mesh.Weights);
    out.NonEmpty("name", mesh.Name);
}

void Write(TMembers& out, const TNode& node)
{
    out.Index("camera", node.Camera);
    out.NonEmpty("children", node.Children);
    // Each transform is dropped at its identity. A node placed by translation, rotation and scale,
    // with its matrix left at identity, thus writes no matrix, which glTF does not allow beside
    // them.
    out.Unless("matrix", node.Matrix, TMatrix4::Identity());
    out.NonEmpty("name", node.Name);
    out.Index("mesh", node.Mesh);
    out.Unless("rotation", node.Rotation, {0, 0, 0, 1});
    out.Unless("scale", node.Scale, {1, 1, 1});
    out.Index("skin", node.Skin);
    out.Unless("translation", node.Translation, {0, 0, 0});
    out.NonEmpty("weights", node.Weights);
}

void Write(TMembers& out, const TSampler& sampler)
{
    out.Unless("minFilter", sampler.MinFilter, TSampler::TMinFilter::None);
    out.Unless("magFilter", sampler.MagFilter, TSampler::TMagFilter::None);
    out.NonEmpty("name", sampler.Name);
    out.Unless("wrapS", sampler.WrapS, TSampler::TWrappingMode::Repeat);
    out.Unless("wrapT", sampler.WrapT, TSampler::TWrappingMode::Repeat);
}

void Write(TMembers& out, const TScene& scene)
{
    out.NonEmpty("name", scene.Name);
    out.NonEmpty("nodes", scene.Nodes);
}

void Write(TMembers& out, const TSkin& skin)
{
    out.Index("inverseBindMatrices", skin.InverseBindMatrices);
    // The order carries meaning: vertices name a joint by its place in this list.
    out.NonEmpty("joints", skin.Joints);
    out.NonEmpty("name", skin.Name);
    out.Index("skeleton", skin.Skeleton);
}

void Write(TMembers& out, const TTexture& texture)
{
    out.NonEmpty("name", texture.Name);
    out.Index("sampler", texture.Sampler);
    out.Index("source", texture.Source);
}

void Write(TMembers& out, const TDocument& document)
{
    out.NonEmpty("accessors", document.Accessors);
    out.NonEmpty("animations", document.Animations);
    // glTF requires the asset, so it is written even when nothing in it is set. The lists go
    // through NonEmpty because glTF does not allow them to be empty arrays.
    out.Always("asset", document.Asset);
    out.NonEmpty("buffers", document.Buffers);
    out.NonEmpty("bufferViews", document.BufferViews);
    out.NonEmpty("cameras", document.Cameras);
    out.NonEmpty("images", document.Images);
    out.NonEmpty("materials", document.Materials);
    out.NonEmpty("meshes", document.Meshes);
    out.NonEmpty("nodes", document.Nodes);
    out.NonEmpty("samplers", document.Samplers);
    out.Index("scene", document.Scene);
    out.NonEmpty("scenes", document.Scenes);
    out.NonEmpty("skins", document.Skins);
    out.NonEmpty("textures", document.Textures);
    out.NonEmpty("extensionsUsed", document.ExtensionsUsed);
    out.NonEmpty("extensionsRequired", document.ExtensionsRequired);
}

template <class T>
TJsonItem ObjectToJson(const T& object)
{
    // An empty sampler becomes {} instead of vanishing, so that the samplers after it keep the
    // positions that textures refer to.
    if constexpr (std::is_same_v<T, TSampler>)
        if (object.Empty())
            return TJsonItemObject();

    TMembers members;
    Write(members, object);
    return members.Finish(object);
}

// Gives one member per semantic, such as POSITION with the value 2 for accessor 2, where the list
// branch of ToJson would make an array.
TJsonItem AttributesToJson(const TMesh::TAttributes& attributes)
{
    TJsonItemObject object;
    for (const auto& [semantic, accessor] : attributes)
        object.Add(semantic, accessor);
    return object;
}

// The order of the tests matters: float is arithmetic too but needs its own conversion, and
// attributes can be iterated but must become an object. A type that meets none of the earlier
// tests has its memory read as floats, so it must hold nothing else. A vector of three floats has
// 12 bytes, and 12 / 4 gives an array of 3, which the list branch then writes.
template <class T>
TJsonItem ToJson(const T& value)
{
    if constexpr (std::is_enum_v<T>) {
        return int(value);
    } else if constexpr (std::is_same_v<T, float>) {
        // The double that the float's shortest text names, which JSON writes as that text: 0.8f is 0.8, not the
        // 0.800000011920929 of the float's own double. It reads back as the same float.
        char text[MaxFloatTextSize];
        // Infinity and NaN skip the trip through text and are passed on as doubles.
        return std::isfinite(value) ? StrToFloatDot({text, WriteShortestFloatDot(text, value)}) : double{value};
    } else if constexpr (std::is_arithmetic_v<T> || std::is_convertible_v<T, std::string_view>) {
        return value;
    } else if constexpr (std::is_same_v<T, TMesh::TAttributes>) {
        return AttributesToJson(value);
    } else if constexpr (std::is_base_of_v<TBaseExtensionsExtrasObject, T>) {
        return ObjectToJson(value);
    } else if constexpr (requires { value.begin(); }) {
        TJsonItemArray items;
        items.reserve(value.size());
        for (const auto& item : value)
            items.push_back(ToJson(item));
        return items;
    } else {
        // A vector or a matrix, in the order of its memory.
        return ToJson(std::bit_cast<std::array<float, sizeof(T) / sizeof(float)>>(value));
    }
}

} // namespace

// The whole tree of items is built before the text is made, embedded buffer URIs included. The
// formatted flag reaches only Stringify and does not change which members are written.
std::string SaveToJSON(const TDocument& document, bool formatted)
{
    return TJson::Stringify(ToJson(document), formatted);
}

} // namespace tarn::TGltf
