/*
 * Checks that transforms survive being written to JSON and read back, that older data is upgraded
 * while loading, and that a design component can show the contents of another file. Most tests
 * save or write text, load it through the fixture and compare either properties or the text of a
 * second save. Loading needs the classes registered by name, which the fixture does before each
 * test. The file tests work in temporary folders.
 */
#include "base/component/Design.h"

#include "TestWorld.h"
#include "base/Guards.h"
#include "base/component/ComponentRegistry.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "support/TemporaryFolder.h"
#include "transform/Register.h"
#include "transform/behaviors/Billboard.h"
#include "transform/design/TransformDesign.h"
#include "transform/design/TransformReference.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Lets the tests write JSON with apostrophes, and "@" for the key of the class name.
std::string Json(std::string_view text)
{
    return SReplacePatterns(text, {{"'", "\""}, {"@", "\"$$ClassName\":"}});
}

std::string Save(TTarnComponent& component)
{
    return TJson::Stringify(ComponentToJson(component));
}

struct Design : TWorldTest {
    // The fixture is built anew for each test, so this registration runs repeatedly in one process
    // and has to tolerate that.
    Design() { RegisterTransform(); }

    template <class T>
    T& Load(std::string_view text)
    {
        // A new owner for each load keeps loaded names apart from those of the originals. Saved
        // JSON may go through Json again as long as it holds no apostrophe or at sign. The cast
        // throws if the text describes another class.
        return dynamic_cast<T&>(StringToComponent(Json(text), Root.Create<TTarnComponent>()));
    }
};

TEST_F(Design, KeepsATreeWithItsBehaviorsAndReferences)
{
    TTarnTransform& top = Root.Put(Root);
    TTarnTransform& tree = Root.Put(top, {1, 2, 3});
    tree.SetName("Tree");
    tree.Collides = false;
    tree.FindRequiredBehavior<TTarnBillboard>().AxisOfRotation = {};
    Root.Put<TTarnTransformReference>(top).SetReference(&tree);
    // This third child is transient, so it is left out of the file and two children come back.
    Root.Put(top).SetTransient();

    const std::string saved = Save(top);
    // Properties at their default values are not written.
    EXPECT_THAT(saved, Not(testing::AnyOf(HasSubstr("ScalePersistent"), HasSubstr("Visible"))));

    auto& loaded = Load<TTarnTransform>(saved);
    ASSERT_EQ(loaded.Count(), 2u);
    // The reference has to lead to the loaded tree, not to the original that it was saved from.
    EXPECT_EQ(dynamic_cast<TTarnTransformReference&>(loaded.Item(1)).Reference(), &loaded.Item(0));
    EXPECT_EQ(loaded.Item(0).Translation(), Vector3(1, 2, 3));
    EXPECT_EQ(Save(loaded), saved);
}

TEST_F(Design, KeepsRotationsExactly)
{
    for (const TVector4 rotation :
         {Vector4(0, 0, 0, 0), Vector4(0, 1, 0, Pi), Vector4(1, 0, 1, 2), Vector4(0, 2, 1, 7)}) {
        TTarnTransform transform;
        TTarnCamera camera;
        for (TTarnTransform* saved : {&transform, static_cast<TTarnTransform*>(&camera)}) {
            saved->SetRotation(rotation);
            EXPECT_EQ(Load<TTarnTransform>(Save(*saved)).Rotation(), rotation) << saved->ClassName();
        }
    }
}

TEST_F(Design, UpgradesOldCameras)
{
    auto& camera = Load<TTarnCamera>("{@'TTarnCamera','InitialDirectionPersistent':{'X':1,'Z':0},"
                                     "'Orthographic':{@'TTarnOrthographic','Width':10,'Scale':2}}");
    EXPECT_THAT(camera.Direction(), IsNear(Vector3(1, 0, 0)));
    // The old scale is multiplied into the size: 10 * 2 = 20. A height of 0 stays 0.
    EXPECT_EQ(camera.Orthographic().Width(), 20);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("old 10.00 x 0.00 -> new 20.00 x 0.00")));
    EXPECT_THAT(Save(camera), Not(HasSubstr("Initial")));

    // With neither width nor height there is nothing to multiply the scale into, so a different
    // warning is due. Taking the warnings above emptied the list, so this one stands alone.
    Load<TTarnCamera>("{@'TTarnCamera','Orthographic':{'Scale':2}}");
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("will be lost")));
}

