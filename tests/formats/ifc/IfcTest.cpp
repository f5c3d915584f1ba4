/*
 * These tests take small models written as JSON text, read them into entities and check the
 * entities, the X3D graph made from them, or the text they are saved as. String helpers build the
 * models: the project is opened by one constant, wrapped by one function, and read by another.
 * Warnings are gathered by an object that has to exist before the call that gives them, so its
 * place in a test decides which calls it covers. Other tests build entities directly in a file,
 * with no text, to check the functions that place, contain and mesh products. The last tests keep
 * one mapping over two models and check which nodes survive an update, then measure arcs and
 * trimmed curves by the points they are drawn with.
 */
#include "base/json/Json.h"
#include "base/json/JsonDocument.h"
#include "base/stream/OutputStream.h"
#include "formats/ExportedTriangles.h"
#include "formats/Models.h"
#include "formats/ifc/IfcConversion.h"
#include "formats/ifc/IfcCurves.h"
#include "formats/ifc/IfcJsonReader.h"
#include "formats/ifc/IfcJsonWriter.h"
#include "formats/ifc/IfcMapping.h"
#include "formats/ifc/IfcModel.h"
#include "formats/ifc/IfcPlacement.h"
#include "formats/ifc/IfcToX3D.h"
#include "formats/ifc/X3DToIfc.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/cadgeometry/IndexedQuadSetNode.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/IndexedLineSetNode.h"
#include "x3d/nodes/rendering/IndexedTriangleSetNode.h"
#include "x3d/nodes/rendering/LineSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/text/FontStyleNode.h"
#include "x3d/nodes/text/TextNode.h"

#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <set>

namespace tarn {
namespace {

using namespace testing;
using enum TIfcAttributeId;

// Errors of the parser and of the reader both pass through, so a call can stand inside
// EXPECT_ERROR. Where a test writes IfcToX3D(*Load(text), ""), the file is destroyed at the end of
// that statement and the graph is used after it, so the graph has to stand without its model.
std::unique_ptr<TIfcFile> Load(std::string_view text)
{
    return IfcJsonLoad(TJsonDocument::Parse(text));
}

/// A document whose data are these entities.
std::string Document(std::string_view entities)
{
    // The entities go between the brackets as they are: the caller writes the commas between them
    // and closes each brace, including the one that Project leaves open.
    return R"({"type": "ifcJSON", "data": [)" + std::string(entities) + "]}";
}

/// The nodes of that class in the graph, in the order of a walk.
template <class T>
std::vector<T*> Nodes(TX3DNode& root)
{
    // These are plain pointers into the graph. They hold only while the graph, or another owner,
    // keeps the nodes.
    std::vector<T*> nodes;
    EnumerateNodes<T>(root, [&](T& node) { nodes.push_back(&node); });
    return nodes;
}

// The closing brace is left to the user of the constant, so that a test can add members to the
// project. Project + "}" is a bare project; Project + R"(, "longName": "L"})" is one with another
// member.
constexpr std::string_view Project = R"({"type": "IfcProject", "globalId": "p1", "name": "P")";

// Type names are matched with their case, so "ifcwall" finds nothing, while attribute names are
// not: "layerassignment" below finds its attribute. Names that are not registered give null
// instead of an error.
TEST(IfcSchema, FindsRegisteredTypesByTheirExactName)
{
    const TIfcSchema& schema = TIfcSchema::Get();
    EXPECT_EQ(schema.FindIfcType("IfcWall")->Id, TIfcClassId::Wall);
    EXPECT_EQ(schema.FindIfcType("IfcPersistent")->Id, TIfcClassId::Persistent);
    EXPECT_EQ(schema.FindIfcType("IfcGeometricRepresentationSubContext")->Id,
              TIfcClassId::GeometricRepresentationSubContext);
    EXPECT_EQ(schema.FindIfcType("IfcGeometricRepresentationSubContext_Temp")->Id,
              TIfcClassId::GeometricRepresentationSubContext_Temp);
    // The name of a plain value type finds the class that boxes it, which is what an object such
    // as {"type": "IfcReal", "value": 1} in a file needs.
    EXPECT_EQ(schema.FindIfcType("IfcReal")->Id, TIfcClassId::Real_Boxed);
    for (const char* missing : {"ifcwall", "IfcFile", "IfcCartesianPointList", "IfcTessellatedItem"})
        EXPECT_EQ(schema.FindIfcType(missing), nullptr) << missing;

    EXPECT_TRUE(schema.IsA(TIfcClassId::Wall, TIfcClassId::ObjectDefinition));
    EXPECT_FALSE(schema.IsA(TIfcClassId::PropertySet, TIfcClassId::ObjectDefinition));
    // A wall gets an identifier and a direction does not. Saving depends on this: an object that
    // has no identifier cannot be referred to from a second place.
    EXPECT_TRUE(schema.Class(TIfcClassId::Wall).WantsGlobalId);
    EXPECT_FALSE(schema.Class(TIfcClassId::Direction).WantsGlobalId);
    // A redeclared attribute hides the inherited one.
    EXPECT_EQ(schema.FindAttribute(TIfcClassId::TriangulatedFaceSet, "layerassignment")->Kind, TIfcKind::References);
}

TEST(IfcFile, MakesIdentifiersOfNamesInTheUsualForm)
{
    std::set<std::string> seen;
    std::set<char> variants;
    for (int i = 0; i < 200; ++i) {
        const std::string guid = NameBasedGuidIfc("p/" + std::to_string(i));
        // The pattern fixes two digits: the third group begins with 8, the version, and the fourth
        // with 8, 9, a or b, the variant.
        EXPECT_THAT(guid, MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-8[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")) << guid;
        // Identifiers must depend on the name alone, since saved files are compared as text
        // between separate readings.
        EXPECT_EQ(NameBasedGuidIfc("p/" + std::to_string(i)), guid);
        seen.insert(guid);
        // The groups before it take 8, 4 and 4 digits and three hyphens, so index 19 is the first
        // digit of the fourth group.
        variants.insert(guid[19]);
    }
    EXPECT_EQ(seen.size(), 200u);
    // All four allowed digits turn up among the 200 names, so the two free bits of that digit come
    // from the name too. The names are fixed, so this cannot vary from run to run.
    EXPECT_EQ(variants.size(), 4u);
}

TEST(IfcJson, ReadsTheDataOfADocumentAndWarnsOfAnotherTopType)
{
    // Another top type does not stop the reading; it costs one warning, and the data and the
    // version are read as usual.
    for (const auto& [type, warnings] : {std::pair("ifcJSON", 0), std::pair("IFC4", 1)}) {
        const TCapturedWarnings captured;
        const auto file = Load(R"({"type": ")" + std::string(type) + R"(", "version": "2", "data": [)" +
                               std::string(Project) + "}]}");
        EXPECT_EQ(file->Project->GlobalId, "p1");
        EXPECT_EQ(file->Version, "2");
        EXPECT_EQ(captured.Texts().size(), warnings) << type;
    }
    // A file needs exactly one project: none is an error, and so is a second one, even with the
    // same content.
    EXPECT_ERROR(Load(Document(R"({"type": "IfcWall"})")), EInvalidIfc, "does not contain any TIfcProject");
    EXPECT_ERROR(Load(Document(std::string(Project) + "}," + std::string(Project) + "}")), EInvalidIfc,
                 "more than one TIfcProject");
    // The text is valid JSON here, so the error comes from the reader and not from the parser.
    EXPECT_ERROR(Load("[]"), EInvalidIfc, "Top-level JSON object expected");
    EXPECT_ERROR(Load(R"({"type": "ifcJSON", "data": [)" + std::string(Project) + "}], \"data\": []}"), EInvalidIfc,
                 "Duplicate \"data\"");
}

TEST(IfcJson, ConvertsValuesAsTheirAttributesAsk)
{
    // Each member is written in a form a little off from its attribute: another case in its name,
    // a boxed value, a number as a string, one object for a list, or a list for one object. The
    // rows of two and four numbers in the 3D point list must not stop the reading either.
    const auto file = Load(Document(std::string(Project) + R"(, "DESCRIPTION": {"type": "IfcLabel", "value": "A"},
        "longName": {"type": "IfcReal", "value": 1},
        "representationContexts": {"type": "IfcGeometricRepresentationContext", "coordinateSpaceDimension": "3"},
        "unitsInContext": [{"type": "IfcUnitAssignment", "units": [
            {"type": "IfcSIUnit", "unitType": "lengthunit", "name": "METRE"}]}]},
        {"type": "IfcCartesianPointList3D", "coordList": [[0, 0], [1, 0, 5, 9]]})"));
    const TIfcEntity& project = *file->Project;
    EXPECT_EQ(project.Text(Root_Name), "P");
    EXPECT_EQ(project.Text(Root_Description), "A");
    // A boxed real is not turned into text: the attribute stays empty, where the boxed label above
    // it gave its "A".
    EXPECT_EQ(project.Text(Context_LongName), "");
    // The file gives a single object where a list belongs, and it becomes a list of one.
    ASSERT_EQ(project.References(Context_RepresentationContexts).size(), 1u);
    EXPECT_EQ(project.References(Context_RepresentationContexts)[0]->Integer(
                  GeometricRepresentationContext_CoordinateSpaceDimension),
              3);
    // The reverse case: a list of one stands where a single reference belongs, and its item is
    // taken.
    const TIfcEntity& unit = *project.Reference(Context_UnitsInContext)->References(UnitAssignment_Units)[0];
    // Enumeration values match without regard to case and come back in the schema's spelling:
    // "lengthunit" gives "LengthUnit".
    EXPECT_EQ(unit.EnumerationName(NamedUnit_UnitType), "LengthUnit");
    EXPECT_EQ(unit.EnumerationName(SIUnit_Name), "Metre");

    // A list of a class that files cannot name takes its items by reference.
    const TCapturedWarnings warnings;
    // The list holds two kinds of item: an object written in place, whose class cannot be made,
    // and a name that no object has. Each gives its own warning and the load goes on.
    const auto material = Load(Document(std::string(Project) + R"(}, {"type": "IfcMaterial", "hasProperties":
        [{"type": "IfcMaterialProperties"}, "mp"]})"));
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("\"IfcMaterialProperties\" (inside IFC field "
                                                        "\"IfcMaterial.hasProperties\") is not implemented"),
                                              HasSubstr("\"mp\" (class \"TIfcMaterialProperties\") not found")));

    // A value outside an enumeration is an error that ends the load, unlike a member of the wrong
    // shape, which is dropped with a warning.
    EXPECT_ERROR(Load(Document(std::string(Project) + R"(}, {"type": "IfcWall", "predefinedType": "CURVED"})")),
                 EInvalidIfc, "CURVED");

    // A member of an unexpected shape costs only itself.
    const auto phased = Load(Document(std::string(Project) + R"(, "phase": [1], "longName": "L"})"));
    // The long name comes after the bad member, so it shows that reading goes on past it.
    EXPECT_EQ(phased->Project->Text(Context_LongName), "L");
    // The same capture also covers the material model, whose two warnings are not of interest
    // here, so this asks for one among several.
    EXPECT_THAT(warnings.Texts(), Contains(AllOf(HasSubstr("IFC field \"IfcProject.phase\" is not of the kind that IFC "
                                                           "defines for it ("),
                                                 HasSubstr("), ignoring"))));
}

TEST(IfcJson, SaysOnceForEachClassWhichOfItsMembersAreNotRead)
{
    const TCapturedWarnings warnings;
    // The known member "phase" must not be listed, and the two profiles must share one message:
    // "radius" from both and "rim" from the second give "radius, rim".
    Load(Document(std::string(Project) + R"(, "phase": "A", "colour": 1},
        {"type": "IfcCircleProfileDef", "radius": 2}, {"type": "IfcCircleProfileDef", "radius": 3, "rim": 1},
        {"type": "IfcPropertySet", "propertyDefinitionOf": []}, {"type": "IfcPerson", "id": "ID001"})"));
    // The texts are compared whole and by number, so this also demands silence about
    // "propertyDefinitionOf" of the property set and "id" of the person.
    EXPECT_THAT(warnings.Texts(), UnorderedElementsAre("IFC: IfcProject has members that are not read: colour",
                                                       "IFC: IfcCircleProfileDef has members that are not read: "
                                                       "radius, rim"));
}

TEST(IfcJson, ResolvesForwardReferencesAndChecksTheirClasses)
{
    const TCapturedWarnings warnings;
    // The project names "r1" before the object is read. Of its other two names, "d1" is an object
    // of the wrong class and "missing" is no object at all. The wall is named by a string and by
    // an object that has no "type".
    const auto file = Load(Document(std::string(Project) + R"(, "isDecomposedBy": ["r1", "d1", "missing"]},
        {"type": "IfcRelAggregates", "globalId": "r1", "relatedObjects": ["w1", {"ref": "w1"}]},
        {"type": "IfcDirection", "globalId": "d1"},
        {"type": "IfcWall", "globalId": "w1"})"));
    const auto relations = file->Project->References(ObjectDefinition_IsDecomposedBy);
    // Three names were given and two relationships remain, so a bad name does not leave a null in
    // the list.
    ASSERT_EQ(relations.size(), 2u);
    EXPECT_EQ(relations[0]->GlobalId, "r1");
    // What no object gives stays an empty object of the class that was expected.
    EXPECT_EQ(relations[1]->ClassId(), TIfcClassId::RelAggregates);
    EXPECT_EQ(relations[1]->GlobalId, "");
    // The wall is listed once: the object without a type adds nothing.
    ASSERT_EQ(relations[0]->References(RelAggregates_RelatedObjects).size(), 1u);
    EXPECT_EQ(relations[0]->References(RelAggregates_RelatedObjects)[0]->ClassId(), TIfcClassId::Wall);
    // The order shows two passes. The untyped object stands after the project in the text, yet its
    // warning comes first, as references are resolved once all entities have been read.
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("does not have \"type\" specified"),
                                              HasSubstr("\"d1\" to class TIfcRelAggregates"),
                                              HasSubstr("\"missing\" (class \"TIfcRelAggregates\") not found")));
}

// Later tests edit this text by searching for "p1" and "w1" with their quotes. "p1" occurs once
// and "w1" twice, in the wall and in the list that names it. The direction has length 2 on
// purpose: only the depth may set the height.
const std::string WallModel = Document(std::string(Project) + R"(, "isDecomposedBy": [{"type": "IfcRelAggregates",
        "relatedObjects": ["s1"]}]},
    {"type": "IfcSite", "globalId": "s1", "containsElements": [{"type": "IfcRelContainedInSpatialStructure",
        "relatedElements": ["w1"]}]},
    {"type": "IfcWall", "globalId": "w1", "representation": {"type": "IfcProductDefinitionShape", "representations": [
        {"type": "IfcShapeRepresentation", "items": [{"type": "IfcExtrudedAreaSolid", "depth": 3,
            "extrudedDirection": {"type": "IfcDirection", "directionRatios": [0, 0, 2]},
            "sweptArea": {"type": "IfcRectangleProfileDef", "xDim": 2, "yDim": 1}}]}]}})");

