/*
 * Short texts in the classic VRML and X3D encodings are read, and the graph, the header data and
 * the captured warnings are compared with what is expected. Read joins a header and statements
 * under a fixed base address, and Tree turns the resulting graph into one line for comparison.
 * Faults are graded: one in the header throws, a syntax error in the statements ends reading with
 * a warning and keeps what came before, a doubtful node costs a warning alone, and nesting too
 * deep throws.
 */
#include "x3d/classic/ClassicReader.h"

#include "support/Errors.h"
#include "support/Warnings.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/io/ReadErrors.h"

namespace tarn {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

constexpr std::string_view Vrml1 = "#VRML V1.0 ascii\n";
constexpr std::string_view Vrml2 = "#VRML V2.0 utf8\n";
// The profile is part of this header because an X3D text without one gives a warning, which would
// upset the exact lists of warnings below.
constexpr std::string_view X3D = "#X3D V4.0 utf8\nPROFILE Full\n";

TNodePtr<TX3DRootNode> Read(std::string_view header, std::string_view statements)
{
    return LoadX3DClassicInternal(std::string(header).append(statements), "file:///models/a.x3dv");
}

/// The types of the nodes below, as "Group(Shape(Box) Shape)".
std::string Tree(TX3DNode& node)
{
    std::string text;
    node.DirectEnumerateAll([&](TX3DNode& child) {
        // An instance of a prototype is shown by its type alone, without the nodes that its body
        // brought in.
        const std::string below = child.PrototypeInstance() ? "" : Tree(child);
        text = SAppendPart(text, " ", std::string(child.X3DType()) + (below.empty() ? "" : "(" + below + ")"));
        // Returning false lets the enumeration go on to the next child.
        return false;
    });
    return text;
}

template <class TField>
TField& FieldOf(TX3DNode* node, std::string_view name)
{
    return *node->Field(name).As<TField>();
}

class ClassicReader : public testing::Test {
protected:
    // Take hands over the warnings and empties the list, so a test can check one reading after
    // another, while Texts leaves them in place.
    TCapturedWarnings FWarnings;
};

TEST_F(ClassicReader, ReadsTheHeader)
{
    // The two NURBS statements leave one entry, with level 2. The length unit becomes the scale of
    // the root, and the angle unit of 0.5 turns the rotation's 2 into 1 radian.
    const auto root = Read("#X3D V3.3 utf8\n", R"(PROFILE Immersive COMPONENT NURBS:1 COMPONENT NURBS : 2
        UNIT angle half 0.5 UNIT length km 1000 META "title" "a \"b\"" Transform { rotation 0 1 0 2 })");

    EXPECT_EQ(root->ForceVersion, (TX3DVersion{3, 3}));
    EXPECT_EQ(root->Profile, "Immersive");
    EXPECT_THAT(root->Components, ElementsAre(Pair("NURBS", 2)));
    EXPECT_THAT(root->Meta, ElementsAre(Pair("title", "a \"b\"")));
    EXPECT_EQ(root->Scale, 1000);
    EXPECT_EQ(FieldOf<TSFRotation>(root->FdChildren.Item(0), "rotation").RotationRad(), 1);
    EXPECT_EQ(root->FdChildren.Item(0)->BaseUrl(), "file:///models/a.x3dv");
    EXPECT_THAT(FWarnings.Take(), IsEmpty());

    Read("#X3D V3.0 utf8\n", "");
    // Two META statements in a VRML 2.0 text give a single warning between them.
    Read(Vrml2, R"(META "a" "b" META "c" "d")");
    EXPECT_THAT(FWarnings.Take(),
                ElementsAre(HasSubstr("PROFILE statement missing"), HasSubstr("META is not allowed")));
    // The value 1e400 exceeds any double, so the unit is ignored and the scale stays 1.
    EXPECT_EQ(Read("#X3D V3.3 utf8\n", "PROFILE Full UNIT length far 1e400")->Scale, 1);
    EXPECT_THAT(FWarnings.Take(),
                ElementsAre("X3D: 1 number of the UNIT \"length\" is infinite or not a number, and keeps its default"));
    EXPECT_ERROR(Read(X3D, "COMPONENT NURBS 1"), EX3DParserError, "Expected \":\", got integer 1");
    // This number is 2^32 + 1, which would pass as level 1 if it were cut to 32 bits.
    EXPECT_ERROR(Read(X3D, "COMPONENT NURBS:4294967297"), EX3DParserError, "level 4294967297 is out of range");
}

TEST_F(ClassicReader, AnErrorKeepsTheStatementsBeforeIt)
{
    // Each text breaks off at a different point of the grammar, paired with a part of the message
    // it causes.
    const std::pair<const char*, const char*> cases[] = {
        {"Group { size 1 }", "Invalid X3D node content"},
        {"Group { children [ Shape {}", "Expected node type or DEF or USE, got end of stream"},
        {"DEF A 5", "Expected node type, got integer 5"},
        {"PROTO P [ fields SFBool b TRUE ] {}", "Expected interface declaration"},
        {"Group { inputOnly SFBool b }", "Invalid X3D node content"},
        {"Transform { scale IS }", "Expected name"},
        {"ROUTE Kept.a Kept.b", "Expected keyword \"TO\""},
        {"Strange { [ }", "Unexpected end of stream"},
        {"\x1A", "Illegal character"},
    };
    for (const auto& [statements, error] : cases) {
        // The shape ahead of the broken text has to survive whole, and the unfinished node after
        // it leaves no trace in the tree. There is one warning per text, since reading stops at
        // the first error.
        const auto root = Read(X3D, std::string("DEF Kept Shape { geometry Box {} }\n") + statements);
        EXPECT_EQ(Tree(*root), "Shape(Box)") << statements;
        EXPECT_THAT(FWarnings.Take(), ElementsAre(AllOf(HasSubstr("will skip the rest"), HasSubstr(error))));
    }
}

TEST_F(ClassicReader, DoubtfulNodesAreOnlyWarnings)
{
    // Each case holds the statements, the tree that remains and a part of the one warning
    // expected.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Shape { geometry USE Nothing }", "Shape", "node name \"Nothing\" undefined"},
        {"DEF S Shape { geometry USE S }", "Shape", "Cycles in VRML/X3D graph"},
        // A USE in a list, or among the statements, leaves out itself alone, as in the XML encoding.
        {"DEF K Shape {} Group { children [ USE K USE Later ] } DEF Later Group {}", "Shape Group(Shape) Group",
         "node name \"Later\" undefined"},
        {"DEF A Group { children USE A }", "Group", "USE clause inside node \"A\" refers to the same node"},
        {"Group { children DEF A Shape {} children USE A }", "Group", "node name \"A\" undefined"},
        {"DEF K Shape {} PROTO P [] { USE K }", "Shape", "node name \"K\" undefined"},
        {"Group {} USE Nothing", "Group", "node name \"Nothing\" undefined"},
        {"Shape { geometry Material {} }", "Shape(Material)", "is not allowed in the field \"geometry\""},
        {"DEF N Strange { a [ { \"}\" } ] b DEF it's X {} }", "Strange", "type \"Strange\" (named \"N\")"},
        {"PROTO Empty [] {} Empty {}", "Empty", "has no nodes"},
        // A number out of range costs itself alone.
        {"Transform { translation 1e400 0 0 children Shape {} }", "Transform(Shape)",
         "1 number of the field \"translation\" is infinite or not a number, and is read as 0"},
    };
    for (const auto& [statements, tree, warning] : cases) {
        // The group added at the end proves that reading went on after the doubtful part.
        EXPECT_EQ(Tree(*Read(X3D, std::string(statements) + " Group {}")), std::string(tree) + " Group");
        EXPECT_THAT(FWarnings.Take(), testing::Contains(HasSubstr(warning)).Times(1));
    }
}

