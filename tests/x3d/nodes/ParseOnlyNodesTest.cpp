// The components that are read, kept and written without acting: geospatial, DIS, layering and layout, rigid-body
// physics, picking, followers, particles, projectors, the X3D 4 sound graph and volumes.

#include "support/Warnings.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/dis/EspduTransformNode.h"
#include "x3d/nodes/geospatial/GeoCoordinateNode.h"
#include "x3d/nodes/geospatial/GeoElevationGridNode.h"
#include "x3d/nodes/geospatial/GeoViewpointNode.h"
#include "x3d/nodes/layout/ScreenFontStyleNode.h"
#include "x3d/nodes/picking/LinePickSensorNode.h"
#include "x3d/nodes/rigidbodyphysics/SingleAxisHingeJointNode.h"
#include "x3d/nodes/sound/BiquadFilterNode.h"
#include "x3d/nodes/sound/WaveShaperNode.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Gives a reference to a node that the root holds, so the root has to outlive its use. The file
// must have a first node, and of this type.
template <class T>
T& FirstChild(TX3DRootNode& root)
{
    return *NodeCast<T>(root.FdChildren.Item(0));
}

TEST(ParseOnlyNodes, EachTypeThatIsNotActedOnSaysSoOnceForEachFile)
{
    // `GeoTransform` occurs twice, the second time round a `LayoutGroup`, to show that a repeated
    // type is silent while a new one inside it is still reported. `Transform` stands among them as
    // a type that gives no message.
    const std::string nodes = "<GeoTransform/><GeoTransform><LayoutGroup/></GeoTransform><TransmitterPdu/>"
                              "<Oscillator/><GeoViewpoint/><Transform/>"
                              "<Shape><Appearance><FillProperties/></Appearance></Shape><HAnimMotion/>";
    // The same nodes, with a prototype added that holds a `TransmitterPdu` and is used twice.
    // Neither its body nor its instances may add a message to the list expected below.
    const std::string classic = "GeoTransform {} GeoTransform { children LayoutGroup {} } TransmitterPdu {} "
                                "Oscillator {} GeoViewpoint {} Transform {} "
                                "Shape { appearance Appearance { fillProperties FillProperties {} } } HAnimMotion {} "
                                "PROTO P [] { TransmitterPdu {} } P {} P {}";
    for (const std::string& file : {XmlFile(nodes), ClassicFile(classic)}) {
        // A second file says it all again.
        for (int i = 0; i < 2; ++i) {
            // Captured anew for each load, so the list holds the messages of that load alone, in
            // the order in which the types first occur.
            const TCapturedWarnings warnings;
            ModelFromText(file);
            EXPECT_THAT(warnings.Texts(),
                        ElementsAre("X3D: GeoTransform is read and kept, but not drawn",
                                    "X3D: LayoutGroup is read and kept, but not drawn",
                                    "X3D: TransmitterPdu is read and kept, but not run",
                                    "X3D: Oscillator is read and kept, but not heard",
                                    HasSubstr("GeoViewpoint is read and kept, but geographic coordinates are not "
                                              "converted"),
                                    "X3D: FillProperties is read and kept, but not drawn",
                                    "X3D: HAnimMotion is read and kept, but not run"))
                << file;
        }
    }
}

TEST(ParseOnlyNodes, NamesATypeOfTwoNamesAsTheFileFirstDoes)
{
    for (const std::string& file :
         {XmlFile("<OscillatorSource/><Oscillator/>"), ClassicFile("OscillatorSource {} Oscillator {}")}) {
        const TCapturedWarnings warnings;
        ModelFromText(file);
        // The two names share one message: the second node adds none, and the text uses the name
        // that came first.
        EXPECT_THAT(warnings.Texts(), ElementsAre("X3D: OscillatorSource is read and kept, but not heard")) << file;
    }
}