TEST(IfcToX3D, ExtrudesARectangleWithItsCaps)
{
    const auto root = IfcToX3D(*Load(WallModel), "");
    const auto shapes = Nodes<TShapeNode>(*root);
    // A solid makes two shapes in this order: first the sides as quads, then the caps as faces.
    ASSERT_EQ(shapes.size(), 2u);
    const auto& sides = Expect<TIndexedQuadSetNode>(shapes[0]->Geometry());
    const auto& caps = Expect<TIndexedFaceSetNode>(shapes[1]->Geometry());
    const auto& points = Expect<TCoordinateNode>(sides.Coord()).FdPoint.Items();
    // Each corner gives a bottom and a top point in turn, and the first corner is repeated to
    // close the outline: (4 + 1) * 2 = 10.
    ASSERT_EQ(points.size(), 10u);
    // Index 1 is the top of the first corner: half of 2 and of 1 to the negative side, and a
    // height of 3. Had the length of the direction counted, the height would be 6.
    EXPECT_THAT(points[1], IsNear(TVector3(-1, -0.5f, 3)));
    // Four sides of four indexes each.
    EXPECT_EQ(sides.FdIndex.Items().size(), 16u);
    // Even indexes are the bottom and odd ones the top. Points 8 and 9 repeat the first corner,
    // and the caps leave them out.
    EXPECT_THAT(caps.FdCoordIndex.Items(), ElementsAre(0, 2, 4, 6, -1, 1, 3, 5, 7, -1));
    EXPECT_TRUE(caps.Convex());
    EXPECT_EQ(shapes[0]->MetadataString("IFC_ClassName"), "TIfcExtrudedAreaSolid");
}

TEST(IfcToX3D, FollowsOnlyTheInverseMembersAndSkipsCycles)
{
    const std::string forward = Document(std::string(Project) + R"(},
        {"type": "IfcRelAggregates", "relatingObject": "p1", "relatedObjects": ["s1"]},
        {"type": "IfcSite", "globalId": "s1"})");
    const auto root = IfcToX3D(*Load(forward), "");
    const auto& project = Expect<TTransformNode>(root->FdChildren.Item(0));
    // The relationship names the project as its relating object, but the project has no
    // "isDecomposedBy" of its own, so the site is not reached.
    EXPECT_EQ(project.FdChildren.Count(), 0u);

    const TCapturedWarnings warnings;
    // The project leads to r1, r1 to the site, and the site back to r1. The walk has to stop there
    // with a single warning.
    const auto cyclic = IfcToX3D(*Load(Document(std::string(Project) + R"(, "isDecomposedBy": ["r1"]},
        {"type": "IfcRelAggregates", "globalId": "r1", "relatedObjects": ["s1"]},
        {"type": "IfcSite", "globalId": "s1", "isDecomposedBy": ["r1"]})")),
                                 "");
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("refers to itself")));
}

TEST(IfcToX3D, NestsTransformsAsPlacementsAreRelative)
{
    // The building is placed relative to the site, which it is under already; each wall relative to a placement
    // that no product has, whose Transform is made under the root.
    const auto root = IfcToX3D(*Load(Document(std::string(Project) + R"(, "isDecomposedBy": [{"type":
            "IfcRelAggregates", "relatedObjects": ["s1"]}]},
        {"type": "IfcSite", "globalId": "s1", "objectPlacement": {"type": "IfcLocalPlacement", "globalId": "sp"},
         "isDecomposedBy": [{"type": "IfcRelAggregates", "relatedObjects": ["b1"]}]},
        {"type": "IfcBuilding", "globalId": "b1", "objectPlacement": {"type": "IfcLocalPlacement",
         "placementRelTo": "sp"}, "containsElements": [{"type": "IfcRelContainedInSpatialStructure",
         "relatedElements": ["w1", "w2"]}]},
        {"type": "IfcLocalPlacement", "globalId": "free", "relativePlacement": {"type": "IfcAxis2Placement3D",
         "location": {"type": "IfcCartesianPoint", "coordinates": [5, 0, 0]}}},
        {"type": "IfcWall", "globalId": "w1", "objectPlacement": {"type": "IfcLocalPlacement", "placementRelTo": "free"}},
        {"type": "IfcWall", "globalId": "w2", "objectPlacement": {"type": "IfcLocalPlacement", "placementRelTo": "free"}})")),
                               "");
    // One child is the project and the other is the free placement. A second Transform for the
    // shared placement would make this three.
    ASSERT_EQ(root->FdChildren.Count(), 2u);
    // The object under the first relationship of an object.
    const auto child = [](TX3DNode* node) -> TTransformNode& {
        // An object's Transform holds a Group for each relationship, and the Group holds the
        // Transforms of the related objects, so one step down the model is two steps down the
        // graph.
        return Expect<TTransformNode>(
            Expect<TGroupNode>(Expect<TTransformNode>(node).FdChildren.Item(0)).FdChildren.Item(0));
    };
    // The inner call goes from the project to the site, the outer one from the site to the
    // building.
    const TTransformNode& building = child(&child(root->FdChildren.Item(0)));
    EXPECT_EQ(building.MetadataString("IFC_ClassName"), "TIfcBuilding");
    // The Group of the containment is still made, but it is empty, as both walls are nested under
    // the placement they are relative to.
    EXPECT_EQ(Expect<TGroupNode>(building.FdChildren.Item(0)).FdChildren.Count(), 0u);

    const auto& free = Expect<TTransformNode>(root->FdChildren.Item(1));
    EXPECT_EQ(free.MetadataString("IFC_ClassName"), "TIfcLocalPlacement");
    EXPECT_EQ(free.FdTranslation.Value(), TVector3(5, 0, 0));
    // Both walls share one Transform for the placement, in the order in which the building lists
    // them.
    ASSERT_EQ(free.FdChildren.Count(), 2u);
    EXPECT_EQ(Expect<TTransformNode>(free.FdChildren.Item(1)).MetadataString("IFC_ClassName"), "TIfcWall");
}

