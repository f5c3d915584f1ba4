/*
 * Describes the options as component properties and holds the operations that need more than
 * storing a value. The property defaults come from the same TValues initializers that a new object
 * starts with. SetShadowSampling and Assign decide when ReleaseCachedResources must run, and they
 * call it while the old values are still in place. CustomSerialization adds no option: it looks
 * for settings that moved to the viewport and warns about those it finds.
 */
#include "glbase/RenderOptions.h"

#include "base/Log.h"
#include "base/component/SerializationProcess.h"
#include "math/persistent/ValueProperties.h"

namespace tarn {

const TComponentClass& TTarnRenderOptions::StaticClass()
{
    using T = TTarnRenderOptions;
    // A default-made TValues supplies each WithDefault below, so changing an initializer in the
    // header changes both the starting value and the property's default. Being constexpr, it needs
    // every field of TValues to be initialized by a constant expression.
    constexpr TValues initial;
    // Built on the first call and kept until the program ends, so later calls return a reference
    // to the same description.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Lighting, &T::SetLighting>("Lighting").WithDefault(initial.Lighting).Basic(),
        Property<&T::ReceiveSceneLights, &T::SetReceiveSceneLights>("ReceiveSceneLights")
            .WithDefault(initial.ReceiveSceneLights)
            .Basic(),
        Property<&T::ReceiveGlobalLights, &T::SetReceiveGlobalLights>("ReceiveGlobalLights")
            .WithDefault(initial.ReceiveGlobalLights)
            .Basic(),
        Property<&T::MaxLightsPerShape, &T::SetMaxLightsPerShape>("MaxLightsPerShape")
            .WithDefault(initial.MaxLightsPerShape)
            .Basic(),
        Property<&T::PhongShading, &T::SetPhongShading>("PhongShading").WithDefault(initial.PhongShading).Basic(),
        Property<&T::ShadowSampling, &T::SetShadowSampling>("ShadowSampling")
            .WithDefault(initial.ShadowSampling)
            .Basic(),
        Property<&T::Textures, &T::SetTextures>("Textures").WithDefault(initial.Textures).Basic(),
        Property<&T::MinificationFilter, &T::SetMinificationFilter>("MinificationFilter")
            .WithDefault(initial.MinificationFilter)
            .Basic(),
        Property<&T::MagnificationFilter, &T::SetMagnificationFilter>("MagnificationFilter")
            .WithDefault(initial.MagnificationFilter)
            .Basic(),
        Property<&T::BumpMapping, &T::SetBumpMapping>("BumpMapping").WithDefault(initial.BumpMapping).Basic(),
        Property<&T::BumpMappingParallaxHeight, &T::SetBumpMappingParallaxHeight>("BumpMappingParallaxHeight")
            .WithDefault(initial.BumpMappingParallaxHeight)
            .Basic(),
        Property<&T::PointSize, &T::SetPointSize>("PointSize").WithDefault(initial.PointSize).Basic(),
        Property<&T::LineWidth, &T::SetLineWidth>("LineWidth").WithDefault(initial.LineWidth).Basic(),
        Property<&T::Blending, &T::SetBlending>("Blending").WithDefault(initial.Blending).Basic(),
        Property<&T::BlendingSourceFactor, &T::SetBlendingSourceFactor>("BlendingSourceFactor")
            .WithDefault(initial.BlendingSourceFactor)
            .Basic(),
        Property<&T::BlendingDestinationFactor, &T::SetBlendingDestinationFactor>("BlendingDestinationFactor")
            .WithDefault(initial.BlendingDestinationFactor)
            .Basic(),
        Property<&T::WireframeEffect, &T::SetWireframeEffect>("WireframeEffect")
            .WithDefault(initial.WireframeEffect)
            .Basic(),
        ColorProperty<&T::WireframeColor, &T::SetWireframeColor>("WireframeColorPersistent", DefaultWireframeColor)
            .Basic(),
        Property<&T::SolidWireframeScale, &T::SetSolidWireframeScale>("SolidWireframeScale")
            .WithDefault(initial.SolidWireframeScale)
            .Basic(),
        Property<&T::SolidWireframeBias, &T::SetSolidWireframeBias>("SolidWireframeBias")
            .WithDefault(initial.SolidWireframeBias)
            .Basic(),
        Property<&T::SilhouetteScale, &T::SetSilhouetteScale>("SilhouetteScale")
            .WithDefault(initial.SilhouetteScale)
            .Basic(),
        Property<&T::SilhouetteBias, &T::SetSilhouetteBias>("SilhouetteBias")
            .WithDefault(initial.SilhouetteBias)
            .Basic(),
        Property<&T::RobustNegativeScale, &T::SetRobustNegativeScale>("RobustNegativeScale")
            .WithDefault(initial.RobustNegativeScale)
            .Basic(),
        Property<&T::WholeSceneManifold, &T::SetWholeSceneManifold>("WholeSceneManifold")
            .WithDefault(initial.WholeSceneManifold)
            .Basic(),
        Property<&T::SkinnedAnimationShaders, &T::SetSkinnedAnimationShaders>("SkinnedAnimationShaders")
            .WithDefault(initial.SkinnedAnimationShaders),
    });
    return description;
}

