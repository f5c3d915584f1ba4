/*
 * Sets up a world with a camera and an event-processing scene, so that a test only has to load
 * statements, send events by node and field name, and read back shapes and bounds. Warnings pile
 * up while a test runs and the check after it demands that none are left, so a test has to take
 * those it expects.
 */
#pragma once

#include "scene/SceneCore.h"
#include "scene/bindables/BindableStack.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "support/TemporaryFolder.h"
#include "transform/TestWorld.h"
#include "transform/camera/Camera.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/support/EventLog.h"
#include "x3d/support/ModelText.h"

namespace tarn {

// The spaces at both ends let it be joined straight onto the words and braces of other statements.
inline const std::string UnitBox = " Shape { geometry Box { size 1 1 1 } } ";

/// Counts the calls of a scene's notification.
struct TCallCounter {
    int Calls = 0;

    TNotifyEvent Event() { return Bind<&TCallCounter::Count>(this); }
    void Count(TTarnComponent&) { ++Calls; }
};

/// A scene that processes events, in a world with a main camera at the origin.
struct TLiveSceneTest : TWorldTest {
    TTarnCamera& Camera = Root.Put<TTarnCamera>(Root);
    TTarnSceneCore& Scene = Root.Put<TTarnSceneCore>(Root);
    TCallCounter Rebuilds;

    TLiveSceneTest()
    {
        RegisterX3D();
        Root.SetMainCamera(&Camera);
        Scene.OnViewpointsChanged = Rebuilds.Event();
        Scene.SetProcessEvents(true);
    }

    void TearDown() override { EXPECT_THAT(Warnings.Take(), testing::IsEmpty()); }

    /// From statements in the classic encoding. The time stays at 0.
    void Load(const std::string& statements, std::string_view baseUrl = "")
    {
        Scene.Load(ModelFromText(ClassicFile(statements), baseUrl), TSceneLoadOption::slDisableResetTime);
        // Drops the notifications of the load itself, so a test counts just those that its later
        // steps cause.
        Rebuilds.Calls = 0;
    }

    template <class TField>
    void Send(std::string_view node, std::string_view field, typename TField::TArgument value)
    {
        Scene.Field(node, field).Send(TField(std::move(value)));
    }

    TTransformNode& Transform(std::string_view name) { return Scene.Node<TTransformNode>(name); }
    TShape& Shape(size_t index) { return *Scene.Shapes().TraverseList().at(index); }
    TVector3 Center() { return Scene.LocalBoundingBox().Center(); }

    void ExpectWarning(const std::string& text)
    {
        // Takes all the warnings at once and demands exactly one: none, or a second, fails here.
        EXPECT_THAT(Warnings.Take(), testing::ElementsAre(testing::HasSubstr(text)));
    }
};

} // namespace tarn