TEST(IfcToX3D, NestsChainsOfRelativePlacementsButNoCycle)
{
    // Walls of a storey, each placed as `relativeTo` says: by the number of another wall's placement, or 0 for none.
    const auto build = [](std::vector<int> relativeTo) {
        // Two texts grow together: the wall entities, which follow the project in the data, and
        // the list of their names, which goes inside the relationship. The model therefore uses
        // each wall before it is defined.
        std::string walls;
        std::string ids;
        for (size_t i = 1; i <= relativeTo.size(); ++i) {
            const std::string n = std::to_string(i);
            // The numbers start at 1, so that 0 can mean no relative placement; entry i - 1
            // belongs to wall i.
            const std::string relative =
                relativeTo[i - 1] ? R"(, "placementRelTo": "pl)" + std::to_string(relativeTo[i - 1]) + "\"" : "";
            walls += R"(, {"type": "IfcWall", "globalId": "w)" + n + R"(", "name": "w)" + n +
                     R"(", "objectPlacement": {"type": "IfcLocalPlacement", "globalId": "pl)" + n + "\"" + relative +
                     "}}";
            ids += (i > 1 ? ", \"w" : "\"w") + n + "\"";
        }
        return IfcToX3D(*Load(Document(std::string(Project) + R"(, "isDecomposedBy": [{"type": "IfcRelAggregates",
            "relatedObjects": [{"type": "IfcBuildingStorey", "globalId": "s1", "containsElements": [{"type":
            "IfcRelContainedInSpatialStructure", "relatedElements": [)" +
                                       ids + "]}]}]}]}" + walls)),
                        "");
    };
    // The name of the wall whose Transform holds each wall's Transform, or "" for another node.
    const auto holders = [](TX3DNode& root) {
        std::map<std::string, std::string> holder;
        // Transforms are searched as parents, and a child counts when it is a Transform with a
        // name. The storey has no name, so it neither appears as a held wall nor gives a name as a
        // holder.
        for (TTransformNode* transform : Nodes<TTransformNode>(root))
            for (TX3DNode* child : transform->FdChildren)
                if (auto* wall = NodeCast<TTransformNode>(child); wall && wall->MetadataString("IFC_Name") != "")
                    holder[wall->MetadataString("IFC_Name")] = transform->MetadataString("IFC_Name");
        return holder;
    };

    const TCapturedWarnings warnings;
    // Whichever way a chain runs, each wall is nested in the one that it is placed relative to.
    using THolders = std::map<std::string, std::string>;
    // Wall 2 is relative to 1, 3 to 2 and 4 to 3, so each wall follows the one that it needs.
    EXPECT_THAT(holders(*build({0, 1, 2, 3})), IsSupersetOf(THolders{{"w2", "w1"}, {"w3", "w2"}, {"w4", "w3"}}));
    // The same chain backwards: wall 1 is relative to 2, which is met only after it, so nesting
    // cannot depend on the holder being there first.
    EXPECT_THAT(holders(*build({2, 3, 4, 0})), IsSupersetOf(THolders{{"w1", "w2"}, {"w2", "w3"}, {"w3", "w4"}}));
    // Neither direction of a chain may be taken for a ring.
    EXPECT_THAT(warnings.Texts(), IsEmpty());

    // Of placements relative to each other in a ring, the last one met stays where its product is.
    const auto cycle = build({3, 1, 2});
    // Wall 1 goes under 3 and wall 2 under 1. Putting 3 under 2 as well would close the ring in
    // the graph, so that last step must not be taken.
    EXPECT_THAT(holders(*cycle), AllOf(testing::Contains(Pair("w1", "w3")), testing::Contains(Pair("w2", "w1")),
                                       Not(testing::Contains(Pair("w3", "w2")))));
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("(GUID \"pl2\") is placed relative to a placement below it")));
}

TEST(IfcToX3D, MapsPolygonalFacesThroughTheirPointIndex)
{
    // Seven points and one face on points 1, 2 and 3. The member under test is placed last in the
    // face set, so its text has to be a whole "pnIndex" member.
    const auto faces = [](std::string_view pnIndex) {
        const auto root = IfcToX3D(*Load(Document(std::string(Project) + R"(, "isDecomposedBy": [{"type":
            "IfcRelAggregates", "relatedObjects": [{"type": "IfcBuildingElementProxy", "representation": {"type":
            "IfcProductDefinitionShape", "representations": [{"type": "IfcShapeRepresentation", "items": [
            {"type": "IfcPolygonalFaceSet", "coordinates": {"type": "IfcCartesianPointList3D",
              "coordList": [[0,0,0],[1,0,0],[0,1,0],[1,1,0],[2,0,0],[2,1,0],[3,0,0]]},
            "faces": [{"type": "IfcIndexedPolygonalFace", "coordIndex": [1, 2, 3]}], )" +
                                                  std::string(pnIndex) + "}]}]}}]}]}")),
                                   "");
        // The indexes are returned by value, since the graph they come from is destroyed when the
        // call ends.
        return Expect<TIndexedFaceSetNode>(Nodes<TShapeNode>(*root).at(0)->Geometry()).FdCoordIndex.Items();
    };
    // The face's 1, 2, 3 pick the entries 5, 6, 7 of the point index, which become 4, 5, 6 as X3D
    // counts from zero.
    EXPECT_THAT(faces(R"("pnIndex": [5, 6, 7])"), ElementsAre(4, 5, 6, -1));
    // An empty point index means the same as none, and is not a list in which every lookup fails:
    // the face's own 1, 2, 3 become 0, 1, 2.
    EXPECT_THAT(faces(R"("pnIndex": [])"), ElementsAre(0, 1, 2, -1));

    // A point index written as lists (the normal index of the first IFC 4 schema, under the later name) is not
    // taken for one: the faces name their points themselves.
    for (const std::string_view nested : {R"("pnIndex": [[5, 6], [7]])", R"("pnIndex": [[1, 2, 3]])"}) {
        const TCapturedWarnings warnings;
        // Both texts give the face's own points, even the second, where a flattened list would
        // have given the same numbers; the warning tells the two cases apart.
        EXPECT_THAT(faces(nested), ElementsAre(0, 1, 2, -1)) << nested;
        EXPECT_THAT(warnings.Texts(),
                    ElementsAre(HasSubstr("IFC field \"IfcPolygonalFaceSet.pnIndex\" holds lists, where it is a "
                                          "flat list of point numbers: it is not applied")))
            << nested;
    }

    // A face that names a point past the seven, through the point index or not, is left out.
    for (const std::string_view pnIndex : {R"("pnIndex": [5, 6, 8])", R"("pnIndex": [5, 6])"}) {
        const TCapturedWarnings warnings;
        // The first index leads to point 8 of seven; the second has two entries, so the face's 3
        // finds none. Neither case may fall back to using the face's numbers directly.
        EXPECT_THAT(faces(pnIndex), IsEmpty()) << pnIndex;
        EXPECT_THAT(warnings.Texts(), ElementsAre("IFC: Left out 1 face that names points that the file does not have"))
            << pnIndex;
    }
}

TEST(IfcPlacement, GivesOrthonormalAxesAndPlainRotations)
{
    TIfcFile file;
    TIfcEntity& placement = file.Add(TIfcClassId::Axis2Placement3D);
    // Without axes the placement is the identity, written as a turn of 0 about Z.
    EXPECT_EQ(PlacementTransform(placement).Rotation, TVector4(0, 0, 1, 0));

    // The direction is not of unit length and lies along X, the usual choice for the first axis,
    // so another first axis has to be found.
    placement.Set(Axis2Placement3D_Axis, &NewDirection(file, {2, 0, 0}));
    // With Z along (1, 0, 0), the first axis becomes (0, 1, 0), and the second is their cross
    // product: (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
    EXPECT_THAT(Axis2Placement3DAxis(placement, 0), IsNear(TVector3(0, 1, 0)));
    EXPECT_THAT(Axis2Placement3DAxis(placement, 1), IsNear(TVector3(0, 0, 1)));
    EXPECT_THAT(Axis2Placement3DAxis(placement, 2), IsNear(TVector3(1, 0, 0)));
    placement.Set(Axis2Placement3D_Axis, &NewDirection(file, {-1, 0, 0}));
    // The opposite direction is parallel to X as well. An axis of length 1 shows that nothing was
    // normalized from a zero vector.
    EXPECT_THAT(Axis2Placement3DAxis(placement, 0).Length(), FloatNear(1, 1e-5f));

    TIfcEntity& op = file.Add(TIfcClassId::CartesianTransformationOperator3DnonUniform);
    // Axes of length 3 must give a pure rotation: X goes to Y and Y to -X, a quarter turn about Z,
    // with no part of the 3 in the scale.
    op.Set(CartesianTransformationOperator_Axis1, &NewDirection(file, {0, 3, 0}));
    op.Set(CartesianTransformationOperator_Axis2, &NewDirection(file, {-3, 0, 0}));
    op.Set(CartesianTransformationOperator_Scale, 2.0f);
    const TIfcTransform transform = OperatorTransform(op);
    EXPECT_THAT(transform.Rotation, IsNear(TVector4(0, 0, 1, std::numbers::pi_v<float> / 2)));
    // Only the first scale was set on the non-uniform operator, and the other two axes take it
    // over.
    EXPECT_EQ(transform.Scale, TVector3(2, 2, 2));
}

TEST(IfcModel, MakesFacesOfRunsOfThreeOrMoreIndexes)
{
    TIfcFile file;
    TIfcEntity& project = file.Add(TIfcClassId::Project);
    TIfcEntity& proxy = file.Add(TIfcClassId::BuildingElementProxy);
    // All points are at the origin; only their number matters, for the indexes to be in range.
    const std::vector<TVector3> points(10);
    const TCapturedWarnings warnings;
    AddMeshRepresentation(file, proxy, SetupModelContext(file, project), points,
                          std::vector<int32_t>{0, 1, 2, -1, -1, 3, 4, -1, 5, 6, 7, 8}, true);
    const TIfcEntity& shape =
        *proxy.Reference(Product_Representation)->References(ProductRepresentation_Representations)[0];
    const auto faces = shape.References(Representation_Items)[0]->References(PolygonalFaceSet_Faces);
    // The indexes split into four runs: 0 1 2 is a face, the empty run between two -1 is passed
    // over, 3 4 is too short, and 5 6 7 8 is a face although no -1 ends it.
    ASSERT_EQ(faces.size(), 2u);
    // IFC counts points from one, so the indexes 5 to 8 are stored as 6 to 9.
    EXPECT_THAT(faces[1]->List<TIfcInteger>(IndexedPolygonalFace_CoordIndex), ElementsAre(6, 7, 8, 9));
    // One warning, for the run of two; the empty run gives none.
    EXPECT_THAT(warnings.Texts(), ElementsAre("IFC: Degenerate face with less than 3 vertices"));

    TIfcEntity& storey = file.Add(TIfcClassId::BuildingStorey);
    AddContainedElement(file, storey, proxy);
    AddContainedElement(file, storey, file.Add(TIfcClassId::Wall));
    // The second element joins the relationship that the first one made.
    EXPECT_EQ(storey.References(SpatialElement_ContainsElements).size(), 1u);
}

TEST(IfcModel, FindsContainersContentsAndContexts)
{
    TIfcFile file;
    TIfcEntity& project = file.Add(TIfcClassId::Project);
    // A project with no spatial parts has no container, and the result is null.
    EXPECT_EQ(BestContainer(project), nullptr);
    TIfcEntity& site = file.Add(TIfcClassId::Site);
    TIfcEntity& building = file.Add(TIfcClassId::Building);
    // The wall is the first part of the project, so the search must pass over parts that are not
    // spatial instead of stopping at the first.
    AddIsDecomposedBy(file, project, file.Add(TIfcClassId::Wall));
    AddIsDecomposedBy(file, project, site);
    AddIsDecomposedBy(file, site, building);
    // The deepest spatial element wins: the way leads from the project through the site to the
    // building.
    EXPECT_EQ(BestContainer(project), &building);
    // A spatial element aggregated into itself ends the way down where it comes back.
    AddIsDecomposedBy(file, building, site);
    EXPECT_EQ(BestContainer(project), &building);

    TIfcEntity& wall = file.Add(TIfcClassId::Wall);
    TIfcEntity& door = file.Add(TIfcClassId::Door);
    AddContainedElement(file, building, wall);
    // The grid is put straight into the list, as it is a product that can stand in a container
    // without being an element.
    building.References(SpatialElement_ContainsElements)[0]->Append(RelContainedInSpatialStructure_RelatedElements,
                                                                    &file.Add(TIfcClassId::Grid));
    // This relationship belongs to no container, so neither the door added next nor the search
    // below may be led to it.
    file.Add(TIfcClassId::RelContainedInSpatialStructure);
    AddContainedElement(file, building, door);
    // The order is that of adding, and the grid between the wall and the door is left out.
    EXPECT_THAT(GetContainedElements(building), ElementsAre(&wall, &door));

    AddConnected(file, wall, door);
    const TIfcEntity& connection = *wall.References(Element_ConnectedTo)[0];
    EXPECT_EQ(connection.Reference(RelConnectsElements_RelatingElement), &wall);
    EXPECT_EQ(connection.Reference(RelConnectsElements_RelatedElement), &door);
    // A connection is entered at both ends: the wall lists it as going out and the door as coming
    // in. Since the graph follows the inverse members, a link from one side alone could not be
    // found from the other.
    EXPECT_THAT(door.References(Element_ConnectedFrom), ElementsAre(&connection));

    // A missing context gives null here; none is made by asking.
    EXPECT_EQ(PlanContext(project), nullptr);
    TIfcEntity& model = SetupModelContext(file, project);
    TIfcEntity& plan = file.Add(TIfcClassId::GeometricRepresentationContext);
    plan.Set(RepresentationContext_ContextType, std::string("Plan"));
    plan.Set(GeometricRepresentationContext_CoordinateSpaceDimension, int64_t{2});
    project.Append(Context_RepresentationContexts, &plan);
    EXPECT_EQ(PlanContext(project), &plan);
    // Adding the plan must not change which context is found as the model's.
    EXPECT_EQ(ModelContext(project), &model);
}

TEST(IfcModel, PlacesProductsRelativeToOthers)
{
    TIfcFile file;
    TIfcEntity& storey = file.Add(TIfcClassId::BuildingStorey);
    TIfcEntity& wall = file.Add(TIfcClassId::Wall);
    // A product with no placement at all is supported, because one can still be made for it.
    EXPECT_TRUE(TransformSupported(wall));
    // Neither product has a placement yet, so this call has to make both: the wall's, and the
    // storey's for it to refer to.
    SetTransformRelativeTo(file, wall, &storey);
    TIfcEntity& placement = *wall.Reference(Product_ObjectPlacement);
    TIfcEntity& storeyPlacement = *storey.Reference(Product_ObjectPlacement);
    EXPECT_EQ(placement.Reference(ObjectPlacement_PlacementRelTo), &storeyPlacement);
    // The inverse list is kept in step with the reference.
    EXPECT_THAT(storeyPlacement.References(ObjectPlacement_ReferencedByPlacements), ElementsAre(&placement));
    EXPECT_TRUE(placement.Reference(LocalPlacement_RelativePlacement)->IsA(TIfcClassId::Axis2Placement3D));

    SetProductTranslation(file, wall, {1, 2, 3});
    EXPECT_EQ(GetTranslation(wall), TVector3(1, 2, 3));
    EXPECT_TRUE(TransformSupported(wall));
    // Being relative to itself means being relative to nothing: the reference is cleared, and the
    // storey's inverse list loses its entry too. The wall keeps the same placement entity, which
    // is why the reference taken above can still be used.
    SetTransformRelativeTo(file, wall, &wall);
    EXPECT_EQ(placement.Reference(ObjectPlacement_PlacementRelTo), nullptr);
    EXPECT_TRUE(storeyPlacement.References(ObjectPlacement_ReferencedByPlacements).empty());

    // A placement of other products, or one that is only 2D, says more than a translation and a rotation.
    placement.Append(ObjectPlacement_PlacesObject, &storey);
    // The placement now lists the storey alone as what it places, so it is not the wall's to
    // change.
    EXPECT_FALSE(TransformSupported(wall));
    placement.Append(ObjectPlacement_PlacesObject, &wall);
    // With the wall in the list as well it is accepted: what counts is that the product itself is
    // named.
    EXPECT_TRUE(TransformSupported(wall));
    placement.Set(LocalPlacement_RelativePlacement, &file.Add(TIfcClassId::Axis2Placement2D));
    EXPECT_FALSE(TransformSupported(wall));
    // Of the kinds of placement, one on a grid has no translation and rotation to set.
    wall.Set(Product_ObjectPlacement, &file.Add(TIfcClassId::GridPlacement));
    EXPECT_FALSE(TransformSupported(wall));
}

// The file is not const because saving changes it: objects that should have an identifier and lack
// one are given theirs. A later test reads them from the entities after a save.
std::string Saved(TIfcFile& file)
{
    TMemoryStream out;
    IfcJsonSave(file, out);
    // Taking the contents leaves the stream empty, so the same stream can be written again.
    return out.TakeContents();
}

/// The GlobalIds of a written file, in their order.
std::vector<std::string> GlobalIds(const std::string& text)
{
    std::vector<std::string> ids;
    // The raw string needs its own delimiter, as the pattern holds a parenthesis followed by a
    // quote, which would end a plain one. The single space after the colon is the writer's layout,
    // so this is meant for saved text.
    const std::regex member(R"re("globalId": "([^"]*)")re");
    for (auto at = std::sregex_iterator(text.begin(), text.end(), member); at != std::sregex_iterator(); ++at)
        ids.push_back((*at)[1]);
    return ids;
}

TEST(IfcJson, GivesTheObjectsWithoutIdentifiersTheSameOnesEachTimeAndNoneTwice)
{
    // The relationships and the representations have none, and are given their own, the same in each reading.
    const std::string text = Saved(*Load(WallModel));
    EXPECT_EQ(Saved(*Load(WallModel)), text);
    const std::vector<std::string> ids = GlobalIds(text);
    EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size()) << text;
    // The model itself names three: p1, s1 and w1. More than three means that made ones were
    // written too.
    EXPECT_GT(ids.size(), 3u);

    // Another project, other identifiers.
    std::string other = WallModel;
    // Both names have four characters with their quotes, and "p1" occurs once, so one replacement
    // changes the project and nothing else.
    other.replace(other.find("\"p1\""), 4, "\"p2\"");
    const std::vector<std::string> otherIds = GlobalIds(Saved(*Load(other)));
    ASSERT_EQ(otherIds.size(), ids.size());
    // The first identifier is the project's own. The second was made, and it changes with the
    // project though its object is the same.
    EXPECT_NE(otherIds[1], ids[1]);

    // An identifier that another object has already is not given again.
    const auto file = Load(WallModel);
    // DerivedId tells which identifier this relationship would get, without saving the file.
    const TIfcEntity& relation = *file->Project->References(ObjectDefinition_IsDecomposedBy)[0];
    std::string taken = WallModel;
    // The wall takes that identifier, both where it is defined and where it is named, so that the
    // reference still resolves. The loop ends as each pass removes one "w1".
    for (size_t at; (at = taken.find("\"w1\"")) != std::string::npos;)
        taken.replace(at, 4, "\"" + file->DerivedId(relation) + "\"");
    const std::vector<std::string> takenIds = GlobalIds(Saved(*Load(taken)));
    // As many different identifiers as before: the relationship gave way and took another one,
    // while the wall kept what the file says.
    EXPECT_EQ(std::set(takenIds.begin(), takenIds.end()).size(), ids.size());
    EXPECT_THAT(takenIds, testing::Contains(file->DerivedId(relation)));
}

TEST(IfcJson, MakesIdentifiersOfAllThatAnObjectIsAndWhereItStands)
{
    // A project and walls, which have identifiers, and below each wall a representation and a face set, which have
    // none and are given theirs when written. The same points are in each face set.
    const auto ids = [](std::string_view project, std::initializer_list<std::string_view> walls) {
        std::string related;
        // Walls are named w1, w2 and so on, by their place in the list.
        int number = 0;
        for (const std::string_view representation : walls)
            related += (related.empty() ? "" : ", ") + fmt::format(R"({{"type": "IfcWall", "globalId": "w{}",
                "representation": {{"type": "IfcProductDefinitionShape", "representations": [{}]}}}})",
                                                                   ++number, representation);
        const std::string text = Saved(*Load(Document(std::string(project) + R"(, "isDecomposedBy": [{"type":
            "IfcRelAggregates", "relatedObjects": [)" +
                                                      related + "]}]}")));
        // Of what a wall holds, its face set's and representation's.
        std::vector<std::string> held;
        // What remains are the made identifiers. They consist of hexadecimal digits and hyphens,
        // so none of them can begin with a "w".
        for (const std::string& id : GlobalIds(text))
            if (id != "p1" && !id.starts_with('w'))
                held.push_back(id);
        return held;
    };
    const auto representation = [](std::string_view identifier, std::string_view type, std::string_view faces) {
        // The doubled braces are single ones in the result, as fmt reads a single brace as the
        // start of an argument.
        return fmt::format(R"({{"type": "IfcShapeRepresentation", "representationIdentifier": "{}", "items": [
            {{"type": "{}", "coordinates": {{"type": "IfcCartesianPointList3D", "coordList": [[0,0,0],[1,0,0],[0,1,0],
            [1,1,0]]}}, "faces": [{{"type": "IfcIndexedPolygonalFace", "coordIndex": [{}]}}]}}]}})",
                           identifier, type, faces);
    };
    const std::string body = representation("Body", "IfcPolygonalFaceSet", "1, 2, 3");
    const std::vector<std::string> same = ids(Project, {body});
    // Of the relationship, the product's shape, the representation and the face set, and of nothing else.
    ASSERT_EQ(same.size(), 4u);
    // The same text read again gives the same four, in the order of the comment above: index 2 is
    // the representation and index 3 the face set.
    EXPECT_EQ(ids(Project, {body}), same);

    // Other faces of the same points: another face set, in another representation of another shape.
    const std::vector<std::string> otherFaces =
        ids(Project, {representation("Body", "IfcPolygonalFaceSet", "3, 2, 1")});
    // Only the face changed, yet all four differ: the content of an object counts for whatever
    // holds it, up to the relationship.
    for (size_t i = 0; i < same.size(); ++i)
        EXPECT_NE(otherFaces[i], same[i]) << i;
    // Another name, or another type of the item: another representation, holding the same face set.
    const std::vector<std::string> otherName = ids(Project, {representation("Axis", "IfcPolygonalFaceSet", "1, 2, 3")});
    EXPECT_NE(otherName[2], same[2]);
    // The change does not go downwards: the face set under the renamed representation keeps its
    // identifier.
    EXPECT_EQ(otherName[3], same[3]);
    EXPECT_NE(ids(Project, {representation("Body", "IfcTriangulatedFaceSet", "1, 2, 3")})[2], same[2]);

    // Where it stands: of two walls holding the same, each has its own.
    const std::vector<std::string> twice = ids(Project, {body, body});
    // One relationship and three objects under each wall make seven, and the equal content of the
    // walls must not make any two the same.
    EXPECT_EQ(std::set(twice.begin(), twice.end()).size(), twice.size());

    // A project without an identifier gets one of all that the model holds, and so do the objects without one.
    constexpr std::string_view bare = R"({"type": "IfcProject", "name": "P")";
    // The project is written first, so its identifier is at index 0; index 1 is that of the
    // relationship under it.
    const auto project = [](const std::string& text) { return GlobalIds(text).at(0); };
    const auto saved = [&](std::string_view faces) {
        return Saved(*Load(Document(std::string(bare) + R"(, "isDecomposedBy": [{"type": "IfcRelAggregates",
            "relatedObjects": [{"type": "IfcWall", "globalId": "w1", "representation": {"type":
            "IfcProductDefinitionShape", "representations": [)" +
                                    representation("Body", "IfcPolygonalFaceSet", faces) + "]}}]}]}")));
    };
    EXPECT_EQ(project(saved("1, 2, 3")), project(saved("1, 2, 3")));
    // The last point of the face is the only difference, deep below the project.
    EXPECT_NE(project(saved("1, 2, 3")), project(saved("1, 2, 4")));
    EXPECT_NE(GlobalIds(saved("1, 2, 3")).at(1), GlobalIds(saved("1, 2, 4")).at(1));
}

TEST(IfcJson, GivesIdentifiersInModelsDeeperThanTheStackAndInCycles)
{
    // A wall placed relative to a chain of placements deeper than a walk on the thread's stack could follow, the last
    // of them relative to the first again; none has an identifier.
    constexpr size_t depth = 100'000;
    const auto ids = [&] {
        TIfcFile file;
        TIfcEntity& project = file.Add(TIfcClassId::Project);
        // The project has to be set by hand in a file that was not read from text; saving starts
        // from it.
        file.Project = &project;
        TIfcEntity& wall = file.Add(TIfcClassId::Wall);
        AddIsDecomposedBy(file, project, wall);
        std::vector<TIfcEntity*> placements;
        for (size_t i = 0; i < depth; ++i)
            placements.push_back(&file.Add(TIfcClassId::LocalPlacement));
        // Each placement refers to the next, and the last one to the first: (99999 + 1) % 100000 =
        // 0.
        for (size_t i = 0; i < depth; ++i)
            placements[i]->Set(ObjectPlacement_PlacementRelTo, placements[(i + 1) % depth]);
        wall.Set(Product_ObjectPlacement, placements[0]);
        // The text is not needed; the call is made for the identifiers it leaves in the entities.
        Saved(file);
        std::vector<std::string> given;
        for (const TIfcEntity* placement : placements)
            given.push_back(placement->GlobalId);
        return given;
    };
    const std::vector<std::string> first = ids();
    // The placements are alike in content and differ only in where they stand in the ring, and
    // still no two may share an identifier.
    EXPECT_EQ(std::set(first.begin(), first.end()).size(), depth);
    // A second file built in the same way gives the same list in the same order, so no address or
    // other chance value enters the identifiers.
    EXPECT_EQ(ids(), first);
}

TEST(IfcJson, WritesWhatItReadsInThePlainLayout)
{
    const auto file = Load(WallModel);
    const std::string text = Saved(*file);
    // Parsing the text and writing it again in the plain layout changes nothing, so the writer's
    // own output already has that layout.
    EXPECT_EQ(text, TJson::StringifyPlain(TJson::Parse(text)));
    // The first save gave identifiers to objects. The second finds them there and must write the
    // same text.
    EXPECT_EQ(Saved(*file), text);

    const auto again = Load(text);
    // The identifiers that were made are now read from the file like any others, and have to come
    // through unchanged.
    EXPECT_EQ(Saved(*again), text);
    // Attributes that were never set, such as the description, are left out of the text.
    EXPECT_THAT(text, AllOf(HasSubstr(R"("depth": 3)"), HasSubstr(R"("name": "P")"), Not(HasSubstr("description"))));

    // Lists of values are written even when nothing set them, and read back as empty.
    TIfcFile bare;
    bare.Project = &bare.Add(TIfcClassId::Project);
    TIfcEntity& proxy = bare.Add(TIfcClassId::BuildingElementProxy);
    AddIsDecomposedBy(bare, *bare.Project, proxy);
    // The mesh has no points and no indexes, so it makes no faces; the empty face is added by hand
    // below.
    AddMeshRepresentation(bare, proxy, SetupModelContext(bare, *bare.Project), {}, {}, false);
    const TIfcEntity& shape =
        *proxy.Reference(Product_Representation)->References(ProductRepresentation_Representations)[0];
    shape.References(Representation_Items)[0]->Append(PolygonalFaceSet_Faces,
                                                      &bare.Add(TIfcClassId::IndexedPolygonalFace));
    const std::string bareText = Saved(bare);
    EXPECT_THAT(bareText, AllOf(HasSubstr(R"("coordIndex": [])"), HasSubstr(R"("pnIndex": [])")));
    // An empty list that is read must be the same as one never filled, or this text would differ.
    EXPECT_EQ(Saved(*Load(bareText)), bareText);

    TIfcFile shared;
    shared.Project = &shared.Add(TIfcClassId::Project);
    // A direction has no identifier, so it can be written only in place, inside the one object
    // that holds it.
    TIfcEntity& direction = NewDirection(shared, {0, 0, 1});
    // Two contexts, each with a placement of its own, share the one direction, so the writer meets
    // it a second time. It has to report an error, as the second use can be neither a copy nor a
    // reference.
    for (int i = 0; i < 2; ++i) {
        TIfcEntity& context = SetupModelContext(shared, *shared.Project);
        TIfcEntity& placement = shared.Add(TIfcClassId::Axis2Placement3D);
        placement.Set(Axis2Placement3D_Axis, &direction);
        context.Set(GeometricRepresentationContext_WorldCoordinateSystem, &placement);
        context.Set(RepresentationContext_ContextType, std::string("Plan"));
    }
    EXPECT_ERROR(Saved(shared), EInvalidIfc, "IFC instance of \"TIfcDirection\" (GUID \"\") was already saved");
}

TEST(IfcFormat, SavesTrianglesThatLoadWithTheSameBox)
{
    const auto root = LoadModelBytes("a.wrl", "#VRML V2.0 utf8\nTransform { translation 1 2 3 children Shape { "
                                              "geometry Box { size 2 4 6 } } }");
    TMemoryStream out;
    SaveNode(*root, out, "application/x-ifc-json");
    const std::string text = out.TakeContents();
    // The same model gives the same text, and another model other identifiers.
    SaveNode(*root, out, "application/x-ifc-json");
    // The stream was emptied when the first text was taken, so this is the second save alone.
    EXPECT_EQ(out.TakeContents(), text);
    const auto moved = LoadModelBytes("a.wrl", "#VRML V2.0 utf8\nShape { geometry Box { size 2 4 6 } }");
    SaveNode(*moved, out, "application/x-ifc-json");
    // The VRML scene has no IFC identifier for the project, so it is made of the content, and
    // dropping the translation is enough to change it.
    EXPECT_NE(GlobalIds(out.TakeContents()).at(0), GlobalIds(text).at(0));
    const auto file = Load(text);
    const auto graph = IfcToX3D(*file, "");
    const auto faceSets = Nodes<TIndexedFaceSetNode>(*graph);
    ASSERT_EQ(faceSets.size(), 1u);
    // A box has 12 triangles, and each keeps its own three points: 12 * 3 = 36.
    EXPECT_EQ(Expect<TCoordinateNode>(faceSets[0]->Coord()).FdPoint.Items().size(), 36u);
    // Three indexes and a closing -1 for each triangle: 12 * 4 = 48.
    EXPECT_EQ(faceSets[0]->FdCoordIndex.Items().size(), 48u);

    // The box is gathered from the triangles and not from the nodes, so two graphs of different
    // structure can be compared.
    const auto box = [](TX3DRootNode& graph) {
        TBox3D result = TBox3D::Empty();
        for (const TTriangle3& triangle : ActiveTriangles(graph))
            for (int corner = 0; corner < 3; ++corner)
                result.Include(triangle[corner]);
        return result;
    };
    // The line put before the JSON shows that the format is still recognized, and read, when a
    // comment comes first.
    const auto reloaded = LoadModelBytes("b.ifcjson", "// saved\n" + text);
    EXPECT_EQ(reloaded->Meta.at("IFC_SchemaIdentifier"), "IFC4");
    // The size 2 4 6 about (1, 2, 3) reaches from (0, 0, 0) to (2, 4, 6), and the translation has
    // to survive the way through IFC for that.
    EXPECT_THAT(box(*reloaded).Min(), IsNear(box(*root).Min()));
    EXPECT_THAT(box(*reloaded).Max(), IsNear(box(*root).Max()));
}

/// A wall holding one item: the JSON object of the item.
std::string ItemModel(std::string_view items)
{
    // The text may also hold several items with commas between them, as it is placed inside the
    // list. The wall's "w1" is what the mapping tests look for.
    return Document(std::string(Project) + R"(, "isDecomposedBy": [{"type": "IfcRelAggregates", "relatedObjects":
        [{"type": "IfcWall", "globalId": "w1", "representation": {"type": "IfcProductDefinitionShape",
        "representations": [{"type": "IfcShapeRepresentation", "items": [)" +
                    std::string(items) + "]}]}}]}]}");
}

TEST(IfcToX3D, LeavesOutTheFacesOfNumbersPastWhat32BitsHold)
{
    // Four points; a number past 32 bits would name one of them once cut to its low bits (2^32 + 3 is 3).
    constexpr std::string_view points =
        R"("coordinates": {"type": "IfcCartesianPointList3D", "coordList": [[0,0,0],[1,0,0],[0,1,0],[1,1,0]]})";
    // The number under test opens the first face. The second face, 4 2 1, is always good, so that
    // leaving out one face can be told from losing the whole set.
    const auto polygonal = [&](std::string_view first, std::string_view pnIndex = "[]") {
        return R"({"type": "IfcPolygonalFaceSet", )" + std::string(points) + R"(, "pnIndex": )" + std::string(pnIndex) +
               R"(, "faces": [{"type": "IfcIndexedPolygonalFace", "coordIndex": [)" + std::string(first) +
               R"(, 1, 2]}, {"type": "IfcIndexedPolygonalFace", "coordIndex": [4, 2, 1]}]})";
    };
    const auto triangulated = [&](std::string_view first) {
        return R"({"type": "IfcTriangulatedFaceSet", )" + std::string(points) + R"(, "coordIndex": [[)" +
               std::string(first) + ", 1, 2], [4, 2, 1]]}";
    };
    // 2^32 + 3 and 3 - 2^32 both have 3 as their low 32 bits, which would be a valid point, and
    // 2^31 is the first number past a signed 32-bit one. The fourth and fifth items put the large
    // number in the point index, and in the face that goes through it.
    const std::string items[] = {
        polygonal("4294967299"),
        polygonal("2147483648"),
        polygonal("-4294967293"),
        polygonal("3", "[1, 2, 4294967299, 4]"),
        polygonal("4294967299", "[1, 2, 3, 4]"),
        triangulated("4294967299"),
        triangulated("2147483648"),
        triangulated("-4294967293"),
    };
    for (const std::string& item : items) {
        const auto file = Load(ItemModel(item));
        const TCapturedWarnings warnings;
        const auto root = IfcToX3D(*file, "");
        TAbstractGeometryNode* geometry = Nodes<TShapeNode>(*root).at(0)->Geometry();
        // Polygonal sets become face sets with a -1 after each face, triangulated ones become
        // triangle sets without it. The good face 4 2 1 is 3 1 0 in both.
        if (const auto* faces = dynamic_cast<TIndexedFaceSetNode*>(geometry))
            EXPECT_THAT(faces->FdCoordIndex.Items(), ElementsAre(3, 1, 0, -1)) << item;
        else
            EXPECT_THAT(Expect<TIndexedTriangleSetNode>(geometry).FdIndex.Items(), ElementsAre(3, 1, 0)) << item;
        // The count of one shows that the second face was not counted with the first.
        EXPECT_THAT(warnings.Texts(), ElementsAre("IFC: Left out 1 face that names points that the file does not have"))
            << item;
    }

    // What is written again is the number that was read.
    EXPECT_THAT(Saved(*Load(ItemModel(polygonal("4294967299")))), HasSubstr("4294967299,"));
    // One below the smallest signed 32-bit number. The comma in the text sought makes sure that
    // the number ends there.
    EXPECT_THAT(Saved(*Load(ItemModel(triangulated("-2147483649")))), HasSubstr("-2147483649,"));
}

TEST(IfcJson, ANumberPastTheRangeOfAFloatCostsItselfAlone)
{
    const TCapturedWarnings warnings;
    // -1e39 and 1e300 are valid JSON numbers but lie beyond the largest float, about 3.4e38.
    const auto file = Load(ItemModel(R"({"type": "IfcTriangulatedFaceSet", "coordinates": {"type":
        "IfcCartesianPointList3D", "coordList": [[0,0,0],[1,-1e39,0],[0,1,1e300]]}, "coordIndex": [[1, 2, 3]]})"));
    const auto root = IfcToX3D(*file, "");
    const auto& triangles = Expect<TIndexedTriangleSetNode>(Nodes<TShapeNode>(*root).at(0)->Geometry());
    EXPECT_THAT(triangles.FdIndex.Items(), ElementsAre(0, 1, 2));
    // Only the two coordinates become 0. Their points stay in the list, so the numbers in the
    // triangle still mean the same points.
    EXPECT_THAT(Expect<TCoordinateNode>(triangles.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0)));
    // Both numbers are counted in a single warning.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("IFC: 2 numbers of the file are infinite or not a number; they are read as 0"));
}

TEST(IfcToX3D, ShowsTextLiteralsAlignedInTheirBox)
{
    // The strings and the justification are returned by value, as the graph is gone when the call
    // ends. The first entry of the justification is along the text, the second across it.
    const auto style = [](std::string_view literal) {
        const auto root = IfcToX3D(*Load(ItemModel(literal)), "");
        const auto texts = Nodes<TTextNode>(*root);
        EXPECT_EQ(texts.size(), 1u);
        const auto& fontStyle = Expect<TFontStyleNode>(texts.at(0)->FontStyle());
        return std::pair(texts[0]->FdString.Items(), fontStyle.FdJustify.Items());
    };
    // The escapes are JSON's, as the literal is a raw string. A carriage return with a line feed
    // is one break, so there is no empty line between A and B. Without an alignment the text
    // begins at its point.
    EXPECT_EQ(style(R"({"type": "IfcTextLiteral", "literal": "A\r\nB"})"),
              std::pair(std::vector<std::string>{"A", "B"}, std::vector<std::string>{"BEGIN", "FIRST"}));
    // The leading space and the capitals are ignored. "Right" gives END along the text and
    // "bottom" END across it.
    EXPECT_EQ(style(R"({"type": "IfcTextLiteralWithExtent", "literal": "A", "boxAlignment": " Bottom-Right"})").second,
              (std::vector<std::string>{"END", "END"}));
    // Down the page, the vertical edge decides along the text and the horizontal one across it.
    EXPECT_EQ(style(R"({"type": "IfcTextLiteralWithExtent", "path": "DOWN", "boxAlignment": "top-left"})").second,
              (std::vector<std::string>{"BEGIN", "BEGIN"}));

    const TCapturedWarnings warnings;
    // An unknown vertical word falls back to FIRST with a warning, and the text is still shown.
    EXPECT_EQ(style(R"({"type": "IfcTextLiteralWithExtent", "boxAlignment": "high-left"})").second,
              (std::vector<std::string>{"BEGIN", "FIRST"}));
    // A single word other than "center" has no second part to read. The call is made for its
    // warning alone.
    style(R"({"type": "IfcTextLiteralWithExtent", "boxAlignment": "left"})");
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(HasSubstr("Invalid vertical alignment for IfcTextLiteralWithExtent: high"),
                            HasSubstr("it is neither \"center\"")));
}

TEST(IfcToX3D, SaysOnceOfEachKindOfItemThatIsNotDrawn)
{
    // The boundary representation also holds an edge loop, but it is refused as a whole and its
    // faces are not looked into. The edge loop that is reported is that of the closed shell, the
    // last item.
    const auto file = Load(ItemModel(R"({"type": "IfcAdvancedBrep", "outer": {"type": "IfcClosedShell", "cfsFaces": [
            {"type": "IfcAdvancedFace", "bounds": [{"type": "IfcFaceBound", "bound": {"type": "IfcEdgeLoop"}}]}]}},
        {"type": "IfcSweptDiskSolid"}, {"type": "IfcSweptDiskSolid"},
        {"type": "IfcExtrudedAreaSolid", "depth": 1, "sweptArea": {"type": "IfcIShapeProfileDef"}},
        {"type": "IfcClosedShell", "cfsFaces": [{"type": "IfcFace", "bounds": [{"type": "IfcFaceBound",
            "bound": {"type": "IfcEdgeLoop"}}]}]})"));
    const TCapturedWarnings warnings;
    IfcToX3D(*file, "");
    // Five items give four warnings, in the order of the items: the second swept disk adds
    // nothing.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("IFC: IfcAdvancedBrep is not drawn", "IFC: IfcSweptDiskSolid is not drawn",
                            "IFC: IfcIShapeProfileDef, the swept area of an IfcExtrudedAreaSolid, is "
                            "not drawn",
                            "IFC: IfcEdgeLoop, the bound of a face, is not drawn"));
}

TEST(IfcToX3D, ShowsWhatABooleanResultCannotCut)
{
    const auto graph = [](std::string_view operation) {
        const std::string operand = R"({"type": "IfcPolygonalFaceSet", "coordinates": {"type":
            "IfcCartesianPointList3D", "coordList": [[0, 0, 0], [1, 0, 0], [0, 1, 0]]},
            "faces": [{"type": "IfcIndexedPolygonalFace", "coordIndex": [1, 2, 3]}]})";
        return IfcToX3D(*Load(ItemModel(R"({"type": "IfcBooleanResult", "operator": ")" + std::string(operation) +
                                        R"(", "firstOperand": )" + operand + R"(, "secondOperand": )" + operand + "}")),
                        "");
    };
    const auto difference = graph("DIFFERENCE");
    const auto shapes = Nodes<TShapeNode>(*difference);
    ASSERT_EQ(shapes.size(), 1u);
    // Of a difference the first operand alone is drawn, uncut, and a little transparent to show
    // that something is missing from it.
    EXPECT_FLOAT_EQ(shapes[0]->Appearance()->Material()->MaterialInfo().Opacity(), 0.9f);
    // A union needs no cutting: both operands are drawn as they are.
    EXPECT_EQ(Nodes<TShapeNode>(*graph("UNION")).size(), 2u);
}

