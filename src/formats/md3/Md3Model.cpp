#include "formats/md3/Md3Model.h"

#include "base/os/Charsets.h"
#include "base/stream/ByteReader.h"
#include "math/NonFinite.h"

namespace tarn {
namespace {

constexpr std::string_view Md3Identifier = "IDP3";
constexpr int32_t Md3Version = 15;
constexpr float StepsPerUnit = 64;

using TIdentifier = std::array<char, 4>;
using TName = std::array<char, 64>;

struct TFileHeader {
    TIdentifier Identifier;
    int32_t Version;
    TName Name;
    int32_t Flags;
    int32_t NumFrames, NumTags, NumSurfaces, NumSkins;
    int32_t OffsetFrames, OffsetTags, OffsetSurfaces, OffsetEnd;
};

/// Its offsets count from the start of the surface.
struct TSurfaceHeader {
    TIdentifier Identifier;
    TName Name;
    int32_t Flags;
    int32_t NumFrames, NumShaders, NumVertices, NumTriangles;
    int32_t OffsetTriangles, OffsetShaders, OffsetTexCoords, OffsetVertices, OffsetEnd;
};

struct TStoredTag {
    TName Name;
    TVector3 Origin;
    TMatrix3 Orientation;
};

struct TStoredShader {
    TName Name;
    int32_t ShaderIndex;
};

struct TStoredVertex {
    std::array<int16_t, 3> Position;
    uint16_t Normal;
};

static_assert(sizeof(TFileHeader) == 108 && sizeof(TSurfaceHeader) == 108 && sizeof(TStoredTag) == 112);

std::string NameToStr(const TName& name)
{
    const std::string_view padded(name.data(), name.size());
    return EightBitToUtf8(padded.substr(0, padded.find('\0')));
}

void CheckIdentifier(const TIdentifier& identifier)
{
    if (std::string_view(identifier.data(), identifier.size()) != Md3Identifier)
        throw EInvalidMD3("Identifier of MD3 file/surface must be \"{}\"", Md3Identifier);
}

size_t ToSize(int32_t value)
{
    if (value < 0)
        throw EInvalidMD3("Negative count or offset in MD3 file: {}", value);
    return static_cast<size_t>(value);
}

template <class T>
std::vector<T> ReadTable(TByteReader in, int32_t offset, uint64_t count)
{
    if (count == 0)
        return {};
    in.Seek(ToSize(offset));
    return in.ReadArray<T>(count);
}

std::vector<std::vector<TVector3>> ReadFrames(const TByteReader& in, const TSurfaceHeader& header)
{
    const size_t frameCount = ToSize(header.NumFrames);
    const size_t vertexCount = ToSize(header.NumVertices);
    const auto stored = ReadTable<TStoredVertex>(in, header.OffsetVertices, frameCount * vertexCount);

    std::vector<std::vector<TVector3>> frames(frameCount);
    auto next = stored.begin();
    for (std::vector<TVector3>& frame : frames) {
        frame.reserve(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i, ++next)
            frame.push_back(TVector3::Generate([&](int axis) { return next->Position[axis] / StepsPerUnit; }));
    }
    return frames;
}

/// Leaves `file` at the next surface.
TMd3Surface ReadSurface(TByteReader& file, int32_t modelFrames, bool isLast, size_t& nonFinite)
{
    const auto header = TByteReader(file).Read<TSurfaceHeader>();
    CheckIdentifier(header.Identifier);
    if (header.NumFrames != modelFrames)
        throw EInvalidMD3("Surface frame count ({}) is different than model's frame count ({})", header.NumFrames,
                          modelFrames);

    // Surfaces that overlapped could make any amount of data out of a small file.
    const TByteReader in = file.ReadPart(isLast ? file.Remaining() : ToSize(header.OffsetEnd));
    in.Require(sizeof header);

    TMd3Surface surface;
    surface.Name = NameToStr(header.Name);
    surface.Triangles = ReadTable<std::array<int32_t, 3>>(in, header.OffsetTriangles, ToSize(header.NumTriangles));
    surface.Frames = ReadFrames(in, header);

    const auto shaders = ReadTable<TStoredShader>(in, header.OffsetShaders, ToSize(header.NumShaders));
    if (!shaders.empty())
        surface.ShaderName = NameToStr(shaders.front().Name);
    surface.ShadersAfterFirst = shaders.empty() ? 0 : shaders.size() - 1;

    surface.TextureCoords = ReadTable<TVector2>(in, header.OffsetTexCoords, ToSize(header.NumVertices));
    nonFinite += ZeroNonFinite(surface.TextureCoords);
    for (TVector2& texCoord : surface.TextureCoords)
        texCoord.Y = 1 - texCoord.Y;
    return surface;
}

} // namespace

// Passed over without a word, as they show nothing: the records of the frames, whose bounds and radius the vertices
// give anyway and whose names nothing shows; the flags; the count of skins, which are the files beside the model; the
// index of a shader, which is the game's handle of it once loaded.
TMd3Model ReadMd3(std::string_view bytes)
{
    TByteReader in(bytes);
    const auto header = TByteReader(in).Read<TFileHeader>();
    CheckIdentifier(header.Identifier);
    if (header.Version != Md3Version)
        throw EInvalidMD3("Only supported version of MD3 file is \"{}\"", Md3Version);

    TMd3Model model;
    model.Name = NameToStr(header.Name);
    model.NumFrames = ToSize(header.NumFrames);
    model.NumTags = model.NumFrames == 0 ? 0 : ToSize(header.NumTags);
    const size_t surfaceCount = ToSize(header.NumSurfaces);
    // Frames cost memory even when they are empty. In a true file each has a vertex for every surface, or its record.
    in.Require(model.NumFrames * std::max<size_t>(surfaceCount, 1), sizeof(TStoredVertex));

    for (const TStoredTag& tag : ReadTable<TStoredTag>(in, header.OffsetTags, model.NumFrames * model.NumTags))
        model.Tags.push_back({NameToStr(tag.Name), tag.Origin, tag.Orientation});
    for (TMd3Tag& tag : model.Tags)
        model.NonFinite += ZeroNonFiniteNumbers(tag.Origin) + ZeroNonFiniteNumbers(tag.Orientation);

    if (surfaceCount > 0)
        in.Seek(ToSize(header.OffsetSurfaces));
    for (size_t i = 1; i <= surfaceCount; ++i) {
        TMd3Surface& surface =
            model.Surfaces.emplace_back(ReadSurface(in, header.NumFrames, i == surfaceCount, model.NonFinite));
        model.VertexCount += surface.Frames.size() * surface.TextureCoords.size();
        model.ShadersAfterFirst += surface.ShadersAfterFirst;
    }
    return model;
}

} // namespace tarn
