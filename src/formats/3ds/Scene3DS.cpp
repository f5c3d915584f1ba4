#include "formats/3ds/Scene3DS.h"

#include "base/Log.h"
#include "base/os/Charsets.h"
#include "base/stream/ByteReader.h"
#include "base/text/Format.h"
#include "base/text/StringMap.h"
#include "math/Color.h"
#include "math/Directions.h"

#include <algorithm>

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
    ObjectHidden = 0x4010,
    Trimesh = 0x4100,
    VertexList = 0x4110,
    FaceList = 0x4120,
    FaceMaterial = 0x4130,
    TexCoordList = 0x4140,
    Light = 0x4600,
    Spot = 0x4610,
    LightOff = 0x4620,
    LightAttenuated = 0x4625,
    LightInnerRange = 0x4659,
    LightOuterRange = 0x465A,
    LightMultiplier = 0x465B,
    Camera = 0x4700,
    Main = 0x4D4D,
    MaterialName = 0xA000,
    Ambient = 0xA010,
    Diffuse = 0xA020,
    Specular = 0xA030,
    Shininess = 0xA040,
    ShininessStrength = 0xA041,
    Transparency = 0xA050,
    TransparencyFalloff = 0xA052,
    SelfIllumination = 0xA084,
    Shading = 0xA100,
    TextureMap1 = 0xA200,
    BumpMap = 0xA230,
    MapFile = 0xA300,
    MapTiling = 0xA351,
    MapVScale = 0xA354,
    MapUScale = 0xA356,
    MapUOffset = 0xA358,
    MapVOffset = 0xA35A,
    MapRotation = 0xA35C,
    Material = 0xAFFF,
    Keyframer = 0xB000,
    FirstNode = 0xB001,
    LastNode = 0xB007,
    NodeHeader = 0xB010,
    NodeInstance = 0xB011,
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

bool IsColor(TChunkId id)
{
    return id == ColorFloats || id == ColorBytes || id == LinearColorBytes || id == LinearColorFloats;
}

TVector3 ReadColorChunk(TChunkId id, TByteReader data)
{
    return id == ColorFloats || id == LinearColorFloats ? data.Read<TVector3>() : Vector3(data.Read<TVector3Byte>());
}

/// A colour may be given twice, as it was picked and corrected for the screen: the first is taken.
TVector3 ReadColor(const TByteReader& parent, const TVector3& fallback)
{
    for (const auto& [id, data] : Subchunks(parent))
        if (IsColor(id))
            return ReadColorChunk(id, data);
    return fallback;
}

float ReadPercentage(const TByteReader& parent, float fallback)
{
    auto data = FindSubchunk(parent, Percentage);
    return data ? std::min(data->Read<uint16_t>() / 100.0f, 1.0f) : fallback;
}

/// Chunks that are passed over, and what a user is told of them. Those without a text change nothing on screen, as
/// their comments say. Every other chunk that is not read is told of by its id.
struct TPassedChunk {
    uint16_t Id;
    std::string_view What;
};

