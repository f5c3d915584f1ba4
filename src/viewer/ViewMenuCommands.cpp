/*
 * Ties the command numbers of the View menu to functions that change how the viewer draws. A table
 * built at compile time pairs each number with a function taking the viewer, and ViewMenuCommands
 * hands it out. Some functions write to the main scene's render options, others to Display or to
 * the viewports themselves. Settings kept in Display that viewports need are changed there first
 * and then copied to the main and extra viewports by ApplyDisplayOptions.
 */
#include "formats/gltf/GltfFormat.h"
#include "glbase/GLFeatures.h"
#include "glbase/RenderContext.h"
#include "glbase/RenderOptions.h"
#include "viewer/MenuCommands.h"
#include "viewer/NumberPrompts.h"
#include "viewer/Viewer.h"
#include "window/Messages.h"
#include "window/menu/MenuItem.h"

// The View menu: how the model is drawn.

namespace tarn {
namespace {

// The viewer keeps one scene for its whole life and a load replaces only its root node, so these
// options are not tied to one model.
TTarnRenderOptions& Options(TViewer& viewer)
{
    return viewer.Scene.RenderOptions();
}

void ToggleBBox(TViewer& viewer)
{
    viewer.Display.ShowBBox = !viewer.Display.ShowBBox;
}

void ToggleStatus(TViewer& viewer)
{
    viewer.Interface.SetShowStatus(!viewer.Interface.ShowStatus());
}

void ToggleDynamicBatching(TViewer& viewer)
{
    viewer.MainViewport.SetDynamicBatching(!viewer.MainViewport.DynamicBatching());
}

void ToggleBlending(TViewer& viewer)
{
    Options(viewer).SetBlending(!Options(viewer).Blending());
}

void ToggleOcclusionSort(TViewer& viewer)
{
    TShapeSort& sort = viewer.MainViewport.OcclusionSort;
    // A two-way switch: from sortAuto it goes to sort3D, and from whatever else is set it returns
    // to sortAuto.
    sort = sort == TShapeSort::sortAuto ? TShapeSort::sort3D : TShapeSort::sortAuto;
}

void ToggleOcclusionCulling(TViewer& viewer)
{
    viewer.MainViewport.SetOcclusionCulling(!viewer.MainViewport.OcclusionCulling());
}

/// A render option of the main scene that a check item stands for.
template <bool (TTarnRenderOptions::*Get)() const, void (TTarnRenderOptions::*Set)(bool)>
void ToggleOption(TViewer& viewer)
{
    // The getter and setter are template arguments rather than captured values, so each instance
    // is a plain function that fits in the command table. Both must name the same option, or the
    // item would set one from the state of another.
    TTarnRenderOptions& options = Options(viewer);
    (options.*Set)(!(options.*Get)());
}

void ToggleHeadlight(TViewer& viewer)
{
    viewer.Scene.SetHeadlightOn(!viewer.Scene.HeadlightOn());
}

void ChangeLightModelAmbient(TViewer& viewer)
{
    // The colour belongs to the OpenGL context, which only an open window has.
    if (!RenderContext)
        return;
    // The dialog starts from the present colour. No answer leaves that colour as it was.
    if (const auto color = viewer.Window.ColorDialog(RenderContext->GlobalAmbient()))
        RenderContext->SetGlobalAmbient(*color);
}

/// A shape lit by no light at all would be drawn as if unlit, whatever the scene's lights.
void ChangeMaxLights(TViewer& viewer)
{
    // The present limit is offered as the starting value, and nothing is written unless a number
    // comes back.
    if (const auto count = MessageInputQueryCardinal(
            viewer.Window, "Azami ışık sayısı (tek bir şekli etkileyebilecek):", Options(viewer).MaxLightsPerShape(),
            {}, TurkishCountOf("ışık")))
        Options(viewer).SetMaxLightsPerShape(*count);
}

void ToggleFrustum(TViewer& viewer)
{
    viewer.Display.ShowFrustum = !viewer.Display.ShowFrustum;
}

void ToggleFrustumAlwaysVisible(TViewer& viewer)
{
    viewer.Display.ShowFrustumAlwaysVisible = !viewer.Display.ShowFrustumAlwaysVisible;
}

/// Every viewport draws with the display options.
void ApplyDisplayOptions(TViewer& viewer)
{
    // The main viewport is not among the extra ones, so it is handled by itself.
    viewer.Display.ApplyTo(viewer.MainViewport);
    for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : viewer.Viewports.Extra())
        viewer.Display.ApplyTo(*extra);
}

void SetFillMode(TViewer& viewer, size_t mode)
{
    // Display has to hold the new mode before ApplyDisplayOptions runs, since that copies whatever
    // Display holds at the time.
    viewer.Display.SetFillMode(mode, Options(viewer));
    ApplyDisplayOptions(viewer);
}

void NextFillMode(TViewer& viewer)
{
    // The remainder wraps the last mode round to the first: with 4 modes, 3 is followed by (3 + 1)
    // % 4 = 0.
    const size_t mode = (viewer.Display.FillMode() + 1) % FillModesCount;
    SetFillMode(viewer, mode);
    // This command is not the radio item of the mode it arrives at, so that item has to be checked
    // by hand. The entry may be null, and then only the drawing changes.
    if (TMenuItemRadio* item = viewer.Display.FillModesMenu[mode])
        item->SetChecked(true);
}

/// The check item of the whole tree follows the display, which stepping through the levels turns off.
template <TOctreeDisplays::TKind Kind, void (TOctreeDisplay::*Change)()>
void ChangeOctreeDisplay(TViewer& viewer)
{
    // Kind picks the display at compile time, and Change is the one step to take on it.
    TOctreeDisplay& display = viewer.Visualizations.Octrees.Displays[Kind];
    (display.*Change)();
    // Set from the state after the change, not flipped, so the check is right whichever of the
    // three commands ran. The item may be null.
    if (TMenuItemChecked* item = viewer.MenuItems.OctreeWhole[Kind])
        item->SetChecked(display.Whole);
}

template <TOctreeDisplays::TKind Kind, int Base>
constexpr std::array<TMenuCommand, 3> OctreeDisplayCommands()
{
    // Three numbers in a row from Base: 97 switches the whole tree, 98 goes a level deeper and 99
    // a level back. Two bases must therefore lie at least 3 apart.
    return {{{Base, ChangeOctreeDisplay<Kind, &TOctreeDisplay::ToggleWhole>},
             {Base + 1, ChangeOctreeDisplay<Kind, &TOctreeDisplay::IncDepth>},
             {Base + 2, ChangeOctreeDisplay<Kind, &TOctreeDisplay::DecDepth>}}};
}

void ToggleShadowMaps(TViewer& viewer)
{
    viewer.Scene.SetShadowMaps(!viewer.Scene.ShadowMaps());
}

/// A shadow map is a square texture, whose side the driver bounds.
void ChangeShadowMapsDefaultSize(TViewer& viewer)
{
    // When GLFeatures is null, 0 is passed on as the largest size.
    const uint32_t largest = GLFeatures ? GLFeatures->MaxTextureSize : 0;
    if (const auto size =
            MessageInputQueryCardinal(viewer.Window, "Varsayılan gölge haritası boyutu:\n(2'nin kuvveti olmalı)",
                                      viewer.Scene.ShadowMapsDefaultSize(), {}, TurkishSizesUpTo(largest, true)))
        viewer.Scene.SetShadowMapsDefaultSize(*size);
}

void ToggleShadowVolumes(TViewer& viewer)
{
    // The flag is changed before the copying, so that all viewports receive the new value.
    viewer.Display.ShadowVolumesEnabled = !viewer.Display.ShadowVolumesEnabled;
    ApplyDisplayOptions(viewer);
}

void ToggleDrawShadowVolumes(TViewer& viewer)
{
    viewer.Display.DrawShadowVolumes = !viewer.Display.DrawShadowVolumes;
    ApplyDisplayOptions(viewer);
}

/// Every viewport flips its own setting.
template <bool (TTarnViewport::*Get)() const, void (TTarnViewport::*Set)(bool)>
void SwitchInViewports(TViewer& viewer)
{
    // Each viewport is set to the opposite of its own state, not to a common one: with the main
    // viewport on and an extra one off, the main goes off and the extra goes on.
    const auto flip = [](TTarnViewport& viewport) { (viewport.*Set)(!(viewport.*Get)()); };
    flip(viewer.MainViewport);
    for (const std::unique_ptr<TTarnAutoNavigationViewport>& extra : viewer.Viewports.Extra())
        flip(*extra);
}

void ApplyScreenEffects(TViewer& viewer)
{
    // Effects are applied per viewport number: 0 is the main viewport, and the extra one at index
    // i is number i + 1, so the first extra is 1. Other users of these numbers must count the same
    // way.
    viewer.ScreenEffects.ActiveEffectsApply(viewer.MainViewport, 0);
    for (size_t i = 0; i < viewer.Viewports.Extra().size(); ++i)
        viewer.ScreenEffects.ActiveEffectsApply(*viewer.Viewports.Extra()[i], i + 1);
    // The viewer turns automatic redisplay off, so a new frame has to be asked for.
    viewer.Window.Invalidate();
}

void ToggleGltfPhong(TViewer&)
{
    // A program-wide flag, not part of the viewer; the unused parameter is there to fit the table.
    GltfMaterialsAsPhong = !GltfMaterialsAsPhong;
}

// Single numbers come first, then the octree triples, then ranges in which one function serves
// consecutive numbers and is told the place within the range: 502 asks for fill mode 2. A new
// number must stay out of the ranges, such as 1100 to 1105.
constexpr auto Commands = JoinCommands(
    std::to_array<TMenuCommand>({
        {82, ToggleBBox},
        {83, ToggleDynamicBatching},
        {86, ToggleBlending},
        {87, ToggleOcclusionSort},
        {88, ToggleOcclusionCulling},
        {91, ToggleOption<&TTarnRenderOptions::Lighting, &TTarnRenderOptions::SetLighting>},
        {92, ToggleHeadlight},
        {93, ToggleOption<&TTarnRenderOptions::ReceiveSceneLights, &TTarnRenderOptions::SetReceiveSceneLights>},
        {94, ToggleOption<&TTarnRenderOptions::Textures, &TTarnRenderOptions::SetTextures>},
        {95, ChangeLightModelAmbient},
        {96, ToggleFrustum},
        {122, ToggleStatus},
        {180, ToggleFrustumAlwaysVisible},
        {340, SwitchInViewports<&TTarnViewport::ScreenSpaceAmbientOcclusion,
                                &TTarnViewport::SetScreenSpaceAmbientOcclusion>},
        {342, SwitchInViewports<&TTarnViewport::ScreenSpaceReflections, &TTarnViewport::SetScreenSpaceReflections>},
        {350, ApplyScreenEffects},
        {520, NextFillMode},
        {750, ToggleShadowVolumes},
        {760, ToggleDrawShadowVolumes},
        {940, ChangeMaxLights},
        {950, ToggleOption<&TTarnRenderOptions::RobustNegativeScale, &TTarnRenderOptions::SetRobustNegativeScale>},
        {3500, ToggleShadowMaps},
        {3530, ChangeShadowMapsDefaultSize},
        {4000, ToggleOption<&TTarnRenderOptions::PhongShading, &TTarnRenderOptions::SetPhongShading>},
        {5200, ToggleGltfPhong},
    }),
    OctreeDisplayCommands<TOctreeDisplays::Triangles, 97>(),
    OctreeDisplayCommands<TOctreeDisplays::VisibleShapes, 190>(),
    OctreeDisplayCommands<TOctreeDisplays::CollidableShapes, 195>(),
    CommandRange<500, FillModesCount>([](TViewer& viewer, int mode) { SetFillMode(viewer, mode); }),
    CommandRange<1100, 6>([](TViewer& viewer, int filter) {
        // The place in the range is cast straight to the enumeration, so the order of the
        // enumerators and of the menu numbers must agree. The same holds for the ranges below.
        viewer.Display.SetMinificationFilter(static_cast<TAutoMinificationFilter>(filter), Options(viewer));
    }),
    CommandRange<1200, 2>([](TViewer& viewer, int filter) {
        viewer.Display.SetMagnificationFilter(static_cast<TAutoMagnificationFilter>(filter), Options(viewer));
    }),
    CommandRange<1400, 5>(
        [](TViewer& viewer, int value) { Options(viewer).SetBumpMapping(static_cast<TBumpMapping>(value)); }),
    CommandRange<3510, 5>(
        [](TViewer& viewer, int value) { Options(viewer).SetShadowSampling(static_cast<TShadowSampling>(value)); }),
    CommandRange<5000, 3>([](TViewer&, int value) { ColorSpace = static_cast<TColorSpace>(value); }),
    CommandRange<5100, 4>([](TViewer&, int value) { ToneMapping = static_cast<TToneMapping>(value); }));

} // namespace

std::span<const TMenuCommand> ViewMenuCommands()
{
    // The table has static storage, so the span stays valid while the program runs.
    return Commands;
}

} // namespace tarn
