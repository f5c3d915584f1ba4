/*
 * Registers the viewport components with their captions, then the navigations and tiled maps, and
 * sets up the warmup cache and the inspector factory.
 */
#include "viewport/Register.h"

#include "base/component/ComponentRegistry.h"
#include "ui/container/InputInspector.h"
#include "viewport/SceneManager.h"
#include "viewport/Viewport.h"
#include "viewport/WarmupScenes.h"
#include "viewport/inspector/Inspector.h"
#include "viewport/navigation/RegisterNavigation.h"
#include "viewport/tiled/RegisterTiledMap.h"

#include <utility>

namespace tarn {

void RegisterViewport()
{
    static bool registered = false;
    // The exchange returns the old value: false on the first call, which goes on, and true on
    // later ones, which return before registering anything twice.
    if (std::exchange(registered, true))
        return;

    Input_Interact();
    // One class is registered under two captions; only OnCreate differs, filling the new viewport
    // with 3D or 2D children.
    RegisterSerializableComponent(
        {.ComponentClass = &TTarnViewport::StaticClass(),
         .Caption = {"Viewport (3D)"},
         .OnCreate = [](TTarnComponent& made) { static_cast<TTarnViewport&>(made).SetupChildren3D(); }});
    RegisterSerializableComponent(
        {.ComponentClass = &TTarnViewport::StaticClass(),
         .Caption = {"Viewport (2D)"},
         .OnCreate = [](TTarnComponent& made) { static_cast<TTarnViewport&>(made).SetupChildren2D(); }});
    RegisterSerializableComponent(
        {.ComponentClass = &TTarnSceneManager::StaticClass(), .Caption = {"Scene Manager"}, .IsDeprecated = true});
    RegisterNavigation();
    RegisterTiledMap();
    InitializeWarmupCache();
    OnCreateInspector = [] { return std::make_unique<TTarnInspector>(); };
}

} // namespace tarn
