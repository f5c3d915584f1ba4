/*
 * Keeps the drawing choices of a scene together in one TValues struct, so that defaults,
 * comparison and copying cover them all at once. Plain setters just store their value. Setters of
 * options that prepared resources depend on first call the virtual ReleaseCachedResources, which
 * does nothing here and is meant for derived classes. Assign follows the same path before it
 * copies the rest. ColorSpace and ToneMapping stand apart from this: they are variables of the
 * whole program, and setting them releases nothing.
 */
#pragma once

#include "base/component/Component.h"
#include "glbase/RenderEnums.h"
#include "math/Color.h"

namespace tarn {

/// What generated shaders do with colours, in all scenes.
inline TColorSpace ColorSpace = TColorSpace::csLinearWhenPhysicalMaterial;
// Being inline, this is one variable shared by every source file that includes the header, not a
// copy for each.
inline TToneMapping ToneMapping = TToneMapping::tmNone;

/// How one scene is drawn. A change never calls OpenGL: it shows at the next render.
class TTarnRenderOptions : public TTarnComponent {
    TARN_COMPONENT

    static constexpr TTarnColorRGB DefaultWireframeColor = BlackRGB;
    static constexpr auto DefaultMinificationFilter = TAutoMinificationFilter::minDefault;
    static constexpr auto DefaultMagnificationFilter = TAutoMagnificationFilter::magDefault;

    bool Lighting() const { return FValues.Lighting; }
    void SetLighting(bool value) { FValues.Lighting = value; }
    bool ReceiveSceneLights() const { return FValues.ReceiveSceneLights; }
    void SetReceiveSceneLights(bool value) { FValues.ReceiveSceneLights = value; }
    bool ReceiveGlobalLights() const { return FValues.ReceiveGlobalLights; }
    void SetReceiveGlobalLights(bool value) { FValues.ReceiveGlobalLights = value; }
    uint32_t MaxLightsPerShape() const { return FValues.MaxLightsPerShape; }
    // Stored as given, 0 included; no range is checked here.
    void SetMaxLightsPerShape(uint32_t value) { FValues.MaxLightsPerShape = value; }
    /// Lighting for each pixel rather than for each vertex.
    bool PhongShading() const { return FValues.PhongShading; }
    // Setting the value it already has releases nothing, so repeating the call is cheap.
    void SetPhongShading(bool value) { SetReleasing(FValues.PhongShading, value); }
    TShadowSampling ShadowSampling() const { return FValues.ShadowSampling; }
    void SetShadowSampling(TShadowSampling value);

    bool Textures() const { return FValues.Textures; }
    void SetTextures(bool value) { SetReleasing(FValues.Textures, value); }
    TAutoMinificationFilter MinificationFilter() const { return FValues.MinificationFilter; }
    // The enum values are compared, not the filters they lead to: going from minDefault to the
    // very filter it stands for still counts as a change and releases.
    void SetMinificationFilter(TAutoMinificationFilter value) { SetReleasing(FValues.MinificationFilter, value); }
    TAutoMagnificationFilter MagnificationFilter() const { return FValues.MagnificationFilter; }
    void SetMagnificationFilter(TAutoMagnificationFilter value) { SetReleasing(FValues.MagnificationFilter, value); }
    TBumpMapping BumpMapping() const { return FValues.BumpMapping; }
    void SetBumpMapping(TBumpMapping value) { SetReleasing(FValues.BumpMapping, value); }
    float BumpMappingParallaxHeight() const { return FValues.BumpMappingParallaxHeight; }
    void SetBumpMappingParallaxHeight(float value) { FValues.BumpMappingParallaxHeight = value; }

    // Mode, SolidColor, DepthTest and the colour channels have no property in StaticClass. Assign
    // and Equals do cover them, so two objects that differ only in Mode are not equal.
    TRenderingMode Mode() const { return FValues.Mode; }
    void SetMode(TRenderingMode value) { FValues.Mode = value; }
    /// The colour of rmSolidColor.
    const TTarnColorRGB& SolidColor() const { return FValues.SolidColor; }
    void SetSolidColor(const TTarnColorRGB& value) { FValues.SolidColor = value; }
    bool DepthTest() const { return FValues.DepthTest; }
    void SetDepthTest(bool value) { FValues.DepthTest = value; }
    // Reads the same field that SetColorChannels writes, despite the different names.
    TColorChannels InternalColorChannels() const { return FValues.ColorChannels; }
    void SetColorChannels(TColorChannels value) { FValues.ColorChannels = value; }
    /// In pixels.
    float PointSize() const { return FValues.PointSize; }
    void SetPointSize(float value) { FValues.PointSize = value; }
    float LineWidth() const { return FValues.LineWidth; }
    void SetLineWidth(float value) { FValues.LineWidth = value; }

    bool Blending() const { return FValues.Blending; }
    void SetBlending(bool value) { FValues.Blending = value; }
    TBlendingSourceFactor BlendingSourceFactor() const { return FValues.BlendingSourceFactor; }
    void SetBlendingSourceFactor(TBlendingSourceFactor value) { FValues.BlendingSourceFactor = value; }
    TBlendingDestinationFactor BlendingDestinationFactor() const { return FValues.BlendingDestinationFactor; }
    void SetBlendingDestinationFactor(TBlendingDestinationFactor value) { FValues.BlendingDestinationFactor = value; }

