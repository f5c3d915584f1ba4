// Fields that X3D 4 gives the node types the program knows, also those that nothing here acts on: a file that sets
// them is read to its end, and a conversion keeps them.

#include "support/Warnings.h"
#include "x3d/fields/SingleFields.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAreArray;

/// Warned of once each, though two shapes set one of them: the others are applied.
const char* const NoEffect[] = {"Shape.bboxDisplay",
                                "Viewpoint.viewAll",
                                "ImageTexture.load",
                                "ImageTexture.autoRefresh",
                                "LinePickSensor.matchCriterion",
                                "EspduTransform.geoSystem",
                                "StaticGroup.bboxDisplay"};

// The set fields left out of NoEffect, castShadow, visible and entitySubcategory, must raise no
// warning. The second Shape repeats bboxDisplay to show that a repeat adds none. The plain
// Transform comes last, so finding it in the outline proves that reading went on past all the
// others.
const std::string Model = ClassicFile(R"(
    Viewpoint { viewAll TRUE }
    Shape { castShadow FALSE bboxDisplay TRUE
      appearance Appearance { texture ImageTexture { load FALSE autoRefresh 2 } } geometry Box {} }
    Shape { bboxDisplay TRUE geometry Box {} }
    StaticGroup { visible FALSE bboxDisplay TRUE children Shape { geometry Sphere {} } }
    LinePickSensor { matchCriterion "MATCH_EVERY" }
    EspduTransform { geoSystem "UTM" entitySubcategory 3 }
    Transform { translation 1 2 3 })");

TEST(StandardFields, AreReadAndWrittenInBothEncodingsWithOneWarningForEachThatNothingActsOn)
{
    // Seven field names and two node types make nine matchers. The quotes around each field name
    // are part of what must be found in the message.
    std::vector<testing::Matcher<std::string>> warned;
    for (const char* name : NoEffect)
        warned.push_back(HasSubstr(FormatDot("\"{}\"", name)));
    for (const char* type :
         {"LinePickSensor is read and kept, but not run", "EspduTransform is read and kept, but not run"})
        warned.push_back(HasSubstr(type));

    // The capture has to begin before the model is read, as the warnings come up during reading.
    // Take also empties it, so each later check counts from zero.
    TCapturedWarnings warnings;
    const auto root = ModelFromText(Model);
    // The match is exact in number, in any order: a tenth warning fails as surely as a missing
    // one.
    EXPECT_THAT(warnings.Take(), UnorderedElementsAreArray(warned));
    const std::string outline = Outline(*root);
    // Each fragment joins neighbouring fields where it can, so it also checks their order.
    // "bboxDisplay TRUE geometry" can come from the second Shape alone, because castShadow stands
    // first in the other and children follows in the StaticGroup.
    for (const char* given :
         {"viewAll TRUE", "castShadow FALSE bboxDisplay TRUE", "load FALSE autoRefresh 2", "bboxDisplay TRUE geometry",
          "visible FALSE bboxDisplay TRUE", "matchCriterion \"MATCH_EVERY\"", "geoSystem \"UTM\"",
          "entitySubcategory 3", "Transform { translation 1 2 3 }"})
        EXPECT_THAT(outline, HasSubstr(given));

    // Each encoding is written from the first graph and read into a new one. The same nine
    // warnings must come back each time, so "once" holds for one reading and not for the whole
    // run, and writing must add none.
    for (const std::string_view mime : {ClassicMime, XmlMime}) {
        SCOPED_TRACE(mime);
        const std::string text = ModelToText(*root, mime);
        const auto read = ModelFromText(text);
        EXPECT_THAT(warnings.Take(), UnorderedElementsAreArray(warned));
        // The outlines are compared, not the texts, since the two encodings spell the same graph
        // differently.
        EXPECT_EQ(Outline(*read), outline);
        // X3D 4 spells it otherwise than the versions before it.
        EXPECT_THAT(text, HasSubstr("entitySubcategory"));
    }
}

TEST(StandardFields, AreLeftOutAtTheirDefaultsAndWarnOfNothingThen)
{
    TCapturedWarnings warnings;
    // Every value here is given in full yet equals the default of its field, which is why the
    // outline below shows empty braces. The warning that remains is about the node type, not about
    // a field.
    const auto root = ModelFromText(ClassicFile(R"(
        EspduTransform { geoSystem ["GD", "WE"] }
        Shape { bboxDisplay FALSE castShadow TRUE appearance Appearance { texture ImageTexture { load TRUE } } })"));
    EXPECT_THAT(warnings.Texts(), ElementsAre("X3D: EspduTransform is read and kept, but not run"));
    EXPECT_EQ(Outline(*root), "EspduTransform { } Shape { appearance Appearance { texture ImageTexture { } } }");
}

TEST(StandardFields, ADeclarationOfAnOlderFileKeepsItsMeaningBesideAFieldOfTheSameName)
{
    // A field, an input and an output named as fields or events that X3D 4 gave the Script later, routed as the
    // file declared them.
    const std::string routes = "ROUTE Clock.fraction_changed TO Code.load ROUTE Code.autoRefresh_changed TO "
                               "Clock.set_enabled";
    TCapturedWarnings warnings;
    const auto root = ModelFromText("#X3D V3.3 utf8\nPROFILE Full\n"
                                    "DEF Code Script { initializeOnly SFString description \"hello\" inputOnly SFFloat "
                                    "load outputOnly SFBool autoRefresh_changed } DEF Clock TimeSensor { } " +
                                    routes);
    EXPECT_THAT(warnings.Texts(), ElementsAre());
    TX3DNode& code = *root->FdChildren.Item(0);
    // A built-in field of the same name would be found here too; IsInterfaceDeclaration tells the
    // Script's own declaration from it.
    for (const char* name : {"description", "load", "autoRefresh_changed"}) {
        const TX3DFieldOrEvent* member = code.FindFieldOrEvent(name);
        ASSERT_TRUE(member) << name;
        EXPECT_TRUE(member->IsInterfaceDeclaration()) << name;
    }
    EXPECT_EQ(code.Field("description").As<TSFString>()->Value(), "hello");
    // The routes must keep their endpoints, so load and autoRefresh_changed still have to mean the
    // declared events when the graph is written.
    EXPECT_EQ(Outline(*root), "DEF Code Script { initializeOnly SFString description \"hello\" inputOnly SFFloat load "
                              "outputOnly SFBool autoRefresh_changed } DEF Clock TimeSensor { } " +
                                  routes);
}

} // namespace
} // namespace tarn
