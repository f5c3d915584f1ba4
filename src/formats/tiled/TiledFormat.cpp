#include "formats/tiled/TiledFormat.h"

#include "formats/tiled/TiledMapConverter.h"
#include "x3d/graph/RootNode.h"

namespace tarn {
namespace {

TNodePtr<TX3DRootNode> LoadTiledMap(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    TTarnTiledMapData map = ReadTiledMap(std::move(bytes), baseUrl);
    return ConvertTiledMap(map);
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
