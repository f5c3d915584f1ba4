#pragma once

#include "base/FunctionRef.h"
#include "base/text/StringMap.h"
#include "scene/time/PlayAnimationParameters.h"
#include "x3d/fields/PartialSend.h"
#include "x3d/fields/X3DTime.h"

#include <optional>
#include <span>

namespace tarn {

class TTimeDependentFunctionality;
class TX3DEvent;
class TX3DRootNode;

/// The named animations of a scene, and the playing of one at a time. A request waits for the next time step.
class TAnimations {
public:
    explicit TAnimations(TTarnSceneCore& scene) : FScene(scene) {}

    /// Lists the animations of a graph whose nodes are registered, and remembers the values of the fields they drive.
    void Collect(const TX3DRootNode& root);

    /// Forgets all, and stops nothing.
    void Clear();

    std::span<const TNamedAnimation> List() const { return FList; }
    TTimeSensorNode* Find(std::string_view name) const;

    TTimeSensorNode* Current() const { return FCurrent; }
    bool IsPlaying() const { return FPlaying.Sensor != nullptr; }

    bool Play(const TPlayAnimationParameters& parameters);
    void Stop(bool disableStopNotification);

    /// Carries out the request that waits. Tells whether that started another animation than was playing.
    bool StartRequested();

    /// Runs `sendEvents`, the time step of one node. While that node is the animation which is fading in, its values
    /// are blended with those of the one before it.
    void WithTransition(TTimeDependentFunctionality& clock, TFunctionRef<void()> sendEvents);

    void ResetState();
    void ForcePose(TTimeSensorNode& sensor, double timeInAnimation, bool loop, bool forward);
    void ForceInitialPose();

private:
    struct TRequest {
        /// Null asks to stop.
        TTimeSensorNode* Sensor = nullptr;
        TPlayAnimationParameters Parameters = {};
    };

    struct TPlaying {
        TTimeSensorNode* Sensor = nullptr;
        double StartTime = 0;
        double TransitionDuration = 0;
        TStopAnimationEvent StopNotification = {};
    };

    /// An animation as it was when another took its place.
    struct TReplaced {
        TTimeSensorNode* Sensor = nullptr;
        bool Loop = false;
        bool Forward = true;
        double TimeInAnimation = 0;
    };

    void Add(const std::string& name, TTimeSensorNode& sensor);
    bool ApplyRequestNow();
    void Begin(TRequest request);
    void End(TTimeSensorNode& sensor);
    void NotifyOfStop();
    void IsActiveReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time);
    void SendPrevious(double sinceStart, float weight);

    TTarnSceneCore& FScene;
    std::vector<TNamedAnimation> FList;
    TStringMap<size_t> FIndexes;
    std::vector<TX3DField*> FAffectedFields;

    TTimeSensorNode* FCurrent = nullptr;
    std::optional<TRequest> FRequest;
    TPlaying FPlaying;
    TReplaced FPrevious;
    TPartialSend FPartialSend;
};

} // namespace tarn
