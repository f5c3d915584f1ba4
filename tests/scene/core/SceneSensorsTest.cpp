/*
 * Drives a scene's sensors by hand and checks which events they send, in which order. A pick made
 * without any real ray cast goes into the scene's pointer calls, while camera moves, key presses
 * and renders reach the other sensors. Event logs record what the nodes send as text, and taking
 * that text empties the log, so each expectation covers only what came since the last take. The
 * order of move, press and release matters throughout, as a press that a sensor answers stays in
 * force until its release.
 */
#include "input/InputEvents.h"
#include "scene/core/SceneFixture.h"
#include "scene/sensors/VisibilitySensors.h"
#include "scene/shapes/ShapeTreeInstances.h"
#include "x3d/fields/NodeFields.h"
#include "x3d/nodes/core/AbstractBindableNode.h"
#include "x3d/nodes/lighting/PointLightNode.h"
#include "x3d/support/Listener.h"

#include <functional>

namespace tarn {
namespace {

struct SceneSensorsTest : TLiveSceneTest {
    /// The pointer looks along -Z at this place, and hits that shape or nothing.
    TRayCollisionNode Pick(std::optional<size_t> shape, TVector2 at = {})
    {
        // The ray starts at z 5 above the place and meets the plane z 0 there. These values are
        // set even when no shape is hit, which lets a drag go on beside the shape.
        TRayCollisionNode pick = {&Scene, Vector3(at, 0), {}, Vector3(at, 5), {0, 0, -1}};
        // A stand-alone triangle, unrelated to the shape's own geometry, wide enough for the
        // places that the tests hit: at y 1 it reaches 4 to each side, so (3, 1) still lies on it.
        // Its normals point along +Z, at the pointer.
        const TTriangleGeometry geometry(Triangle3({-9, -9, 0}, {9, -9, 0}, {0, 9, 0}));
        const TTriangle3 normals = Triangle3({0, 0, 1}, {0, 0, 1}, {0, 0, 1});
        // The shape is looked up by its index at each call, so the same index may mean another
        // shape once the model has changed.
        if (shape)
            pick.Triangle = TTriangle(&Shape(*shape), 0, geometry, normals, {}, {});
        return pick;
    }