constexpr TPassedChunk PassedChunks[] = {
    // The editor's own state: the versions of the file and of its meshes, the size of a unit for the rulers, the
    // default view and the layout of the viewports.
    {0x0002, ""},
    {0x3D3E, ""},
    {0x0100, ""},
    {0x3000, ""},
    {0x7001, ""},
    {0x7011, ""},
    {0x7012, ""},
    {0x7020, ""},
    // Objects shown in the lofter, drawn as boxes, frozen; the selection of vertices; the axes of an object (its
    // vertices are stored where they are shown); the colour of its wire frame and the placement of its mapping icon;
    // the cones of spot lights and cameras drawn in the views.
    {0x4011, ""},
    {0x4014, ""},
    {0x4016, ""},
    {0x4111, ""},
    {0x4160, ""},
    {0x4165, ""},
    {0x4170, ""},
    {0x4650, ""},
    {0x4710, ""},
    // The frames of the animation and the current one; of each node its bounding box, which the vertices give, and
    // its number, which the hierarchy uses.
    {0xB008, ""},
    {0xB009, ""},
    {0xB00A, ""},
    {0xB014, ""},
    {0xB030, ""},
    // Settings of the renderer: supersampling, and the blur of a map's filtering, for which the renderer's own
    // filtering stands.
    {0xA086, ""},
    {0xA353, ""},
    // A two-sided material: every face is drawn from both sides.
    {0xA081, ""},
    // What matters only with what is told of itself. The pivot of an object and the smoothing of its morphs move it
    // only in its animation. Backgrounds, fog, distance cue and layered fog show only when their "use" chunk says so;
    // the ranges of cameras serve only fog and distance cue. The bias, map size, sample range and ray tracing of
    // shadows, of the scene and of a light, and the objects that cast or receive none, matter only to the shadows of
    // lights. The roll and the aspect of a spot light's cone serve only a rectangular one or a projector; the blur of
    // reflections only a reflection map; the width of wire frames only wire-frame materials; the direction of the
    // transparency falloff only the falloff.
    {0xB013, ""},
    {0xB015, ""},
    {0x1100, ""},
    {0x1200, ""},
    {0x1300, ""},
    {0x2200, ""},
    {0x2300, ""},
    {0x2302, ""},
    {0x4720, ""},
    {0x1400, ""},
    {0x1420, ""},
    {0x1450, ""},
    {0x1460, ""},
    {0x1470, ""},
    {0x4012, ""},
    {0x4017, ""},
    {0x4627, ""},
    {0x4640, ""},
    {0x4641, ""},
    {0x4658, ""},
    {0x4656, ""},
    {0x4657, ""},
    {0xA053, ""},
    {0xA250, ""},
    {0xA087, ""},
    {0xA08E, ""},
    {0xA08A, ""},
    // What is told of.
    {0x1101, "The background bitmap is"},
    {0x1201, "The background colour is"},
    {0x1301, "The background gradient is"},
    {0x2100, "The ambient light is"},
    {0x2201, "Fog is"},
    {0x2301, "Distance cue is"},
    {0x2303, "Layered fog is"},
    {0x4013, "Matte objects are"},
    {0x4150, "Smoothing groups are"},
    {0x4630, "Shadows of lights are"},
    {0x4651, "Rectangular spot lights are"},
    {0x4652, "The overshoot of spot lights is"},
    {0x4653, "Spot lights that project a bitmap are"},
    {0x4654, "The objects that a light leaves out are"},
    {0xA083, "Additive transparency is"},
    {0xA085, "Wire-frame materials are"},
    {0xA088, "Face maps are"},
    {0xA33A, "Texture map 2 is"},
    {0xA210, "Opacity maps are"},
    {0xA204, "Specular maps are"},
    {0xA33C, "Shininess maps are"},
    {0xA33D, "Self-illumination maps are"},
    {0xA220, "Reflection maps are"},
    {0xA310, "Automatic reflection maps are"},
    {0xA33E, "Masks of texture map 1 are"},
    {0xA340, "Masks of texture map 2 are"},
    {0xA342, "Masks of opacity maps are"},
    {0xA344, "Masks of bump maps are"},
    {0xA346, "Masks of shininess maps are"},
    {0xA348, "Masks of specular maps are"},
    {0xA34A, "Masks of self-illumination maps are"},
    {0xA34C, "Masks of reflection maps are"},
    {0xA360, "Tints of maps are"},
    {0xA362, "Tints of maps are"},
    {0xA364, "Tints of maps are"},
    {0xA366, "Tints of maps are"},
    {0xA368, "Tints of maps are"},
};

/// What the file holds that is not read, each kind told of once, in the order in which they first come.
class TUnread3ds {
public:
    /// The first of a subject, such as "Fog is".
    void Add(std::string_view what)
    {
        const auto found = std::ranges::find(FItems, what, &TItem::What);
        if (found == FItems.end())
            FItems.push_back({std::string(what), 1});
        else
            ++found->Count;
    }

    void AddIf(bool condition, std::string_view what)
    {
        if (condition)
            Add(what);
    }

    /// A chunk that is passed over.
    void Pass(TChunkId id)
    {
        const auto known = std::ranges::find(PassedChunks, static_cast<uint16_t>(id), &TPassedChunk::Id);
        if (known != std::end(PassedChunks)) {
            if (!known->What.empty())
                Add(known->What);
            return;
        }
        const auto found = std::ranges::find(FUnknown, id, &TUnknown::Id);
        if (found != FUnknown.end())
            ++found->Count;
        else if (FUnknown.size() < NamedUnknown)
            FUnknown.push_back({id, 1});
        else
            ++FOtherUnknown;
    }