TEST(ParseOnlyNodes, WordsOutsideTheirTablesAreReportedAndWrittenBack)
{
    const TCapturedWarnings warnings;
    const auto root = ModelFromText(ClassicFile(R"(EspduTransform { networkMode "bogus" }
        EspduTransform { networkMode "networkReader" }
        Shape { geometry Text { fontStyle ScreenFontStyle { style "bold" } } }
        LinePickSensor { sortOrder "ALL_SORTED" })"));
    // The four cases differ. "bogus" is unknown and reported, "networkReader" and "ALL_SORTED" are
    // accepted silently, and "bold" is reported for its case. The second `EspduTransform` adds no
    // further message about its type.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(HasSubstr("EspduTransform is read"), "X3D: Unknown \"networkMode\" field value: \"bogus\"",
                            "X3D: Field \"style\" value should be uppercase, but is not: \"bold\"",
                            HasSubstr("LinePickSensor is read")));

    const auto& unknown = *NodeCast<TEspduTransformNode>(root->FdChildren.Item(0));
    auto& reader = *NodeCast<TEspduTransformNode>(root->FdChildren.Item(1));
    // An unknown word leaves the getter with the default, while the field keeps the text, as the
    // outline below shows.
    EXPECT_EQ(unknown.NetworkMode(), TDISNetworkMode::nmStandAlone);
    EXPECT_EQ(reader.NetworkMode(), TDISNetworkMode::nmNetworkReader);
    TX3DNode* text = root->FdChildren.Item(2)->Field("geometry").As<TSFNode>()->Value();
    const TX3DNode* fontStyle = text->Field("fontStyle").As<TSFNode>()->Value();
    // The wrong case was reported, but the word is understood all the same.
    EXPECT_EQ(NodeCast<TScreenFontStyleNode>(fontStyle)->Style(), TX3DFontStyle::fsBold);
    EXPECT_EQ(NodeCast<TLinePickSensorNode>(root->FdChildren.Item(3))->SortOrder(), TPickSensorRange::prAllSorted);

    // Setting the enumeration replaces the word in the field, so a writer needs no knowledge of
    // the enumeration.
    reader.SetNetworkMode(TDISNetworkMode::nmNetworkWriter);
    EXPECT_EQ(reader.FdNetworkMode.Value(), "networkWriter");
    const std::string written = Outline(*root);
    // Written as it was read: "bogus" is not replaced by the default that the getter gives for it.
    EXPECT_THAT(written, HasSubstr("networkMode \"bogus\""));
    EXPECT_THAT(written, HasSubstr("sortOrder \"ALL_SORTED\""));
}