void TTarnRenderOptions::SetShadowSampling(TShadowSampling value)
{
    // Only variance shadow maps are textures of another kind.
    constexpr auto variance = TShadowSampling::ssVarianceShadowMaps;
    // Compares the kinds, not the values. From ssPCF16 to ssSimple both sides are false and
    // nothing is released; from ssPCF16 to ssVarianceShadowMaps they differ and the resources go.
    // This is why SetReleasing, which reacts to any difference, is not used here.
    if ((FValues.ShadowSampling == variance) != (value == variance))
        ReleaseCachedResources();
    FValues.ShadowSampling = value;
}

// Afterwards Equals holds between the two, barring a NaN among the floats. ReleaseCachedResources
// may run several times: if only Textures and PhongShading differ, it runs twice, and if no
// releasing option differs, not at all. An option whose setter releases needs its own call here.
void TTarnRenderOptions::Assign(const TTarnRenderOptions& source)
{
    // The options that may have to release resources go through their setters.
    SetTextures(source.Textures());
    SetMinificationFilter(source.MinificationFilter());
    SetMagnificationFilter(source.MagnificationFilter());
    SetBumpMapping(source.BumpMapping());
    SetShadowSampling(source.ShadowSampling());
    SetPhongShading(source.PhongShading());
    // Brings over the options with plain setters. It has to come last: copied first, the values
    // would already match, the setters would see no change and nothing would be released.
    FValues = source.FValues;
}

void TTarnRenderOptions::CustomSerialization(TSerializationProcess& process)
{
    TTarnComponent::CustomSerialization(process);

    // Only old designs have these.
    std::string blendingSort;
    // These locals start as "not set" and serve only the warnings below; no value read here
    // reaches FValues.
    bool occlusionSort = false;
    bool occlusionQuery = false;
    process.ReadWriteString("BlendingSort", blendingSort, false);
    process.ReadWriteBoolean("OcclusionSort", occlusionSort, false);
    process.ReadWriteBoolean("OcclusionQuery", occlusionQuery, false);

    const auto warnOfMove = [this](std::string_view setting, std::string_view viewportProperty) {
        // Owner may be null, as for options made on their own, and then a general text takes the
        // place of the scene's name.
        const std::string user =
            Owner() ? FormatDot("Scene \"{}\"", Owner()->Name()) : "RenderOptions (in unnamed scene)";
        WritelnWarning("", "{} uses {}, this is no longer supported on scene. Instead set TTarnViewport.{}.", user,
                       setting, viewportProperty);
    };
    // Each setting is tested by itself, so one design can give up to three warnings. Only this one
    // quotes its value, as it is a string rather than a switch.
    if (!blendingSort.empty())
        warnOfMove(FormatDot("\"BlendingSort\" = \"{}\"", blendingSort), "BlendingSort");
    if (occlusionSort)
        warnOfMove("\"OcclusionSort\"", "OcclusionSort");
    if (occlusionQuery)
        warnOfMove("\"OcclusionQuery\"", "OcclusionCulling");
}

} // namespace tarn