TEST_F(ClassicReader, EachStatementKnowsItsPlace)
{
    // In an encoded name "$32$" stands for the character with the code 32, a space, so the node is
    // called "a b". "TO" is a keyword of ROUTE and still a valid node name. The route stands
    // inside a list of children.
    const auto root = Read(X3D, R"(
        DEF TarnEncoded_a$32$b TimeSensor {}
        DEF TO Group { visible FALSE children [ ROUTE TarnEncoded_a$32$b.isActive TO TO.visible Shape {} ] }
        EXPORT TO AS Other
        USE TarnEncoded_a$32$b)");
    EXPECT_THAT(FWarnings.Texts(), IsEmpty());

    const TMFNode& children = root->FdChildren;
    EXPECT_EQ(children.Item(0)->X3DName(), "a b");
    EXPECT_EQ(children.Item(0), children.Item(2));
    // Positions count all statements and not just nodes: the EXPORT takes position 2, so the node
    // at index 2 has position 3.
    EXPECT_EQ(children.ItemPosition(0), 0);
    EXPECT_EQ(children.ItemPosition(2), 3);
    EXPECT_EQ(root->Statements().Exports.at(0)->PositionInParent(), 2);
    EXPECT_EQ(root->ExportedNames.at(0).lock()->ExportedName(), "Other");

    TX3DNode& group = *children.Item(1);
    const TX3DRoute& route = *group.Statements().Routes.at(0);
    // Inside the group the field `visible` comes first, so `children` has position 1 and the route
    // written within it a later one.
    EXPECT_EQ(group.Field("children").PositionInParent(), 1);
    EXPECT_GT(route.PositionInParent(), 1);
    EXPECT_EQ(route.SourceNode(), children.Item(0));
    // The route names the field "visible" itself, and its destination is resolved to the input
    // event of that field.
    EXPECT_EQ(route.DestinationEvent(), &group.AnyEvent("set_visible"));
}

