#pragma once

#include "math/Color.h"
#include "x3d/nodes/shape/TextureInLighting.h"

namespace tarn {

class TAbstractGeometryNode;
class TAbstractSingleTextureNode;
class TAbstractTextureNode;
class TAppearanceNode;
class TVRML1State;

/// The texture that carries a material's main colour.
struct TMainTexture {
    /// Null when there is none.
    TAbstractTextureNode* Texture = nullptr;
    /// Which of the geometry's texture coordinates map it; -1 for the default ones.
    int TexCoordIndex = -1;
};

/// What all kinds of material can answer. Each material node owns one that reads and writes its fields.
class TMaterialInfo {
public:
    virtual ~TMaterialInfo() = default;

    /// The colour that best represents the material.
    virtual TTarnColorRGB MainColor() const = 0;
    virtual void SetMainColor(const TTarnColorRGB& color) = 0;
    virtual TTarnColorRGB EmissiveColor() const = 0;
    virtual void SetEmissiveColor(const TTarnColorRGB& color) = 0;

    /// From 0, opaque, to 1, invisible.
    virtual float Transparency() const = 0;
    virtual void SetTransparency(float transparency) = 0;
    float Opacity() const { return 1 - Transparency(); }
    void SetOpacity(float opacity) { SetTransparency(OpacityToTransparency(opacity)); }

    /// What drawing starts from where the texture takes the place of the colour or the transparency.
    TTarnColorRGB MainColorUnder(TTextureReplaces replaced) const
    {
        return replaced.DiffuseColor ? WhiteRGB : MainColor();
    }
    float OpacityUnder(TTextureReplaces replaced) const { return replaced.Transparency ? 1 : Opacity(); }

    /// The appearance may be null. So may the geometry, when the index of the coordinates is not needed.
    virtual TMainTexture MainTexture(const TAppearanceNode* appearance, const TVRML1State& vrml1State,
                                     TAbstractGeometryNode* geometry) const = 0;
};

/// A highlight that falls off by the cosine between the reflected light and the eye, to a power, falls off near its
/// peak as one by the cosine between the normal and the half way vector to this many times that power: the first
/// angle is twice the second there.
constexpr float ReflectedToHalfWayExponent = 4;

class TPhongMaterialInfo : public TMaterialInfo {
public:
    TTarnColorRGB MainColor() const override { return DiffuseColor(); }
    void SetMainColor(const TTarnColorRGB& color) override { SetDiffuseColor(color); }

    virtual TTarnColorRGB DiffuseColor() const = 0;
    virtual void SetDiffuseColor(const TTarnColorRGB& color) = 0;
    virtual TTarnColorRGB SpecularColor() const = 0;
    virtual void SetSpecularColor(const TTarnColorRGB& color) = 0;
    virtual TTarnColorRGB AmbientColor() const = 0;
    /// What it is with a white diffuse colour, as a texture that takes the diffuse colour's place leaves it.
    virtual TTarnColorRGB AmbientColorOfWhite() const { return AmbientColor(); }
    TTarnColorRGB AmbientColorUnder(TTextureReplaces replaced) const
    {
        return replaced.DiffuseColor ? AmbientColorOfWhite() : AmbientColor();
    }
    /// From 0 to 1.
    virtual float Shininess() const = 0;
    virtual TTarnColorRGB ReflectionColor() const = 0;

    /// The exponent of the highlight, from 0 to 128.
    float ShininessExp() const;
    /// Whether the highlight falls off by the angle between the reflected light and the eye, as Phong's does, rather
    /// than by that between the normal and the half way vector, as X3D's does: at the same exponent it is about half
    /// as wide, as the first angle is twice the second near the highlight.
    virtual bool ReflectedHighlight() const { return false; }
    /// The exponent, from 0 to 128, of the half way highlight that falls off as this one does near its peak.
    float HalfWayShininessExp() const;
    /// Whether lights have no effect on the material.
    bool PureEmissive() const;

    // For ray tracers.

    virtual TTarnColorRGB TransmissionColor() const;
    virtual TTarnColorRGB ReflSpecular() const { return ReflectionColor(); }
    virtual TTarnColorRGB ReflDiffuse() const { return DiffuseColor(); }
    virtual TTarnColorRGB TransSpecular() const { return TransmissionColor(); }
    virtual TTarnColorRGB TransDiffuse() const { return DiffuseColor() * TransmissionColor(); }
    virtual float ReflSpecularExp() const { return MirrorExponent; }
    virtual float TransSpecularExp() const { return MirrorExponent; }

private:
    static constexpr float MirrorExponent = 1'000'000;
};

class TUnlitMaterialInfo : public TMaterialInfo {
public:
    TTarnColorRGB MainColor() const override { return EmissiveColor(); }
    void SetMainColor(const TTarnColorRGB& color) override { SetEmissiveColor(color); }
};

class TPhysicalMaterialInfo : public TMaterialInfo {
public:
    TTarnColorRGB MainColor() const override { return BaseColor(); }
    void SetMainColor(const TTarnColorRGB& color) override { SetBaseColor(color); }

    virtual TTarnColorRGB BaseColor() const = 0;
    virtual void SetBaseColor(const TTarnColorRGB& color) = 0;
    virtual float Metallic() const = 0;
    virtual float Roughness() const = 0;
    /// Its blue channel multiplies the metallic factor and its green one the roughness; null when there is none.
    virtual TAbstractSingleTextureNode* MetallicRoughnessTexture() const { return nullptr; }
};

} // namespace tarn
