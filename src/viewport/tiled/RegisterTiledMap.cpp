/*
 * Adds the map control and the map transform to the component registry, the control through a full
 * descriptor because its entry also carries the deprecated mark.
 */
#include "viewport/tiled/RegisterTiledMap.h"

#include "base/component/ComponentRegistry.h"
#include "viewport/tiled/TiledMap.h"
#include "viewport/tiled/TiledMapControl.h"

namespace tarn {

void RegisterTiledMap()
{
    RegisterSerializableComponent({.ComponentClass = &TTarnTiledMapControl::StaticClass(),
                                   .Caption = {"Tiled Map Control"},
                                   .IsDeprecated = true});
    RegisterSerializableComponent<TTarnTiledMap>("Tiled Map");
}

} // namespace tarn