    void MoveCamera(const TVector3& position)
    {
        // The scene is told of the new place directly, so proximity sensors answer before any
        // render.
        Camera.SetTranslation(position);
        Scene.InternalCameraChanged();
    }
};

TEST_F(SceneSensorsTest, OnlyTheSensorsThatThePointerLeavesOrEntersHearOfIt)
{
    // The first box lies under A and B, the second under B and C. Going from one to the other
    // leaves A and enters C, while B, which both groups share, stays under the pointer and so
    // reports a single "isOver TRUE".
    Load("Group { children [ DEF A PlaneSensor {} DEF B PlaneSensor {}" + UnitBox +
         "] } Group { children [ USE B DEF C PlaneSensor {}" + UnitBox + "] }");
    TEventLog a(&Scene.Node("A")), b(&Scene.Node("B")), c(&Scene.Node("C"));

    Scene.PointingDeviceMove(Pick(0), 5);
    Scene.PointingDeviceMove(Pick(1), 5);
    EXPECT_EQ(a.Take(), "isOver TRUE, isOver FALSE");
    EXPECT_EQ(b.Take(), "isOver TRUE");
    EXPECT_EQ(c.Take(), "isOver TRUE");

    EXPECT_TRUE(Scene.PointingDevicePress(Pick(1), 5));
    Send<TSFBool>("C", "enabled", false);
    EXPECT_THAT(c.Take(), testing::HasSubstr("isActive FALSE"));

    // No release has come since the press, so A hears nothing although the pointer is back over
    // its box.
    Scene.PointingDeviceMove(Pick(0), 5);
    EXPECT_EQ(a.Take(), "");
}

TEST_F(SceneSensorsTest, ATouchEndsInTouchTimeUnlessItIsCancelledOrHasLeft)
{
    Load("DEF Touch TouchSensor {}" + UnitBox);
    TEventLog log(&Scene.Node("Touch"));

    const auto click = [&](std::optional<size_t> releasedOver, bool cancel) {
        EXPECT_TRUE(Scene.PointingDevicePress(Pick(0), 5));
        Scene.PointingDeviceMove(Pick(releasedOver), 5);
        // Forgets the events of the press and the move, so that only those of the release are
        // returned.
        log.Take();
        EXPECT_TRUE(Scene.PointingDeviceRelease(Pick(releasedOver), 5, cancel));
        return log.Take();
    };
    // The touch time is the scene's time, which is still 0 after the load.
    EXPECT_EQ(click(0, false), "isActive FALSE, touchTime 0");
    EXPECT_EQ(click(0, true), "isActive FALSE");
    // Let go beside the shape, the press ends without a touch time, yet the scene still counts the
    // release as its own.
    EXPECT_EQ(click(std::nullopt, false), "isActive FALSE");
}

TEST_F(SceneSensorsTest, ATouchSensorSwitchedOffWhileHeldEndsItsPressThenAndTouchesNothing)
{
    Load("DEF Touch TouchSensor {}" + UnitBox);
    TEventLog log(&Scene.Node("Touch"));
    EXPECT_TRUE(Scene.PointingDevicePress(Pick(0), 5));
    log.Take();

    // The end comes with the switch and not with the release. The release below then adds neither
    // a second "isActive FALSE" nor a touch time, though the pointer never left the box.
    Send<TSFBool>("Touch", "enabled", false);
    EXPECT_EQ(log.Take(), "isActive FALSE");
    Scene.PointingDeviceRelease(Pick(0), 5, false);
    EXPECT_EQ(log.Take(), "");
}

// A sensor switched off while it is active ends then, also when a Script or a route does it in answer to its
// "isActive" TRUE: its end comes once the events of that moment are through, with a later stamp, so that what its
// "isActive" lit goes out again. From the moment it is switched off the pointer reaches it no more.
TEST_F(SceneSensorsTest, ASensorSwitchedOffWhileActiveEndsAndHearsThePointerNoMore)
{
    // "Lamp" shows the sensor's "isActive", straight or through the Script.
    const std::string later = "ROUTE S.isActive TO Lamp.set_on";
    // The Script runs for both values of "isActive": TRUE lights the lamp and switches the sensor
    // off, and the FALSE that follows from this puts the lamp out.
    const std::string byScript = R"(
DEF Off Script {
    inputOnly SFBool active
    outputOnly SFBool lit
    outputOnly SFBool enabled
    url "tarnscript:
function active(value, t) lit := value; enabled := false"
}
ROUTE S.isActive TO Off.active ROUTE Off.lit TO Lamp.set_on ROUTE Off.enabled TO S.set_enabled)";
    // The toggle starts at TRUE and flips when it receives TRUE, so the start of the press makes
    // it FALSE, which switches the sensor off. The later FALSE does not flip it back, so the
    // sensor stays off.
    const std::string byRoute = later + R"( DEF Off BooleanToggle { toggle TRUE }
ROUTE S.isActive TO Off.set_boolean ROUTE Off.toggle_changed TO S.set_enabled)";

    for (const std::string sensor : {"TouchSensor", "PlaneSensor", "CylinderSensor", "SphereSensor"})
        for (const std::string& how : {later, byScript, byRoute}) {
            // Names the sensor and the way of switching off in a failure, as the same checks run
            // for all twelve pairs.
            SCOPED_TRACE(sensor + how);
            Load("DEF S " + sensor + " { } DEF Lamp PointLight { on FALSE }" + UnitBox + how);
            const auto lit = [&] { return Scene.Node<TPointLightNode>("Lamp").On(); };
            // As every listener hears them, also one that comes after the routes.
            std::vector<std::pair<bool, TX3DTime>> heard;
            const TListener listener(Scene.Node("S").AnyEvent("isActive"),
                                     [&](const TX3DField& value, const TX3DTime& time) {
                                         heard.emplace_back(value.As<TSFBool>()->Value(), time);
                                     });
            TEventLog log(&Scene.Node("S"));
            Scene.PointingDeviceMove(Pick(0, {0.5f, 0}), 5);
            log.Take();

            // A press answered by a sensor that went off at once stays the scene's until the release.
            EXPECT_TRUE(Scene.PointingDevicePress(Pick(0, {0.5f, 0}), 5));
            // Only here is the sensor still active after the press, so the test can drag with it
            // and then switch it off itself. In the other two ways the start and the end both fall
            // within the press.
            if (how == later) {
                EXPECT_THAT(log.Take(), testing::EndsWith("isActive TRUE"));
                EXPECT_TRUE(lit());
                Scene.PointingDeviceMove(Pick(0, {0, 0.5f}), 5);
                // What a drag sends differs between the four kinds of sensor, so it is dropped and
                // not compared.
                log.Take();
                Send<TSFBool>("S", "enabled", false);
                EXPECT_EQ(log.Take(), "isActive FALSE");
            } else {
                EXPECT_THAT(log.Take(), testing::EndsWith("isActive TRUE, isActive FALSE"));
            }
            ASSERT_EQ(heard.size(), 2u);
            EXPECT_TRUE(heard[0].first);
            EXPECT_FALSE(heard[1].first);
            // The scene's time stands still here, so the stamps must differ by more than the
            // seconds. With equal stamps the FALSE could be held back on its way to the lamp, as
            // X3D lets a field send only once for each stamp.
            EXPECT_LT(heard[0].second, heard[1].second);
            EXPECT_FALSE(lit());

            Scene.PointingDeviceMove(Pick(0, {0, 0.5f}), 5);
            // The release is still the scene's, since it answered the press. The next press finds
            // only a disabled sensor and is refused, and the log shows that none of these three
            // calls reached it.
            EXPECT_TRUE(Scene.PointingDeviceRelease(Pick(0), 5, false));
            EXPECT_FALSE(Scene.PointingDevicePress(Pick(0), 5));
            EXPECT_EQ(log.Take(), "");
        }
}