// This makes three shapes in order: the sides of the solid, its caps, and the bounding box. The
// mapping tests use them by these indexes and edit the text "depth": 3.
constexpr std::string_view SolidAndBox = R"({"type": "IfcExtrudedAreaSolid", "depth": 3,
    "sweptArea": {"type": "IfcRectangleProfileDef", "xDim": 2, "yDim": 1}},
    {"type": "IfcBoundingBox", "xDim": 1, "yDim": 1, "zDim": 1})";

TEST(IfcMapping, KnowsTheProductOfEachShape)
{
    const auto file = Load(ItemModel(SolidAndBox));
    TTarnIfcMapping mapping;
    // Before a load there is nothing to show, and the request is not kept for later either: the
    // box is hidden after the load below.
    mapping.ShowDebugShapes(true);
    EXPECT_FALSE(mapping.DebugShapesShown());
    mapping.Load(*file, "");
    const auto shapes = Nodes<TShapeNode>(*mapping.RootNode());
    ASSERT_EQ(shapes.size(), 3u);
    const TIfcEntity* wall = mapping.NodeToProduct(*shapes[0]);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GlobalId, "w1");
    // The product leads back to all shapes made for it, the hidden box among them.
    EXPECT_THAT(mapping.ProductToNodes(*wall), UnorderedElementsAreArray(shapes));

    // The bounding box counts as a debug shape and starts hidden. Switching it on and off must
    // leave the solid's own shapes visible.
    EXPECT_FALSE(shapes[2]->FdVisible.Value());
    mapping.ShowDebugShapes(true);
    EXPECT_TRUE(shapes[2]->FdVisible.Value());
    EXPECT_TRUE(shapes[0]->FdVisible.Value());
    mapping.ShowDebugShapes(false);
    EXPECT_FALSE(shapes[2]->FdVisible.Value());
    EXPECT_TRUE(shapes[0]->FdVisible.Value());

    // The box's Transform is the last to hold its shape.
    NodeCast<TTransformNode>(shapes[2]->ParentFields().at(0)->ParentNode())->FdChildren.Clear();
    // The shape was destroyed with its last holder, and the mapping must not return a pointer to
    // it. From here on shapes[2] is not to be used.
    EXPECT_EQ(mapping.ProductToNodes(*wall).size(), 2u);

    // The option decides how the graph is built, so it is refused once there is one.
    EXPECT_ERROR(mapping.SetOptimizeAssumingOneMapping(true), EInternalError, "after TTarnIfcMapping.Load");
}

