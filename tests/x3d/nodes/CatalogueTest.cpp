/*
 * Checks what the registered node classes declare, without reading or writing a file. Type names
 * are looked up in `NodesManager` for a given version, nodes are created from the classes found,
 * and their fields are asked for names, defaults, kinds of change and extensions. The first test
 * goes through the whole registry; the others pick out classes whose declarations differ from
 * their neighbours' or from those of the class they derive from.
 */
#include "support/Warnings.h"
#include "x3d/graph/NodesManager.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/lighting/LightingNodes.h"
#include "x3d/nodes/shape/ShapeNodes.h"
#include "x3d/nodes/tarnengine/TarnEngineNodes.h"
#include "x3d/nodes/vrml1/VRML1Nodes.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

constexpr TX3DVersion Inventor{0, 0}, Vrml1{1, 0}, Vrml2{2, 0}, X3D3{3, 3}, X3D4{4, 0};

// The type must be known in the version: the lookup gives null for an unknown one, and the result
// is used unchecked.
TNodeRef Create(std::string_view type, const TX3DVersion& version = X3D4)
{
    return NodesManager().X3DTypeToClass(type, version)->Create();
}

TEST(Catalogue, NoClassIsHiddenByAnotherOfItsName)
{
    const TCapturedWarnings warnings;
    // Registering another class, or removing one, means changing this number.
    EXPECT_EQ(NodesManager().Registered().size(), 333u);

    for (const TNodeClass* nodeClass : NodesManager().Registered()) {
        SCOPED_TRACE(nodeClass->ClassName);
        // Classes marked as VRML 1 are looked up in that version and all others in X3D 4. If two
        // classes shared a name there, the lookup could give only one of them, and the test would
        // fail for the other.
        const TX3DVersion version = nodeClass->Versions == TNodeVersions::Vrml1 ? Vrml1 : X3D4;
        EXPECT_EQ(NodesManager().X3DTypeToClass(nodeClass->X3DType, version), nodeClass);

        const TNodeRef node = nodeClass->Create();
        EXPECT_EQ(&node->Class(), nodeClass);
        for (const TX3DField& field : node->Fields()) {
            // Getting the very same field back shows that no other field of the node takes its
            // name.
            EXPECT_EQ(node->FindField(field.X3DName()), &field);
            EXPECT_EQ(field.ParentNode(), node.Get());
        }
        if (nodeClass->HasUrl) {
            EXPECT_TRUE(node->Field("url").Is<TMFString>());
        }
    }
    // Neither the lookups nor the creation of the nodes may warn.
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
}

TEST(Catalogue, SomeNamesAreUnknownInSomeVersions)
{
    for (const std::string_view x3dOnly : {"NurbsCurve", "NurbsPositionInterpolator", "Contour2D"}) {
        EXPECT_EQ(NodesManager().X3DTypeToClass(x3dOnly, Vrml2), nullptr) << x3dOnly;
        EXPECT_NE(NodesManager().X3DTypeToClass(x3dOnly, X3D3), nullptr) << x3dOnly;
    }
    // Unlike `NurbsPositionInterpolator` above, this one is known in VRML 2 as well.
    EXPECT_NE(NodesManager().X3DTypeToClass("NurbsOrientationInterpolator", Vrml2), nullptr);
    EXPECT_EQ(NodesManager().X3DTypeToClass("Separator", Vrml2), nullptr);
    EXPECT_EQ(NodesManager().X3DTypeToClass("ColorChaser", X3D4), nullptr);
}

TEST(Catalogue, AlternativeNamesAreAlwaysReadAndWrittenInOneVersion)
{
    const struct {
        std::string_view Type, Name, Alternative;
        TX3DVersion Version;
    } cases[] = {
        {"Switch", "children", "choice", Vrml2},
        {"LOD", "children", "level", Vrml2},
        {"Collision", "enabled", "collide", Vrml2},
        {"Polyline2D", "lineSegments", "point", Vrml2},
        {"ComposedCubeMapTexture", "back", "backTexture", X3D4},
        {"ParticleSystem", "color", "colorRamp", X3D3},
        {"ParticleSystem", "texCoord", "texCoordRamp", X3D3},
        {"DISEntityManager", "children", "mapping", X3D3},
        {"Shape", "visible", "render", Inventor},
        {"Humanoid", "skeleton", "humanoidBody", Inventor},
        {"WWWInline", "url", "name", Vrml1},
    };
    for (const auto& each : cases) {
        const TNodeRef node = Create(each.Type, each.Version);
        // The lookup is given no version, so the alternative name has to be found whichever
        // version the node was made for.
        const TX3DField& field = node->Field(each.Alternative);
        EXPECT_EQ(field.NameForVersion(each.Version), each.Alternative);
        // Asks about a version other than that of the case: 4.0 for a case of major version 3, and
        // 3.3 for the rest. There the main name has to come back, so "level" of `LOD` is
        // "children" in 3.3.
        EXPECT_EQ(field.NameForVersion(each.Version.Major == 3 ? X3D4 : X3D3), each.Name);
    }
}

