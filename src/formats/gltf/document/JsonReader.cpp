#include "formats/gltf/document/JsonReader.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "base/json/Json.h"
#include "base/text/StringMap.h"
#include "formats/gltf/document/Resources.h"
#include "math/NonFinite.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <unordered_map>
#include <unordered_set>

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

/// A plain value (a number, a text, a flag, or a list of them) of the wrong kind, or out of its field's range. The
/// document is refused for it where the member is required; an optional member is left out.
struct TMismatch : TShapeError {};

[[noreturn]] void Fail(const void* where, std::string after)
{
    throw TShapeError{where, "Invalid GLTF document: ", std::move(after)};
}

[[noreturn]] void Mismatch(const TJsonItem& item, std::string after)
{
    throw TMismatch{{&item, "Invalid GLTF document: ", std::move(after)}};
}

void AppendKey(std::string& path, std::string_view key)
{
    path += '/';
    for (const char c : key)
        path += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
}

/// Adds to `paths` the JSON pointer, such as "/meshes/0/primitives", of each part of `item` that `wanted` holds.
/// `path` leads to `item`.
void FindPaths(const TJsonItem& item, const std::unordered_set<const void*>& wanted, std::string& path,
               std::unordered_map<const void*, std::string>& paths)
{
    const void* const container = item.IsObject()  ? static_cast<const void*>(&item.AsObject())
                                  : item.IsArray() ? static_cast<const void*>(&item.AsArray())
                                                   : nullptr;
    for (const void* part : {static_cast<const void*>(&item), container})
        if (part && wanted.contains(part))
            paths.emplace(part, path.empty() ? "the document" : path);

    const size_t length = path.size();
    if (item.IsObject()) {
        for (const auto& [key, value] : item.AsObject()) {
            AppendKey(path, key);
            FindPaths(value, wanted, path, paths);
            path.resize(length);
        }
    } else if (item.IsArray()) {
        for (size_t i = 0; i < item.AsArray().size(); ++i) {
            path += FormatDot("/{}", i);
            FindPaths(item.AsArray()[i], wanted, path, paths);
            path.resize(length);
        }
    }
}

/// The JSON pointers of `parts` within `root`, in one walk of the tree.
std::unordered_map<const void*, std::string> PathsOf(const TJsonItem& root, std::span<const void* const> parts)
{
    std::unordered_map<const void*, std::string> paths;
    std::string path;
    FindPaths(root, {parts.begin(), parts.end()}, path, paths);
    return paths;
}

EGltfInvalidDocument Explained(const TShapeError& error, const TJsonItem& root)
{
    const void* const where = error.Where;
    const auto paths = PathsOf(root, {&where, 1});
    const auto path = paths.find(where);
    return EGltfInvalidDocument(error.Before + (path == paths.end() ? "the document" : path->second) + error.After);
}

/// An optional member that was of the wrong kind, and so was left out.
struct TLeftOut {
    const TJsonItem* Member;
    /// The member itself, or the item of its list that is wrong.
    const TJsonItem* Where;
    std::string Why;
};