TEST_F(SceneSensorsTest, AHeldPointerIsHeardOnlyByWhatItsPressActivatedUntilTheRelease)
{
    Load("Group { children [ DEF A TouchSensor {}" + UnitBox + "] } Group { children [ DEF B TouchSensor {}" + UnitBox +
         "] }");
    TEventLog a(&Scene.Node("A")), b(&Scene.Node("B"));
    EXPECT_TRUE(Scene.PointingDevicePress(Pick(0), 5));
    a.Take();

    // The held sensor A still learns that the pointer has left it, but B, now under the pointer,
    // has to wait.
    Scene.PointingDeviceMove(Pick(1), 5);
    EXPECT_EQ(a.Take(), "isOver FALSE");
    EXPECT_EQ(b.Take(), "");
    // Let go over the other box, A ends without a touch time. The release also catches up on what
    // lies under the pointer, which is when B first hears of it.
    EXPECT_TRUE(Scene.PointingDeviceRelease(Pick(1), 5, false));
    EXPECT_EQ(a.Take(), "isActive FALSE");
    EXPECT_EQ(b.Take(), "isOver TRUE");
}

// The sensor that a press holds may go before the release: its Inline unloads, or its group is taken out, also while
// a Script keeps the group.
TEST_F(SceneSensorsTest, AHeldSensorThatGoesEndsItsPressAndTheOthersWaitForTheRelease)
{
    const TTemporaryFolder folder;
    folder.Write("held.x3dv", ClassicFile("DEF Held TouchSensor {}" + UnitBox));
    const std::string other = "Group { children [ DEF Other TouchSensor {}" + UnitBox + "] }";
    // Each case pairs a model with the step that takes its held sensor away. The step finds its
    // node by name when it runs, so it acts on the model loaded last.
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"DEF Room Inline { url \"held.x3dv\" } " + other, [&] { Send<TSFBool>("Room", "load", false); }},
        {"DEF Parent Group { children DEF Kept Group { children [ DEF Held TouchSensor {}" + UnitBox + "] } } " + other,
         [&] { Send<TMFNode>("Parent", "children", {}); }},
        {"DEF Parent Group { children DEF Kept Group { children [ DEF Held PlaneSensor {}" + UnitBox + "] } } " + other,
         [&] { Send<TMFNode>("Parent", "children", {}); }},
        {"DEF Parent Group { children DEF Kept Group { children [ DEF Held TouchSensor {}" + UnitBox +
             "] } } Script { initializeOnly SFNode kept USE Kept url \"tarnscript:\" } " + other,
         [&] { Send<TMFNode>("Parent", "children", {}); }},
    };

    for (const auto& [statements, takeAway] : cases) {
        SCOPED_TRACE(statements);
        // No file is written under this name: it only gives the folder in which the Inline finds
        // "held.x3dv".
        Load(statements, folder.Path("house.x3dv"));
        // The Script only keeps the node.
        EXPECT_THAT(Warnings.Take(), testing::Each(testing::HasSubstr("not yet suitable to process values of type")));
        TEventLog held(&Scene.Node("Held")), other(&Scene.Node("Other"));
        Scene.PointingDeviceMove(Pick(0), 5);
        EXPECT_TRUE(Scene.PointingDevicePress(Pick(0), 5));
        held.Take();
        other.Take();

        takeAway();
        // Of the two boxes only that of "Other" is left, so from here on the first shape is the
        // one under "Other".
        EXPECT_EQ(Scene.ShapesActiveCount(), 1);
        EXPECT_EQ(held.Take(), "isActive FALSE");
        EXPECT_TRUE(Scene.PointingDeviceActiveSensors().empty());

        Scene.PointingDeviceMove(Pick(0), 5);
        // The button counts as held although its sensor is gone, so a new press is refused and
        // "Other" stays silent. Only the release frees the pointer, and "Other" then hears that it
        // is under it.
        EXPECT_FALSE(Scene.PointingDevicePress(Pick(0), 5));
        EXPECT_EQ(other.Take(), "");
        EXPECT_TRUE(Scene.PointingDeviceRelease(Pick(0), 5, false));
        EXPECT_EQ(held.Take(), "");
        EXPECT_EQ(other.Take(), "isOver TRUE");

        EXPECT_TRUE(Scene.PointingDevicePress(Pick(0), 5));
        EXPECT_THAT(other.Take(), testing::HasSubstr("isActive TRUE"));
        EXPECT_TRUE(Scene.PointingDeviceRelease(Pick(0), 5, false));
    }
}

