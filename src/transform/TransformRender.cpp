/*
 * Draws the tree depth first. Render settles the inherited state, InLocalSpace adds the placement
 * of this transform where it matters, and LocalRender passes on to the children, whose Render
 * starts over. The state travels in one TRenderParams, whose fields are replaced for the length of
 * a subtree and then put back by TScopedValue. Shadow volumes take a similar but shorter path.
 */
#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "math/Frustum.h"
#include "transform/ListWalk.h"
#include "transform/Transform.h"
#include "transform/render/RenderParams.h"
#include "transform/render/RenderingCamera.h"

// How rendering descends the tree, carrying the transformation and the frustum along.

namespace tarn {
namespace {

TDepthRange DepthRangeOf(TRenderLayer layer, TDepthRange inherited)
{
    // A layer other than rlParent replaces the inherited range, so a child can return to drNear
    // under a parent drawn in drFar.
    if (layer == TRenderLayer::rlParent)
        return inherited;
    return layer == TRenderLayer::rlBack ? TDepthRange::drFar : TDepthRange::drNear;
}

bool IsNegligible(const TPlacement& placement)
{
    return placement.OnlyTranslation() && placement.Translation().IsZero();
}

TFrustum FrustumToLocal(const TFrustum& frustum, const TPlacement& placement)
{
    // Undoing a mere translation needs no matrix: with a translation of (5, 0, 0) the frustum
    // moves by (-5, 0, 0).
    return placement.OnlyTranslation() ? frustum.Move(-placement.Translation())
                                       : frustum.TransformByInverse(placement.Transformation().Transform);
}

} // namespace

void TTarnTransform::InLocalSpace(TRenderParams& params, auto render)
{
    TTransformation transformation = *params.Transformation;
    // Must come before AppendTo: it strips the scale gathered from the ancestors, while the scale
    // of this transform still applies.
    if (InternalIgnoreParentScale)
        transformation.ScaleToIdentity();
    FPlacement.AppendTo(transformation);
    if (!FPlacement.OnlyTranslation() && std::isnan(transformation.Transform(0, 0)))
        WarnOfNaN(transformation.Transform);

    const auto frustum = params.Frustum ? std::optional(FrustumToLocal(*params.Frustum, FPlacement)) : std::nullopt;

    // Both pointers aim at locals of this call, so nothing may keep them after render returns. The
    // guards are declared after their targets and so restore the old pointers first.
    const TScopedValue localTransformation(params.Transformation, &transformation);
    const TScopedValue localFrustum(params.Frustum, frustum ? &*frustum : nullptr);
    render();
}

void TTarnTransform::WarnOfNaN(const TMatrix4& accumulated) const
{
    WritelnWarning("Transform",
                   "Inverse transform of \"{}\" ({}) matrix has NaN value inside:\n{}\n"
                   "  Matrix source: Center {}, Rotation {}, Scale {}, ScaleOrientation {}, Translation {}",
                   Name(), ClassName(), accumulated.ToString("  "), Center().ToString(), Rotation().ToString(),
                   Scale().ToString(), ScaleOrientation().ToString(), Translation().ToString());
}

void TTarnTransform::Render(TRenderParams& params)
{
    // Can only turn from true to false on the way down, so one ancestor that is not meaningful
    // settles it for the whole subtree.
    const TScopedValue inMeaningfulParent(params.InMeaningfulParent, params.InMeaningfulParent && FMeaningfulParent);
    const TScopedValue depthRange(params.DepthRange, DepthRangeOf(RenderLayer, params.DepthRange));
    if (InternalExistsOnlyInMeaningfulParents && !params.InMeaningfulParent)
        return;

    // Behaviors may turn us, so what the transformation is like can be told only after them.
    if (FBehaviors.NeedBeforeRender())
        FBehaviors.BeforeRender(params.RenderingCamera->View, *params.Transformation);

    // A negligible placement spares the matrix product and the moved frustum. Ignoring the
    // parent's scale still needs InLocalSpace, as the inherited scale has to go even when nothing
    // is added.
    if (IsNegligible(FPlacement) && !InternalIgnoreParentScale)
        LocalRender(params);
    else
        InLocalSpace(params, [&] { LocalRender(params); });
}

void TTarnTransform::Render(const TFrustum& frustum, TRenderParams& params)
{
    const TScopedValue givenFrustum(params.Frustum, &frustum);
    Render(params);
}

void TTarnTransform::LocalRender(TRenderParams& params)
{
    // Hides the whole subtree. The behaviors have already run in Render by now, also for an
    // invisible transform.
    if (!CheckVisible())
        return;
    PendingRemovals();
    WalkChangingList(GetRenderList(), [&](TTarnTransform& child) { child.Render(params); });
}

// Unlike Render, this runs no behaviors and leaves the depth range alone; it takes the placement
// as it stands.
void TTarnTransform::RenderShadowVolume(TRenderParams& params, TBaseShadowVolumeRenderer& renderer)
{
    if (IsNegligible(FPlacement))
        LocalRenderShadowVolume(params, renderer);
    else
        InLocalSpace(params, [&] { LocalRenderShadowVolume(params, renderer); });
}

void TTarnTransform::LocalRenderShadowVolume(TRenderParams& params, TBaseShadowVolumeRenderer& renderer)
{
    // CastShadows set to false silences the whole subtree, including children that have it set to
    // true.
    if (CheckVisible() && CastShadows)
        WalkChangingList(FChildren, [&](TTarnTransform& child) { child.RenderShadowVolume(params, renderer); });
}

void TTarnTransform::PrepareResources(TPrepareResourcesOptions options, const TPrepareParams& params)
{
    WalkChangingList(FChildren, [&](TTarnTransform& child) { child.PrepareResources(options, params); });
    RegisterGLContextClose();
}

void TTarnTransform::RegisterGLContextClose()
{
    // The kept subscription makes repeated calls of PrepareResources subscribe just once.
    if (!FContextClose)
        FContextClose =
            ApplicationProperties().OnGLContextCloseObject.Subscribe(Bind<&TTarnTransform::GLContextClose>(this));
}

} // namespace tarn
