#include "x3d/io/ImportUtils.h"

#include "base/url/Uri.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

TEST(ImportUtils, FindsTexturesInTheUsualFolders)
{
    const TTemporaryFolder folder;
    const std::string model = FilenameToUriSafe(folder.Path("model.obj"));
    folder.Write("stone.png", "");
    folder.Write("textures/wood.jpg", "");

    TCapturedWarnings warnings;
    EXPECT_EQ(SearchTextureFile(model, "stone.png"), "stone.png");
    EXPECT_EQ(SearchTextureFile(model, "img\\missing.png"), "img/missing.png");
    EXPECT_EQ(SearchTextureFile(model, "..\\img\\Wood.JPG"), "textures/wood.jpg");
    EXPECT_THAT(warnings.Texts(), testing::ElementsAre("Texture: Exact texture URL \"../img/Wood.JPG\" not found, "
                                                       "using instead \"textures/wood.jpg\""));
}

TEST(ImportUtils, AmbientIntensitySkipsBlackComponents)
{
    EXPECT_FLOAT_EQ(AmbientIntensity(TVector3(0.2f, 0.2f, 0.2f), TVector3(0.8f, 0.8f, 0)), 0.5f / 3);
}

} // namespace
} // namespace tarn