TEST_F(SceneSensorsTest, ATouchIsReportedInTheCoordinatesOfTheSensor)
{
    // The sensor's group lies one unit along X, and its shape is moved, doubled and turned below it.
    Load("DEF Group Transform { translation 1 0 0 children [ DEF Touch TouchSensor {} "
         "Transform { translation 1 0 0 scale 2 2 2 rotation 0 1 0 1.5707963 children" +
         UnitBox +
         "} ] } DEF Point Transform {} DEF Normal Transform {}"
         "ROUTE Touch.hitPoint_changed TO Point.set_translation ROUTE Touch.hitNormal_changed TO "
         "Normal.set_translation");
    // The hit at (3, 1, 0) less the group's shift of 1 gives (2, 1, 0); the transformation of the
    // shape below the sensor plays no part in it. The normal does pass through that one: a quarter
    // turn about Y takes +Z to +X.
    Scene.PointingDeviceMove(Pick(0, {3, 1}), 5);
    EXPECT_THAT(Transform("Point").Translation(), IsNear(Vector3(2, 1, 0)));
    EXPECT_THAT(Transform("Normal").Translation(), IsNear(Vector3(1, 0, 0)));

    // The group moves on under the pointer, which stays on the same triangle.
    Send<TSFVec3f>("Group", "translation", {2, 0, 0});
    Scene.FinishTransformationChanges();
    // The same hit is now 3 - 2 = 1 along X from the group, so a transformation remembered from
    // the first move would give the wrong point.
    Scene.PointingDeviceMove(Pick(0, {3, 1}), 5);
    EXPECT_THAT(Transform("Point").Translation(), IsNear(Vector3(1, 1, 0)));
    EXPECT_THAT(Transform("Normal").Translation(), IsNear(Vector3(1, 0, 0)));
}

TEST_F(SceneSensorsTest, ADragIsInTheCoordinatesOfTheSensorAsTheyAreWhenItStarts)
{
    Load("DEF Group Transform { children [ DEF Drag PlaneSensor {}" + UnitBox +
         "] } DEF T Transform {} ROUTE Drag.translation_changed TO T.translation");
    // Turned after the shapes were found, a quarter to the left.
    Send<TSFRotation>("Group", "rotation", {0, 0, 1, 1.5707963f});
    Scene.FinishTransformationChanges();

    Scene.PointingDevicePress(Pick(0), 5);
    // The pointer goes from (0, 0) to (2, 1) in the world. Turned back by the group's quarter
    // turn, (x, y) becomes (y, -x), which gives (1, -2). The pick hits no shape, and the drag goes
    // on all the same.
    Scene.PointingDeviceMove(Pick(std::nullopt, {2, 1}), 5);
    EXPECT_THAT(Transform("T").Translation(), IsNear(Vector3(1, -2, 0), 1e-4f));
    EXPECT_TRUE(Scene.PointingDeviceRelease(Pick(std::nullopt), 5, false));
}

