/*
 * Describes two sprite sheet formats that share one load function, which reads the bytes into a
 * temporary sheet and returns the X3D graph built from it.
 */
#include "formats/spritesheet/SpriteSheetFormat.h"

#include "formats/spritesheet/SpriteSheet.h"
#include "x3d/graph/RootNode.h"

namespace tarn {
namespace {

TNodePtr<TX3DRootNode> LoadTarnSpriteSheet(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    TTarnSpriteSheet sheet(false);
    sheet.Load(std::move(bytes), baseUrl);
    return sheet.ToX3D(baseUrl);
}

} // namespace

TModelFormat TarnSpriteSheetFormat()
{
    return {.MimeTypes = {"application/x-tarn-sprite-sheet"},
            .FileFilterName = "Tarn Sprite Sheet (*.tarn-sprite-sheet)",
            .Extensions = {".tarn-sprite-sheet"},
            .OnLoad = LoadTarnSpriteSheet};
}

// Sharing the function works because the XML loader itself recognises Starling files, by the MIME
// type of their URL.
TModelFormat StarlingSpriteSheetFormat()
{
    return {.MimeTypes = {"application/x-starling-sprite-sheet"},
            .FileFilterName = "Starling Sprite Sheet (*.starling-xml)",
            .Extensions = {".starling-xml"},
            .OnLoad = LoadTarnSpriteSheet};
}

} // namespace tarn
