#pragma once

#include "base/url/FileMonitor.h"
#include "formats/tiled/TiledMapConverter.h"
#include "math/Rectangle.h"
#include "renderer/Scene.h"
#include "scene/export/BuildNode.h"

#include <optional>

namespace tarn {

/// A map of the Tiled editor in a world, shown through its X3D form, in map pixels with y upward. Its tile animations
/// play from the moment it is loaded, and it loads again when its file changes.
class TTarnTiledMap : public TTarnTransform, public TNodeExportable {
    TARN_COMPONENT

    TTarnTiledMap();
    ~TTarnTiledMap() override;

    const std::string& Url() const { return FUrl; }
    /// In design mode a map that cannot be loaded is only reported, and the component stays empty.
    void SetUrl(std::string url);

    /// Only the filtering of the textures; the map is not loaded again.
    bool SmoothScaling() const { return FSmoothScaling; }
    void SetSmoothScaling(bool value);
    bool SmoothScalingSafeBorder() const { return FOptions.SmoothScalingSafeBorder; }
    void SetSmoothScalingSafeBorder(bool value) { ChangeOption(FOptions.SmoothScalingSafeBorder, value); }
    bool ForceTilesetSpacing() const { return FOptions.ForceTilesetSpacing; }
    void SetForceTilesetSpacing(bool value) { ChangeOption(FOptions.ForceTilesetSpacing, value); }
    /// Which of the first 31 layers are shown; later layers always are.
    std::bitset<31> Layers() const { return FOptions.Layers; }
    void SetLayers(std::bitset<31> value) { ChangeOption(FOptions.Layers, value); }
    /// Between consecutive shown layers, along +z.
    float LayersZDistance() const { return FOptions.LayersZDistance; }
    void SetLayersZDistance(float value) { ChangeOption(FOptions.LayersZDistance, value); }

    /// The loaded map; null when there is none. Hiding a layer through its `SetExists` hides it in the scene.
    TTarnTiledMapData* Map() { return FMap ? &*FMap : nullptr; }
    const TTarnTiledMapData* Map() const { return FMap ? &*FMap : nullptr; }
    /// Shows the map as it is now: what was loaded is dropped first, so that on an error nothing is shown.
    void ReloadMap();

    /// Every named animation of the map, looping from its start.
    void PlayAnimations();
    void StopAnimations(bool resetAnimations = false);
    bool HasAnimations() const { return !FScene.AnimationsList().empty(); }

    /// Where the tile of the tileset is drawn, with the tileset's offset, in the component's coordinates.
    /// Raises EError without a map or for a tileset that it does not have.
    TFloatRectangle TileRectangle(TVector2Integer tile, size_t tilesetIndex) const;

    TNodeRef InternalBuildNodeInside() const override;

private:
    template <class T>
    void ChangeOption(T& option, const T& value)
    {
        if (option == value)
            return;
        option = value;
        ReloadMap();
    }

    void ApplySmoothScaling();
    /// As ReloadMap, but an editor gets a warning in place of the error.
    void ReloadReported();

    std::optional<TTarnTiledMapData> FMap;
    std::string FUrl;
    TTiledConversionOptions FOptions;
    bool FSmoothScaling = false;
    /// Not saved: what it shows comes from the URL.
    TTarnScene FScene;
    TUrlMonitoring FUrlMonitoring;
};

} // namespace tarn
