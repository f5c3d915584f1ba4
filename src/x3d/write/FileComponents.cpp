/*
 * Works out which profile and components a saved file has to declare. ComponentsToDeclare walks
 * the graph with TNeededComponents, which looks up the classes it meets in a table of standard
 * nodes and keeps the highest level per component. What the profile already holds is then taken
 * off, and the rest is merged into the components of the header. The same table answers
 * IsStandardNodeClass, by which BodyItems.cpp decides what a save of standard nodes alone leaves
 * out. The walk in turn asks BodyItems.cpp what is written, so it has to run under the same
 * TStandardNodesOnlyGuard as the writing.
 */
#include "x3d/write/FileComponents.h"

#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/StandardNames.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/write/BodyItems.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace tarn {
namespace {

// A level includes the lower ones, so two needs of one component merge into the higher, and a
// profile covers a need when its level is at least as high.
struct TComponentLevel {
    std::string_view Component;
    int Level;
};

// A row does two jobs: it gives the level to declare, and its presence makes the node a standard
// one. Without its row a node would be left out of a save of standard nodes alone, and would add
// no component in other saves.
struct TStandardNode {
    std::string_view Node;
    TComponentLevel Needs;
};

/// The component and level of each node of X3D 4, by name.
constexpr TStandardNode StandardNodes[] = {
    {"AcousticProperties", {"Shape", 5}},
    {"Analyser", {"Sound", 2}},
    {"Anchor", {"Networking", 2}},
    {"Appearance", {"Shape", 1}},
    {"Arc2D", {"Geometry2D", 2}},
    {"ArcClose2D", {"Geometry2D", 2}},
    {"AudioClip", {"Sound", 1}},
    {"AudioDestination", {"Sound", 2}},
    {"Background", {"EnvironmentalEffects", 1}},
    {"BallJoint", {"RigidBodyPhysics", 2}},
    {"Billboard", {"Navigation", 2}},
    {"BiquadFilter", {"Sound", 2}},
    {"BlendedVolumeStyle", {"VolumeRendering", 3}},
    {"BooleanFilter", {"EventUtilities", 1}},
    {"BooleanSequencer", {"EventUtilities", 1}},
    {"BooleanToggle", {"EventUtilities", 1}},
    {"BooleanTrigger", {"EventUtilities", 1}},
    {"BoundaryEnhancementVolumeStyle", {"VolumeRendering", 2}},
    {"BoundedPhysicsModel", {"ParticleSystems", 2}},
    {"Box", {"Geometry3D", 1}},
    {"BufferAudioSource", {"Sound", 2}},
    {"CADAssembly", {"CADGeometry", 2}},
    {"CADFace", {"CADGeometry", 2}},
    {"CADLayer", {"CADGeometry", 2}},
    {"CADPart", {"CADGeometry", 2}},
    {"CartoonVolumeStyle", {"VolumeRendering", 3}},
    {"ChannelMerger", {"Sound", 2}},
    {"ChannelSelector", {"Sound", 2}},
    {"ChannelSplitter", {"Sound", 2}},
    {"Circle2D", {"Geometry2D", 2}},
    {"ClipPlane", {"Rendering", 5}},
    {"CollidableOffset", {"RigidBodyPhysics", 1}},
    {"CollidableShape", {"RigidBodyPhysics", 1}},
    {"Collision", {"Navigation", 2}},
    {"CollisionCollection", {"RigidBodyPhysics", 1}},
    {"CollisionSensor", {"RigidBodyPhysics", 1}},
    {"CollisionSpace", {"RigidBodyPhysics", 1}},
    {"Color", {"Rendering", 1}},
    {"ColorChaser", {"Followers", 1}},
    {"ColorDamper", {"Followers", 1}},
    {"ColorInterpolator", {"Interpolation", 2}},
    {"ColorRGBA", {"Rendering", 1}},
    {"ComposedCubeMapTexture", {"CubeMapTexturing", 1}},
    {"ComposedShader", {"Shaders", 1}},
    {"ComposedTexture3D", {"Texturing3D", 1}},
    {"ComposedVolumeStyle", {"VolumeRendering", 3}},
    {"Cone", {"Geometry3D", 1}},
    {"ConeEmitter", {"ParticleSystems", 1}},
    {"Contact", {"RigidBodyPhysics", 2}},
    {"Contour2D", {"NURBS", 4}},
    {"ContourPolyline2D", {"NURBS", 3}},
    {"Convolver", {"Sound", 2}},
    {"Coordinate", {"Rendering", 1}},
    {"CoordinateChaser", {"Followers", 1}},
    {"CoordinateDamper", {"Followers", 1}},
    {"CoordinateDouble", {"NURBS", 1}},
    {"CoordinateInterpolator", {"Interpolation", 1}},
    {"CoordinateInterpolator2D", {"Interpolation", 3}},
    {"Cylinder", {"Geometry3D", 1}},
    {"CylinderSensor", {"PointingDeviceSensor", 1}},
    {"DISEntityManager", {"DIS", 2}},
    {"DISEntityTypeMapping", {"DIS", 2}},
    {"Delay", {"Sound", 2}},
    {"DirectionalLight", {"Lighting", 1}},
    {"Disk2D", {"Geometry2D", 2}},
    {"DoubleAxisHingeJoint", {"RigidBodyPhysics", 2}},
    {"DynamicsCompressor", {"Sound", 2}},
    {"EaseInEaseOut", {"Interpolation", 4}},
    {"EdgeEnhancementVolumeStyle", {"VolumeRendering", 2}},
    {"ElevationGrid", {"Geometry3D", 3}},
    {"EnvironmentLight", {"Lighting", 1}},
    {"EspduTransform", {"DIS", 1}},
    {"ExplosionEmitter", {"ParticleSystems", 1}},
    {"Extrusion", {"Geometry3D", 4}},
    {"FillProperties", {"Shape", 3}},
    {"FloatVertexAttribute", {"Shaders", 1}},
    {"Fog", {"EnvironmentalEffects", 2}},
    {"FogCoordinate", {"EnvironmentalEffects", 4}},
    {"FontStyle", {"Text", 1}},
    {"ForcePhysicsModel", {"ParticleSystems", 1}},
    {"Gain", {"Sound", 2}},
    {"GeneratedCubeMapTexture", {"CubeMapTexturing", 3}},
    {"GeoCoordinate", {"Geospatial", 1}},
    {"GeoElevationGrid", {"Geospatial", 1}},
    {"GeoLOD", {"Geospatial", 1}},
    {"GeoLocation", {"Geospatial", 1}},
    {"GeoMetadata", {"Geospatial", 1}},
    {"GeoOrigin", {"Geospatial", 1}},
    {"GeoPositionInterpolator", {"Geospatial", 1}},
    {"GeoProximitySensor", {"Geospatial", 2}},
    {"GeoTouchSensor", {"Geospatial", 1}},
    {"GeoTransform", {"Geospatial", 2}},
    {"GeoViewpoint", {"Geospatial", 1}},
    {"Group", {"Grouping", 1}},
    {"HAnimDisplacer", {"HAnim", 1}},
    {"HAnimHumanoid", {"HAnim", 1}},
    {"HAnimJoint", {"HAnim", 1}},
    {"HAnimMotion", {"HAnim", 2}},
    {"HAnimSegment", {"HAnim", 1}},
    {"HAnimSite", {"HAnim", 1}},
    {"ImageCubeMapTexture", {"CubeMapTexturing", 2}},
    {"ImageTexture", {"Texturing", 1}},
    {"ImageTexture3D", {"Texturing3D", 2}},
    {"IndexedFaceSet", {"Geometry3D", 2}},
    {"IndexedLineSet", {"Rendering", 1}},
    {"IndexedQuadSet", {"CADGeometry", 1}},
    {"IndexedTriangleFanSet", {"Rendering", 3}},
    {"IndexedTriangleSet", {"Rendering", 3}},
    {"IndexedTriangleStripSet", {"Rendering", 3}},
    {"Inline", {"Networking", 2}},
    {"IntegerSequencer", {"EventUtilities", 1}},
    {"IntegerTrigger", {"EventUtilities", 1}},
    {"IsoSurfaceVolumeData", {"VolumeRendering", 2}},
    {"KeySensor", {"KeyDeviceSensor", 1}},
    {"LOD", {"Navigation", 2}},
    {"Layer", {"Layering", 1}},
    {"LayerSet", {"Layering", 1}},
    {"Layout", {"Layout", 1}},
    {"LayoutGroup", {"Layout", 1}},
    {"LayoutLayer", {"Layout", 1}},
    {"LinePickSensor", {"Picking", 1}},
    {"LineProperties", {"Shape", 2}},
    {"LineSet", {"Rendering", 1}},
    {"ListenerPointSource", {"Sound", 2}},
    {"LoadSensor", {"Networking", 3}},
    {"LocalFog", {"EnvironmentalEffects", 4}},
    {"Material", {"Shape", 1}},
    {"Matrix3VertexAttribute", {"Shaders", 1}},
    {"Matrix4VertexAttribute", {"Shaders", 1}},
    {"MetadataBoolean", {"Core", 1}},
    {"MetadataDouble", {"Core", 1}},
    {"MetadataFloat", {"Core", 1}},
    {"MetadataInteger", {"Core", 1}},
    {"MetadataSet", {"Core", 1}},
    {"MetadataString", {"Core", 1}},
    {"MicrophoneSource", {"Sound", 2}},
    {"MotorJoint", {"RigidBodyPhysics", 2}},
    {"MovieTexture", {"Texturing", 3}},
    {"MultiTexture", {"Texturing", 2}},
    {"MultiTextureCoordinate", {"Texturing", 2}},
    {"MultiTextureTransform", {"Texturing", 2}},
    {"NavigationInfo", {"Navigation", 1}},
    {"Normal", {"Rendering", 2}},
    {"NormalInterpolator", {"Interpolation", 2}},
    {"NurbsCurve", {"NURBS", 1}},
    {"NurbsCurve2D", {"NURBS", 3}},
    {"NurbsOrientationInterpolator", {"NURBS", 1}},
    {"NurbsPatchSurface", {"NURBS", 1}},
    {"NurbsPositionInterpolator", {"NURBS", 1}},
    {"NurbsSet", {"NURBS", 2}},
    {"NurbsSurfaceInterpolator", {"NURBS", 1}},
    {"NurbsSweptSurface", {"NURBS", 3}},
    {"NurbsSwungSurface", {"NURBS", 3}},
    {"NurbsTextureCoordinate", {"NURBS", 1}},
    {"NurbsTrimmedSurface", {"NURBS", 4}},
    {"OpacityMapVolumeStyle", {"VolumeRendering", 1}},
    {"OrientationChaser", {"Followers", 1}},
    {"OrientationDamper", {"Followers", 1}},
    {"OrientationInterpolator", {"Interpolation", 1}},
    {"OrthoViewpoint", {"Navigation", 3}},
    {"OscillatorSource", {"Sound", 2}},
    {"PackagedShader", {"Shaders", 1}},
    {"ParticleSystem", {"ParticleSystems", 2}},
    {"PeriodicWave", {"Sound", 2}},
    {"PhysicalMaterial", {"Shape", 2}},
    {"PickableGroup", {"Picking", 1}},
    {"PixelTexture", {"Texturing", 1}},
    {"PixelTexture3D", {"Texturing3D", 1}},
    {"PlaneSensor", {"PointingDeviceSensor", 1}},
    {"PointEmitter", {"ParticleSystems", 1}},
    {"PointLight", {"Lighting", 2}},
    {"PointPickSensor", {"Picking", 1}},
    {"PointProperties", {"Shape", 5}},
    {"PointSet", {"Rendering", 1}},
    {"Polyline2D", {"Geometry2D", 1}},
    {"PolylineEmitter", {"ParticleSystems", 1}},
    {"Polypoint2D", {"Geometry2D", 1}},
    {"PositionChaser", {"Followers", 1}},
    {"PositionChaser2D", {"Followers", 1}},
    {"PositionDamper", {"Followers", 1}},
    {"PositionDamper2D", {"Followers", 1}},
    {"PositionInterpolator", {"Interpolation", 1}},
    {"PositionInterpolator2D", {"Interpolation", 3}},
    {"PrimitivePickSensor", {"Picking", 2}},
    {"ProgramShader", {"Shaders", 1}},
    {"ProjectionVolumeStyle", {"VolumeRendering", 2}},
    {"ProximitySensor", {"EnvironmentalSensor", 1}},
    {"QuadSet", {"CADGeometry", 1}},
    {"ReceiverPdu", {"DIS", 1}},
    {"Rectangle2D", {"Geometry2D", 1}},
    {"RigidBody", {"RigidBodyPhysics", 2}},
    {"RigidBodyCollection", {"RigidBodyPhysics", 2}},
    {"ScalarChaser", {"Followers", 1}},
    {"ScalarDamper", {"Followers", 1}},
    {"ScalarInterpolator", {"Interpolation", 1}},
    {"ScreenFontStyle", {"Layout", 2}},
    {"ScreenGroup", {"Layout", 2}},
    {"Script", {"Scripting", 1}},
    {"SegmentedVolumeData", {"VolumeRendering", 2}},
    {"ShadedVolumeStyle", {"VolumeRendering", 3}},
    {"ShaderPart", {"Shaders", 1}},
    {"ShaderProgram", {"Shaders", 1}},
    {"Shape", {"Shape", 1}},
    {"SignalPdu", {"DIS", 1}},
    {"SilhouetteEnhancementVolumeStyle", {"VolumeRendering", 2}},
    {"SingleAxisHingeJoint", {"RigidBodyPhysics", 2}},
    {"SliderJoint", {"RigidBodyPhysics", 2}},
    {"Sound", {"Sound", 1}},
    {"SpatialSound", {"Sound", 2}},
    {"Sphere", {"Geometry3D", 1}},
    {"SphereSensor", {"PointingDeviceSensor", 1}},
    {"SplinePositionInterpolator", {"Interpolation", 4}},
    {"SplinePositionInterpolator2D", {"Interpolation", 4}},
    {"SplineScalarInterpolator", {"Interpolation", 4}},
    {"SpotLight", {"Lighting", 2}},
    {"SquadOrientationInterpolator", {"Interpolation", 5}},
    {"StaticGroup", {"Grouping", 3}},
    {"StreamAudioDestination", {"Sound", 2}},
    {"StreamAudioSource", {"Sound", 2}},
    {"StringSensor", {"KeyDeviceSensor", 2}},
    {"SurfaceEmitter", {"ParticleSystems", 2}},
    {"Switch", {"Grouping", 2}},
    {"TexCoordChaser2D", {"Followers", 1}},
    {"TexCoordDamper2D", {"Followers", 1}},
    {"Text", {"Text", 1}},
    {"TextureBackground", {"EnvironmentalEffects", 3}},
    {"TextureCoordinate", {"Texturing", 1}},
    {"TextureCoordinate3D", {"Texturing3D", 1}},
    {"TextureCoordinate4D", {"Texturing3D", 1}},
    {"TextureCoordinateGenerator", {"Texturing", 2}},
    {"TextureProjector", {"TextureProjector", 2}},
    {"TextureProjectorParallel", {"TextureProjector", 2}},
    {"TextureProperties", {"Texturing", 2}},
    {"TextureTransform", {"Texturing", 1}},
    {"TextureTransform3D", {"Texturing3D", 1}},
    {"TextureTransformMatrix3D", {"Texturing3D", 1}},
    {"TimeSensor", {"Time", 1}},
    {"TimeTrigger", {"EventUtilities", 1}},
    {"ToneMappedVolumeStyle", {"VolumeRendering", 2}},
    {"TouchSensor", {"PointingDeviceSensor", 1}},
    {"Transform", {"Grouping", 1}},
    {"TransformSensor", {"EnvironmentalSensor", 3}},
    {"TransmitterPdu", {"DIS", 1}},
    {"TriangleFanSet", {"Rendering", 3}},
    {"TriangleSet", {"Rendering", 3}},
    {"TriangleSet2D", {"Geometry2D", 1}},
    {"TriangleStripSet", {"Rendering", 3}},
    {"TwoSidedMaterial", {"Shape", 4}},
    {"UniversalJoint", {"RigidBodyPhysics", 2}},
    {"UnlitMaterial", {"Shape", 1}},
    {"Viewpoint", {"Navigation", 1}},
    {"ViewpointGroup", {"Navigation", 3}},
    {"Viewport", {"Layering", 1}},
    {"VisibilitySensor", {"EnvironmentalSensor", 2}},
    {"VolumeData", {"VolumeRendering", 1}},
    {"VolumeEmitter", {"ParticleSystems", 2}},
    {"VolumePickSensor", {"Picking", 3}},
    {"WaveShaper", {"Sound", 2}},
    {"WindPhysicsModel", {"ParticleSystems", 1}},
    {"WorldInfo", {"Core", 1}},
};
// FindStandardNode uses a binary search, which could miss nodes in an unsorted table. The order is
// that of character codes, with capitals before small letters: DISEntityManager stands before
// Delay, and GeoLOD before GeoLocation. A row in the wrong place stops the build.
static_assert(std::ranges::is_sorted(StandardNodes, {}, &TStandardNode::Node));

struct TProfile {
    std::string_view Name;
    // Views one of the constexpr arrays below, which have static storage and so outlive the view.
    std::span<const TComponentLevel> Components;
};

// A scene of one Shape with a Box has to declare Shape 1 and Geometry3D 1 beside this profile.
constexpr TComponentLevel CoreProfile[] = {{"Core", 1}};
// Core stops at level 1 here and in the Interactive profile, so a file that declares a prototype
// has to add Core 2.
constexpr TComponentLevel InterchangeProfile[] = {
    {"Core", 1},          {"EnvironmentalEffects", 1},
    {"Geometry3D", 2},    {"Grouping", 1},
    {"Interpolation", 2}, {"Lighting", 1},
    {"Navigation", 1},    {"Networking", 1},
    {"Rendering", 3},     {"Shape", 1},
    {"Texturing", 2},     {"Time", 1},
};
// Geometry3D 3 covers an ElevationGrid, but an Extrusion needs level 4 and makes the file declare
// it.
constexpr TComponentLevel InteractiveProfile[] = {
    {"Core", 1},
    {"EnvironmentalEffects", 1},
    {"EnvironmentalSensor", 1},
    {"EventUtilities", 1},
    {"Geometry3D", 3},
    {"Grouping", 2},
    {"Interpolation", 2},
    {"KeyDeviceSensor", 1},
    {"Lighting", 2},
    {"Navigation", 1},
    {"Networking", 2},
    {"PointingDeviceSensor", 1},
    {"Rendering", 3},
    {"Shape", 1},
    {"Texturing", 2},
    {"Time", 1},
};
// Core 2 and Networking 3 are just what prototypes and IMPORT or EXPORT statements need, so those
// add nothing to this profile.
constexpr TComponentLevel ImmersiveProfile[] = {
    {"Core", 2},
    {"EnvironmentalEffects", 2},
    {"EnvironmentalSensor", 2},
    {"EventUtilities", 1},
    {"Geometry2D", 1},
    {"Geometry3D", 4},
    {"Grouping", 2},
    {"Interpolation", 2},
    {"KeyDeviceSensor", 2},
    {"Lighting", 2},
    {"Navigation", 2},
    {"Networking", 3},
    {"PointingDeviceSensor", 1},
    {"Rendering", 3},
    {"Scripting", 1},
    {"Shape", 2},
    {"Sound", 1},
    {"Text", 1},
    {"Texturing", 3},
    {"Time", 1},
};
// Has no Geometry3D, so an IndexedFaceSet adds Geometry3D 2, while an IndexedQuadSet is covered by
// CADGeometry.
constexpr TComponentLevel CADInterchangeProfile[] = {
    {"CADGeometry", 2}, {"Core", 1},      {"Grouping", 1}, {"Lighting", 1}, {"Navigation", 2},
    {"Networking", 2},  {"Rendering", 4}, {"Shaders", 1},  {"Shape", 2},    {"Texturing", 2},
};
// VolumeRendering 4 covers all the volume nodes of the table, which need level 3 at most.
constexpr TComponentLevel MedicalInterchangeProfile[] = {
    {"Core", 1},
    {"EnvironmentalEffects", 1},
    {"EventUtilities", 1},
    {"Geometry2D", 2},
    {"Geometry3D", 2},
    {"Grouping", 3},
    {"Interpolation", 2},
    {"Lighting", 1},
    {"Navigation", 3},
    {"Networking", 2},
    {"Rendering", 5},
    {"Shape", 3},
    {"Text", 1},
    {"Texturing", 2},
    {"Texturing3D", 2},
    {"Time", 1},
    {"VolumeRendering", 4},
};

// Searched from the front by exact name, so the rows may stand in any order, unlike those of the
// node table.
constexpr TProfile Profiles[] = {
    {"Core", CoreProfile},
    {"Interchange", InterchangeProfile},
    {"Interactive", InteractiveProfile},
    {"Immersive", ImmersiveProfile},
    {"CADInterchange", CADInterchangeProfile},
    {"MedicalInterchange", MedicalInterchangeProfile},
};

/// Holds every node of the standard.
constexpr std::string_view FullProfile = "Full";

/// Prototypes, and IMPORT and EXPORT statements, need a component as nodes do.
constexpr TComponentLevel PrototypesNeed = {"Core", 2};
// With the Interactive profile, which holds Networking 2, a single IMPORT makes the file declare
// Networking 3.
constexpr TComponentLevel ImportsNeed = {"Networking", 3};

/// Null for the classes that no component of the standard holds.
const TStandardNode* FindStandardNode(const TNodeClass& nodeClass)
{
    // Has to come before the search, which goes by name alone and would find the row of a
    // namesake.
    if (nodeClass.Versions == TNodeVersions::Vrml1)
        return nullptr;
    // The rows carry the names of X3D 4, so the class is asked for its name in that version,
    // whatever version is being saved.
    const std::string_view name = NodeTypeForVersion(nodeClass.X3DType, 4);
    const auto found = std::ranges::lower_bound(StandardNodes, name, {}, &TStandardNode::Node);
    // The search stops at the first name that is not below the one sought, which may be a
    // different name or the end, hence both tests. The pointer leads into the constexpr table and
    // stays valid.
    return found != std::ranges::end(StandardNodes) && found->Node == name ? &*found : nullptr;
}

/// The highest level of each component that the nodes written need.
class TNeededComponents {
public:
    // Walks with a stack of its own, so that a deep graph does not use up the call stack. The
    // order of the visits does not matter, for only the highest levels are kept.
    void Gather(TX3DNode& graph)
    {
        FStack.push_back(&graph);
        while (!FStack.empty()) {
            // The count of holders, the set and the visit all go by the node that NodeAsWritten
            // returns, not by the one that was pushed.
            TX3DNode& node = NodeAsWritten(*FStack.back());
            FStack.pop_back();
            // Only a node with several holders can come again.
            if (node.UseCount() == 1 || FShared.insert(&node).second)
                Visit(node);
        }
    }

