/*
 * Loads settings that name one model twice and follows that model through the shared cache: it is
 * there while the container lives and gone once the container is destroyed.
 */
#include "viewport/WarmupScenes.h"

#include "base/url/Uri.h"
#include "support/TemporaryFolder.h"
#include "support/TestContainer.h"
#include "ui/settings/WarmupCache.h"
#include "viewport/Register.h"
#include "x3d/Register.h"
#include "x3d/cache/X3DCache.h"
#include "x3d/graph/RootNode.h"

namespace tarn {
namespace {

TEST(WarmupScenes, LoadEachModelOnceAndKeepItInTheCacheWhileTheyLive)
{
    RegisterX3D();
    RegisterViewport();
    const TTemporaryFolder folder;
    const std::string model =
        FilenameToUriSafe(folder.Write("models/box.x3dv", "#X3D V4.0 utf8\nShape { geometry Box { } }\n"));
    const std::string settings =
        folder.Write("settings.xml", "<tarn_settings><warmup_cache><scene url='models/box.x3dv'/>"
                                     "<scene url='models/box.x3dv'/></warmup_cache></tarn_settings>");
    {
        TInputContainer container;
        container.LoadSettings(settings);
        EXPECT_TRUE(X3DCache().IsCached(model));

        std::vector<TSceneFromCache*> scenes;
        // The warm-up object is a component of the container and owns one scene for each entry in
        // the settings, repeated ones included.
        for (TTarnComponent* component : container.Components())
            if (auto* cache = dynamic_cast<TWarmupCache*>(component))
                for (TTarnComponent* owned : cache->Components())
                    scenes.push_back(dynamic_cast<TSceneFromCache*>(owned));
        ASSERT_EQ(scenes.size(), 2u);
        ASSERT_NE(scenes[0]->RootNode(), nullptr);
        EXPECT_EQ(scenes[0]->RootNode()->Children().size(), 1u);
        // The second entry has the same URL, so its scene holds no nodes of its own: the model was
        // loaded once.
        EXPECT_EQ(scenes[1]->RootNode(), nullptr);
    }
    // The end of the block destroyed the container, and with it the scenes that kept the model
    // cached.
    EXPECT_FALSE(X3DCache().IsCached(model));
}

} // namespace
} // namespace tarn