/// Warns of what was left out, naming the first few and counting the rest, so that a file made of wrong values
/// does not bury the other warnings.
void WarnOfLeftOut(const std::vector<TLeftOut>& leftOut, const TJsonItem& root)
{
    constexpr size_t MaxNamed = 10;
    const size_t named = std::min(leftOut.size(), MaxNamed);
    std::vector<const void*> parts;
    for (const TLeftOut& member : std::span(leftOut).first(named))
        parts.insert(parts.end(), {member.Member, member.Where});
    const auto paths = PathsOf(root, parts);
    const auto pathOf = [&](const void* part) {
        const auto path = paths.find(part);
        return path == paths.end() ? std::string("?") : path->second;
    };

    for (const TLeftOut& member : std::span(leftOut).first(named))
        WritelnWarning("glTF", "{}{}; {} is left out", pathOf(member.Where), member.Why,
                       member.Where == member.Member ? "it" : pathOf(member.Member));
    if (leftOut.size() > named)
        WritelnWarning("glTF", "{} more members of the wrong kind are left out", leftOut.size() - named);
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

/// The largest integer that a JSON number holds exactly.
constexpr double MaxExactInteger = 9007199254740991.0;

/// The value of an integer field. Counts, sizes, offsets and the numbers of enumerations are at least 0. An index
/// (a signed field) below 0 is one more that is outside its list, which is checked where the index is used.
template <class T>
T IntegerOf(const TJsonItem& item)
{
    using TUnderlying =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    constexpr double Max = std::min(double(std::numeric_limits<TUnderlying>::max()), MaxExactInteger);
    constexpr double Min = std::is_signed_v<TUnderlying> ? -Max : 0;

    if (!item.IsNumber())
        Mismatch(item, " is not a whole number");
    const double value = item.AsNumber();
    if (value != std::trunc(value))
        Mismatch(item, FormatDot(" is {}, not a whole number", TJson::Stringify(item)));
    if (value < Min)
        Mismatch(item, FormatDot(" is {}, which is less than {}", TJson::Stringify(item), int64_t(Min)));
    if (value > Max)
        Mismatch(item, FormatDot(" is {}, which is more than {}", TJson::Stringify(item), uint64_t(Max)));
    return T(TUnderlying(value));
}

/// Every number of glTF stands for a 32-bit float or integer, so one beyond the range of a float is out of range, even
/// in a field of double precision.
bool InFloatRange(const TJsonItem& number)
{
    return std::abs(number.AsNumber()) <= std::numeric_limits<float>::max();
}

/// The value of a number field. One out of range costs that number alone: it keeps the field's default, which is 0
/// unless the member has another (a scale of 1, a field of view), and is counted in `outOfRange`.
double NumberOf(const TJsonItem& item, double byDefault, TNonFiniteCount& outOfRange)
{
    if (!item.IsNumber())
        Mismatch(item, " is not a number");
    if (InFloatRange(item))
        return item.AsNumber();
    outOfRange.KeepDefault(byDefault);
    return byDefault;
}

/// An optional index below 0 would read as if it were not there.
void RequireNotNegative(const TJsonItem& item, TIndex index)
{
    if (index < 0)
        Mismatch(item, FormatDot(" is {}, which is less than 0", index));
}

/// Numbers, texts, flags, and lists of them: each of one kind of JSON value. An optional member of the wrong kind is
/// left out, where a wrong object or array refuses the document.
template <class T>
constexpr bool IsPlain = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, TVector3> || std::is_same_v<T, TVector4> || std::is_same_v<T, TMatrix4>;

template <class T>
constexpr bool IsPlain<std::vector<T>> = IsPlain<T>;

/// A material shows without a texture, so a reference to one that is wrong leaves out only the texture.
template <class T>
constexpr bool CanBeLeftOut = IsPlain<T> || std::is_base_of_v<TMaterial::TTexture, T>;

/// The members of one JSON object, to be read into fields that hold their defaults.
class TMembers {
public:
    TMembers(const TJsonItemObject& object, std::vector<TLeftOut>& leftOut, TNonFiniteCount& outOfRange)
        : FObject(object), FLeftOut(leftOut), FOutOfRange(outOfRange)
    {}

    const TJsonItem* Get(std::string_view key) const { return FObject.GetProperty(key); }

    /// A plain value or a texture reference of the wrong kind is left out, and remembered for a warning.
    template <class T>
    void Optional(std::string_view key, T& field) const
    {
        if (const TJsonItem* item = Get(key))
            OptionalValue(*item, field);
    }

    /// As Optional, for a member that is at hand.
    template <class T>
    void OptionalValue(const TJsonItem& item, T& field) const
    {
        if constexpr (CanBeLeftOut<T>) {
            LeftOutOnMismatch(item, [&] {
                T value = field;
                ReadValue(item, value);
                if constexpr (std::is_same_v<T, TIndex>)
                    RequireNotNegative(item, value);
                field = std::move(value);
            });
        } else {
            ReadValue(item, field);
        }
    }

    /// An optional member that says where or how bytes are read. It has a default, but one of the wrong kind refuses
    /// the document, since the default would read other bytes than the file means.
    template <class T>
    void Layout(std::string_view key, T& field) const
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

    /// Required, but its absence is an error like any other of the document's shape.
    template <class T>
    void Expected(std::string_view key, T& field) const
    {
        const TJsonItem* item = Get(key);
        if (!item)
            Fail(&FObject, FormatDot(" has no \"{}\"", key));
        ReadValue(*item, field);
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

    /// As Word, but a text that names none of them is left out, with a warning, and the field keeps its default: only
    /// what needs the value is lost.
    template <class TEnum>
    void KnownWordOrLeftOut(std::string_view key, std::span<const std::string_view> names, TEnum& field) const
    {
        const TJsonItem& item = RequiredItem(key);
        if (!item.IsString())
            Fail(&item, " is not a text");
        LeftOutOnMismatch(item, [&] {
            const std::string word = TJson::GetString(&item, "");
            const std::optional<size_t> index = IndexOf(names, word);
            if (word.empty() || !index)
                Mismatch(item, FormatDot(" is \"{}\", which glTF does not know", word));
            field = TEnum(*index);
        });
    }

    /// Bounds: unlike other lists of numbers, this refuses the document for a value of another kind. A bound of 0 in
    /// place of one out of range could be narrower than what it bounds, so such a list is left out whole.
    void StrictNumbers(std::string_view key, std::vector<double>& field) const
    {
        const TJsonItem* item = Get(key);
        if (!item)
            return;
        if (!std::ranges::all_of(ArrayOf(*item), &TJsonItem::IsNumber))
            Fail(item, " holds something other than numbers");
        LeftOutOnMismatch(*item, [&] {
            for (const TJsonItem& number : item->AsArray())
                if (!InFloatRange(number))
                    Mismatch(number, FormatDot(" is {}, beyond the range of a 32-bit float", TJson::Stringify(number)));
            ReadValue(*item, field);
        });
    }

    template <class T>
    void ReadValue(const TJsonItem& item, T& field) const;

private:
    /// Runs `read`; a value of the wrong kind within `member` leaves it out, remembered for a warning, and the numbers
    /// out of range within it are then not counted.
    template <class TRead>
    void LeftOutOnMismatch(const TJsonItem& member, const TRead& read) const
    {
        const size_t leftOutBefore = FLeftOut.size();
        const TNonFiniteCount outOfRangeBefore = FOutOfRange;
        try {
            read();
        } catch (const TMismatch& mismatch) {
            FOutOfRange = outOfRangeBefore;
            FLeftOut.resize(leftOutBefore);
            FLeftOut.push_back({&member, static_cast<const TJsonItem*>(mismatch.Where), mismatch.After});
        }
    }

    /// A vector or a matrix, in the order of its memory.
    template <class T>
    void ReadFloats(const TJsonItemArray& items, T& field) const
    {
        auto numbers = std::bit_cast<std::array<float, sizeof(T) / sizeof(float)>>(field);
        if (items.size() != numbers.size())
            Fail(&items, FormatDot(" has {} items, not {}", items.size(), numbers.size()));

        for (size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = float(NumberOf(items[i], numbers[i], FOutOfRange));
        field = std::bit_cast<T>(numbers);
    }

    const TJsonItem& RequiredItem(std::string_view key) const
    {
        if (const TJsonItem* item = Get(key))
            return *item;
        throw TShapeError{&FObject, FormatDot("Invalid GLTF document, missing \"{}\" field in ", key), ""};
    }

    const TJsonItemObject& FObject;
    std::vector<TLeftOut>& FLeftOut;
    TNonFiniteCount& FOutOfRange;
};

void Read(const TMembers& in, TAsset& asset)
{
    in.Optional("copyright", asset.Copyright);
    in.Optional("generator", asset.Generator);
    // Left out, a minVersion of the wrong kind would let in a model of a version that is not read.
    if (const TJsonItem* minVersion = in.Get("minVersion"))
        in.ReadValue(*minVersion, asset.MinVersion);
    in.Required("version", asset.Version);
}

void Read(const TMembers& in, TAccessor::TSparse::TIndices& indices)
{
    in.Required("bufferView", indices.BufferView);
    in.Required("componentType", indices.ComponentType);
    in.Layout("byteOffset", indices.ByteOffset);
}

void Read(const TMembers& in, TAccessor::TSparse::TValues& values)
{
    in.Required("bufferView", values.BufferView);
    in.Layout("byteOffset", values.ByteOffset);
}

void Read(const TMembers& in, TAccessor::TSparse& sparse)
{
    in.Required("count", sparse.Count);
    in.Expected("indices", sparse.Indices);
    in.Expected("values", sparse.Values);
}

void Read(const TMembers& in, TAccessor& accessor)
{
    in.Required("componentType", accessor.ComponentType);
    in.Required("count", accessor.Count);
    in.KnownWordOrLeftOut("type", TAccessor::TypeNames, accessor.Type);
    in.Layout("bufferView", accessor.BufferView);
    in.Layout("byteOffset", accessor.ByteOffset);
    in.StrictNumbers("min", accessor.MinArray);
    in.StrictNumbers("max", accessor.MaxArray);
    in.Optional("name", accessor.Name);
    in.Layout("normalized", accessor.Normalized);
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
    in.Layout("byteOffset", view.ByteOffset);
    in.Layout("byteStride", view.ByteStride);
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
    in.Layout("bufferView", image.BufferView);
    in.Optional("mimeType", image.MimeType);
    in.Optional("name", image.Name);
    in.Optional("uri", image.URI);
}

void Read(const TMembers& in, TMaterial::TTexture& texture)
{
    in.Required("index", texture.Index);
    // A reference to a texture with a negative index refers to none.
    RequireNotNegative(*in.Get("index"), texture.Index);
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
    in.Layout("indices", primitive.Indices);
    in.Optional("material", primitive.Material);
    in.Layout("mode", primitive.Mode);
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
        attributes[place->second].Accessor = IntegerOf<TIndex>(accessor);
    }
}

template <class T>
void TMembers::ReadValue(const TJsonItem& item, T& field) const
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!item.IsBoolean())
            Mismatch(item, " is not true or false");
        field = item.AsBoolean();
    } else if constexpr (std::is_floating_point_v<T>) {
        field = T(NumberOf(item, field, FOutOfRange));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        field = IntegerOf<T>(item);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!item.IsString())
            Mismatch(item, " is not a text");
        field = item.AsString();
    } else if constexpr (std::is_same_v<T, TMesh::TAttributes>) {
        ReadAttributes(ObjectOf(item), field);
    } else if constexpr (std::is_base_of_v<TBaseExtensionsExtrasObject, T>) {
        ReadExtensionsAndExtras(ObjectOf(item), field);
        Read(TMembers(item.AsObject(), FLeftOut, FOutOfRange), field);
    } else if constexpr (requires { field.emplace_back(); }) {
        field.reserve(ArrayOf(item).size());
        for (const TJsonItem& element : item.AsArray())
            ReadValue(element, field.emplace_back());
    } else {
        ReadFloats(ArrayOf(item), field);
    }
}

