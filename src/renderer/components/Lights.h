#pragma once

#include "math/Color.h"
#include "scene/export/BuildNode.h"
#include "transform/Transform.h"

#include <numbers>

// Lights placed in a world as transforms. Each holds its light node in a private scene that casts global lights, so it
// shines on every scene of the world it is in, from the transform's origin and along its -Z.

namespace tarn {

class TAbstractLightNode;
class TAbstractPunctualLightNode;
class TCoordinateNode;
class TDirectionalLightNode;
class TInternalTarnEditorGizmo;
class TPointLightNode;
class TSpotLightNode;
class TTarnScene;
class TX3DRootNode;

class TTarnAbstractLight : public TTarnTransform, public TNodeExportable {
    TARN_COMPONENT

    TTarnAbstractLight();
    ~TTarnAbstractLight() override;

    TNodeRef InternalBuildNodeInside() const override;

protected:
    void SetLightNode(const TNodePtr<TAbstractLightNode>& node);
    /// Only in design mode.
    TInternalTarnEditorGizmo* Gizmo() const { return FGizmo; }

private:
    TTarnScene& FScene;
    TNodePtr<TX3DRootNode> FRoot;
    TNodePtr<TAbstractLightNode> FLightNode;
    TInternalTarnEditorGizmo* FGizmo = nullptr;
};

class TTarnPunctualLight : public TTarnAbstractLight {
    TARN_COMPONENT

    /// Makes it the light that casts the viewport's shadow volumes.
    bool Shadows() const { return FShadows; }
    void SetShadows(bool shadows);

protected:
    TAbstractPunctualLightNode* FPunctualLight = nullptr;

private:
    bool FShadows = false;
};

/// What point and spot lights share: a colour, an intensity, and a falloff up to a reach. TNode is their light node.
template <class TNode>
class TTarnPositionalLight : public TTarnPunctualLight {
public:
    const TTarnColorRGB& Color() const { return FColor; }
    void SetColor(const TTarnColorRGB& color);
    /// Constant, linear and quadratic factors of the falloff with distance.
    const TVector3& Attenuation() const { return FAttenuation; }
    void SetAttenuation(const TVector3& attenuation);
    float Intensity() const { return FIntensity; }
    void SetIntensity(float intensity);
    /// Nothing beyond it is lit, in world units.
    float Radius() const { return FRadius; }
    void SetRadius(float radius);

protected:
    TTarnPositionalLight();

    TNodePtr<TNode> FNode;

private:
    TTarnColorRGB FColor{1, 1, 1};
    TVector3 FAttenuation{0, 0, 1};
    float FIntensity = 100;
    float FRadius = 100;
};

class TTarnPointLight : public TTarnPositionalLight<TPointLightNode> {
    TARN_COMPONENT

    TTarnPointLight();
};

class TTarnDirectionalLight : public TTarnPunctualLight {
    TARN_COMPONENT

    TTarnDirectionalLight();

    const TTarnColorRGB& Color() const { return FColor; }
    void SetColor(const TTarnColorRGB& color);
    float Intensity() const { return FIntensity; }
    void SetIntensity(float intensity);

private:
    TNodePtr<TDirectionalLightNode> FNode;
    TTarnColorRGB FColor{1, 1, 1};
    float FIntensity = 1;
};

class TTarnSpotLight : public TTarnPositionalLight<TSpotLightNode> {
    TARN_COMPONENT

    TTarnSpotLight();

    /// Half-angles in radians: within the beam the light is full, beyond the cut-off there is none.
    float BeamWidth() const { return FBeamWidth; }
    void SetBeamWidth(float angle);
    float CutOffAngle() const { return FCutOffAngle; }
    void SetCutOffAngle(float angle);

private:
    void UpdateGizmoLines();

    TNodePtr<TCoordinateNode> FGizmoCoordinates;
    float FBeamWidth = 3 * std::numbers::pi_v<float> / 16;
    float FCutOffAngle = std::numbers::pi_v<float> / 4;
};

} // namespace tarn
