#pragma once

#include <functional>
#include <string>

namespace tarn {

class TTarnSceneCore;
class TTimeSensorNode;

using TStopAnimationEvent = std::function<void(TTarnSceneCore& scene, TTimeSensorNode& animation)>;

struct TPlayAnimationParameters {
    std::string Name = {};
    bool Loop = false;
    bool Forward = true;
    /// Called once, when the animation ends or another takes its place.
    TStopAnimationEvent StopNotification = {};
    /// Seconds during which the previous animation fades into this one.
    double TransitionDuration = 0;
    /// Seconds into the animation at which it starts.
    double InitialTime = 0;
};

struct TNamedAnimation {
    std::string Name;
    TTimeSensorNode* TimeSensor;
};

} // namespace tarn