TEST_F(SceneSensorsTest, ADragGoesOnAfterARebuild)
{
    Load("DEF Drag PlaneSensor {} DEF T Transform { children" + UnitBox +
         "} ROUTE Drag.translation_changed TO T.translation");

    Scene.PointingDevicePress(Pick(0), 5);
    // The rebuild forgets what the pointer was over but not the drag or where it began, so the
    // move to (2, 1) still yields the whole way from the press.
    Scene.ChangedAll();
    EXPECT_EQ(Scene.PointingDeviceOverItem(), nullptr);

    Scene.PointingDeviceMove(Pick(std::nullopt, {2, 1}), 5);
    EXPECT_THAT(Transform("T").Translation(), IsNear(Vector3(2, 1, 0)));
    EXPECT_TRUE(Scene.PointingDeviceRelease(Pick(std::nullopt), 5, false));
}

// The release of a press that nothing answered goes to the navigation, never to the scene.
TEST_F(SceneSensorsTest, APressThatNothingAnswersLeavesTheNextOneFree)
{
    // The first box has no sensor, the second an Anchor whose viewpoint does not exist, and the
    // third a working sensor. The first two presses are never released, and must not block the
    // third.
    Load(UnitBox + "Anchor { url \"#Nowhere\" children" + UnitBox + "} Group { children [ DEF Touch TouchSensor {}" +
         UnitBox + "] }");
    TEventLog log(&Scene.Node("Touch"));

    for (const size_t unanswered : {0, 1}) {
        SCOPED_TRACE(unanswered);
        EXPECT_FALSE(Scene.PointingDevicePress(Pick(unanswered), 5));
        EXPECT_FALSE(Scene.PointingDeviceActive());
    }
    // The Anchor was tried and failed, which leaves one warning and counts as no answer to the
    // press.
    ExpectWarning("Nowhere");
    log.Take();
    EXPECT_TRUE(Scene.PointingDevicePress(Pick(2), 5));
    EXPECT_TRUE(Scene.PointingDeviceActive());
    EXPECT_TRUE(Scene.PointingDeviceRelease(Pick(2), 5, false));
    EXPECT_THAT(log.Take(), testing::HasSubstr("touchTime"));
}

TEST_F(SceneSensorsTest, AnAnchorReplacesTheModelAndKeepsTheTime)
{
    const TTemporaryFolder folder;
    // "Door" comes second, so it is bound only if the name after the # is followed; otherwise the
    // first Viewpoint would be.
    folder.Write("next.x3dv", ClassicFile("Viewpoint {} DEF Door Viewpoint {}"));
    Load("Anchor { url \"next.x3dv#Door\" children" + UnitBox + "}", folder.Path("first.x3dv"));
    Scene.SetTime(5);
    struct {
        std::string Url;
        void Shown(TTarnSceneCore&, const std::string& url) { Url = url; }
    } shown;
    // The scene keeps a pointer to this local object, so no Anchor may be followed once the test's
    // body has ended.
    Scene.OnAnchorLoaded = Bind<&decltype(shown)::Shown>(&shown);

    EXPECT_TRUE(Scene.PointingDevicePress(Pick(0), 5));
    EXPECT_EQ(Scene.ViewpointStack().Items().back()->X3DName(), "Door");
    EXPECT_EQ(Scene.Time(), 5);
    EXPECT_TRUE(Scene.ProcessEvents());
    // The address is reported without its "#Door". Only its end is compared, as the temporary
    // folder varies.
    EXPECT_THAT(shown.Url, testing::EndsWith("/next.x3dv"));
}

TEST_F(SceneSensorsTest, KeysReachTheSensorsAndStayUnhandled)
{
    Load("DEF Keys KeySensor {}");
    TEventLog log(&Scene.Node("Keys"));

    // The press is reported as unhandled even though the sensor hears it, which leaves the key
    // free for others.
    EXPECT_FALSE(Scene.Press(InputKey({}, TKey::keyA, "a")));
    EXPECT_THAT(log.Take(), testing::HasSubstr("keyPress a"));
}