TEST(IfcMapping, UpdatesTheGraphInPlaceWhileItsStructureStays)
{
    const auto file = Load(ItemModel(SolidAndBox));
    TTarnIfcMapping mapping;
    // This has to come before the load, and it is what the update in place below relies on.
    mapping.SetOptimizeAssumingOneMapping(true);
    mapping.Load(*file, "");
    TX3DRootNode& root = *mapping.RootNode();
    const auto shapes = Nodes<TShapeNode>(root);
    // The points are looked up anew at each call, since an update may replace what the shape holds
    // while the shape itself stays.
    const auto points = [&] {
        return Expect<TCoordinateNode>(Expect<TIndexedQuadSetNode>(shapes[0]->Geometry()).Coord()).FdPoint.Items();
    };
    EXPECT_THAT(points()[1], IsNear(TVector3(-1, -0.5f, 3)));

    std::string deeper = ItemModel(SolidAndBox);
    // The text replaced is ten characters long, "depth" with its quotes, the colon, the space and
    // the digit.
    deeper.replace(deeper.find("\"depth\": 3"), 10, "\"depth\": 5");
    const auto changed = Load(deeper);
    mapping.Update(*changed);
    // The same pointers in the same order: nodes held by others stay good when only values change.
    EXPECT_EQ(Nodes<TShapeNode>(root), shapes);
    EXPECT_THAT(points()[1], IsNear(TVector3(-1, -0.5f, 5)));
    // After the update the mapping answers with entities of the new file, and no longer with those
    // of the file it was loaded from.
    const TIfcEntity& wall = *mapping.NodeToProduct(*shapes[0]);
    EXPECT_EQ(&wall, changed->Project->References(ObjectDefinition_IsDecomposedBy)[0]->References(
                         RelAggregates_RelatedObjects)[0]);

    // The Transform that stayed is the one that follows the product.
    SetProductTranslation(*changed, changed->Edit(wall), {4, 5, 6});
    const auto transforms = Nodes<TTransformNode>(root);
    EXPECT_TRUE(std::ranges::any_of(transforms, [](TTransformNode* node) {
        return node->FdTranslation.Value() == TVector3(4, 5, 6) && node->MetadataString("IFC_ClassName") == "TIfcWall";
    }));

    // One more item changes the structure, so the values cannot simply be carried over and the
    // shapes are made again.
    const auto more = Load(ItemModel(std::string(SolidAndBox) + R"(, {"type": "IfcPolyline"})"));
    mapping.Update(*more);
    EXPECT_EQ(Nodes<TShapeNode>(root).size(), 4u);
    EXPECT_NE(Nodes<TShapeNode>(root)[0], shapes[0]);
    // The root stays the same object even then, so whoever holds it sees the new content.
    EXPECT_EQ(mapping.RootNode(), &root);
}

} // namespace
} // namespace tarn

