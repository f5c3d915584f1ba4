#pragma once

#include "base/component/Component.h"
#include "renderer/pipeline/ShadowMapPrograms.h"
#include "renderer/pipeline/ShapeFog.h"
#include "renderer/pipeline/TextureMatrices.h"
#include "renderer/shaders/LightsRenderer.h"
#include "renderer/shaders/Shader.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace tarn {

class TTarnRenderOptions;
class TX3DGraphTraverseState;
class TX3DRendererShape;
struct TShapeDrawing;

/// Draws single shapes, with shaders or with the fixed-function pipeline. A pass is `RenderBegin`, any number of
/// `RenderShape`, and `RenderEnd`, which must also follow an exception.
class TRenderer : public TTarnComponent {
public:
    enum class TRenderMode {
        rmRender,
        /// Makes the arrays and the program of a shape, but draws nothing.
        rmPrepareRenderSelf,
        /// Makes not even those.
        rmPrepareRenderClones
    };

    TRenderMode RenderMode = TRenderMode::rmRender;

    /// The lights and the statistics may be null, and the event empty. The internal pass and the wireframe pass are 0
    /// or 1, the user's pass is 0 to 2.
    void RenderBegin(const TLightInstancesList* globalLights, const TRenderingCamera& renderingCamera,
                     TLightRenderEvent lightRenderEvent, int internalPass, int wireframePass, int userPass,
                     TRenderStatistics* statistics);
    /// Where the global lights that RenderBegin will be given next come from: see TLightsRenderer.
    void SetGlobalLightsByScene(const TLightInstancesList& lights, std::vector<TLightsOfScene> scenes)
    {
        FLightsRenderer.SetGlobalLightsByScene(lights, std::move(scenes));
    }
    void RenderShape(TX3DRendererShape& shape, const TTarnRenderOptions& renderOptions, const TMatrix4& sceneTransform,
                     bool sceneTransformDynamic, TDepthRange depthRange);
    /// Leaves the render context fit for 2D drawing.
    void RenderEnd();

    int WireframePass() const { return FWireframePass; }
    void SetWireframePass(int pass) { FWireframePass = pass; }
    /// A shape keeps a program for each.
    int Pass() const { return FInternalPass + 2 * FWireframePass + 4 * FUserPass; }

private:
    void InitializeShader(TX3DRendererShape& shape, const TTarnRenderOptions& renderOptions,
                          const TMatrix4& sceneTransform, bool sceneTransformDynamic);
    void ApplyLights(const TShapeDrawing& drawing);
    void ApplyFog(TShapeDrawing& drawing);
    void RenderGeometry(TShapeDrawing& drawing);
    /// Flushes a frame for an image every so many draws, and waits for it every so many `vertices` drawn, which a
    /// software rasterizer needs to free their memory.
    void FlushNowAndThen(size_t vertices);

    /// In a pass into a shadow map: the arrays drawn whole, at a place in eye space. Drawn again there, as copies of
    /// a file inlined many times are, they would add no depth.
    struct TDepthDrawn {
        const void* Cache;
        const TTarnRenderOptions* Options;
        TMatrix4 ModelView;

        bool operator==(const TDepthDrawn& other) const
        {
            return Cache == other.Cache && Options == other.Options && PerfectlyEquals(ModelView, other.ModelView);
        }
    };
    struct TDepthDrawnHash {
        size_t operator()(const TDepthDrawn& drawn) const;
    };
    /// Of a shape that is drawn into a shadow map, and has its arrays.
    std::optional<TDepthDrawn> DepthDrawnBy(TX3DRendererShape& shape, const TTarnRenderOptions& options,
                                            const TMatrix4& sceneModelView) const;

    /// Describes one shape after the other.
    TShader FShader;
    TLightsRenderer FLightsRenderer;
    TTextureMatrices FTextureMatrices;
    TShadowMapPrograms FShadowMapPrograms;
    /// What the fixed-function pipeline is set to.
    std::optional<TShapeFog> FFog;

    const TLightInstancesList* FGlobalLights = nullptr;
    const TRenderingCamera* FRenderingCamera = nullptr;
    TRenderStatistics* FStatistics = nullptr;
    int FInternalPass = 0;
    int FWireframePass = 0;
    int FUserPass = 0;
    size_t FDrawsSinceFlush = 0;
    size_t FVerticesSinceWait = 0;
    /// The shape that drew them first, and the matrix of its scene.
    struct TDepthDrawer {
        TX3DRendererShape* Shape;
        TMatrix4 SceneTransform;
    };
    /// Tells a shape that it adds nothing to the shadow maps of this frame where `drawer` is collected.
    static void NoteDepthsCopy(TX3DRendererShape& shape, const TMatrix4& sceneTransform, const TDepthDrawer& drawer);

    /// Since the start of the pass.
    std::unordered_map<TDepthDrawn, TDepthDrawer, TDepthDrawnHash> FDepthsDrawn;
};

} // namespace tarn