    TWireframeEffect WireframeEffect() const { return FValues.WireframeEffect; }
    void SetWireframeEffect(TWireframeEffect value) { FValues.WireframeEffect = value; }
    // Refers into FValues, as SolidColor does: a reference that is kept shows later changes and
    // must not outlive this object.
    const TTarnColorRGB& WireframeColor() const { return FValues.WireframeColor; }
    void SetWireframeColor(const TTarnColorRGB& value) { FValues.WireframeColor = value; }
    /// The polygon offsets of weSolidWireframe and weSilhouette.
    float SolidWireframeScale() const { return FValues.SolidWireframeScale; }
    void SetSolidWireframeScale(float value) { FValues.SolidWireframeScale = value; }
    float SolidWireframeBias() const { return FValues.SolidWireframeBias; }
    void SetSolidWireframeBias(float value) { FValues.SolidWireframeBias = value; }
    float SilhouetteScale() const { return FValues.SilhouetteScale; }
    void SetSilhouetteScale(float value) { FValues.SilhouetteScale = value; }
    float SilhouetteBias() const { return FValues.SilhouetteBias; }
    void SetSilhouetteBias(float value) { FValues.SilhouetteBias = value; }

    /// Faces stay the right way out under a mirroring transformation: the winding of front faces follows the sign of
    /// the determinant of the whole transformation. On unless asked otherwise, as a mirrored half of a model is common.
    bool RobustNegativeScale() const { return FValues.RobustNegativeScale; }
    void SetRobustNegativeScale(bool value) { FValues.RobustNegativeScale = value; }
    /// The shapes are closed together, though not each on its own, and so can cast shadow volumes.
    bool WholeSceneManifold() const { return FValues.WholeSceneManifold; }
    void SetWholeSceneManifold(bool value) { FValues.WholeSceneManifold = value; }
    bool SkinnedAnimationShaders() const { return FValues.SkinnedAnimationShaders; }
    void SetSkinnedAnimationShaders(bool value) { FValues.SkinnedAnimationShaders = value; }

    // Takes over the options only; what belongs to TTarnComponent, such as the owner, stays as it
    // is.
    void Assign(const TTarnRenderOptions& source);
    // The test for the same object saves the comparison, and makes an object equal to itself even
    // if one of its floats is NaN.
    bool Equals(const TTarnRenderOptions& other) const { return this == &other || FValues == other.FValues; }
    /// Whether scenes with the two may share the cached data of shapes.
    virtual bool EqualForShapeCache(const TTarnRenderOptions& other) const { return Textures() == other.Textures(); }

    /// Called before a change that spoils what was prepared with the old value.
    virtual void ReleaseCachedResources() {}

    void CustomSerialization(TSerializationProcess& process) override;

private:
    // A field added here is at once part of Equals and of the final copy in Assign. It still needs
    // a property in StaticClass if it is to be one, and a setter call in Assign if changing it
    // must release resources.
    struct TValues {
        bool Lighting = true;
        bool ReceiveSceneLights = true;
        bool ReceiveGlobalLights = true;
        uint32_t MaxLightsPerShape = 64;
        bool PhongShading = true;
        TShadowSampling ShadowSampling = TShadowSampling::ssPCF16;

        bool Textures = true;
        TAutoMinificationFilter MinificationFilter = DefaultMinificationFilter;
        TAutoMagnificationFilter MagnificationFilter = DefaultMagnificationFilter;
        TBumpMapping BumpMapping = TBumpMapping::bmBasic;
        float BumpMappingParallaxHeight = 0.01f;

        TRenderingMode Mode = TRenderingMode::rmFull;
        // Has no initializer, so it starts with whatever colour the default constructor of its
        // type gives.
        TTarnColorRGB SolidColor;
        bool DepthTest = true;
        TColorChannels ColorChannels = AllColorChannels;
        float PointSize = 3;
        float LineWidth = 2;

        bool Blending = true;
        TBlendingSourceFactor BlendingSourceFactor = TBlendingSourceFactor::bsSrcAlpha;
        // With bsSrcAlpha this is ordinary transparency: at an alpha of 0.25 the result is a
        // quarter of the new colour and three quarters of the one already there.
        TBlendingDestinationFactor BlendingDestinationFactor = TBlendingDestinationFactor::bdOneMinusSrcAlpha;

        TWireframeEffect WireframeEffect = TWireframeEffect::weNormal;
        TTarnColorRGB WireframeColor = DefaultWireframeColor;
        // As an OpenGL polygon offset, a pair shifts depth by Scale times the face's depth slope
        // plus Bias times the smallest depth step. For a slope of 0.5, the pair 1 and 1 gives 0.5
        // plus one step, and the silhouette's 5 and 5 gives 2.5 plus five steps.
        float SolidWireframeScale = 1;
        float SolidWireframeBias = 1;
        float SilhouetteScale = 5;
        float SilhouetteBias = 5;

        bool RobustNegativeScale = true;
        bool WholeSceneManifold = false;
        bool SkinnedAnimationShaders = true;

        // Compares field by field and floats exactly, so even a tiny difference in a width makes
        // two sets unequal.
        bool operator==(const TValues&) const = default;
    };

    // T is deduced from both parameters, so the option and the value must have exactly the same
    // type.
    template <class T>
    void SetReleasing(T& option, T value)
    {
        // Without this test, setting an unchanged value would throw away resources that still fit.
        if (option != value)
            ReleaseCachedResources();
        // Stored only after the release, so an override of ReleaseCachedResources that asks a
        // getter sees the old value, the one its resources were prepared with.
        option = value;
    }

    // All the state this class adds to its base. Writing to it directly bypasses
    // ReleaseCachedResources, which Assign may do only because it has called the releasing setters
    // before.
    TValues FValues;
};

} // namespace tarn
