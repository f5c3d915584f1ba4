/*
 * Checks which file types the load and save dialogs offer once the formats are registered, and in
 * what order. The filter strings are parsed back into lists, so the expectations compare visible
 * dialog names and patterns instead of the raw encoded string. Order matters because the matchers
 * compare element by element.
 */
#include "formats/Models.h"
#include "images/FileFilters.h"
#include "x3d/load/ModelFormat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing::ElementsAre;

// Parses the encoded filter string and keeps the display names in their listed order; patterns are
// dropped here and checked separately.
std::vector<std::string> DialogNames(std::string_view filters)
{
    std::vector<std::string> names;
    for (const TFileFilter& filter : TFileFilterList(filters).Filters)
        names.push_back(filter.Name);
    return names;
}

TEST(Formats, AreOfferedInTheOrderOfRegistration)
{
    RegisterAllFormats();
    EXPECT_THAT(DialogNames(LoadScene_FileFilters()),
                ElementsAre("All Files", "All Scenes", "Tarn Animation Frames (*.tarn-anim-frames, *.qanim)",
                            "Videoscape (*.geo)", "3D Studio (*.3ds)", "Wavefront (*.obj)", "Collada (*.dae)",
                            "Spine animation (*.json)", "STereo Lithography (*.stl)", "Polygon File Format (*.ply)",
                            "Quake 3 engine models (*.md3)", "glTF Binary (*.glb)", "glTF JSON (*.gltf)", "Images",
                            "Cocos2d Sprite Sheet (*.cocos2d-plist, *.plist)",
                            "Tarn Sprite Sheet (*.tarn-sprite-sheet)", "Starling Sprite Sheet (*.starling-xml)",
                            "Tiled Map (*.tmx)", "IFC (*.ifcjson)", "Inventor (*.iv)", "VRML (*.wrl, *.wrl.gz, *.wrz)",
                            "X3D classic (*.x3dv, *.x3dvz, *.x3dv.gz)", "X3D XML (*.x3d, *.x3dz, *.x3d.gz)"));
    // The save list is shorter than the load list, but the formats present in both keep the same
    // relative order.
    EXPECT_THAT(DialogNames(SaveNode_FileFilters()),
                ElementsAre("All Files", "All Scenes", "STereo Lithography (*.stl)", "glTF Binary (*.glb)",
                            "glTF JSON (*.gltf)", "IFC (*.ifcjson)", "VRML (*.wrl, *.wrl.gz, *.wrz)",
                            "X3D classic (*.x3dv, *.x3dvz, *.x3dv.gz)", "X3D XML (*.x3d, *.x3dz, *.x3d.gz)"));

    // Every extension, in the same order.
    const TFileFilter allScenes = TFileFilterList(LoadScene_FileFilters()).Filters.at(1);
    // Stops the test before begin() + 8 could run past the end of a shorter list.
    ASSERT_GT(allScenes.Patterns.size(), 8u);
    // Eight patterns cover seven formats, because the first format contributes two extensions.
    EXPECT_THAT(std::vector(allScenes.Patterns.begin(), allScenes.Patterns.begin() + 8),
                ElementsAre("*.tarn-anim-frames", "*.qanim", "*.geo", "*.3ds", "*.obj", "*.dae", "*.json", "*.stl"));
}

} // namespace
} // namespace tarn
