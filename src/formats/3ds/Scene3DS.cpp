#include "formats/3ds/Scene3DS.h"

#include "base/Log.h"
#include "base/os/Charsets.h"
#include "base/stream/ByteReader.h"
#include "base/text/StringMap.h"
#include "math/Color.h"
#include "math/Directions.h"

namespace tarn {
namespace {

enum class TChunkId : uint16_t {
    ColorFloats = 0x0010,
    ColorBytes = 0x0011,
    LinearColorBytes = 0x0012,
    LinearColorFloats = 0x0013,
    Percentage = 0x0030,
    Editor = 0x3D3D,
    Object = 0x4000,
    Trimesh = 0x4100,
    VertexList = 0x4110,
    FaceList = 0x4120,
    FaceMaterial = 0x4130,
    TexCoordList = 0x4140,
    Light = 0x4600,
    Camera = 0x4700,
    Main = 0x4D4D,
    MaterialName = 0xA000,
    Ambient = 0xA010,
    Diffuse = 0xA020,
    Specular = 0xA030,
    Shininess = 0xA040,
    ShininessStrength = 0xA041,
    Transparency = 0xA050,
    TextureMap1 = 0xA200,
    BumpMap = 0xA230,
    MapFile = 0xA300,
    MapVScale = 0xA354,
    MapUScale = 0xA356,
    Material = 0xAFFF,
    Keyframer = 0xB000,
    FirstNode = 0xB001,
    LastNode = 0xB007,
    FirstTrack = 0xB020,
    LastTrack = 0xB029
};
using enum TChunkId;

constexpr size_t ChunkHeaderSize = 6;

struct TChunk {
    TChunkId Id;
    TByteReader Data;
};

size_t ReadContentSize(TByteReader& in)
{
    const auto length = in.Read<uint32_t>();
    if (length < ChunkHeaderSize)
        throw EInvalid3dsFile("Invalid chunk length {}", length);
    return length - ChunkHeaderSize;
}

/// The chunks that fill the rest of their parent. One that claims to be longer ends with the parent.
std::vector<TChunk> Subchunks(TByteReader parent)
{
    std::vector<TChunk> chunks;
    while (parent.Remaining() >= ChunkHeaderSize) {
        const auto id = parent.Read<TChunkId>();
        const size_t size = ReadContentSize(parent);
        chunks.push_back({id, parent.ReadPart(std::min(size, parent.Remaining()))});
    }
    return chunks;
}

std::optional<TByteReader> FindSubchunk(const TByteReader& parent, TChunkId wanted)
{
    for (const auto& [id, data] : Subchunks(parent))
        if (id == wanted)
            return data;
    return std::nullopt;
}

std::string ReadString(TByteReader& in)
{
    return EightBitToUtf8(in.ReadZeroEndString());
}

TVector3 ReadColor(const TByteReader& parent, const TVector3& fallback)
{
    for (auto [id, data] : Subchunks(parent)) {
        if (id == ColorFloats || id == LinearColorFloats)
            return data.Read<TVector3>();
        if (id == ColorBytes || id == LinearColorBytes)
            return Vector3(data.Read<TVector3Byte>());
    }
    return fallback;
}

float ReadPercentage(const TByteReader& parent, float fallback)
{
    auto data = FindSubchunk(parent, Percentage);
    return data ? std::min(data->Read<uint16_t>() / 100.0f, 1.0f) : fallback;
}

TMaterialMap3ds ReadMaterialMap(const TByteReader& in)
{
    TMaterialMap3ds map;
    for (auto [id, data] : Subchunks(in)) {
        if (id == MapFile)
            map.MapUrl = ReadString(data);
        else if (id == MapUScale)
            map.Scale.X = data.Read<float>();
        else if (id == MapVScale)
            map.Scale.Y = data.Read<float>();
    }
    return map;
}

void ReadMaterialProperties(const TByteReader& in, TMaterial3ds& material)
{
    for (const auto& [id, data] : Subchunks(in)) {
        if (id == Ambient)
            material.AmbientColor = ReadColor(data, material.AmbientColor);
        else if (id == Diffuse)
            material.DiffuseColor = ReadColor(data, material.DiffuseColor);
        else if (id == Specular)
            material.SpecularColor = ReadColor(data, material.SpecularColor);
        else if (id == Shininess)
            material.Shininess = ReadPercentage(data, material.Shininess);
        else if (id == ShininessStrength)
            material.ShininessStrength = ReadPercentage(data, material.ShininessStrength);
        else if (id == Transparency)
            material.Transparency = ReadPercentage(data, material.Transparency);
        else if (id == TextureMap1)
            material.TextureMap1 = ReadMaterialMap(data);
        else if (id == BumpMap)
            material.TextureMapBump = ReadMaterialMap(data);
    }
}

/// The positions and the texture coordinates come in either order, and each list tells the count.
uint16_t ReadVertsCount(TByteReader& in, const TTrimesh3ds& mesh)
{
    const auto count = in.Read<uint16_t>();
    const size_t known = !mesh.Positions.empty() ? mesh.Positions.size() : mesh.TexCoords ? mesh.TexCoords->size() : 0;
    if (known != 0 && count != known)
        throw EInvalid3dsFile("Different VertexCount info for 3ds object {}", mesh.Name);
    return count;
}

/// How many tracks of the key-frame data have more than one key, and so move something. A track begins with flags,
/// eight bytes that mean nothing to us, and the count of its keys.
size_t CountAnimatedTracks(const TByteReader& keyframer)
{
    size_t count = 0;
    for (const auto& [nodeId, node] : Subchunks(keyframer))
        if (nodeId >= FirstNode && nodeId <= LastNode)
            for (auto [trackId, track] : Subchunks(node))
                if (trackId >= FirstTrack && trackId <= LastTrack && track.Remaining() >= 14) {
                    track.Skip(10);
                    count += track.Read<uint32_t>() > 1;
                }
    return count;
}

class TSceneReader {
public:
    TScene3DS Read(const TByteReader& main)
    {
        size_t animatedTracks = 0;
        for (const auto& [id, data] : Subchunks(main)) {
            if (id == Editor)
                ReadEditor(data);
            else if (id == Keyframer)
                animatedTracks += CountAnimatedTracks(data);
        }
        if (animatedTracks > 0)
            WritelnWarning("3DS",
                           "The key-frame animation ({} animated {}) is not read: the model is shown without its "
                           "motion",
                           animatedTracks, animatedTracks == 1 ? "track" : "tracks");

        for (const TMaterial3ds& material : FScene.Materials)
            if (!material.Initialized)
                throw EMaterialNotInitialized("Material \"{}\" used but does not exist", material.Name);
        return std::move(FScene);
    }

private:
    void ReadEditor(const TByteReader& in)
    {
        for (const auto& [id, data] : Subchunks(in)) {
            if (id == Object)
                ReadObject(data);
            else if (id == Material)
                ReadMaterial(data);
        }
    }

