#pragma once

// A node can stand at several places in the graph. What shines or clips is the node at one of them.

#include "math/Color.h"
#include "math/Matrix.h"
#include "x3d/graph/MaterialInfo.h"
#include "x3d/graph/traverse/SharedList.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tarn {

class TAbstractLightNode;
class TClipPlaneNode;

/// A point of a physically based surface, its textures applied. Colours are in linear space.
struct TPhysicalSurface {
    TTarnColorRGB BaseColor = WhiteRGB;
    float Metallic = 1;
    float Roughness = 1;
};

struct TLightInstance {
    TAbstractLightNode* Node = nullptr;
    TMatrix4 Transform = TMatrix4::Identity();
    float TransformScale = 1;

    /// The light's own values after `Transform`, where its kind has them. The direction is normalized.
    TVector3 Location = {};
    TVector3 Direction = {};
    float Radius = 0;
    /// Whether those three are in world coordinates rather than in those of the scene.
    bool WorldCoordinates = false;

    /// Homogeneous: the location of a positional light, else the direction towards the light.
    TVector4 Position() const;

    /// The light that a camera sees added at a point of a surface of a Phong material, if nothing shades it; none
    /// where `phong` is null, as for a surface without a material or of another kind. The normal of `pointPlane` is
    /// of unit length. The texture's colour multiplies the material's, or takes its place as `replaced` says.
    TTarnColorRGB Contribution(const TVector3& point, const TVector4& pointPlane, const TPhongMaterialInfo* phong,
                               const TVector3& cameraPosition, const TTarnColorRGB& textureColor,
                               TTextureReplaces replaced = {}) const;

    /// The same for a physically based surface: the metallic-roughness model of glTF, in linear space, as the
    /// renderer's shaders light it.
    TTarnColorRGB PhysicalContribution(const TVector3& point, const TVector4& pointPlane,
                                       const TPhysicalSurface& surface, const TVector3& cameraPosition) const;

private:
    /// The direction from the point towards the light, and the part of the light that arrives there.
    std::pair<TVector3, float> Arriving(const TVector3& point) const;
};

struct TClipPlane {
    TClipPlaneNode* Node = nullptr;
    TMatrix4 Transform = TMatrix4::Identity();
};

template <class TInstance>
class TInstanceList : public TSharedList<TInstance> {
public:
    std::optional<size_t> IndexOfNode(const std::remove_pointer_t<decltype(TInstance::Node)>* node) const
    {
        const auto found = std::ranges::find(this->Items(), node, &TInstance::Node);
        return found == this->end() ? std::nullopt : std::optional<size_t>(found - this->begin());
    }

    /// The same nodes in the same order, at transformations that are equal bit for bit.
    bool Equals(const TInstanceList& other) const
    {
        const auto same = [](const TInstance& a, const TInstance& b) {
            return a.Node == b.Node && PerfectlyEquals(a.Transform, b.Transform);
        };
        return this->SharesWith(other) || std::ranges::equal(this->Items(), other.Items(), same);
    }
};

class TLightInstancesList : public TInstanceList<TLightInstance> {
public:
    /// The first instance of a light with this name, or null.
    const TLightInstance* FindName(std::string_view nodeName) const;
};

using TClipPlaneList = TInstanceList<TClipPlane>;

} // namespace tarn
