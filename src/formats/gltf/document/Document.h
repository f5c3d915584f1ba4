#pragma once

#include "base/json/JsonItem.h"
#include "base/text/Format.h"
#include "math/Matrix.h"
#include "math/Vector.h"

#include <array>
#include <functional>

// A glTF 2.0 asset as it stands in its file. Objects refer to one another by their positions in the lists of the
// document. Nothing here checks those references: whoever follows one does.

namespace tarn {

struct EGltf : EError {
    using EError::EError;
};

struct EGltfInvalidDocument : EGltf {
    using EGltf::EGltf;
};

/// Data that a buffer without a "uri" was to hold, or that is of no kind that glTF knows. A reader may leave out what
/// needs it, and read the rest.
struct EGltfMissingData : EGltfInvalidDocument {
    using EGltfInvalidDocument::EGltfInvalidDocument;
};

namespace TGltf {

using TIndex = int64_t;
constexpr TIndex NoIndex = -1;

/// The item that an index from a file names, or null.
template <class TList>
auto* Find(TList& list, TIndex index)
{
    return index >= 0 && index < std::ssize(list) ? &list[index] : nullptr;
}

/// The JSON pointer of an item of one of the document's lists, such as "/accessors/3"; with "?" for an item that is
/// not in the list.
template <class T>
std::string PathOf(std::string_view listName, const std::vector<T>& list, const T& item)
{
    const bool inList = !std::less<>()(&item, list.data()) && std::less<>()(&item, list.data() + list.size());
    return inList ? FormatDot("/{}/{}", listName, &item - list.data()) : FormatDot("/{}/?", listName);
}

/// Appends an item, and tells its index.
template <class T>
TIndex Append(std::vector<T>& list, T item)
{
    list.push_back(std::move(item));
    return std::ssize(list) - 1;
}

/// Chunks, views, vertices and the columns of matrices start at multiples of 4 bytes.
constexpr uint64_t AlignTo4(uint64_t size)
{
    return (size + 3) / 4 * 4;
}

/// Keeps what the model does not know, for the converters and for saving.
struct TBaseExtensionsExtrasObject {
    TJsonItemObject Extensions;
    TJsonItemObject Extras;
};

struct TAsset : TBaseExtensionsExtrasObject {
    std::string Copyright;
    std::string Generator;
    std::string MinVersion;
    std::string Version = "2.0";
};

/// Enumerations that are numbers in the file hold whatever number it had.
struct TAccessor : TBaseExtensionsExtrasObject {
    enum class TComponentType : uint16_t {
        None = 0,
        SignedByte = 5120,
        UnsignedByte = 5121,
        SignedShort = 5122,
        UnsignedShort = 5123,
        UnsignedInt = 5125,
        Float = 5126,
    };

    enum class TType : uint8_t { None, Scalar, Vec2, Vec3, Vec4, Mat2, Mat3, Mat4 };
    static constexpr std::array<std::string_view, 8> TypeNames = {"",     "SCALAR", "VEC2", "VEC3",
                                                                  "VEC4", "MAT2",   "MAT3", "MAT4"};
    static constexpr std::array<size_t, 8> TypeComponentCountTable = {0, 1, 2, 3, 4, 4, 9, 16};

    /// Elements that replace those of the accessor's own view.
    struct TSparse : TBaseExtensionsExtrasObject {
        struct TValues : TBaseExtensionsExtrasObject {
            TIndex BufferView = 0;
            uint64_t ByteOffset = 0;
        };

        struct TIndices : TValues {
            TComponentType ComponentType = TComponentType::None;
        };

        uint64_t Count = 0;
        TIndices Indices;
        TValues Values;

        bool Empty() const { return Count == 0; }
    };

    std::string Name;
    TComponentType ComponentType = TComponentType::None;
    TType Type = TType::None;
    TIndex BufferView = NoIndex;
    uint64_t ByteOffset = 0;
    uint64_t Count = 0;
    bool Normalized = false;
    /// Of double precision, since the bounds of 32-bit indices must be exact.
    std::vector<double> MinArray;
    std::vector<double> MaxArray;
    TSparse Sparse;
};

struct TAnimation : TBaseExtensionsExtrasObject {
    struct TChannel : TBaseExtensionsExtrasObject {
        struct TTarget : TBaseExtensionsExtrasObject {
            TIndex Node = NoIndex;
            std::string Path;
        };

