/*
 * Fills a panel with the settings for playing, one button for each named animation of a scene, and
 * a label for the one that plays. The constructor adds all controls once, so a panel serves one
 * scene; Update then refreshes the label and the pressed buttons each frame, and Resize limits the
 * height of the list. Checkboxes and sliders write straight into the settings and the scene, and
 * Play reads them at the click. Each button watches its time sensor node and frees itself when the
 * node goes.
 */
#include "viewer/NamedAnimationsUi.h"

#include "base/Log.h"
#include "base/text/Format.h"
#include "scene/SceneCore.h"
#include "scene/time/PlayAnimationParameters.h"
#include "ui/controls/Checkbox.h"
#include "ui/controls/Label.h"
#include "ui/controls/ScrollView.h"
#include "ui/controls/Sliders.h"
#include "viewer/Captions.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <algorithm>

namespace tarn {
namespace {

/// The list of buttons takes what the window leaves below the controls above it, in units.
constexpr float HeightAboveList = 470;

} // namespace

TButtonAnimation::TButtonAnimation(std::string animationName, TTimeSensorNode* timeSensor)
    : AnimationName(std::move(animationName))
{
    SetTimeSensor(timeSensor);
}

// Takes the notification back, so that a node which outlives the button does not call into it.
TButtonAnimation::~TButtonAnimation()
{
    SetTimeSensor(nullptr);
}

// Moves the notification from the old node to the new one; either may be null. Setting the same
// node again removes and adds it, which leaves one notification, not two.
void TButtonAnimation::SetTimeSensor(TTimeSensorNode* timeSensor)
{
    // Made anew on each call, so removal depends on two bindings of the same method and object
    // comparing equal.
    const auto freed = Bind<&TButtonAnimation::TimeSensorFreed>(this);
    if (FTimeSensor)
        FTimeSensor->RemoveDestructionNotification(freed);
    FTimeSensor = timeSensor;
    if (FTimeSensor)
        FTimeSensor->AddDestructionNotification(freed);
}

void TButtonAnimation::TimeSensorFreed(TX3DNode&)
{
    // Cleared before Free, because the destructor calls SetTimeSensor, which would otherwise turn
    // to the node that is just being destroyed. The button must not be used after Free.
    FTimeSensor = nullptr;
    Free();
}

TNamedAnimationsUi::TNamedAnimationsUi(TTarnSceneCore* scene, TNamedAnimationsSettings& settings)
    : FScene(scene), FSettings(settings)
{
    SetFrame(true);
    SetPadding(10);
    SetSpacing(4);
    // Without a scene the panel stays an empty frame, and the pointers to the list and the label
    // stay null.
    if (!FScene)
        return;
    AddSettings();
    AddAnimations();
}

void TNamedAnimationsUi::AddSettings()
{
    const auto checkbox = [this](const std::string& caption, bool& setting,
                                 std::function<void(TTimeSensorNode&)> apply) {
        auto& box = Create<TTarnCheckbox>();
        box.SetCaption(caption);
        box.SetChecked(setting);
        box.SetTextColor(White);
        box.SetCheckboxColor(White);
        // Stores the setting for later plays, then applies it to the current animation if there is
        // one. Others that run side by side keep what they were started with. An empty apply means
        // the setting matters only at the next click.
        box.OnChange = [this, &box, &setting, apply = std::move(apply)](TTarnUserInterface&) {
            setting = box.Checked();
            if (TTimeSensorNode* current = FScene->CurrentAnimation(); current && apply)
                apply(*current);
        };
        InsertFront(box);
    };
    checkbox("Döngü", FSettings.Loop, [this](TTimeSensorNode& sensor) { sensor.SetLoop(FSettings.Loop); });
    checkbox("İleri", FSettings.Forward,
             [this](TTimeSensorNode& sensor) { sensor.SetFractionIncreasing(FSettings.Forward); });
    checkbox("Aynı Anda Birden Çok Animasyon", FSettings.MultipleAnimations, nullptr);

    const auto sliderRow = [this](std::string_view caption, float& value, float max) {
        auto& row = Create<TTarnHorizontalGroup>();
        row.SetSpacing(10);
        auto& label = Create<TTarnLabel>();
        label.SetCaption(caption);
        label.SetColor(White);
        row.InsertFront(label);
        // The slider works on the variable itself through the pointer, which is why the settings
        // and the scene must outlive the panel.
        row.InsertFront(Create<TTarnFloatSlider>(&value, 0.0f, max));
        InsertFront(row);
    };
    sliderRow("Geçiş:", FSettings.TransitionDuration, 5);
    // This one belongs to the scene, not to the settings, so it is not carried over to the panel
    // of the next model.
    sliderRow("Oynatma Hızı:", FScene->TimePlayingSpeed, 10);
}

// The count is shown even when it is 0; the list, the two buttons and the label follow only if
// there is something to play.
void TNamedAnimationsUi::AddAnimations()
{
    const auto spacer = [this] {
        auto& made = Create<TTarnUserInterface>();
        made.SetHeight(10);
        InsertFront(made);
    };
    const auto label = [this](std::string_view caption) -> TTarnLabel& {
        auto& made = Create<TTarnLabel>();
        made.SetCaption(caption);
        made.SetColor(White);
        InsertFront(made);
        return made;
    };

    spacer();
    const std::span<const TNamedAnimation> animations = FScene->AnimationsList();
    label(FormatDot("{} Animasyon", animations.size()));
    if (animations.empty())
        return;

    FAnimationsScrollView = &Create<TTarnScrollView>();
    InsertFront(*FAnimationsScrollView);
    FAnimationsScrollGroup = &Create<TTarnVerticalGroup>();
    FAnimationsScrollGroup->SetSpacing(Spacing());
    FAnimationsScrollView->ScrollArea().InsertFront(*FAnimationsScrollGroup);
    for (const TNamedAnimation& animation : animations) {
        // The button gets the whole name, as Play looks the animation up by it; only the caption
        // is cut.
        auto& button = Create<TButtonAnimation>(animation.Name, animation.TimeSensor);
        // An animation "Walk" of 1.5 seconds is captioned "Walk (1.50)".
        button.SetCaption(
            FormatDot("{} ({:.2f})", SForCaption(animation.Name, 50), FScene->AnimationDuration(animation.Name)));
        button.OnClick = [this, &button](TTarnUserInterface&) { Play(button); };
        FAnimationsScrollGroup->InsertFront(button);
    }

    spacer();
    const auto button = [this](const std::string& caption, std::function<void()> click) {
        auto& made = Create<TTarnButton>();
        made.SetCaption(caption);
        made.OnClick = [click = std::move(click)](TTarnUserInterface&) { click(); };
        InsertFront(made);
    };
    button("Animasyonu Durdur", [this] { FScene->StopAnimation(); });
    button("Animasyon Durumunu Sıfırla", [this] { FScene->ResetAnimationState(); });
    FLabelCurrentAnimation = &label("Geçerli:");
    // Hidden until Update finds an animation that plays.
    FLabelCurrentAnimation->SetExists(false);
}

void TNamedAnimationsUi::Play(const TButtonAnimation& button)
{
    // Works on the button's own sensor and leaves the others running: a click stops an active one
    // and starts an idle one. A button without a sensor does nothing. The transition time has no
    // part in this.
    if (FSettings.MultipleAnimations) {
        if (TTimeSensorNode* sensor = button.TimeSensor(); sensor && sensor->IsActive())
            sensor->Stop();
        else if (sensor)
            sensor->Start(FSettings.Loop, FSettings.Forward);
        return;
    }

    // The list was made when the panel was, so the scene is asked again whether it still has the
    // name.
    if (!FScene->HasAnimation(button.AnimationName)) {
        WritelnWarning("Named Animations", "Animation \"{}\" no longer exists, it was removed from scene since loading",
                       button.AnimationName);
        return;
    }
    // Goes through the scene, which puts this animation in the place of the current one and fades
    // over TransitionDuration seconds.
    FScene->PlayAnimation({.Name = button.AnimationName,
                           .Loop = FSettings.Loop,
                           .Forward = FSettings.Forward,
                           .TransitionDuration = FSettings.TransitionDuration});
}

void TNamedAnimationsUi::Update(float secondsPassed, bool& handleInput)
{
    TTarnVerticalGroup::Update(secondsPassed, handleInput);
    if (FLabelCurrentAnimation) {
        // Asked anew each frame and not kept, since the node may be freed between frames.
        const TTimeSensorNode* current = FScene->CurrentAnimation();
        FLabelCurrentAnimation->SetExists(current != nullptr);
        if (current)
            FLabelCurrentAnimation->SetCaption(FormatDot("Geçerli:\n{}\n{:.2f} / {:.2f}", current->X3DName(),
                                                         current->ElapsedTimeInCycle(), current->CycleInterval()));
    }
    // The pressed look is taken from the sensors, not from clicks, so an animation that ends by
    // itself releases its button. With several playing, several buttons are pressed.
    if (FAnimationsScrollGroup)
        for (TTarnUserInterface* control : FAnimationsScrollGroup->Controls())
            if (auto* button = dynamic_cast<TButtonAnimation*>(control))
                button->SetPressed(button->TimeSensor() && button->TimeSensor()->IsActive());
}

void TNamedAnimationsUi::Resize()
{
    TTarnVerticalGroup::Resize();
    if (!FAnimationsScrollView)
        return;
    // Room for the scroll bar is added to the width of the buttons, so that it does not cover
    // them.
    FAnimationsScrollView->SetWidth(FAnimationsScrollGroup->EffectiveWidth() +
                                    FAnimationsScrollView->EffectiveScrollBarWidth());
    // The container's height is divided by the scale to get units: 1080 at a scale of 1.5 gives
    // 720, which leaves 250 for the list. Longer lists scroll and shorter ones take just their
    // height. A height of 600 at that scale would give -70, which the outer max turns into 0.
    const float room = static_cast<float>(ContainerHeight()) / UIScale() - HeightAboveList;
    FAnimationsScrollView->SetHeight(std::max(std::min(FAnimationsScrollGroup->EffectiveHeight(), room), 0.0f));
}

} // namespace tarn