    // Complete once Gather has returned. The keys view string literals of the tables above, so
    // they need no copies.
    const std::map<std::string_view, int>& Levels() const { return FLevels; }

private:
    void Need(const TComponentLevel& need)
    {
        // A component met for the first time starts at 0, below the levels in the tables. A Sphere
        // and then an ElevationGrid take Geometry3D from 0 to 1 and to 3, and a later Box leaves
        // it at 3.
        int& level = FLevels[need.Component];
        level = std::max(level, need.Level);
    }

    /// What the nodes of a class need, and whether they have children to walk: unknown nodes have none.
    struct TClassNeeds {
        const TNodeClass* Class;
        // Null when the class adds no component. Otherwise it points to constexpr data, so it
        // stays valid when FClasses grows and moves its entries.
        const TComponentLevel* Needs;
        bool HasChildren;
    };

    /// The nodes of VRML 1.0 only share names with some of the standard's.
    static TClassNeeds NeedsOf(const TX3DNode& node)
    {
        const TNodeClass& nodeClass = node.Class();
        // Tested first because IsWrittenNode lets these nodes pass, and no row of the node table
        // would give them Core 2.
        if (node.Is<TX3DPrototypeNode>())
            return {&nodeClass, &PrototypesNeed, true};
        // A node that is not written needs nothing, and neither do the nodes below it unless
        // another path reaches them.
        if (!IsWrittenNode(node))
            return {&nodeClass, nullptr, false};
        // Counts as what the file will hold: a matrix written as a Transform needs Grouping 1.
        const TStandardNode* standard =
            FindStandardNode(IsWrittenAsTransform(node) ? TTransformNode::ClassInfo : nodeClass);
        // Without a row there is no need to record, but the children are still walked: a node of
        // the engine's own may hold standard ones.
        return {&nodeClass, standard ? &standard->Needs : nullptr, true};
    }

