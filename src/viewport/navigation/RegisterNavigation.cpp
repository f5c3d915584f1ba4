/*
 * Registers the navigation components under their captions for designs, with one class entered
 * twice.
 */
#include "viewport/navigation/RegisterNavigation.h"

#include "base/component/ComponentRegistry.h"
#include "viewport/navigation/Navigation2D.h"
#include "viewport/navigation/TouchNavigation.h"
#include "viewport/navigation/WalkNavigation.h"

namespace tarn {

void RegisterNavigation()
{
    // Walk and fly share a class, so this entry carries a function that turns gravity off. Its
    // cast relies on receiving an instance of the class named in the same entry.
    RegisterSerializableComponent(
        {&TTarnWalkNavigation::StaticClass(),
         {"Navigation", "Fly (Walk with Gravity=false)"},
         [](TTarnComponent& made) { static_cast<TTarnWalkNavigation&>(made).SetGravity(false); }});
    RegisterSerializableComponent<TTarnWalkNavigation>("Navigation", "Walk");
    RegisterSerializableComponent<TTarnExamineNavigation>("Navigation", "Examine");
    RegisterSerializableComponent<TTarn2DNavigation>("Navigation", "2D");
    RegisterSerializableComponent<TTarnTouchNavigation>("Touch Navigation");
}

} // namespace tarn
