/*
 * Pins down how a set of render options reacts to changes, compares with another set and passes
 * through JSON. The third test registers the class before serializing it, and collects the warning
 * given for a key that is no longer supported.
 */
#include "glbase/RenderOptions.h"

#include "base/component/ComponentRegistry.h"
#include "base/component/Design.h"
#include "base/json/JsonItem.h"
#include "support/Warnings.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

// Counts calls of the release hook instead of doing its work, so a test can see which changes
// reach it.
struct TCountingOptions : TTarnRenderOptions {
    int Releases = 0;
    void ReleaseCachedResources() override { ++Releases; }
};

TEST(RenderOptions, ReleaseOnlyWhatAChangeSpoils)
{
    TCountingOptions options;
    options.SetTextures(true);
    options.SetLighting(false);
    options.SetShadowSampling(TShadowSampling::ssPCF4);
    EXPECT_EQ(options.Releases, 0);

    // Together these two changes cost two releases. Assign later undoes both and adds two more,
    // while putting lighting back adds none.
    options.SetTextures(false);
    options.SetShadowSampling(TShadowSampling::ssVarianceShadowMaps);
    EXPECT_EQ(options.Releases, 2);

    const TTarnRenderOptions initial;
    options.Assign(initial);
    EXPECT_EQ(options.Releases, 4);
    EXPECT_TRUE(options.Equals(initial));
}

TEST(RenderOptions, AreEqualOnlyWhenEveryValueIs)
{
    TTarnRenderOptions a, b;
    a.SetLighting(false);
    a.SetReceiveSceneLights(false);
    b.SetReceiveGlobalLights(false);
    // Lighting and the two kinds of received lights differ here, which the shape cache comparison
    // disregards.
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.EqualForShapeCache(b));
}

TEST(RenderOptions, DesignsHoldWhatDiffersAndOldKeysWarn)
{
    RegisterSerializableComponent<TTarnRenderOptions>("Render Options");
    TTarnRenderOptions options, copy;
    EXPECT_EQ(ComponentToJson(options).Count(), 2u) << "only the class and the name";

    options.SetLineWidth(7);
    options.SetWireframeColor({0, 1, 0});
    options.SetBumpMapping(TBumpMapping::bmParallax);
    InternalAssignUsingSerialization(copy, options);
    EXPECT_TRUE(copy.Equals(options));

    TCapturedWarnings warnings;
    TTarnComponent scene;
    scene.SetName("Box");
    StringToComponent(R"({"$$ClassName": "TTarnRenderOptions", "OcclusionQuery": true})", scene);
    EXPECT_THAT(warnings.Take(),
                testing::ElementsAre("Scene \"Box\" uses \"OcclusionQuery\", this is no longer supported on scene. "
                                     "Instead set TTarnViewport.OcclusionCulling."));
}

} // namespace
} // namespace tarn