    /// Few classes come in a graph, and those of one node often after each other.
    const TClassNeeds& ClassNeedsOf(const TX3DNode& node)
    {
        const TNodeClass* nodeClass = &node.Class();
        // The test of the size is for the first call, when FLast is 0 and FClasses is still empty.
        if (FLast < FClasses.size() && FClasses[FLast].Class == nodeClass)
            return FClasses[FLast];
        // For a new class the search returns the end, so FLast becomes the size, which is the
        // index of the entry pushed next: with three classes known, the fourth gets index 3.
        FLast = static_cast<size_t>(std::ranges::find(FClasses, nodeClass, &TClassNeeds::Class) - FClasses.begin());
        if (FLast == FClasses.size()) {
            FClasses.push_back(NeedsOf(node));
            // Recorded only when the class is new, for more nodes of it could not raise the level.
            if (FClasses.back().Needs)
                Need(*FClasses.back().Needs);
        }
        // The reference lasts until the next new class, when push_back may move the entries. Visit
        // reads it at once and does not keep it.
        return FClasses[FLast];
    }

    void Visit(TX3DNode& node)
    {
        // The call has to be made for nodes without children too, since it also records what their
        // class needs.
        if (!ClassNeedsOf(node).HasChildren)
            return;

        // A node named weakly is written as a USE of a node that is written elsewhere.
        for (const TSFNode& field : node.SFNodeFields())
            std::ranges::copy(field.Children(), std::back_inserter(FStack));
        for (const TMFNode& field : node.MFNodeFields())
            std::ranges::copy(field.Children(), std::back_inserter(FStack));
        // These children count only where the file holds them as such.
        if (node.VRML1ChildrenInFile())
            for (TX3DNode* child : node.VRML1Children())
                FStack.push_back(child);

        const TNodeStatements& statements = node.Statements();
        // A declaration counts even if the graph has no instance of it. The nodes of its body go
        // on the same stack, as they are written too. One that is not a TX3DPrototype fails the
        // cast and adds only Core 2.
        for (const auto& prototype : statements.Prototypes) {
            Need(PrototypesNeed);
            if (const auto* body = dynamic_cast<const TX3DPrototype*>(prototype.get()); body && body->Node)
                FStack.push_back(body->Node.Get());
        }
        // One statement of either kind is enough, since their number does not change the level.
        if (!statements.Imports.empty() || !statements.Exports.empty())
            Need(ImportsNeed);
    }

