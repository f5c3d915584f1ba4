/*
 * Carries out the commands of the Animation menu, each a function that takes the viewer and is
 * found by number in one table. The toggles flip a wish kept in the viewer or an option of the
 * scene, and the two prompts change a number only if the user gives one. Time runs in the scene
 * only while both playing and events are wanted, which UpdateTimePlaying works out anew after
 * either changes.
 */
#include "viewer/MenuCommands.h"
#include "viewer/NumberPrompts.h"
#include "viewer/Viewer.h"
#include "window/Messages.h"
#include "x3d/baking/NodeInterpolator.h"

// The Animation menu: playing, its speed and the events of the model.

namespace tarn {
namespace {

void UpdateTimePlaying(TViewer& viewer)
{
    // The two wishes are kept apart, so switching events off stops the time without forgetting
    // that playing was on; switching them on again resumes it.
    viewer.Scene.TimePlaying = viewer.AnimationTimePlaying && viewer.ProcessEventsWanted;
}

void TogglePlaying(TViewer& viewer)
{
    viewer.AnimationTimePlaying = !viewer.AnimationTimePlaying;
    UpdateTimePlaying(viewer);
}

void ToggleProcessEvents(TViewer& viewer)
{
    viewer.ProcessEventsWanted = !viewer.ProcessEventsWanted;
    UpdateTimePlaying(viewer);
    viewer.Scene.SetProcessEvents(viewer.ProcessEventsWanted);
}

/// Any speed is taken: one below 0 stops the time, as 0 does.
void ChangeTimeSpeed(TViewer& viewer)
{
    // An empty result leaves the speed as it was.
    if (const std::optional<double> speed = MessageInputQuery(
            viewer.Window,
            "Animasyonu yavaşlatmak ya da hızlandırmak için oynatma hızını ayarlayın. Örneğin \"0.5\" animasyonu iki "
            "kat yavaş, \"2.0\" iki kat hızlı oynatır.\n\nNot: \"Pişirilmiş animasyon\" (tarn-anim-frames ya da MD3) "
            "yavaşlatılınca kötü görünebilir; aynı sayıda durağan kare yalnızca daha yavaş oynatılır. Bunu gidermek "
            "için \"Pişirilmiş Animasyon Akıcılığı\" değerini artırıp animasyonu yeniden yükleyin.\n\nYeni oynatma "
            "hızı:",
            viewer.Scene.TimePlayingSpeed, OfferedFloat(viewer.Scene.TimePlayingSpeed), {},
            TurkishNumbersExcept(RefusedBeyondAFloat)))
        viewer.Scene.TimePlayingSpeed = static_cast<float>(*speed);
}

/// Zero bakes the keys alone; below zero is no count of frames.
void ChangeBakedAnimationSmoothness(TViewer& viewer)
{
    // The setting belongs to no single viewer, and setting it here does not touch the animation
    // already loaded.
    if (const std::optional<double> smoothness = MessageInputQuery(
            viewer.Window,
            "Adjust the number of static frames generated when loading a \"baked animation\" (from tarn-anim-frames "
            "or MD3 files). \n\nIncrease this to improve the quality of baked animation (even when it's slowed down "
            "by changing \"playing speed\"). But it costs memory, and the loading time will increase too. Lower this "
            "value to have faster loading, but worse quality.\n\nThis is only applied when loading animation from "
            "file. You can use \"File -> Reopen\" command to apply this to the currently loaded animation.\n\nThis "
            "has no effect on non-baked animations, like played from X3D or Spine JSON.\n\nYeni pişirilmiş animasyon "
            "akıcılığı:",
            BakedAnimationSmoothness, OfferedFloat(BakedAnimationSmoothness), {}, TurkishNumbersExcept(RefusedSize)))
        BakedAnimationSmoothness = static_cast<float>(*smoothness);
}

void ToggleSkinnedAnimationShaders(TViewer& viewer)
{
    TTarnRenderOptions& options = viewer.Scene.RenderOptions();
    options.SetSkinnedAnimationShaders(!options.SkinnedAnimationShaders());
}

// The count is a template argument, so that each instance has the plain signature that the table
// takes.
template <uint32_t Ticks>
void SkipTicks(TViewer& viewer)
{
    viewer.Scene.SetAnimateSkipTicks(Ticks);
}

void ToggleAnimationsPanel(TViewer& viewer)
{
    viewer.AnimationsPanel.Toggle();
}

// The numbers must match those of the menu's items. The last three choose among instances of one
// template: 22810 runs SkipTicks<1>.
constexpr TMenuCommand Commands[] = {
    {220, TogglePlaying},
    {222, ChangeTimeSpeed},
    {223, ChangeBakedAnimationSmoothness},
    {224, ToggleProcessEvents},
    {226, ToggleSkinnedAnimationShaders},
    {230, ToggleAnimationsPanel},
    {22800, SkipTicks<0>},
    {22810, SkipTicks<1>},
    {22820, SkipTicks<2>},
};

} // namespace

std::span<const TMenuCommand> AnimationMenuCommands()
{
    // The span refers to the static table, so it stays valid after the return.
    return Commands;
}

} // namespace tarn