/// A list or an object of the root is read whole; the other members are read as in any object.
void ReadRootMember(const TJsonItemObjectProperty& member, const TMembers& in, TDocument& document)
{
    const auto read = [&](std::string_view key, auto& field) {
        if (member.Key == key)
            in.ReadValue(member.Value, field);
    };
    const auto optional = [&](std::string_view key, auto& field) {
        if (member.Key == key)
            in.OptionalValue(member.Value, field);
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
    optional("scene", document.Scene);
    read("scenes", document.Scenes);
    read("skins", document.Skins);
    read("textures", document.Textures);
    optional("extensionsUsed", document.ExtensionsUsed);
    // Left out, a list with one wrong item would let in the extensions that its others name as required.
    read("extensionsRequired", document.ExtensionsRequired);
}

/// A document of the first version is laid out otherwise throughout: told first, for whatever else would fail in it
/// says nothing to the point.
void RefuseFirstVersion(const TJsonItemObject& root)
{
    const TJsonItem* asset = root.GetProperty("asset");
    const TJsonItem* version = asset && asset->IsObject() ? asset->AsObject().GetProperty("version") : nullptr;
    if (!version)
        return;

    double major = 2;
    if (version->IsNumber()) {
        major = version->AsNumber();
    } else if (version->IsString()) {
        const std::string& text = version->AsString();
        int number = 0;
        if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            error == std::errc() && (end == text.data() + text.size() || *end == '.'))
            major = number;
    }
    if (major < 2)
        throw EGltfInvalidDocument("glTF version 1.0 is not read, only 2.0: /asset/version is {}",
                                   version->IsString() ? '"' + version->AsString() + '"' : version->ToString());
}

