#pragma once

#include "base/SaidOnce.h"
#include "renderer/cache/RendererCache.h"
#include "renderer/shaders/ShaderValues.h"
#include "scene/shapes/Shape.h"

#include <array>
#include <memory>

namespace tarn {

class TFogFunctionality;
class TTarnRenderOptions;

/// The number of values of `TRenderer::Pass`.
constexpr size_t TotalRenderingPassCount = 12;

/// The program that a shape was last drawn with in each pass. Most shapes of a large scene are drawn in one pass, or
/// in none, so only the first pass has room in the shape, and the others have it made when the shape is drawn there.
class TPassPrograms {
public:
    /// Empty until the shape is drawn in the pass.
    TProgramReference& At(size_t pass);
    /// Null where the shape has not been drawn in the pass.
    const TProgramReference* Find(size_t pass) const;
    void Reset();

private:
    /// Of the pass `FFirstPass`; once set, it stays set until Reset.
    TProgramReference FFirst;
    uint8_t FFirstPass = 0;
    std::unique_ptr<std::array<TProgramReference, TotalRenderingPassCount>> FOthers;
};

/// A shape with what `TRenderer` keeps for it.
class TX3DRendererShape : public TShape {
public:
    using TShape::TShape;

    /// Set by the scene. May be null.
    TFogFunctionality* Fog = nullptr;
    /// Null until a ViewpointMirror has been rendered for the shape.
    std::unique_ptr<TMirrorPlaneUniforms> MirrorPlaneUniforms;

    /// Empty until the shape is first drawn, and first drawn in that pass.
    TShapeCacheReference Cache;
    TPassPrograms ProgramCache;
    TSaidOnce NotRenderedWarningDone;
    /// For a shape whose geometry is rewritten for each drawing.
    bool DisableSharedCache = false;

    /// While the shadow maps of one frame are drawn (a `TAlphaChannelsKept` of this number lives): an earlier shape of
    /// the same scene, with the same arrays, options, box and place, whose depths a map had before this one's. Where
    /// that one is collected for a map, this one adds nothing to it.
    TX3DRendererShape* InternalDepthsCopyOf = nullptr;
    uint32_t InternalDepthsCopyKeptBy = 0;
    /// The number of the last collection of shapes that took this one.
    uint64_t InternalCollectedBy = 0;
    /// Whether the shape casts shadows, as found in the update of generated textures of that number.
    uint64_t InternalShadowCasterFoundBy = 0;
    bool InternalShadowCaster = false;

    /// Has the next drawing generate the arrays again.
    void InvalidateVertexData(TVboTypes changed);
    /// `BoundingBox` in the form of a TBox3DEvent.
    TBox3D BoundingBoxValue() { return BoundingBox(); }
};

/// The shape of a scene that is rendered.
class TGLShape : public TX3DRendererShape {
public:
    using TX3DRendererShape::TX3DRendererShape;

    void Changed(bool inactiveOnly, TX3DChanges changes) override;

    /// Loads the shape's textures into OpenGL, unless it has done so.
    void PrepareResources();
    void UnprepareAllTextures();
    /// Gives up all that the shape has in OpenGL.
    void GLContextClose();

    void SchedulePrepareResources();
    /// Set by the scene, to hear that the shape needs `PrepareResources` again.
    TDelegate<void(TGLShape&)> OnSchedulePrepareResources;

    /// Takes the place of the scene's options in `PrepareResources`. A shape without a scene needs it.
    const TTarnRenderOptions* OverrideRenderOptions = nullptr;

    /// The stamp of the last culling that the shape passed.
    uint64_t PassedCullingStamp = 0;

    /// Whether the samples that the shape, or its box, left in a frame.
    struct TOcclusionQuery {
        TGLQuery Id = TGLQuery::Create();
        uint64_t AskedFrameId = 0;
    };
    /// Null until occlusion culling asks of the shape.
    std::unique_ptr<TOcclusionQuery> OcclusionQuery;

private:
    bool FTexturesPrepared = false;
};

} // namespace tarn
