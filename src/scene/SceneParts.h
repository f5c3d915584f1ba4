#pragma once

#include "base/SaidOnce.h"
#include "scene/ExposedTransforms.h"
#include "scene/SceneScripts.h"
#include "scene/SceneSource.h"
#include "scene/bindables/BindableStack.h"
#include "scene/bindables/Viewpoints.h"
#include "scene/building/GeneratedTextures.h"
#include "scene/building/SceneLights.h"
#include "scene/building/SceneNodes.h"
#include "scene/building/SceneTotals.h"
#include "scene/changes/ChangeSchedule.h"
#include "scene/changes/TextureUsers.h"
#include "scene/changes/TransformationQueue.h"
#include "scene/sensors/CameraSensors.h"
#include "scene/sensors/PointingDevice.h"
#include "scene/sensors/VisibilitySensors.h"
#include "scene/shadows/SceneShadowVolumes.h"
#include "scene/spatial/SceneSpatial.h"
#include "scene/time/Animations.h"
#include "scene/time/SceneClock.h"

#include <memory>
#include <unordered_map>

namespace tarn {

class TAbstractGeometryNode;
struct TGeometryProxy;

/// The proxies that the shapes of one geometry share, by the geometry. Each lives while a shape holds it.
using TSharedProxies = std::unordered_map<const TAbstractGeometryNode*, std::weak_ptr<TGeometryProxy>>;

/// The collaborators of one `TTarnSceneCore`, each with its own state. For this layer only: others ask the scene.
struct TSceneParts {
    explicit TSceneParts(TTarnSceneCore& scene)
        : Source(scene), Nodes(scene), Transformations(scene), Clock(scene), Animations(scene), Scripts(scene),
          Stacks(scene), Viewpoints(scene), PointingDevice(scene), CameraSensors(scene), ExposedTransforms(scene),
          Spatial(scene), ShadowVolumes(scene)
    {}

    TSceneSource Source;
    TSceneNodes Nodes;
    TSceneLights Lights;
    TGeneratedTextureList GeneratedTextures;
    TX3DNodeList ScreenEffects;
    TSceneTotals Totals;
    TSharedProxies SharedProxies;

    TChangeSchedule Schedule;
    TTransformationQueue Transformations;
    TTextureUsers TextureUsers;

    TSceneClock Clock;
    TAnimations Animations;
    TStringMap<TCompiledScriptHandler> CompiledScripts;
    TSceneScripts Scripts;

    TBindableStacks Stacks;
    TViewpoints Viewpoints;

    TPointingDevice PointingDevice;
    TCameraSensors CameraSensors;
    TVisibilitySensors VisibilitySensors;

    TExposedTransforms ExposedTransforms;
    TSceneSpatial Spatial;
    TSceneShadowVolumes ShadowVolumes;
    /// Said once for each model.
    TSaidOnceEach<std::string> ShadowLightsPastTheBound;
};

} // namespace tarn