namespace tarn {
namespace {

/// The points of the first shape's geometry, which is of this class.
template <class TGeometry>
std::vector<TVector3> FirstShapePoints(TX3DNode& root)
{
    // A graph without shapes gives an empty list, so the size checks of the callers fail there
    // instead of a read past the end. The class of the geometry cannot be deduced and has to be
    // named in the call.
    const auto shapes = Nodes<TShapeNode>(root);
    if (shapes.empty())
        return {};
    return Expect<TCoordinateNode>(Expect<TGeometry>(shapes.front()->Geometry()).Coord()).FdPoint.Items();
}

/// Whether every point is at this distance from the centre, within rounding.
Matcher<std::vector<TVector3>> AllOnCircle(TVector3 centre, float radius)
{
    // The centre and the radius are captured by value, as the matcher is used after this function
    // has returned.
    return Each(ResultOf([=](const TVector3& point) { return (point - centre).Length(); }, FloatNear(radius, 1e-4f)));
}

// The arcs are half circles of radius 1: through (2, -1), (3, 0) and (2, 1) about (2, 0), and
// through (-2, 1), (-3, 0) and (-2, -1) about (-2, 0). The last arc ends in point 1 and closes the
// curve.
constexpr std::string_view Slot = R"({"type": "IfcIndexedPolyCurve", "points": {"type": "IfcCartesianPointList2D",
    "coordList": [[-2, -1], [2, -1], [3, 0], [2, 1], [-2, 1], [-3, 0]]}, "segments": [
    {"type": "IfcLineIndex", "value": [1, 2]}, {"type": "IfcArcIndex", "value": [2, 3, 4]},
    {"type": "IfcLineIndex", "value": [4, 5]}, {"type": "IfcArcIndex", "value": [5, 6, 1]}]})";

