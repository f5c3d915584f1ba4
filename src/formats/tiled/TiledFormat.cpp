#include "formats/tiled/TiledFormat.h"

#include "formats/tiled/TiledMapConverter.h"
#include "x3d/graph/RootNode.h"

namespace tarn {
namespace {

TNodePtr<TX3DRootNode> LoadTiledMap(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    TTarnTiledMapData map = ReadTiledMap(std::move(bytes), baseUrl);
    // A model's textures are filtered as the render options say, smoothly unless the user asks otherwise: only the
    // safe border keeps the sampling of each tile inside its own rectangle of the tileset, at every zoom.
    return ConvertTiledMap(map, {.SmoothScalingSafeBorder = true, .FlatView = true});
}

} // namespace

TModelFormat TiledFormat()
{
    return {.MimeTypes = {"application/x-tiled-map"},
            .FileFilterName = "Tiled Map (*.tmx)",
            .Extensions = {".tmx"},
            .OnLoad = LoadTiledMap};
}

} // namespace tarn
