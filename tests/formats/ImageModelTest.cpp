/*
 * Saves a small image to a temporary folder, loads it as a scene with settings written after a "#"
 * in its URL, and compares the resulting rectangle, texture coordinates and warnings with the part
 * of the image chosen.
 */
#include "base/url/Uri.h"
#include "formats/Models.h"
#include "images/ImageFiles.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/IndexedTriangleSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

namespace tarn {
namespace {

using namespace testing;

TEST(ImageModel, TheAnchorChoosesAPartOfTheImage)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    const std::string url = FilenameToUriSafe(folder.Path("sheet.png"));
    SaveImage(TRGBImage(256, 128), url);

    const TCapturedWarnings warnings;
    // The sheet is 256 by 128 pixels. A part 32 wide gives corners at X -16 and 16, and the full
    // height gives Y -64 and 64. In texture space it runs from 64 / 256 = 0.25 to 96 / 256 =
    // 0.375. The capital in "Width" makes no difference.
    const std::string part = url + "#left:64,Width:32,depth:1";
    const auto root = LoadNode(part);

    const auto& rectangle = Expect<TIndexedTriangleSetNode>(ShapeAt(*root, 0).Geometry());
    EXPECT_THAT(Expect<TCoordinateNode>(rectangle.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector3(-16, -64, 0), TVector3(16, -64, 0), TVector3(16, 64, 0), TVector3(-16, 64, 0)));
    EXPECT_THAT(Expect<TTextureCoordinateNode>(rectangle.FdTexCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector2(0.25, 0), TVector2(0.375, 0), TVector2(0.375, 1), TVector2(0.25, 1)));
    EXPECT_THAT(Expect<TImageTextureNode>(ShapeAt(*root, 0).Appearance()->Texture()).FdUrl.Items(), ElementsAre(part));
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Unknown setting (depth)")));

    EXPECT_THROW(LoadNode(url + "#left:1.5"), EConvertError);
}

} // namespace
} // namespace tarn