TEST_F(SceneSensorsTest, AProximitySensorFollowsTheCameraAndItsOwnBox)
{
    Load("Transform { translation 10 0 0 children DEF Near ProximitySensor { size 2 2 2 } }");
    TEventLog log(&Scene.Node("Near"));

    // The box reaches from 9 to 11 along X, so the camera stands exactly on its side, which counts
    // as inside.
    MoveCamera({11, 0, 0});
    EXPECT_EQ(log.Take(), "isActive TRUE, enterTime 0, position_changed ?, orientation_changed ?");

    // Wider but without height, the box would still hold the camera's place, at y 0. A size of 0
    // in one direction is enough to end the sensor's activity.
    Send<TSFVec3f>("Near", "size", {4, 0, 4});
    EXPECT_EQ(log.Take(), "isActive FALSE, exitTime 0");
}

TEST_F(SceneSensorsTest, AMovingSensorMayLoadAnInline)
{
    const TTemporaryFolder folder;
    folder.Write("room.x3dv", ClassicFile(UnitBox));
    Load("DEF T Transform { translation 10 0 0 children [ DEF Near ProximitySensor { size 2 2 2 }" + UnitBox +
             "] } DEF Room Inline { load FALSE url \"room.x3dv\" } ROUTE Near.isActive TO Room.load",
         folder.Path("house.x3dv"));

    // The sensor comes to the camera, which rests at the origin. Its event loads the Inline while
    // the transformation change is still being worked through, and this must end in both boxes
    // being shown after a single notification.
    Transform("T").SetTranslation({});
    Scene.FinishTransformationChanges();
    EXPECT_EQ(Scene.ShapesActiveCount(), 2);
    EXPECT_EQ(Rebuilds.Calls, 1);
}

TEST_F(SceneSensorsTest, RenderingTurnsBillboardsAndChoosesLevels)
{
    Load("Billboard { children Transform { translation 0 0 1 children LOD { range 10 children [" + UnitBox +
         "Group {} ] } } } DEF Seen VisibilitySensor { size 1 1 1 }");

    // The box is shown up to a distance of 10 and the empty Group beyond. From 20 the camera is 19
    // away from the turned child, from 5 only 4. Starting far off also checks that the nearer
    // level comes back.
    for (const auto& [distance, shapes] : {std::pair(20.0f, 0), {5.0f, 1}}) {
        MoveCamera({distance, 0, 0});
        TTestRenderParams params(Camera.WorldView());
        Scene.Render(params);
        EXPECT_EQ(Scene.ShapesActiveCount(), shapes);
    }
    // The camera stands on +X, so the billboard turns its +Z side there and carries the child from
    // (0, 0, 1) to (1, 0, 0).
    EXPECT_THAT(Center(), IsNear(Vector3(1, 0, 0)));

    Send<TSFVec3f>("Seen", "center", {0, 3, 0});
    EXPECT_EQ(Scene.VisibilitySensors().Items()[0].Instances[0]->Box().Center(), Vector3(0, 3, 0));
}

TEST_F(SceneSensorsTest, TheBoundViewpointSendsTheMatrixOfTheScreensCamera)
{
    Load("DEF View Viewpoint {}");
    TEventLog log(&Scene.Node("View"));
    TTestRenderParams params;

    Scene.Render(params);
    EXPECT_THAT(log.Take(), testing::StartsWith("cameraMatrix"));

    // A shadow map is drawn from the light's place, so its matrix must not be sent as that of the
    // viewer.
    params.Camera.Target = TRenderTarget::rtShadowMap;
    Scene.Render(params);
    EXPECT_EQ(log.Take(), "");
}

TEST_F(SceneSensorsTest, DisabledAndFlatSensorsStayQuiet)
{
    Load("DEF Touch TouchSensor { enabled FALSE }" + UnitBox +
         "DEF Flat ProximitySensor { size 0 1 1 } DEF Off ProximitySensor { size 2 2 2 enabled FALSE }");
    TEventLog log(&Scene.Node("Touch"));
    // One log watches all three sensors, so a single empty result at the end speaks for each of
    // them.
    log.Watch(*Scene.Node("Flat").FindAnyEvent("isActive"));
    log.Watch(*Scene.Node("Off").FindAnyEvent("isActive"));

    Scene.PointingDeviceMove(Pick(0), 5);
    EXPECT_FALSE(Scene.PointingDevicePress(Pick(0), 5));
    // Nothing answered the press, so its release is not the scene's either.
    EXPECT_FALSE(Scene.PointingDeviceRelease(Pick(0), 5, false));
    // The origin lies within the boxes of both "Flat" and "Off", so only the size of 0 and the
    // disabled state keep them quiet.
    MoveCamera({0, 0, 0});
    EXPECT_EQ(log.Take(), "");
}

} // namespace
} // namespace tarn