        TIndex Sampler = NoIndex;
        TTarget Target;
    };

    struct TSampler : TBaseExtensionsExtrasObject {
        enum class TSamplerType : uint8_t { Linear, Step, CubicSpline };
        static constexpr std::array<std::string_view, 3> TypeNames = {"LINEAR", "STEP", "CUBICSPLINE"};

        TIndex Input = NoIndex;
        TIndex Output = NoIndex;
        TSamplerType Interpolation = TSamplerType::Linear;
    };

    std::string Name;
    std::vector<TChannel> Channels;
    std::vector<TSampler> Samplers;
};

struct TBuffer : TBaseExtensionsExtrasObject {
    std::string Name;
    std::string URI;
    /// As the file declares it; only the size of `Data` can be trusted.
    uint64_t ByteLength = 0;
    std::string Data;
    /// The bytes of the buffer where they are not in `Data` but in a file that is read in place, valid only while
    /// it is read.
    std::string_view InPlace;

    std::string_view Bytes() const { return InPlace.data() ? InPlace : std::string_view(Data); }
    /// A buffer may leave its data to an extension, or to a glb's binary chunk that is not there.
    bool HasNoData() const { return URI.empty() && Bytes().empty(); }
};

struct TBufferView : TBaseExtensionsExtrasObject {
    enum class TTargetType : uint16_t { None = 0, ArrayBuffer = 34962, ElementArrayBuffer = 34963 };

    std::string Name;
    TIndex Buffer = NoIndex;
    uint64_t ByteOffset = 0;
    uint64_t ByteLength = 0;
    /// 0 for elements that are tightly packed.
    uint64_t ByteStride = 0;
    TTargetType Target = TTargetType::None;
};

struct TCamera : TBaseExtensionsExtrasObject {
    enum class TCameraType : uint8_t { None, Orthographic, Perspective };
    static constexpr std::array<std::string_view, 3> TypeNames = {"", "orthographic", "perspective"};

    struct TOrthographic : TBaseExtensionsExtrasObject {
        static constexpr float NotSet = 1e27f;

        float XMag = NotSet;
        float YMag = NotSet;
        float ZNear = -NotSet;
        float ZFar = -NotSet;
    };

    struct TPerspective : TBaseExtensionsExtrasObject {
        float AspectRatio = 1.778f;
        float YFov = 0.252f;
        float ZNear = 0.1f;
        float ZFar = 1000;
    };

    std::string Name;
    /// Says which of the two sets of parameters counts.
    TCameraType Type = TCameraType::None;
    TOrthographic Orthographic;
    TPerspective Perspective;
};

struct TImage : TBaseExtensionsExtrasObject {
    std::string Name;
    std::string URI;
    std::string MimeType;
    TIndex BufferView = NoIndex;
};

struct TMaterial : TBaseExtensionsExtrasObject {
    enum class TAlphaMode : uint8_t { Opaque, Mask, Blend };
    static constexpr std::array<std::string_view, 3> AlphaModeNames = {"OPAQUE", "MASK", "BLEND"};

    /// A reference to one of the document's textures.
    struct TTexture : TBaseExtensionsExtrasObject {
        TIndex Index = NoIndex;
        int64_t TexCoord = 0;

        bool Empty() const { return Index < 0; }
    };

    struct TNormalTexture : TTexture {
        float Scale = 1;
    };

    struct TOcclusionTexture : TTexture {
        float Strength = 1;
    };

    struct TPBRMetallicRoughness : TBaseExtensionsExtrasObject {
        TVector4 BaseColorFactor = {1, 1, 1, 1};
        TTexture BaseColorTexture;
        float MetallicFactor = 1;
        float RoughnessFactor = 1;
        TTexture MetallicRoughnessTexture;

        bool Empty() const
        {
            constexpr float Tolerance = 1e-4f;
            return BaseColorTexture.Empty() && MetallicRoughnessTexture.Empty() &&
                   BaseColorFactor == Vector4(1, 1, 1, 1) && SameValue(MetallicFactor, 1, Tolerance) &&
                   SameValue(RoughnessFactor, 1, Tolerance);
        }
    };