TEST(ParseOnlyNodes, AnAngleUnitScalesOnlyAngleFields)
{
    // The factor applies while reading: 3 in the file becomes 3 * 0.5 = 1.5 in the node.
    const auto root = ModelFromText(ClassicFile(R"(UNIT angle degree 0.5
        Shape { geometry GeoElevationGrid { creaseAngle 3 } }
        SingleAxisHingeJoint { maxAngle 3 })"));
    const TX3DNode* grid = root->FdChildren.Item(0)->Field("geometry").As<TSFNode>()->Value();
    EXPECT_EQ(NodeCast<TGeoElevationGridNode>(grid)->CreaseAngle(), 1.5);
    // The standard counts the joints' limits as angles, and so did the author of the file.
    EXPECT_EQ(NodeCast<TSingleAxisHingeJointNode>(root->FdChildren.Item(1))->MaxAngle(), 1.5);
}

TEST(ParseOnlyNodes, SoundWordsAreReadInAnySpellingAndWrittenInTheStandards)
{
    const TCapturedWarnings warnings;
    // The spellings vary on purpose: capitals in "4X" and "Discrete", and an underscore for the
    // hyphen in "CLAMPED_MAX". None of them is reported; "band", which is in no spelling a filter
    // type, is.
    const auto root = ModelFromText(ClassicFile(R"(BiquadFilter { type "highpass" channelCountMode "clamped-max" }
        WaveShaper { oversample "4X" channelInterpretation "Discrete" }
        BiquadFilter { channelCountMode "CLAMPED_MAX" type "notch" } BiquadFilter { type "band" })"));
    EXPECT_THAT(warnings.Texts(), ElementsAre("X3D: BiquadFilter is read and kept, but not heard",
                                              "X3D: WaveShaper is read and kept, but not heard",
                                              "X3D: Unknown \"type\" field value: \"band\""));

    const auto& filter = FirstChild<TBiquadFilterNode>(*root);
    EXPECT_EQ(filter.Type(), TBiquadFilterType::bftHighpass);
    EXPECT_EQ(filter.ChannelCountMode(), TChannelCountMode::ccmClampedMax);
    const auto& shaper = *NodeCast<TWaveShaperNode>(root->FdChildren.Item(1));
    EXPECT_EQ(shaper.Oversample(), TOversample::os4x);
    EXPECT_EQ(shaper.ChannelInterpretation(), TChannelInterpretation::ciDiscrete);
    // "CLAMPED_MAX" here and "clamped-max" in the first filter lead to the same value.
    EXPECT_EQ(NodeCast<TBiquadFilterNode>(root->FdChildren.Item(2))->ChannelCountMode(),
              TChannelCountMode::ccmClampedMax);
    // Known words come out in the standard's spelling, so "4X" is written as "4x", while the
    // unknown "band" stays as it was. The fields keep the order of the file: the third node has
    // its mode before its type.
    EXPECT_EQ(Outline(*root), "BiquadFilter { type \"highpass\" channelCountMode \"clamped-max\" } "
                              "WaveShaper { oversample \"4x\" channelInterpretation \"discrete\" } "
                              "BiquadFilter { channelCountMode \"clamped-max\" type \"notch\" } "
                              "BiquadFilter { type \"band\" }");
}

TEST(ParseOnlyNodes, LayersAndGeographicOriginsMayStandAtTheTop)
{
    const TCapturedWarnings warnings;
    // "isPickable" is read as another name of the field that is written as "pickable" below.
    const auto root = ModelFromText(ClassicFile(R"(GeoOrigin { geoSystem ["UTM" "Z10"] }
        LayerSet { layers Layer { isPickable FALSE children Shape {} } }
        Contact {})"));
    // Both warnings concern `Contact`: one for its type and one for its place. The other two nodes
    // are accepted at the top without a word.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(HasSubstr("Contact is read"), HasSubstr("\"Contact\" is not allowed at the top level")));
    // The reader keeps the node that may not stand there; the writers leave it out.
    EXPECT_EQ(root->FdChildren.Count(), 3u);
    EXPECT_EQ(Outline(*root), "GeoOrigin { geoSystem [ \"UTM\", \"Z10\", ] } "
                              "LayerSet { layers Layer { pickable FALSE children Shape { } } }");
}

TEST(ParseOnlyNodes, GeographicGeometryGivesNothingToDraw)
{
    TX3DGraphTraverseState state;
    // Two by two points with four heights would make a surface in an ordinary elevation grid, so
    // the empty results below do not come from missing data.
    const auto grid = MakeNode<TGeoElevationGridNode>();
    grid->FdXDimension.SetValue(2);
    grid->FdZDimension.SetValue(2);
    grid->FdHeight.SetValue({1, 2, 3, 4});
    EXPECT_TRUE(grid->LocalBoundingBox(state, {}).IsEmpty());
    EXPECT_EQ(grid->VerticesCount(state, {}), 0u);
    EXPECT_EQ(grid->TrianglesCount(state, {}), 0u);
    // The field is still connected, although there is nothing to draw.
    EXPECT_EQ(grid->SolidField(), &grid->FdSolid);

    const auto coordinate = MakeNode<TGeoCoordinateNode>();
    coordinate->FdPoint.SetValue({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Counting the points needs no conversion of their coordinates, so it works as for other
    // coordinate nodes.
    EXPECT_EQ(coordinate->CoordCount(), 3u);
}

TEST(ParseOnlyNodes, GeoViewpointKeepsItsPositionApartFromTheCamera)
{
    const auto root = ModelFromText(ClassicFile("GeoViewpoint { position 10 20 30 }"));
    auto& viewpoint = FirstChild<TGeoViewpointNode>(*root);
    // The camera's position is not the one in the file: it stays at its own default, while 10 20
    // 30 is kept in `FdPosition`.
    EXPECT_EQ(viewpoint.PositionField().Value(), TVector3(0, 0, 100'000));
    EXPECT_EQ(viewpoint.ProjectionType(), TProjectionType::ptPerspective);
    // The position of the file is written, and the camera's is not. "geoSystem" appears although
    // the file left it out.
    EXPECT_EQ(Outline(*root), "GeoViewpoint { geoSystem [ \"GD\", \"WE\", ] position 10 20 30 }");

    const auto copy = DeepCopy(viewpoint);
    auto& copied = *copy;
    // The copy must have a camera position field of its own; if it pointed into the original,
    // changing one viewpoint would move the other.
    EXPECT_NE(&copied.PositionField(), &viewpoint.PositionField());
    EXPECT_EQ(copied.PositionField().Value(), TVector3(0, 0, 100'000));
    // Both positions have to survive the copy, each in its own field.
    EXPECT_EQ(copied.FdPosition.Value(), TVector3Double(10, 20, 30));
}

} // namespace
} // namespace tarn