TEST(Catalogue, DerivedClassesChangeInheritedDefaultsOnlyForThemselves)
{
    const auto unlit = MakeNode<TUnlitMaterialNode>();
    EXPECT_EQ(unlit->EmissiveColor(), TVector3(1, 1, 1));
    // White has to be the field's default and not merely its value, or a fresh node would count as
    // changed.
    EXPECT_TRUE(unlit->FdEmissiveColor.EqualsDefaultValue());
    // The base class must keep its black; a default changed in shared data would show here.
    EXPECT_EQ(MakeNode<TMaterialNode>()->EmissiveColor(), TVector3(0, 0, 0));

    EXPECT_TRUE(MakeNode<TSpotLightNode>()->Global());
    EXPECT_FALSE(MakeNode<TDirectionalLightNode>()->Global());
    EXPECT_FALSE(MakeNode<TSpotLightNode_1>()->Global());
    EXPECT_FALSE(MakeNode<TPointLightNode_1>()->Global());
    EXPECT_EQ(MakeNode<TPointLightNode_1>()->Location(), TVector3(0, 0, 1));

    EXPECT_EQ(Create("PlaneSensor")->Field("enabled").ChangeAlways(), TX3DChange::chDragSensorEnabled);
    EXPECT_EQ(Create("TouchSensor")->Field("enabled").ChangeAlways(), TX3DChange::chDragSensorEnabled);
    // A key sensor has the same field name but is no pointing-device sensor, so its field must not
    // report the change of a drag sensor.
    EXPECT_EQ(Create("KeySensor")->Field("enabled").ChangeAlways(), TX3DChange::chNone);
}

TEST(Catalogue, ReplacingTraversedChildrenRebuildsTheScene)
{
    const std::pair<std::string_view, std::string_view> fields[] = {{"ViewpointGroup", "children"},
                                                                    {"HAnimHumanoid", "skeleton"},
                                                                    {"HAnimHumanoid", "skin"},
                                                                    {"HAnimHumanoid", "viewpoints"},
                                                                    {"CADFace", "shape"}};
    // Asks the field what its change would mean; no child is actually replaced.
    for (const auto& [type, name] : fields)
        EXPECT_EQ(Create(type)->Field(name).ChangeAlways(), TX3DChange::chEverything) << type << '.' << name;
}

TEST(Catalogue, EnumerationsFollowTheirWords)
{
    const auto blend = MakeNode<TBlendModeNode>();
    EXPECT_EQ(blend->DestFactor(), TBlendingDestinationFactor::bdOneMinusSrcAlpha);
    blend->SetDestFactor(TBlendingDestinationFactor::bdConstantColor);
    // The setter stores the word itself, which is what a writer finds in the field.
    EXPECT_EQ(blend->FdDestFactor.Value(), "CONSTANT_COLOR");

    EXPECT_EQ(MakeNode<TEffectNode>()->Language(), TShaderLanguage::slDefault);
    EXPECT_EQ(MakeNode<TMaterialBindingNode_1>()->Value(), TVRML1Binding::vbOverall);
    // Here the default is a set of flags rather than one word, and all of them are on.
    EXPECT_TRUE(MakeNode<TCylinderNode_1>()->FdParts.AreAllFlags(true));
}

TEST(Catalogue, ExtensionsAreListedOnlyWhenUsed)
{
    const auto extensions = [](const TX3DNode& node) {
        std::vector<std::string> names;
        node.GetExtensions(names);
        return names;
    };

    const auto appearance = MakeNode<TAppearanceNode>();
    EXPECT_THAT(extensions(*appearance), testing::IsEmpty());
    // Moves the field away from its default; the same field was not listed while untouched.
    appearance->SetShadowCaster(false);
    EXPECT_THAT(extensions(*appearance), testing::ElementsAre("Appearance.shadowCaster"));
    // The type itself is the extension, so it is listed without any field being changed.
    EXPECT_THAT(extensions(*Create("Teapot")), testing::ElementsAre("Teapot"));

    const TNodeRef viewpoint = Create("Viewpoint"), follower = Create("MatrixTransform");
    EXPECT_THAT(extensions(*viewpoint), testing::IsEmpty());
    // An output event has no value to compare with a default; what counts as its use is a route
    // that leaves it.
    AddRoute(*follower, viewpoint->AnyEvent("cameraMatrix"), follower->Field("matrix"));
    EXPECT_THAT(extensions(*viewpoint), testing::ElementsAre("Viewpoint.cameraMatrix"));
}

} // namespace
} // namespace tarn