TEST(IfcToX3D, DrawsArcSegmentsThroughTheirThreePoints)
{
    // As a curve: each arc is a strip through points of its circle, the file's points first.
    const auto curve = IfcToX3D(*Load(ItemModel(Slot)), "");
    const auto points = FirstShapePoints<TIndexedLineSetNode>(*curve);
    ASSERT_GT(points.size(), 10u);
    const auto& index = Expect<TIndexedLineSetNode>(Nodes<TShapeNode>(*curve).front()->Geometry()).FdCoordIndex;
    // The first line is 0 1 and its -1; the arc after it begins with point 2 of the file, which is
    // index 1 again and not a copy.
    EXPECT_THAT(std::vector(index.Items().begin(), index.Items().begin() + 4), ElementsAre(0, 1, -1, 1));
    // The first six points are the file's own. Those after them were added by the arcs, and each
    // must lie on one of the two circles, whichever is nearer.
    EXPECT_THAT(std::vector(points.begin() + 6, points.end()),
                Each(ResultOf(
                    [](const TVector3& p) {
                        return std::min((p - TVector3(2, 0, 0)).Length(), (p - TVector3(-2, 0, 0)).Length());
                    },
                    FloatNear(1, 1e-4f))));

    // As the outline of a profile: the rounded ends of a slot, and no point twice where segments meet.
    const auto solid = IfcToX3D(*Load(ItemModel(R"({"type": "IfcExtrudedAreaSolid", "depth": 1,
        "sweptArea": {"type": "IfcArbitraryClosedProfileDef", "outerCurve": )" +
                                                std::string(Slot) + "}}")),
                                "");
    const auto outline = FirstShapePoints<TIndexedQuadSetNode>(*solid);
    std::vector<TVector3> bottom;
    // Bottom and top points alternate, so the even indexes are the outline at height 0.
    for (size_t i = 0; i < outline.size(); i += 2)
        bottom.push_back(outline[i]);
    ASSERT_GT(bottom.size(), 10u);
    EXPECT_THAT(bottom.front(), IsNear(TVector3(-2, -1, 0)));
    // The outline ends in its first point, which closes the sides.
    EXPECT_THAT(bottom.back(), IsNear(TVector3(-2, -1, 0)));
    // The file has one point beyond x = 2 on this side, (3, 0). More than two show that the end is
    // drawn round and not as a corner.
    const auto rightEnd = std::ranges::count_if(bottom, [](const TVector3& p) { return p.X > 2.01f; });
    EXPECT_GT(rightEnd, 2);
    // Reaching the end means that no two neighbours are equal, though each segment starts at the
    // point where the one before it ended.
    EXPECT_THAT(std::ranges::adjacent_find(bottom), bottom.end());

    // The points that an arc adds are not the file's: a later segment that names a point past the file's is left
    // out, as it would be without the arc.
    {
        const TCapturedWarnings warnings;
        const auto strayed = IfcToX3D(*Load(ItemModel(R"({"type": "IfcIndexedPolyCurve", "points": {"type":
            "IfcCartesianPointList2D", "coordList": [[0, 0], [1, 1], [2, 0]]}, "segments": [
            {"type": "IfcArcIndex", "value": [1, 2, 3]}, {"type": "IfcLineIndex", "value": [3, 5]}]})")),
                                      "");
        const auto& strayedIndex =
            Expect<TIndexedLineSetNode>(Nodes<TShapeNode>(*strayed).front()->Geometry()).FdCoordIndex.Items();
        // There is one strip, that of the arc. The line names point 5 of three; the points added
        // by the arc would make that index valid if they were counted.
        EXPECT_EQ(std::ranges::count(strayedIndex, -1), 1);
        EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("refers to points that it does not have")));
    }

    // Three points on one line are two straight lines.
    EXPECT_THAT(ArcThroughPoints({0, 0, 0}, {1, 1, 0}, {2, 2, 0}),
                ElementsAre(TVector3(0, 0, 0), TVector3(1, 1, 0), TVector3(2, 2, 0)));
}

