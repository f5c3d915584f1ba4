/*
 * The cache hands out one shared model per URL and one font texture per pair of atlas and blending
 * mode, and counts the references to each. Every Load has to be matched by a Free with a pointer
 * the cache gave out, and the last Free drops the entry. TryCopyNode stands apart: it gives an
 * independent copy and adds no reference. The tests end by checking that nothing is left behind.
 */
#include "x3d/cache/X3DCache.h"

#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "images/Image.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/Register.h"
#include "x3d/graph/NodeObserver.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"

namespace tarn {
namespace {

class X3DCacheTest : public testing::Test {
protected:
    X3DCacheTest() { RegisterX3D(); }

    std::string Model(std::string_view name, const std::string& statements) const
    {
        return FilenameToUriSafe(Folder.Write(name, "#VRML V2.0 utf8\n" + statements));
    }

    TTemporaryFolder Folder;
    TX3DFontTexturesCache Cache;
};

TEST_F(X3DCacheTest, AModelLivesUntilItsLastReferenceGoes)
{
    const std::string url = Model("a.wrl", "DEF A Group {}");
    // Nothing has been loaded yet, and asking for a copy does not load it.
    EXPECT_FALSE(Cache.TryCopyNode(url));

    TX3DRootNode* first = Cache.LoadNode(url);
    TX3DRootNode* second = Cache.LoadNode(url);
    EXPECT_EQ(first, second);
    // The observer does not keep the model alive, so it can show when the last reference has gone.
    const TNodeObserver<TX3DRootNode> shared(first);

    const auto copy = Cache.TryCopyNode(url);
    EXPECT_NE(copy->FdChildren.FindName("A"), first->FdChildren.FindName("A"));
    // The copy has the same content but is unknown to the cache, so freeing it there is an error.
    TX3DRootNode* foreign = copy.Get();
    EXPECT_ERROR(Cache.FreeNode(foreign), EInternalError, "no reference found");

    Cache.FreeNode(first);
    EXPECT_EQ(first, nullptr);
    // The first call set the pointer to null, so this one does nothing, and the reference of
    // `second` still keeps the model cached.
    Cache.FreeNode(first);
    EXPECT_TRUE(Cache.IsCached(url));
    Cache.FreeNode(second);
    EXPECT_FALSE(shared);
    EXPECT_TRUE(Cache.Empty());
}

TEST_F(X3DCacheTest, AFailedLoadLeavesNoTrace)
{
    // The second attempt has to fail like the first; an entry left behind could be returned in its
    // place.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(Cache.LoadNode(FilenameToUriSafe(Folder.Path("missing.wrl"))), EDownloadError);
    EXPECT_TRUE(Cache.Empty());
}

TEST_F(X3DCacheTest, AModelThatRefersToItselfLoadsWithAWarning)
{
    const TCapturedWarnings warnings;
    // The prototype's URL leads back to the file being read, so the cache is asked for a model
    // that it is still loading.
    TX3DRootNode* root = Cache.LoadNode(Model("self.wrl", "EXTERNPROTO P [] \"self.wrl\" Group {}"));
    EXPECT_THAT(warnings.Texts(), testing::Contains(testing::HasSubstr("Model references itself")));
    EXPECT_EQ(root->FdChildren.Count(), 1u);
    Cache.FreeNode(root);
}

TEST_F(X3DCacheTest, FontTexturesAreSharedByAtlasAndBlending)
{
    TGrayscaleImage atlas(4, 2);
    TPixelTextureNode* blended = Cache.LoadFontTexture(&atlas, true);
    TPixelTextureNode* again = Cache.LoadFontTexture(&atlas, true);
    TPixelTextureNode* tested = Cache.LoadFontTexture(&atlas, false);
    EXPECT_EQ(blended, again);
    EXPECT_EQ(blended->AlphaChannel(), TAutoAlphaChannel::acBlending);
    EXPECT_EQ(tested->AlphaChannel(), TAutoAlphaChannel::acTest);
    EXPECT_EQ(tested->FdImage.Value().Width(), 4u);
    EXPECT_ERROR(Cache.LoadFontTexture(nullptr, true), EError, "Only loaded fonts");

    // `blended` and `again` are one texture with two references, so the cache is not empty until
    // `again` is freed last.
    for (TPixelTextureNode** texture : {&blended, &tested, &again}) {
        EXPECT_FALSE(Cache.Empty());
        Cache.FreeFontTexture(*texture);
    }
    EXPECT_TRUE(Cache.Empty());
}

} // namespace
} // namespace tarn