    void Say() const
    {
        for (const TItem& item : FItems)
            WritelnWarning("3DS", "{} not read{}", item.What, Times(item.Count));
        for (const TUnknown& item : FUnknown)
            WritelnWarning("3DS", "Chunks of the unknown id 0x{:04X} are not read{}", static_cast<uint16_t>(item.Id),
                           Times(item.Count));
        if (FOtherUnknown > 0)
            WritelnWarning("3DS", "Chunks of other unknown ids are not read either{}", Times(FOtherUnknown));
    }

private:
    static constexpr size_t NamedUnknown = 10;

    static std::string Times(size_t count) { return count > 1 ? FormatDot(" ({} times)", count) : std::string(); }

    struct TItem {
        std::string What;
        size_t Count;
    };
    struct TUnknown {
        TChunkId Id;
        size_t Count;
    };
    std::vector<TItem> FItems;
    std::vector<TUnknown> FUnknown;
    size_t FOtherUnknown = 0;
};

/// The positions and the texture coordinates come in either order, and each list tells the count.
uint16_t ReadVertsCount(TByteReader& in, const TTrimesh3ds& mesh)
{
    const auto count = in.Read<uint16_t>();
    const size_t known = !mesh.Positions.empty() ? mesh.Positions.size() : mesh.TexCoords ? mesh.TexCoords->size() : 0;
    if (known != 0 && count != known)
        throw EInvalid3dsFile("Different VertexCount info for 3ds object {}", mesh.Name);
    return count;
}

