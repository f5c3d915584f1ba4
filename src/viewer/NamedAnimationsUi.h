#pragma once

#include "ui/controls/Button.h"
#include "ui/controls/PackedGroup.h"

namespace tarn {

class TTarnLabel;
class TTarnSceneCore;
class TTarnScrollView;
class TTimeSensorNode;
class TX3DNode;

/// How the panel plays animations. They outlive the panels, one of which is made for each model.
struct TNamedAnimationsSettings {
    bool Loop = true;
    bool Forward = true;
    /// Clicks start and stop animations side by side, rather than put one in the place of another.
    bool MultipleAnimations = false;
    /// Seconds in which one animation fades into the next.
    float TransitionDuration = 0;
};

/// The button of one animation: it shows itself pressed while its TimeSensor plays, and goes when that node is freed.
class TButtonAnimation : public TTarnButton {
public:
    /// The name is the animation's whole name; the caption may be shorter.
    TButtonAnimation(std::string animationName, TTimeSensorNode* timeSensor);
    ~TButtonAnimation() override;

    /// Not owned; null once freed.
    TTimeSensorNode* TimeSensor() const { return FTimeSensor; }
    void SetTimeSensor(TTimeSensorNode* timeSensor);

    const std::string AnimationName;

private:
    void TimeSensorFreed(TX3DNode&);

    TTimeSensorNode* FTimeSensor = nullptr;
};

/// A framed column that lists the named animations of a scene, plays one on a click, and sets how they play: looping,
/// direction, several at once, the transition time and the speed of the scene's time. Without a scene it is empty.
/// It owns its controls.
class TNamedAnimationsUi : public TTarnVerticalGroup {
public:
    /// Neither is owned. The settings, which the panel changes, must outlive it; so must the scene.
    TNamedAnimationsUi(TTarnSceneCore* scene, TNamedAnimationsSettings& settings);

    TTarnSceneCore* Scene() const { return FScene; }

    /// The list of buttons, and the label of the animation that plays; null while the scene has no animation.
    TTarnScrollView* AnimationsScrollView() const { return FAnimationsScrollView; }
    TTarnVerticalGroup* AnimationsScrollGroup() const { return FAnimationsScrollGroup; }
    TTarnLabel* LabelCurrentAnimation() const { return FLabelCurrentAnimation; }

    void Update(float secondsPassed, bool& handleInput) override;
    void Resize() override;

private:
    void AddSettings();
    void AddAnimations();
    void Play(const TButtonAnimation& button);

    TTarnSceneCore* FScene;
    TNamedAnimationsSettings& FSettings;
    TTarnScrollView* FAnimationsScrollView = nullptr;
    TTarnVerticalGroup* FAnimationsScrollGroup = nullptr;
    TTarnLabel* FLabelCurrentAnimation = nullptr;
};

} // namespace tarn