    std::string Name;
    float AlphaCutOff = 0.5f;
    TAlphaMode AlphaMode = TAlphaMode::Opaque;
    bool DoubleSided = false;
    TNormalTexture NormalTexture;
    TOcclusionTexture OcclusionTexture;
    TPBRMetallicRoughness PBRMetallicRoughness;
    TTexture EmissiveTexture;
    TVector3 EmissiveFactor;
};

struct TMesh : TBaseExtensionsExtrasObject {
    struct TAttribute {
        /// Such as "POSITION".
        std::string Semantic;
        TIndex Accessor = NoIndex;
    };

    /// In the order of the file, with each semantic once.
    using TAttributes = std::vector<TAttribute>;

    struct TPrimitive : TBaseExtensionsExtrasObject {
        enum class TMode : uint8_t { Points, Lines, LineLoop, LineStrip, Triangles, TriangleStrip, TriangleFan };

        TMode Mode = TMode::Triangles;
        TIndex Indices = NoIndex;
        TIndex Material = NoIndex;
        TAttributes Attributes;
        /// The morph targets.
        std::vector<TAttributes> Targets;
    };

    std::string Name;
    std::vector<float> Weights;
    std::vector<TPrimitive> Primitives;
};

struct TNode : TBaseExtensionsExtrasObject {
    std::string Name;
    TIndex Camera = NoIndex;
    TIndex Mesh = NoIndex;
    TIndex Skin = NoIndex;
    TMatrix4 Matrix = TMatrix4::Identity();
    /// A quaternion, with the real part last.
    TVector4 Rotation = {0, 0, 0, 1};
    TVector3 Scale = {1, 1, 1};
    TVector3 Translation;
    std::vector<TIndex> Children;
    std::vector<float> Weights;
};

struct TSampler : TBaseExtensionsExtrasObject {
    enum class TMagFilter : uint16_t { None = 0, Nearest = 9728, Linear = 9729 };

    enum class TMinFilter : uint16_t {
        None = 0,
        Nearest = 9728,
        Linear = 9729,
        NearestMipMapNearest = 9984,
        LinearMipMapNearest = 9985,
        NearestMipMapLinear = 9986,
        LinearMipMapLinear = 9987,
    };

    enum class TWrappingMode : uint16_t { Repeat = 10497, ClampToEdge = 33071, MirroredRepeat = 33648 };

    std::string Name;
    TMagFilter MagFilter = TMagFilter::None;
    TMinFilter MinFilter = TMinFilter::None;
    TWrappingMode WrapS = TWrappingMode::Repeat;
    TWrappingMode WrapT = TWrappingMode::Repeat;

    bool SamplesByDefault() const
    {
        return MagFilter == TMagFilter::None && MinFilter == TMinFilter::None && WrapS == TWrappingMode::Repeat &&
               WrapT == TWrappingMode::Repeat;
    }

    bool Empty() const { return Name.empty() && SamplesByDefault(); }
};

struct TScene : TBaseExtensionsExtrasObject {
    std::string Name;
    /// The roots.
    std::vector<TIndex> Nodes;
};

struct TSkin : TBaseExtensionsExtrasObject {
    std::string Name;
    TIndex InverseBindMatrices = NoIndex;
    TIndex Skeleton = NoIndex;
    std::vector<TIndex> Joints;
};

struct TTexture : TBaseExtensionsExtrasObject {
    std::string Name;
    TIndex Sampler = NoIndex;
    /// The image.
    TIndex Source = NoIndex;
};

struct TDocument : TBaseExtensionsExtrasObject {
    TAsset Asset;
    std::vector<TAccessor> Accessors;
    std::vector<TAnimation> Animations;
    std::vector<TBuffer> Buffers;
    std::vector<TBufferView> BufferViews;
    std::vector<TCamera> Cameras;
    std::vector<TImage> Images;
    std::vector<TMaterial> Materials;
    std::vector<TMesh> Meshes;
    std::vector<TNode> Nodes;
    std::vector<TSampler> Samplers;
    std::vector<TScene> Scenes;
    std::vector<TSkin> Skins;
    std::vector<TTexture> Textures;
    /// The one to show.
    TIndex Scene = NoIndex;
    std::vector<std::string> ExtensionsUsed;
    std::vector<std::string> ExtensionsRequired;
    /// The extensions that objects of the file name, in the order of their first use, also those that
    /// `ExtensionsUsed` leaves out. Not written.
    std::vector<std::string> ExtensionsNamed;

    /// The URL that relative URIs are resolved against.
    std::string RootPath;
};

} // namespace TGltf
} // namespace tarn