    std::vector<TX3DNode*> FStack;
    // Nodes with a single holder are not entered, which keeps the set small in graphs that share
    // little.
    std::unordered_set<const TX3DNode*> FShared;
    std::vector<TClassNeeds> FClasses;
    // Index in FClasses of the class looked up last, tried before the search.
    size_t FLast = 0;
    std::map<std::string_view, int> FLevels;
};

} // namespace

// False for classes of VRML 1.0 alone as well as for those without a row. By that answer
// IsEngineNodeLeftOut drops a node from a save of standard nodes alone.
bool IsStandardNodeClass(const TNodeClass& nodeClass)
{
    return FindStandardNode(nodeClass) != nullptr;
}

// The profile of the header goes before `profile`, which serves only when the header names none.
// With Interchange, a PointLight needs Lighting 2 where the profile holds 1, so Lighting 2 is
// declared; a Box needs Geometry3D 1 where it holds 2, so nothing is added.
TFileComponents ComponentsToDeclare(const TX3DRootNode& header, TX3DNode& graph, std::string_view profile)
{
    // The components of the header all stay in the result, even those that the graph does not need
    // or the profile already covers.
    TFileComponents result{header.Profile.empty() ? std::string(profile) : header.Profile, header.Components};
    // Nothing can be lacking here, so the walk is spared.
    if (result.Profile == FullProfile)
        return result;

    TNeededComponents needed;
    needed.Gather(graph);

    const auto known = std::ranges::find(Profiles, result.Profile, &TProfile::Name);
    // A profile that is not in the table gets an empty span, so that all the needed components are
    // declared.
    const std::span<const TComponentLevel> held =
        known != std::ranges::end(Profiles) ? known->Components : std::span<const TComponentLevel>();
    for (const auto& [component, level] : needed.Levels()) {
        const auto inProfile = std::ranges::find(held, component, &TComponentLevel::Component);
        if (inProfile != held.end() && inProfile->Level >= level)
            continue;
        // A component that the header lacks is added at 0 and takes the needed level. One that it
        // gives at a higher level keeps it: Lighting 3 stays 3 when the graph needs 2.
        int& declared = result.Components[std::string(component)];
        declared = std::max(declared, level);
    }
    return result;
}

} // namespace tarn