class TSceneReader {
public:
    TScene3DS Read(const TByteReader& main)
    {
        for (const auto& [id, data] : Subchunks(main)) {
            if (id == Editor)
                ReadEditor(data);
            else if (id == Keyframer)
                ReadKeyframer(data);
            else
                FUnread.Pass(id);
        }
        if (FAnimatedTracks > 0)
            WritelnWarning("3DS",
                           "The key-frame animation ({} animated {}) is not read: the model is shown without its "
                           "motion",
                           FAnimatedTracks, FAnimatedTracks == 1 ? "track" : "tracks");
        FUnread.Say();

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
            else
                FUnread.Pass(id);
        }
    }

    /// An object is a mesh, a light or a camera, as its first chunk of these says.
    void ReadObject(TByteReader in)
    {
        const std::string name = ReadString(in);
        bool hidden = false;
        std::optional<TTrimesh3ds> mesh;
        bool found = false;
        for (auto [id, data] : Subchunks(in)) {
            if (id == ObjectHidden) {
                hidden = true;
            } else if (id == Trimesh || id == Light || id == Camera) {
                if (found) {
                    FUnread.Add("Further meshes, lights and cameras of one object are");
                    continue;
                }
                found = true;
                if (id == Trimesh)
                    mesh = ReadTrimesh(data, name);
                else if (id == Light)
                    FScene.Lights.push_back(ReadLight(data, name));
                else
                    FScene.Cameras.push_back(ReadCamera(data, name));
            } else {
                FUnread.Pass(id);
            }
        }
        if (!found)
            throw EInvalid3dsFile("No object recorded under the name {}", name);
        // A hidden light still lights, and a hidden camera still looks: only the editor's views leave them out.
        if (mesh) {
            mesh->Hidden = hidden;
            FScene.Trimeshes.push_back(std::move(*mesh));
        }
    }

    TCamera3ds ReadCamera(TByteReader in, const std::string& name)
    {
        TCamera3ds camera{name, in.Read<TVector3>(), in.Read<TVector3>(), in.Read<float>()};
        if (in.Remaining() >= sizeof(float))
            camera.Lens = in.Read<float>();
        else
            in.Skip(in.Remaining());
        PassAll(in);
        return camera;
    }

    TLight3ds ReadLight(TByteReader in, const std::string& name)
    {
        TLight3ds light{.Name = name, .Pos = in.Read<TVector3>()};
        bool colored = false;
        for (auto [id, data] : Subchunks(in)) {
            if (IsColor(id)) {
                if (!colored)
                    light.Col = ReadColorChunk(id, data);
                colored = true;
            } else if (id == Spot) {
                light.Spot = TSpot3ds{data.Read<TVector3>(), data.Read<float>(), data.Read<float>()};
                PassAll(data);
            } else if (id == LightOff) {
                light.Enabled = false;
            } else if (id == LightAttenuated) {
                light.Attenuated = true;
            } else if (id == LightInnerRange) {
                light.InnerRange = data.Read<float>();
            } else if (id == LightOuterRange) {
                light.OuterRange = data.Read<float>();
            } else if (id == LightMultiplier) {
                light.Multiplier = data.Read<float>();
                if (light.Multiplier < 0)
                    FUnread.Add("Lights that darken, of a negative multiplier, are");
            } else {
                FUnread.Pass(id);
            }
        }
        return light;
    }

    void PassAll(const TByteReader& in)
    {
        for (const auto& chunk : Subchunks(in))
            FUnread.Pass(chunk.Id);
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
            } else {
                FUnread.Pass(id);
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

        for (const auto& [id, data] : Subchunks(in)) {
            if (id == FaceMaterial)
                ReadFacemat(data, mesh.Faces);
            else
                FUnread.Pass(id);
        }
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

    void ReadShading(const TByteReader& data, TMaterial3ds& material)
    {
        TByteReader in = data;
        const auto shading = in.Read<uint16_t>();
        if (shading == 0)
            FUnread.Add("Wire-frame materials are");
        else if (shading == 1)
            material.Flat = true;
        else if (shading == 4)
            FUnread.Add("Metal shading is");
        // 2 and 3 smooth the normals over the faces, as they are.
    }

    TMaterialMap3ds ReadMaterialMap(const TByteReader& in)
    {
        enum : uint16_t { Decal = 0x1, Mirror = 0x2, Negative = 0x8, NoTiling = 0x10, AlphaSource = 0x40 };

        TMaterialMap3ds map;
        for (auto [id, data] : Subchunks(in)) {
            if (id == MapFile) {
                map.MapUrl = ReadString(data);
            } else if (id == MapUScale) {
                map.Scale.X = data.Read<float>();
            } else if (id == MapVScale) {
                map.Scale.Y = data.Read<float>();
            } else if (id == MapUOffset) {
                map.Offset.X = data.Read<float>();
            } else if (id == MapVOffset) {
                map.Offset.Y = data.Read<float>();
            } else if (id == MapRotation) {
                map.Rotation = data.Read<float>();
            } else if (id == Percentage) {
                FUnread.AddIf(data.Read<uint16_t>() < 100, "Maps of less than full strength are");
            } else if (id == MapTiling) {
                const auto flags = data.Read<uint16_t>();
                map.Clamp = (flags & (Decal | NoTiling)) != 0;
                FUnread.AddIf((flags & Mirror) != 0, "Mirrored tiling of maps is");
                FUnread.AddIf((flags & Negative) != 0, "Negative maps are");
                FUnread.AddIf((flags & AlphaSource) != 0, "Maps that take their alpha as their value are");
            } else {
                FUnread.Pass(id);
            }
        }
        return map;
    }

    /// How a chunk of a material that it reads sets the material.
    struct TMaterialChunk {
        TChunkId Id;
        void (TSceneReader::*Read)(const TByteReader& data, TMaterial3ds& material);
    };

    template <TVector3 TMaterial3ds::*Color>
    void ReadMaterialColor(const TByteReader& data, TMaterial3ds& material)
    {
        material.*Color = ReadColor(data, material.*Color);
    }

    template <float TMaterial3ds::*Percentage>
    void ReadMaterialPercentage(const TByteReader& data, TMaterial3ds& material)
    {
        material.*Percentage = ReadPercentage(data, material.*Percentage);
    }

    template <std::optional<TMaterialMap3ds> TMaterial3ds::*Map>
    void ReadMaterialMapChunk(const TByteReader& data, TMaterial3ds& material)
    {
        material.*Map = ReadMaterialMap(data);
    }

    void ReadTransparencyFalloff(const TByteReader& data, TMaterial3ds&)
    {
        FUnread.AddIf(ReadPercentage(data, 0) > 0, "Transparency falloff is");
    }

    /// Its name is read first.
    void SkipMaterialChunk(const TByteReader&, TMaterial3ds&) {}

    static constexpr TMaterialChunk MaterialChunks[] = {
        {MaterialName, &TSceneReader::SkipMaterialChunk},
        {Ambient, &TSceneReader::ReadMaterialColor<&TMaterial3ds::AmbientColor>},
        {Diffuse, &TSceneReader::ReadMaterialColor<&TMaterial3ds::DiffuseColor>},
        {Specular, &TSceneReader::ReadMaterialColor<&TMaterial3ds::SpecularColor>},
        {Shininess, &TSceneReader::ReadMaterialPercentage<&TMaterial3ds::Shininess>},
        {ShininessStrength, &TSceneReader::ReadMaterialPercentage<&TMaterial3ds::ShininessStrength>},
        {Transparency, &TSceneReader::ReadMaterialPercentage<&TMaterial3ds::Transparency>},
        {SelfIllumination, &TSceneReader::ReadMaterialPercentage<&TMaterial3ds::SelfIllumination>},
        {TransparencyFalloff, &TSceneReader::ReadTransparencyFalloff},
        {Shading, &TSceneReader::ReadShading},
        {TextureMap1, &TSceneReader::ReadMaterialMapChunk<&TMaterial3ds::TextureMap1>},
        {BumpMap, &TSceneReader::ReadMaterialMapChunk<&TMaterial3ds::TextureMapBump>},
    };

    void ReadMaterialProperties(const TByteReader& in, TMaterial3ds& material)
    {
        for (const auto& [id, data] : Subchunks(in)) {
            const auto chunk = std::ranges::find(MaterialChunks, id, &TMaterialChunk::Id);
            if (chunk == std::end(MaterialChunks))
                FUnread.Pass(id);
            else
                (this->*chunk->Read)(data, material);
        }

        // A bump map is placed by the texture transform of texture map 1, and so is drawn only with one.
        if (material.TextureMapBump && !material.TextureMap1) {
            FUnread.Add("Bump maps of materials without a texture map are");
            material.TextureMapBump.reset();
        }
        if (material.TextureMap1 && material.SelfIllumination > 0)
            FUnread.Add("The self-illumination of textured materials is");
    }

    /// The key frames place and move the objects, and can draw an object more than once. The place of each object at
    /// the first frame is the one the editor's chunks give, which is what is shown.
    void ReadKeyframer(const TByteReader& keyframer)
    {
        for (const auto& [nodeId, node] : Subchunks(keyframer)) {
            if (nodeId < FirstNode || nodeId > LastNode) {
                FUnread.Pass(nodeId);
                continue;
            }
            for (auto [id, data] : Subchunks(node)) {
                if (id >= FirstTrack && id <= LastTrack)
                    ReadTrack(data);
                else if (id == NodeHeader)
                    ReadNodeHeader(data);
                else if (id == NodeInstance) {
                    if (!data.AtEnd() && data.Rest().front() != '\0')
                        FUnread.Add("Instances of objects, drawn more than once, are");
                } else
                    FUnread.Pass(id);
            }
        }
    }

    /// A node of the hierarchy that has a parent moves with it. The header holds the name, two words of flags and the
    /// parent; one cut short tells of none, as the key frames were not read before.
    void ReadNodeHeader(const TByteReader& in)
    {
        constexpr uint16_t NoParent = 0xFFFF;
        const std::string_view rest = in.Rest();
        const size_t nameEnd = rest.find('\0');
        if (nameEnd == std::string_view::npos || rest.size() - nameEnd - 1 < 3 * sizeof(uint16_t))
            return;
        TByteReader fields(rest.substr(nameEnd + 1));
        fields.Skip(2 * sizeof(uint16_t));
        if (fields.Read<uint16_t>() != NoParent)
            FUnread.Add("The hierarchy of the key-framer is");
    }

    /// A track begins with flags, eight bytes that mean nothing to us, and the count of its keys. One of a single key
    /// holds the place that the editor's chunks give.
    void ReadTrack(TByteReader track)
    {
        if (track.Remaining() < 14)
            return;
        track.Skip(10);
        FAnimatedTracks += track.Read<uint32_t>() > 1;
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
    TUnread3ds FUnread;
    size_t FAnimatedTracks = 0;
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
