/*
 * Formats the counters of a rendering walk and converts the camera position to the space of the
 * transform being rendered.
 */
#include "transform/render/RenderParams.h"

#include "base/text/Format.h"
#include "transform/render/RenderingCamera.h"

namespace tarn {

std::string TRenderStatistics::ToString() const
{
    // The occlusion part appears only when boxes were queried: 3 of them add " (+ 3 boxes for
    // occlusion query)".
    const std::string occlusion = BoxesOcclusionQueriedCount == 0
                                      ? std::string()
                                      : FormatDot(" (+ {} boxes for occlusion query)", BoxesOcclusionQueriedCount);
    return FormatDot("Shapes {} (with blending: {}){} / {}, Scenes: {} / {}, Draw calls: {}", ShapesRendered,
                     ShapesRenderedBlending, occlusion, ShapesVisible, ScenesRendered, ScenesVisible, DrawCalls);
}

TVector3 TRenderParams::LocalCameraPosition() const
{
    // RenderingCamera must be set. With a transform that only moves by 5 along X, a camera at
    // world X 7 is at local X 2.
    return Transformation->InverseTransform.MultPoint(RenderingCamera->View.Translation);
}

} // namespace tarn