TEST_F(ClassicReader, PrototypesHideBuiltInTypesAndPassValuesOn)
{
    // The Box in the shape is the built-in one, because the prototype's name takes effect only
    // after its declaration. The Box further down is the prototype.
    const auto root = Read(Vrml2, R"(
        PROTO Box [ field SFVec3f place 1 1 1  eventIn SFVec3f move  exposedField MFNode parts [] ] {
            Transform { translation IS place  set_scale IS move  children IS parts }
            Shape { geometry Box {} }
        }
        EXTERNPROTO Native [ exposedField MFNode children ] "urn:web3d:vrml97:node:Group"
        DEF B Box { place 2 3 4  parts [ Shape {} Shape {} ] }
        Native {})");

    EXPECT_THAT(FWarnings.Texts(), IsEmpty());
    // An instance appears as the first node of the prototype's body, here the transform, and
    // carries the name given to the instance. The external prototype's URN names the standard
    // Group, so no file is needed for it.
    EXPECT_EQ(Tree(*root), "Transform Group");
    TX3DNode* instance = root->FdChildren.Item(0);
    EXPECT_EQ(instance->X3DName(), "B");
    // The instance's 2 3 4 replaces the default 1 1 1 and passes through IS into the translation.
    EXPECT_EQ(FieldOf<TSFVec3f>(instance, "translation").Value(), TVector3(2, 3, 4));
    EXPECT_EQ(FieldOf<TMFNode>(instance, "children").Count(), 2u);
    EXPECT_TRUE(root->PrototypeNames.Bound("Box"));
}