/// Adds to `names` those of the extensions that the objects within `item` name. What extras hold is the file's own.
void FindExtensionsNamed(const TJsonItem& item, std::vector<std::string>& names)
{
    if (item.IsArray()) {
        for (const TJsonItem& element : item.AsArray())
            FindExtensionsNamed(element, names);
        return;
    }
    if (!item.IsObject())
        return;
    for (const auto& [key, value] : item.AsObject()) {
        if (key == "extras")
            continue;
        if (key == "extensions" && value.IsObject())
            for (const auto& [name, extension] : value.AsObject())
                if (std::ranges::find(names, name) == names.end())
                    names.push_back(name);
        FindExtensionsNamed(value, names);
    }
}

} // namespace

void LoadFromJSON(TDocument& document, const TJsonItem& root)
{
    std::vector<TLeftOut> leftOut;
    TNonFiniteCount outOfRange;
    try {
        const TJsonItemObject& object = ObjectOf(root);
        RefuseFirstVersion(object);
        const TMembers members(object, leftOut, outOfRange);
        ReadExtensionsAndExtras(object, document);
        for (const TJsonItemObjectProperty& member : object)
            ReadRootMember(member, members, document);
        if (!object.GetProperty("asset"))
            Fail(&object, " has no \"asset\"");
    } catch (const TShapeError& error) {
        throw Explained(error, root);
    }
    WarnOfLeftOut(leftOut, root);
    WarnOfNonFinite("glTF", outOfRange);
    FindExtensionsNamed(root, document.ExtensionsNamed);
    LoadURISources(document);
}

} // namespace tarn::TGltf
