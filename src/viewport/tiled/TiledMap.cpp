/*
 * Loads a Tiled map from a URL and shows it as an X3D scene inside a transform. A new URL leads
 * through ReloadReported to ReloadMap, which reads the file, converts it with FOptions, hands the
 * nodes to FScene and starts the animations. FMap and the scene share layer nodes, so both are
 * replaced together. Smooth scaling bypasses this path and changes only the scene's texture
 * filters.
 */
#include "viewport/tiled/TiledMap.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/url/Uri.h"
#include "scene/time/PlayAnimationParameters.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

namespace tarn {

const TComponentClass& TTarnTiledMap::StaticClass()
{
    using T = TTarnTiledMap;
    static const auto description = DescribeComponent<T, TTarnTransform>({
        Property<&T::Url, &T::SetUrl>("Url").Basic(),
        Property<&T::SmoothScaling, &T::SetSmoothScaling>("SmoothScaling").WithDefault(false).Basic(),
        Property<&T::SmoothScalingSafeBorder, &T::SetSmoothScalingSafeBorder>("SmoothScalingSafeBorder")
            .WithDefault(false)
            .Basic(),
        Property<&T::ForceTilesetSpacing, &T::SetForceTilesetSpacing>("ForceTilesetSpacing").WithDefault(false).Basic(),
        Property<&T::Layers, &T::SetLayers>("Layers").WithDefault(std::bitset<31>().set()).Basic(),
        Property<&T::LayersZDistance, &T::SetLayersZDistance>("LayersZDistance").WithDefault(10),
    });
    return description;
}

TTarnTiledMap::TTarnTiledMap() : FUrlMonitoring(Bind<&TTarnTiledMap::ReloadReported>(this))
{
    FScene.SetTransient();
    Add(FScene);
    // SetSmoothScaling ignores an unchanged value, so the filters for the initial one have to be
    // set here.
    ApplySmoothScaling();
}

TTarnTiledMap::~TTarnTiledMap()
{
    FUrlMonitoring.Finish();
}

void TTarnTiledMap::SetUrl(std::string url)
{
    if (url == FUrl)
        return;
    FUrlMonitoring.ChangeUrl(FUrl, std::move(url));
    // Comes after ChangeUrl because loading reads the address from FUrl.
    ReloadReported();
}

void TTarnTiledMap::SetSmoothScaling(bool value)
{
    if (value == FSmoothScaling)
        return;
    FSmoothScaling = value;
    ApplySmoothScaling();
}

void TTarnTiledMap::ApplySmoothScaling()
{
    FScene.RenderOptions().SetMinificationFilter(FSmoothScaling ? TAutoMinificationFilter::minLinear
                                                                : TAutoMinificationFilter::minNearest);
    FScene.RenderOptions().SetMagnificationFilter(FSmoothScaling ? TAutoMagnificationFilter::magLinear
                                                                 : TAutoMagnificationFilter::magNearest);
}

void TTarnTiledMap::ReloadMap()
{
    FScene.Load(TNodePtr<TX3DRootNode>());
    FMap.reset();
    if (FUrl.empty())
        return;

    // The data stays local until the conversion has succeeded, so an exception in either call
    // leaves FMap empty.
    TTarnTiledMapData map = ReadTiledMap(FUrl);
    TNodePtr<TX3DRootNode> root = ConvertTiledMap(map, FOptions);
    // The layers keep their Switch nodes, which the scene keeps alive.
    FMap = std::move(map);
    FScene.Load(std::move(root));
    PlayAnimations();
}

void TTarnTiledMap::ReloadReported()
{
    try {
        ReloadMap();
    } catch (const std::exception& e) {
        // Outside design mode the same exception goes on to the caller.
        if (!TarnDesignMode())
            throw;
        WritelnWarning("TTarnTiledMap", FormatDot("Failed to load tiledmap \"{}\": {}", UriDisplay(FUrl), e.what()));
    }
}

void TTarnTiledMap::PlayAnimations()
{
    FScene.SetProcessEvents(true);
    for (const TNamedAnimation& animation : FScene.AnimationsList())
        animation.TimeSensor->Start(true, true);
}

// Event processing stays on; only the time sensors stop, and the scene keeps its current pose
// unless a reset is asked for.
void TTarnTiledMap::StopAnimations(bool resetAnimations)
{
    for (const TNamedAnimation& animation : FScene.AnimationsList())
        animation.TimeSensor->Stop();
    if (resetAnimations)
        FScene.ResetAnimationState();
}

TFloatRectangle TTarnTiledMap::TileRectangle(TVector2Integer tile, size_t tilesetIndex) const
{
    if (!FMap || tilesetIndex >= FMap->Tilesets.size())
        throw EError("Invalid tileset index {}", tilesetIndex);
    const TTarnTiledMapData::TTileset& tileset = FMap->Tilesets[tilesetIndex];
    // Tiled counts the offset downward while the map here has y upward, so an offset of (0, 8)
    // lowers the tile by 8. The size returned is the tileset's, which may differ from the grid's.
    const TVector2 offset(float(tileset.TileOffset.X), -float(tileset.TileOffset.Y));
    return FloatRectangle(FMap->TileRenderPosition(tile) + offset, float(tileset.TileWidth), float(tileset.TileHeight));
}

TNodeRef TTarnTiledMap::InternalBuildNodeInside() const
{
    const TX3DRootNode* root = FScene.RootNode();
    // A deep copy lets the receiver change the nodes without touching the displayed scene.
    return root ? TNodeRef(DeepCopy(*root)) : nullptr;
}

} // namespace tarn
