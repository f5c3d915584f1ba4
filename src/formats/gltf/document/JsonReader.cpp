#include "formats/gltf/document/JsonReader.h"

#include "base/Lists.h"
#include "base/json/Json.h"
#include "base/text/StringMap.h"
#include "formats/gltf/document/Resources.h"

namespace tarn::TGltf {
namespace {

/// A part of the document of the wrong shape. It becomes an EGltfInvalidDocument that names where the part is, once
/// the whole tree is at hand to find it in.
struct TShapeError {
    /// The TJsonItem, TJsonItemObject or TJsonItemArray that is wrong.
    const void* Where;
    /// The message is these around the part's JSON pointer.
    std::string Before;
    std::string After;
};

[[noreturn]] void Fail(const void* where, std::string after)
{
    throw TShapeError{where, "Invalid GLTF document: ", std::move(after)};
}

/// A JSON pointer, such as "/meshes/0/primitives"; true when `where` is found below `item`, with `path` leading to
/// it.
bool FindPath(const TJsonItem& item, const void* where, std::string& path)
{
    if (&item == where)
        return true;

    const size_t length = path.size();
    if (item.IsObject()) {
        if (&item.AsObject() == where)
            return true;
        for (const auto& [key, value] : item.AsObject()) {
            path += '/';
            for (const char c : key)
                path += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
            if (FindPath(value, where, path))
                return true;
            path.resize(length);
        }
    } else if (item.IsArray()) {
        if (&item.AsArray() == where)
            return true;
        for (size_t i = 0; i < item.AsArray().size(); ++i) {
            path += FormatDot("/{}", i);
            if (FindPath(item.AsArray()[i], where, path))
                return true;
            path.resize(length);
        }
    }
    return false;
}

EGltfInvalidDocument Explained(const TShapeError& error, const TJsonItem& root)
{
    std::string path;
    FindPath(root, error.Where, path);
    return EGltfInvalidDocument(error.Before + (path.empty() ? "the document" : path) + error.After);
}

const TJsonItemObject& ObjectOf(const TJsonItem& item)
{
    if (!item.IsObject())
        Fail(&item, " is not an object");
    return item.AsObject();
}

const TJsonItemArray& ArrayOf(const TJsonItem& item)
{
    if (!item.IsArray())
        Fail(&item, " is not an array");
    return item.AsArray();
}

/// The members of one JSON object, to be read into fields that hold their defaults.
class TMembers {
public:
    explicit TMembers(const TJsonItemObject& object) : FObject(object) {}

    const TJsonItem* Get(std::string_view key) const { return FObject.GetProperty(key); }

    template <class T>
    void Optional(std::string_view key, T& field) const
    {
        if (const TJsonItem* item = Get(key))
            ReadValue(*item, field);
    }

    /// The error for its absence names the key.
    template <class T>
    void Required(std::string_view key, T& field) const
    {
        ReadValue(RequiredItem(key), field);
    }

    /// A required number, whose value says what the others mean: a value of another kind is not passed over.
    template <class T>
    void RequiredNumber(std::string_view key, T& field) const
    {
        const TJsonItem& item = RequiredItem(key);
        if (!item.IsNumber())
            Fail(&item, " is not a number");
        ReadValue(item, field);
    }

    /// Its absence is an error like any other of the document's shape.
    template <class T>
    void Expected(std::string_view key, T& field) const
    {
        if (!Get(key))
            Fail(&FObject, FormatDot(" has no \"{}\"", key));
        Optional(key, field);
    }

    /// A required text that is one of the names of an enumeration.
    template <class TEnum>
    void Word(std::string_view key, std::span<const std::string_view> names, TEnum& field) const
    {
        const TJsonItem& item = RequiredItem(key);
        const std::string word = TJson::GetString(&item, "");
        const std::optional<size_t> index = IndexOf(names, word);
        if (!item.IsString())
            Fail(&item, " is not a text");
        if (word.empty() || !index)
            Fail(&item, FormatDot(" is \"{}\", which glTF does not know", word));
        field = TEnum(*index);
    }