    void ReadObject(TByteReader in)
    {
        const std::string name = ReadString(in);
        for (auto [id, data] : Subchunks(in)) {
            if (id == Trimesh)
                return FScene.Trimeshes.push_back(ReadTrimesh(data, name));
            if (id == Light)
                return FScene.Lights.push_back({name, data.Read<TVector3>(), ReadColor(data, {})});
            if (id == Camera)
                return FScene.Cameras.push_back(
                    {name, data.Read<TVector3>(), data.Read<TVector3>(), data.Read<float>()});
        }
        throw EInvalid3dsFile("No object recorded under the name {}", name);
    }

    TTrimesh3ds ReadTrimesh(const TByteReader& in, const std::string& name)
    {
        TTrimesh3ds mesh;
        mesh.Name = name;
        for (auto [id, data] : Subchunks(in)) {
            if (id == VertexList) {
                mesh.Positions = data.ReadArray<TVector3>(ReadVertsCount(data, mesh));
            } else if (id == TexCoordList) {
                mesh.TexCoords = data.ReadArray<TVector2>(ReadVertsCount(data, mesh));
            } else if (id == FaceList) {
                ReadFacelist(data, mesh);
            }
        }

        if (mesh.TexCoords)
            mesh.TexCoords->resize(mesh.Positions.size());
        return mesh;
    }

    void ReadFacelist(TByteReader in, TTrimesh3ds& mesh)
    {
        struct TStoredFace {
            std::array<uint16_t, 3> Indices;
            uint16_t Flags;
        };

        if (!mesh.Faces.empty())
            throw EInvalid3dsFile("Duplicate faces specification for 3ds object {}", mesh.Name);
        for (const TStoredFace& face : in.ReadArray<TStoredFace>(in.Read<uint16_t>()))
            mesh.Faces.push_back({face.Indices, std::nullopt});

        for (const auto& [id, data] : Subchunks(in))
            if (id == FaceMaterial)
                ReadFacemat(data, mesh.Faces);
    }

    void ReadFacemat(TByteReader in, std::vector<TFace3ds>& faces)
    {
        const std::string name = ReadString(in);
        const size_t material = MaterialIndex(name);
        for (const uint16_t face : in.ReadArray<uint16_t>(in.Read<uint16_t>())) {
            if (face >= faces.size())
                throw EInvalid3dsFile("Invalid face number for material {}", name);
            if (faces[face].FaceMaterialIndex)
                throw EInvalid3dsFile("Duplicate material specification for face");
            faces[face].FaceMaterialIndex = material;
        }
    }

    void ReadMaterial(const TByteReader& in)
    {
        auto name = FindSubchunk(in, MaterialName);
        if (!name)
            throw EInvalid3dsFile("Unnamed material");

        const size_t index = MaterialIndex(ReadString(*name));
        TMaterial3ds& material = FScene.Materials[index];
        if (material.Initialized)
            throw EInvalid3dsFile("Duplicate material {} specification", material.Name);
        ReadMaterialProperties(in, material);
        material.Initialized = true;
    }

    /// Adds a material for a new name.
    size_t MaterialIndex(const std::string& name)
    {
        const auto [entry, isNew] = FMaterialIndexes.try_emplace(name, FScene.Materials.size());
        if (isNew)
            FScene.Materials.emplace_back().Name = name;
        return entry->second;
    }

    TScene3DS FScene;
    TStringMap<size_t> FMaterialIndexes;
};

} // namespace

TVector3 TCamera3ds::Up() const
{
    const TVector3 level = VectorsParallel(Direction(), {0, 0, 1}) ? TVector3(0, 1, 0) : TVector3(0, 0, 1);
    return RotatePointAroundAxisRad(static_cast<float>(DegToRad(Bank)), level, Direction());
}

TScene3DS ReadScene3DS(std::string_view bytes)
{
    if (bytes.size() < ChunkHeaderSize)
        throw EReadError("The file ends early: it has {} bytes, fewer than the {} that begin the main chunk",
                         bytes.size(), ChunkHeaderSize);
    TByteReader in(bytes);
    if (in.Read<TChunkId>() != Main)
        throw EInvalid3dsFile("First chunk id <> CHUNK_MAIN");
    return TSceneReader().Read(in.ReadPart(ReadContentSize(in)));
}

} // namespace tarn
