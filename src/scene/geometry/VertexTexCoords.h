#pragma once

#include "scene/geometry/Binding.h"
#include "scene/geometry/LostItems.h"

#include <variant>

namespace tarn {

class TElementWriter;
class TX3DNode;

/// The texture coordinates of a mesh: for each unit, the list that they come from or the way they are generated.
class TVertexTexCoords {
public:
    /// Adds the texture units to the arrays. The faces that name texture coordinates that are not there lose them,
    /// counted in `check`, and get those generated over the bounding box, as a geometry without any does.
    TVertexTexCoords(const TArraysSource& source, const TMeshTopology& mesh, size_t unitsNeeded,
                     TGeometryArrays& arrays, TFaceCheck& check);

    bool FollowsPoints() const { return FBinding.FollowsPoints(); }
    void Fill(TElementWriter& writer) const;

    /// Whether `TexCoord2D` can answer for the unit. Warns of one that only a shader can generate.
    bool IsComputable(size_t unit) const;
    TVector2 TexCoord2D(size_t unit, uint32_t position) const;

private:
    /// Nothing for a generated unit.
    using TPoints = std::variant<std::monostate, const TMFVec2f*, const TMFVec3f*, const TMFVec4f*>;

    void AddUnits(size_t unitsNeeded, TFaceCheck& check);
    /// What a vertex of a face that lost its texture coordinates gets.
    TVector2 LostTexCoord(uint32_t position) const;
    void AddUnitsOf(TX3DNode* texCoord);
    void AddUnit(TX3DNode* node);
    void AddExplicitUnit(TPoints points, int dimensions);
    TGeometryTexCoord& AddGeneratedUnit(TTextureCoordinateGeneration generation);

    const TArraysSource& FSource;
    const TMeshTopology& FMesh;
    TGeometryArrays& FArrays;
    /// By texture unit.
    std::vector<TPoints> FPoints;
    TBinding FBinding = TBinding::PerPoint();
    /// The faces that lost them, where some did, with the planes of the coordinates that they get.
    std::optional<TLostItems> FLost;
    TTextureGenerationVectors FLostPlanes = {};
};

} // namespace tarn
