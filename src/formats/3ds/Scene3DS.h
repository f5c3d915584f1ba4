#pragma once

#include "base/Errors.h"
#include "math/Vector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What a 3D Studio file holds, as far as it is shown.

namespace tarn {

struct EInvalid3dsFile : EError {
    using EError::EError;
};

struct EMaterialNotInitialized : EInvalid3dsFile {
    using EInvalid3dsFile::EInvalid3dsFile;
};

struct TMaterialMap3ds {
    std::string MapUrl;
    TVector2 Scale = {1, 1};
    TVector2 Offset;
    /// In degrees.
    float Rotation = 0;
    /// Shown once, not repeated over the surface.
    bool Clamp = false;
};

struct TMaterial3ds {
    std::string Name;
    /// False while faces name the material, but its own chunk has not come.
    bool Initialized = false;

    TVector3 AmbientColor = {0.2f, 0.2f, 0.2f};
    TVector3 DiffuseColor = {0.8f, 0.8f, 0.8f};
    TVector3 SpecularColor;
    float Shininess = 0.2f;
    /// How much of the specular colour the highlight shows; 0 for a material without one.
    float ShininessStrength = 1;
    float Transparency = 0;
    /// How much of the diffuse colour the material gives off, lit or not.
    float SelfIllumination = 0;
    /// Shaded with the normals of the faces, not smoothed over edges.
    bool Flat = false;
    std::optional<TMaterialMap3ds> TextureMap1;
    std::optional<TMaterialMap3ds> TextureMapBump;
};

struct TFace3ds {
    /// Not checked against the number of vertices.
    std::array<uint16_t, 3> VertsIndices;
    /// Into the materials of the scene.
    std::optional<size_t> FaceMaterialIndex;
};

struct TTrimesh3ds {
    std::string Name;
    std::vector<TVector3> Positions;
    /// One for each position.
    std::optional<std::vector<TVector2>> TexCoords;
    std::vector<TFace3ds> Faces;
    /// Kept in the file, but not drawn.
    bool Hidden = false;
};

struct TCamera3ds {
    std::string Name;
    TVector3 Position;
    TVector3 Target;
    /// The roll around the direction, in degrees.
    float Bank = 0;
    /// The focal length in millimetres, of a frame 36 millimetres wide; 0 where the file gives none.
    float Lens = 0;

    TVector3 Direction() const { return Target - Position; }
    TVector3 Up() const;
};

/// The cone of a spot light. The angles are those of the whole cone, in degrees.
struct TSpot3ds {
    TVector3 Target;
    /// Within this cone the light is at full strength.
    float Hotspot = 0;
    /// Outside this cone there is no light.
    float Falloff = 0;
};

struct TLight3ds {
    std::string Name;
    TVector3 Pos;
    TVector3 Col;
    bool Enabled = true;
    std::optional<TSpot3ds> Spot;
    float Multiplier = 1;
    /// Whether the light fades between the two ranges; without it, the ranges change nothing.
    bool Attenuated = false;
    float InnerRange = 0;
    float OuterRange = 0;
};

struct TScene3DS {
    std::vector<TTrimesh3ds> Trimeshes;
    std::vector<TCamera3ds> Cameras;
    std::vector<TLight3ds> Lights;
    std::vector<TMaterial3ds> Materials;
};

/// Says once what the file holds that is not read, each kind with how many times it came. Throws `EInvalid3dsFile`, and
/// `EReadError` for a chunk that is shorter than its contents.
TScene3DS ReadScene3DS(std::string_view bytes);

} // namespace tarn