TEST_F(ClassicReader, AFieldLeftOutMeansTheStandardsDefault)
{
    // The last damper writes its `tau`, which shows that a 0 given in the text is not mistaken for
    // a field left out.
    const auto root = Read("#X3D V3.3 utf8\nPROFILE Full\n",
                           "PositionDamper { } PositionChaser { } TextureProperties { } PositionDamper { tau 0 }");
    TX3DNode* damper = root->FdChildren.Item(0);
    EXPECT_EQ(FieldOf<TSFTime>(damper, "tau").Value(), 0.3);
    EXPECT_EQ(FieldOf<TSFInt32>(damper, "order").Value(), 3);
    EXPECT_EQ(FieldOf<TSFTime>(root->FdChildren.Item(1), "duration").Value(), 1);
    // The standard's quickest filter would be drawn with the nearest pixel: the program's smoother own stays.
    EXPECT_EQ(FieldOf<TSFString>(root->FdChildren.Item(2), "minificationFilter").Value(), "DEFAULT");
    EXPECT_EQ(FieldOf<TSFTime>(root->FdChildren.Item(3), "tau").Value(), 0);

    const auto later = Read(X3D, "TextureProjector { } HAnimMotion { }");
    EXPECT_TRUE(FieldOf<TSFBool>(later->FdChildren.Item(0), "global").Value());
    EXPECT_FALSE(FieldOf<TSFBool>(later->FdChildren.Item(1), "enabled").Value());
}

TEST_F(ClassicReader, AScriptMayReferToTheNodeAroundIt)
{
    // A script may hold the transform that contains it, where an ordinary field such as `geometry`
    // reports a cycle.
    auto root = Read(X3D, R"(DEF T Transform { children Script {
        initializeOnly SFNode around USE T  initializeOnly SFNode own Group {}  outputOnly SFTime done
        initializeOnly MFNode all [ USE T Group {} USE T ] } })");
    EXPECT_THAT(FWarnings.Texts(), IsEmpty());

    const TNodeObserver<TX3DNode> transform = root->FdChildren.Item(0);
    TX3DNode* script = FieldOf<TMFNode>(transform.Get(), "children").Item(0);
    EXPECT_EQ(FieldOf<TSFNode>(script, "around").Value(), transform.Get());
    const TMFNode& all = FieldOf<TMFNode>(script, "all");
    EXPECT_EQ(all.Item(2), transform.Get());
    // The two groups are listed but not the uses of T, through which Tree would go round without
    // end.
    EXPECT_EQ(Tree(*script), "Group Group");
    EXPECT_TRUE(script->AnyEvent("done").IsInterfaceDeclaration());

    // The script's links back to the transform do not own it, so the whole graph goes with its
    // root.
    root = nullptr;
    EXPECT_FALSE(transform);
}

TEST_F(ClassicReader, ReadsVrml1)
{
    // Several liberties of VRML 1.0 meet here: field lists with commas, a name that starts with a
    // digit, a string without quotes and a node that declares its own fields.
    const auto root = Read(Vrml1, R"(Separator {
        fields [ SFEnum renderCulling, MFString isA ] isA "Group"
        DEF 1st Texture2 { filename maps/wood.png } Cube { fields SFFloat width width 3 } USE 1st })");

    EXPECT_EQ(Tree(*root), "Separator(Texture2 Cube Texture2)");
    // Children in VRML 1.0 have no field in the text, so they are reached through a field of their
    // own instead of `children`.
    const TMFNode& children = *root->FdChildren.Item(0)->VRML1ChildrenField();
    EXPECT_EQ(FieldOf<TSFString>(children.Item(0), "filename").Value(), "maps/wood.png");
    EXPECT_LT(children.ItemPosition(0), children.ItemPosition(1));
    EXPECT_THAT(FWarnings.Texts(), IsEmpty());
}

TEST_F(ClassicReader, NestingHasABound)
{
    // Puts a shape inside `depth` openings, followed by as many closing braces.
    const auto nested = [](std::string_view opening, int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += opening;
        return text + "Shape {}" + std::string(depth, '}');
    };

    // The groups stop one short of the bound, which leaves room for the shape inside them.
    EXPECT_EQ(Read(X3D, nested("Group { children ", MaxGraphDepth - 1))->FdChildren.Count(), 1u);
    // Nodes, prototypes and fields declared by scripts nest in different ways, and each has to
    // meet the bound before 100,000 levels exhaust the stack. This error reaches the caller and
    // does not become a warning.
    for (const char* opening : {"Group { children ", "PROTO P [] { ", "Script { inputOutput SFNode n "})
        EXPECT_THROW(Read(X3D, nested(opening, 100'000)), EGraphTooDeep) << opening;
}

} // namespace
} // namespace tarn