/// A model of one trimmed curve, its project's plane angle in degrees.
std::string TrimmedModel(std::string_view basis, std::string_view trim1, std::string_view trim2, bool sense,
                         std::string_view preference = "PARAMETER",
                         std::string_view radiansPerUnit = "0.017453292519943295")
{
    // The factor says how many radians one unit has: the default makes the parameters degrees, and
    // "1" makes them radians. It is passed as text, so that the exact digits reach the reader.
    const std::string project = R"({"type": "IfcProject", "globalId": "p1", "name": "P", "unitsInContext": {"type":
        "IfcUnitAssignment", "units": [{"type": "IfcConversionBasedUnit", "unitType": "PLANEANGLEUNIT", "name":
        "DEGREE", "conversionFactor": {"type": "IfcMeasureWithUnit", "valueComponent": {"type":
        "IfcPlaneAngleMeasure", "value": )" +
                                std::string(radiansPerUnit) + R"(}, "unitComponent": {"type": "IfcSIUnit", "unitType":
        "PLANEANGLEUNIT", "name": "RADIAN"}}}]})";
    return Document(project + R"(, "isDecomposedBy": [{"type": "IfcRelAggregates", "relatedObjects":
        [{"type": "IfcWall", "globalId": "w1", "representation": {"type": "IfcProductDefinitionShape",
        "representations": [{"type": "IfcShapeRepresentation", "items": [{"type": "IfcTrimmedCurve", "basisCurve": )" +
                    std::string(basis) + R"(, "trim1": [)" + std::string(trim1) + R"(], "trim2": [)" +
                    std::string(trim2) + R"(], "senseAgreement": )" + (sense ? "true" : "false") +
                    R"(, "masterRepresentation": ")" + std::string(preference) + R"("}]}]}}]}]})");
}

TEST(IfcToX3D, AppliesTheTrimsOfCirclesEllipsesAndLines)
{
    // The centre is off the origin, so trims given as points must be measured from (1, 0):
    // "right", (3, 0), is at 0 degrees and "top", (1, 2), at 90.
    const std::string circle = R"({"type": "IfcCircle", "radius": 2, "position": {"type": "IfcAxis2Placement2D",
        "location": {"type": "IfcCartesianPoint", "coordinates": [1, 0]}}})";
    const std::string zero = R"({"type": "IfcParameterValue", "value": 0})";
    const std::string ninety = R"({"type": "IfcParameterValue", "value": 90})";
    const std::string top = R"({"type": "IfcCartesianPoint", "coordinates": [1, 2]})";
    const std::string right = R"({"type": "IfcCartesianPoint", "coordinates": [3, 0]})";

    struct TCase {
        std::string Trim1, Trim2;
        bool Sense;
        std::string Preference;
        float Sweep; // of the arc from the first trim, in degrees, about +Z
    };
    // Against the sense, the arc still starts at the first trim and goes the other way round: from
    // 0 back to 90 is -270. With the sense, from the top to the right is 360 - 90 = 270. In the
    // last case the parameters alone would give 90, so 270 shows that the points were used.
    const TCase cases[] = {
        {zero, ninety, true, "PARAMETER", 90},
        {zero, ninety, false, "PARAMETER", -270},
        {right, top, true, "CARTESIAN", 90},
        {top, right, true, "CARTESIAN", 270},
        {top, right, false, "UNSPECIFIED", -90},
        // A trim of both forms is taken as the preference says.
        {zero + ", " + top, ninety + ", " + right, true, "CARTESIAN", 270},
    };
    for (const TCase& c : cases) {
        const auto root = IfcToX3D(*Load(TrimmedModel(circle, c.Trim1, c.Trim2, c.Sense, c.Preference)), "");
        const auto points = FirstShapePoints<TLineSetNode>(*root);
        const std::string label = c.Trim1 + " " + c.Trim2 + " " + c.Preference;
        ASSERT_GE(points.size(), 3u) << label;
        EXPECT_THAT(points, AllOnCircle({1, 0, 0}, 2)) << label;
        const auto angle = [](const TVector3& p) { return std::atan2(p.Y, p.X - 1) * 180 / std::numbers::pi_v<float>; };
        float swept = 0;
        // The remainder brings each step between -180 and 180, so the jump of atan2 at half a turn
        // does not enter the sum. This works while neighbouring points are less than half a turn
        // apart.
        for (size_t i = 1; i < points.size(); ++i)
            swept += std::remainder(angle(points[i]) - angle(points[i - 1]), 360.0f);
        EXPECT_NEAR(swept, c.Sweep, 0.01f) << label;
    }

    // Trims a full turn apart are the whole circle, also where the numbers read miss the turn by their last digits: a
    // turn in radians, or in degrees of a factor rounded up.
    struct TTurn {
        std::string_view Trim1, Trim2, RadiansPerUnit;
        bool Sense;
    };
    // With the factor 0.0174533, 360 units are 6.283188 radians, a little more than a turn, and
    // the remainder would be a tiny arc. In the last case the trims miss the turn by a
    // ten-millionth of a degree, and going backwards would leave just that.
    const TTurn turns[] = {
        {"0", "6.283185307179586", "1", true},
        {"6.283185307179586", "0", "1", false},
        {"0", "360", "0.0174533", true},
        {"360", "0", "0.0174533", false},
        {"0", "359.9999999", "0.017453292519943295", false},
    };
    for (const TTurn& turn : turns) {
        const std::string label = std::string(turn.Trim1) + " " + std::string(turn.Trim2) + " " +
                                  std::string(turn.RadiansPerUnit) + (turn.Sense ? " with" : " against");
        const auto parameter = [](std::string_view value) {
            return R"({"type": "IfcParameterValue", "value": )" + std::string(value) + "}";
        };
        const auto root = IfcToX3D(*Load(TrimmedModel(circle, parameter(turn.Trim1), parameter(turn.Trim2), turn.Sense,
                                                      "PARAMETER", turn.RadiansPerUnit)),
                                   "");
        // A whole circle has one point for each slice, and the first point again at its end.
        EXPECT_THAT(FirstShapePoints<TLineSetNode>(*root), SizeIs(CircleSlices(2) + 1)) << label;
    }

    const std::string ellipse = R"({"type": "IfcEllipse", "semiAxis1": 4, "semiAxis2": 1})";
    const auto half = FirstShapePoints<TLineSetNode>(
        *IfcToX3D(*Load(TrimmedModel(ellipse, zero, R"({"type": "IfcParameterValue", "value": 180})", true)), ""));
    ASSERT_GE(half.size(), 3u);
    // Parameters of an ellipse are angles as well: 0 is the end of the first semi-axis and 180 the
    // opposite end.
    EXPECT_THAT(half.front(), IsNear(TVector3(4, 0, 0)));
    EXPECT_THAT(half.back(), IsNear(TVector3(-4, 0, 0)));
    // The way from 0 to 180 leads through the upper half. The small allowance is for rounding at
    // the two ends.
    EXPECT_THAT(half, Each(Field(&TVector3::Y, Ge(-1e-5f))));

    // A parameter counts in magnitudes along the unit direction: 1 gives (1, 1 + 3, 0) = (1, 4,
    // 0). The length 2 of the direction does not count.
    const std::string line = R"({"type": "IfcLine", "pnt": {"type": "IfcCartesianPoint", "coordinates": [1, 1, 0]},
        "dir": {"type": "IfcVector", "orientation": {"type": "IfcDirection", "directionRatios": [0, 2, 0]},
        "magnitude": 3}})";
    EXPECT_THAT(FirstShapePoints<TLineSetNode>(*IfcToX3D(
                    *Load(TrimmedModel(line, R"({"type": "IfcParameterValue", "value": 1})", right, true)), "")),
                ElementsAre(IsNear(TVector3(1, 4, 0)), IsNear(TVector3(3, 0, 0))));

    // Another basis curve stays whole, said once.
    const TCapturedWarnings warnings;
    // The trims 0 and 90 are parameters that a polyline of two points does not take, so both of
    // its points stay, and the warning is given once for the two trims.
    const auto polyline = IfcToX3D(
        *Load(TrimmedModel(R"({"type": "IfcPolyline", "points": [)" + top + ", " + right + "]}", zero, ninety, true)),
        "");
    EXPECT_THAT(FirstShapePoints<TLineSetNode>(*polyline), SizeIs(2));
    EXPECT_THAT(warnings.Texts(), ElementsAre("IFC: IfcTrimmedCurve of an IfcPolyline is drawn whole, as its trims "
                                              "are not applied"));
}

} // namespace
} // namespace tarn