    /// Unlike other lists of numbers, this takes no strings or Booleans.
    void StrictNumbers(std::string_view key, std::vector<double>& field) const
    {
        if (const TJsonItem* item = Get(key); item && !std::ranges::all_of(ArrayOf(*item), &TJsonItem::IsNumber))
            Fail(item, " holds something other than numbers");
        Optional(key, field);
    }

    /// A plain value of an unusable kind leaves the field as it is.
    template <class T>
    static void ReadValue(const TJsonItem& item, T& field);

private:
    const TJsonItem& RequiredItem(std::string_view key) const
    {
        if (const TJsonItem* item = Get(key))
            return *item;
        throw TShapeError{&FObject, FormatDot("Invalid GLTF document, missing \"{}\" field in ", key), ""};
    }

    const TJsonItemObject& FObject;
};

void Read(const TMembers& in, TAsset& asset)
{
    in.Optional("copyright", asset.Copyright);
    in.Optional("generator", asset.Generator);
    in.Optional("minVersion", asset.MinVersion);
    in.Required("version", asset.Version);
}

void Read(const TMembers& in, TAccessor::TSparse::TIndices& indices)
{
    in.Required("bufferView", indices.BufferView);
    in.RequiredNumber("componentType", indices.ComponentType);
    in.Optional("byteOffset", indices.ByteOffset);
}

void Read(const TMembers& in, TAccessor::TSparse::TValues& values)
{
    in.Required("bufferView", values.BufferView);
    in.Optional("byteOffset", values.ByteOffset);
}

void Read(const TMembers& in, TAccessor::TSparse& sparse)
{
    in.Required("count", sparse.Count);
    in.Expected("indices", sparse.Indices);
    in.Expected("values", sparse.Values);
}

void Read(const TMembers& in, TAccessor& accessor)
{
    in.RequiredNumber("componentType", accessor.ComponentType);
    in.Required("count", accessor.Count);
    in.Word("type", TAccessor::TypeNames, accessor.Type);
    in.Optional("bufferView", accessor.BufferView);
    in.Optional("byteOffset", accessor.ByteOffset);
    in.StrictNumbers("min", accessor.MinArray);
    in.StrictNumbers("max", accessor.MaxArray);
    in.Optional("name", accessor.Name);
    in.Optional("normalized", accessor.Normalized);
    in.Optional("sparse", accessor.Sparse);
}

void Read(const TMembers& in, TAnimation::TChannel::TTarget& target)
{
    in.Required("path", target.Path);
    in.Optional("node", target.Node);
}

void Read(const TMembers& in, TAnimation::TChannel& channel)
{
    in.Required("sampler", channel.Sampler);
    in.Required("target", channel.Target);
}

void Read(const TMembers& in, TAnimation::TSampler& sampler)
{
    in.Required("input", sampler.Input);
    in.Required("output", sampler.Output);
    if (in.Get("interpolation"))
        in.Word("interpolation", TAnimation::TSampler::TypeNames, sampler.Interpolation);
}

void Read(const TMembers& in, TAnimation& animation)
{
    in.Optional("name", animation.Name);
    in.Expected("channels", animation.Channels);
    in.Expected("samplers", animation.Samplers);
}

void Read(const TMembers& in, TBuffer& buffer)
{
    in.Optional("name", buffer.Name);
    in.Optional("uri", buffer.URI);
    in.Required("byteLength", buffer.ByteLength);
}

void Read(const TMembers& in, TBufferView& view)
{
    in.Required("buffer", view.Buffer);
    in.Required("byteLength", view.ByteLength);
    in.Optional("byteOffset", view.ByteOffset);
    in.Optional("byteStride", view.ByteStride);
    in.Optional("name", view.Name);
    in.Optional("target", view.Target);
}

void Read(const TMembers& in, TCamera::TOrthographic& orthographic)
{
    in.Required("xmag", orthographic.XMag);
    in.Required("ymag", orthographic.YMag);
    in.Required("znear", orthographic.ZNear);
    in.Required("zfar", orthographic.ZFar);
}

void Read(const TMembers& in, TCamera::TPerspective& perspective)
{
    in.Optional("aspectRatio", perspective.AspectRatio);
    in.Required("yfov", perspective.YFov);
    in.Required("znear", perspective.ZNear);
    in.Optional("zfar", perspective.ZFar);
}

void Read(const TMembers& in, TCamera& camera)
{
    in.Optional("name", camera.Name);
    in.Word("type", TCamera::TypeNames, camera.Type);
    if (camera.Type == TCamera::TCameraType::Orthographic)
        in.Expected("orthographic", camera.Orthographic);
    else
        in.Expected("perspective", camera.Perspective);
}

void Read(const TMembers& in, TImage& image)
{
    in.Optional("bufferView", image.BufferView);
    in.Optional("mimeType", image.MimeType);
    in.Optional("name", image.Name);
    in.Optional("uri", image.URI);
}

void Read(const TMembers& in, TMaterial::TTexture& texture)
{
    in.Required("index", texture.Index);
    in.Optional("texCoord", texture.TexCoord);
}

void Read(const TMembers& in, TMaterial::TNormalTexture& texture)
{
    Read(in, static_cast<TMaterial::TTexture&>(texture));
    in.Optional("scale", texture.Scale);
}

void Read(const TMembers& in, TMaterial::TOcclusionTexture& texture)
{
    Read(in, static_cast<TMaterial::TTexture&>(texture));
    in.Optional("strength", texture.Strength);
}

void Read(const TMembers& in, TMaterial::TPBRMetallicRoughness& pbr)
{
    in.Optional("baseColorFactor", pbr.BaseColorFactor);
    in.Optional("baseColorTexture", pbr.BaseColorTexture);
    in.Optional("metallicFactor", pbr.MetallicFactor);
    in.Optional("metallicRoughnessTexture", pbr.MetallicRoughnessTexture);
    in.Optional("roughnessFactor", pbr.RoughnessFactor);
}

void Read(const TMembers& in, TMaterial& material)
{
    in.Optional("alphaCutoff", material.AlphaCutOff);
    if (in.Get("alphaMode"))
        in.Word("alphaMode", TMaterial::AlphaModeNames, material.AlphaMode);
    in.Optional("doubleSided", material.DoubleSided);
    in.Optional("emissiveFactor", material.EmissiveFactor);
    in.Optional("emissiveTexture", material.EmissiveTexture);
    in.Optional("name", material.Name);
    in.Optional("normalTexture", material.NormalTexture);
    in.Optional("occlusionTexture", material.OcclusionTexture);
    in.Optional("pbrMetallicRoughness", material.PBRMetallicRoughness);
}

void Read(const TMembers& in, TMesh::TPrimitive& primitive)
{
    in.Required("attributes", primitive.Attributes);
    in.Optional("indices", primitive.Indices);
    in.Optional("material", primitive.Material);
    in.Optional("mode", primitive.Mode);
    in.Optional("targets", primitive.Targets);
}

void Read(const TMembers& in, TMesh& mesh)
{
    in.Optional("name", mesh.Name);
    in.Required("primitives", mesh.Primitives);
    in.Optional("weights", mesh.Weights);
}

void Read(const TMembers& in, TNode& node)
{
    in.Optional("camera", node.Camera);
    in.Optional("children", node.Children);
    in.Optional("matrix", node.Matrix);
    in.Optional("mesh", node.Mesh);
    in.Optional("name", node.Name);
    in.Optional("rotation", node.Rotation);
    in.Optional("scale", node.Scale);
    in.Optional("skin", node.Skin);
    in.Optional("translation", node.Translation);
    in.Optional("weights", node.Weights);
}

void Read(const TMembers& in, TSampler& sampler)
{
    in.Optional("magFilter", sampler.MagFilter);
    in.Optional("minFilter", sampler.MinFilter);
    in.Optional("name", sampler.Name);
    in.Optional("wrapS", sampler.WrapS);
    in.Optional("wrapT", sampler.WrapT);
}

void Read(const TMembers& in, TScene& scene)
{
    in.Optional("name", scene.Name);
    in.Optional("nodes", scene.Nodes);
}

void Read(const TMembers& in, TSkin& skin)
{
    in.Optional("name", skin.Name);
    in.Expected("joints", skin.Joints);
    in.Optional("inverseBindMatrices", skin.InverseBindMatrices);
    in.Optional("skeleton", skin.Skeleton);
}

void Read(const TMembers& in, TTexture& texture)
{
    in.Optional("name", texture.Name);
    in.Optional("sampler", texture.Sampler);
    in.Optional("source", texture.Source);
}

void ReadExtensionsAndExtras(const TJsonItemObject& object, TBaseExtensionsExtrasObject& target)
{
    if (const TJsonItemObject* extensions = object.FindObject("extensions"))
        target.Extensions.Merge(*extensions);
    if (const TJsonItemObject* extras = object.FindObject("extras"))
        target.Extras.Merge(*extras);
}

/// A semantic that is repeated keeps its first place, and takes the last value.
void ReadAttributes(const TJsonItemObject& object, TMesh::TAttributes& attributes)
{
    TStringMap<size_t> places;
    for (const auto& [semantic, accessor] : object) {
        const auto [place, isNew] = places.try_emplace(semantic, attributes.size());
        if (isNew)
            attributes.push_back({.Semantic = semantic});
        attributes[place->second].Accessor = TJson::GetInt64(&accessor, 0);
    }
}

/// A vector or a matrix, in the order of its memory.
template <class T>
void ReadFloats(const TJsonItemArray& items, T& field)
{
    auto numbers = std::bit_cast<std::array<float, sizeof(T) / sizeof(float)>>(field);
    if (items.size() != numbers.size())
        Fail(&items, FormatDot(" has {} items, not {}", items.size(), numbers.size()));

    for (size_t i = 0; i < numbers.size(); ++i)
        TMembers::ReadValue(items[i], numbers[i]);
    field = std::bit_cast<T>(numbers);
}

template <class T>
void TMembers::ReadValue(const TJsonItem& item, T& field)
{
    if constexpr (std::is_same_v<T, bool>) {
        field = TJson::GetBoolean(&item, field);
    } else if constexpr (std::is_floating_point_v<T>) {
        field = T(TJson::GetNumber(&item, field));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        field = T(TJson::GetInt64(&item, int64_t(field)));
    } else if constexpr (std::is_same_v<T, std::string>) {
        field = TJson::GetString(&item, field);
    } else if constexpr (std::is_same_v<T, TMesh::TAttributes>) {
        ReadAttributes(ObjectOf(item), field);
    } else if constexpr (std::is_base_of_v<TBaseExtensionsExtrasObject, T>) {
        ReadExtensionsAndExtras(ObjectOf(item), field);
        Read(TMembers(item.AsObject()), field);
    } else if constexpr (requires { field.emplace_back(); }) {
        field.reserve(ArrayOf(item).size());
        for (const TJsonItem& element : item.AsArray())
            ReadValue(element, field.emplace_back());
    } else {
        ReadFloats(ArrayOf(item), field);
    }
}

void ReadRootMember(const TJsonItemObjectProperty& member, TDocument& document)
{
    const auto read = [&](std::string_view key, auto& field) {
        if (member.Key == key)
            TMembers::ReadValue(member.Value, field);
    };

    read("accessors", document.Accessors);
    read("animations", document.Animations);
    read("asset", document.Asset);
    read("buffers", document.Buffers);
    read("bufferViews", document.BufferViews);
    read("cameras", document.Cameras);
    read("images", document.Images);
    read("materials", document.Materials);
    read("meshes", document.Meshes);
    read("nodes", document.Nodes);
    read("samplers", document.Samplers);
    read("scene", document.Scene);
    read("scenes", document.Scenes);
    read("skins", document.Skins);
    read("textures", document.Textures);
    read("extensionsUsed", document.ExtensionsUsed);
    read("extensionsRequired", document.ExtensionsRequired);
}

} // namespace

void LoadFromJSON(TDocument& document, const TJsonItem& root)
{
    try {
        const TJsonItemObject& object = ObjectOf(root);
        ReadExtensionsAndExtras(object, document);
        for (const TJsonItemObjectProperty& member : object)
            ReadRootMember(member, document);
        if (!object.GetProperty("asset"))
            Fail(&object, " has no \"asset\"");
    } catch (const TShapeError& error) {
        throw Explained(error, root);
    }
    LoadURISources(document);
}

} // namespace tarn::TGltf
