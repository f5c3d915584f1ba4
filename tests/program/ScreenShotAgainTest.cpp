#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

// A screenshot at a time earlier than the one before reads the model again; the model must come back as the command
// line opened it.

TEST(ScreenShotAgain, AModelReadAgainIsSeenFromTheViewpointTheCommandLineChose)
{
    const TTemporaryFolder folder;
    // Red before the first viewpoint, green before the second.
    folder.Write("two.x3dv",
                 "#X3D V3.2 utf8\nPROFILE Interchange\nNavigationInfo { headlight FALSE }\n"
                 "Viewpoint { position 0 0 10 description \"Near\" }\n"
                 "DEF Far Viewpoint { position 100 0 10 description \"Far\" }\n"
                 "Shape { geometry Box { size 20 20 1 }\n"
                 "  appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 1 0 0 } } }\n"
                 "Transform { translation 100 0 0 children Shape { geometry Box { size 20 20 1 }\n"
                 "  appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0 1 0 } } } }\n");
    const TRunResult result = RunShell("cd '" + folder.Path() +
                                       "' && LP_NUM_THREADS=4 marlo3d two.x3dv --geometry 100x100 --viewpoint Far "
                                       "--screenshot 2 later.png --screenshot 1 earlier.png");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;

    RegisterImages();
    for (const char* name : {"later.png", "earlier.png"}) {
        const std::unique_ptr<TTarnImage> image = LoadImage(folder.Path(name));
        const uint8_t* pixel = image->PixelPtr(50, 50);
        EXPECT_THAT((std::array<uint8_t, 3>{pixel[0], pixel[1], pixel[2]}), testing::ElementsAre(0, 255, 0)) << name;
    }
}

} // namespace
} // namespace tarn
