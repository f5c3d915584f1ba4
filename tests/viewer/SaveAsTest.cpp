/*
 * Checks how a model is named and written on save: the URL proposed, the refusal of formats
 * without a writer, and what a written file holds when loaded again. The plain fixture only
 * registers formats and nodes, while the shown model goes through the viewer and is drawn before
 * it is saved.
 */
#include "ViewerFixture.h"
#include "formats/Register.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "viewer/WriteModel.h"
#include "x3d/Register.h"
#include "x3d/graph/RootNode.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

class SaveAs : public testing::Test {
protected:
    SaveAs()
    {
        RegisterFormats();
        RegisterX3D();
    }
};

TEST_F(SaveAs, ProposesTheModelsNameOnlyForAFormatItCanWrite)
{
    // The extension stays if it can be written; otherwise .x3d replaces it, so house.obj becomes
    // house.x3d.
    const std::pair<std::string, std::string> cases[] = {
        {"file:///models/house.x3dv", "file:///models/house.x3dv"},
        {"file:///models/house.stl", "file:///models/house.stl"},
        {"file:///models/house.obj", "file:///models/house.x3d"},
        {"file:///models/house.dae", "file:///models/house.x3d"},
        {"", ".x3d"},
    };
    for (const auto& [model, proposed] : cases)
        EXPECT_EQ(ProposedSaveUrl(model), proposed) << model;
}

TEST_F(SaveAs, RefusesAFormatWithoutWriterBeforeTouchingTheFile)
{
    const TTemporaryFolder folder;
    const std::string house = folder.Write("house.obj", "v 0 0 0\n");
    const TNodePtr<TX3DRootNode> root = ModelFromText(ClassicFile("Shape {}"));

    EXPECT_ERROR(SaveModel(*root, house, house), EError, "Cannot save model format");
    // The target was the source itself, so its unchanged text shows that the refusal came before
    // any writing.
    EXPECT_EQ(folder.Read("house.obj"), "v 0 0 0\n");

    SaveModel(*root, folder.Path("house.x3dv"), house);
    EXPECT_THAT(folder.Read("house.x3dv"), testing::HasSubstr("\"source\" \"house.obj\""));
}

class SaveAsShown : public TViewerTest {};

TEST_F(SaveAsShown, WritesAModelWhoseLightCastsShadows)
{
    Load("#X3D V4.0 utf8\nPROFILE Interchange\n"
         "Shape { geometry Box { } } SpotLight { location 0 4 0 direction 0 -1 0 shadows TRUE }");
    // A frame is drawn first, so that nodes which rendering the shadow might add would show up in
    // the saved text.
    Capture();

    const TTemporaryFolder folder;
    for (const std::string name : {"shown.x3dv", "shown.x3d"}) {
        SaveModel(*Viewer.Scene.RootNode(), folder.Path(name), "");
        const std::string saved = Outline(*LoadNode(folder.Path(name)));
        EXPECT_THAT(saved, testing::HasSubstr("Shape { geometry Box { } } SpotLight {")) << name;
        EXPECT_THAT(saved, testing::HasSubstr("shadows TRUE")) << name;
    }
}

} // namespace
} // namespace tarn