TEST_F(Design, RefusesAProjectionThatNoCameraHas)
{
    EXPECT_ERROR(Load<TTarnCamera>("{@'TTarnCamera','ProjectionType':'ptFrustum'}"), EError,
                 "must be ptOrthographic or ptPerspective");
}

TEST_F(Design, OneSidedLayerEntryMakesBothCollide)
{
    RegisterSerializableComponent<TPhysicsProperties>("Physics Properties");
    auto& properties = Load<TPhysicsProperties>(
        "{@'TPhysicsProperties','LayerCollisions':{'Collides2':8},'LayerNames':{'Name2':'Walls'}}");

    // The value 8 is bit 3, so layer 2 collides with layer 3. Loading mirrors this as bit 2 of
    // layer 3, next to the bit 3 which that layer has for itself: 0b1100.
    EXPECT_EQ(properties.LayerCollisions().Collides(2), TPhysicsLayers(0b1000));
    EXPECT_EQ(properties.LayerCollisions().Collides(3), TPhysicsLayers(0b1100));
    EXPECT_THAT(Save(properties), testing::AllOf(HasSubstr(Json("'Name2':'Walls'")), Not(HasSubstr("Collides4"))));
}

TEST_F(Design, ShowsAnotherFile)
{
    const TTemporaryFolder folder;
    // Each call overwrites the same file and returns the same path. The doubled braces come out as
    // single ones after formatting.
    const auto write = [&](std::string_view name) {
        return folder.Write("a.tarn-transform", Json(FormatDot("{{@'TTarnTransform','Name':'{}'}}", name)));
    };
    auto& design = Root.Put<TTarnTransformDesign>(Root);

    design.SetUrl(write("Old"));
    EXPECT_EQ(design.FindRequiredComponent<TTarnTransform>("Old").World(), &Root);
    // The design saves its own properties but not what it loaded, which belongs to the other file.
    EXPECT_THAT(Save(design), Not(HasSubstr("Old")));

    design.SetUrl(write("New"));
    // The URL is equal to the one already set, so the file is not read again until ReloadUrl.
    EXPECT_EQ(design.FindComponent("New"), nullptr);
    design.ReloadUrl();
    EXPECT_EQ(design.FindComponent("New"), design.Design());

    design.SetUrl("");
    EXPECT_EQ(design.Design(), nullptr);
    design.SetName("Shown");
    EXPECT_ERROR(design.FindRequiredComponent("New"), EComponentNotFound,
                 "Cannot find component named \"New\" in design \"Shown\"");
}

TEST_F(Design, RefusesAFileThatHoldsItself)
{
    const TTemporaryFolder folder;
    // The path is needed before the file exists, because the file's own text has to contain it.
    const std::string url = folder.Path("loop.tarn-transform");
    folder.Write("loop.tarn-transform", Json(FormatDot("{{@'TTarnTransformDesign','Url':'{}'}}", url)));

    TTarnTransformDesign design;
    // Each load finds another design that loads the same file, so without the depth limit this
    // would recurse until the stack ran out.
    EXPECT_ERROR(design.SetUrl(url), EError, "Exceeded maximum depth (64)");
    EXPECT_EQ(design.Design(), nullptr);

    const TScopedValue designing(TarnApplicationMode, TTarnApplicationMode::appDesign);
    design.ReloadUrl();
    // In design mode the failure becomes a warning instead of an exception, and one warning is
    // expected in spite of the many nested loads.
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("Failed to load design")));
}

} // namespace
} // namespace tarn
