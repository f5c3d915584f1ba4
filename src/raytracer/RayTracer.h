#pragma once

#include "math/Color.h"
#include "math/Projection.h"
#include "raytracer/SpaceFillingCurves.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tarn {

class TAbstractBackgroundNode;
class TBaseTrianglesOctree;
class TTarnImage;

/// Renders a scene's triangles into an image on the processor. The caller fills the public fields and calls
/// ExecuteStats or Execute.
///
/// Rows of pixels are traced on several threads, each pixel with a random sequence of its own, so the image does not
/// depend on the number of threads. Pixels are written and the notifier is called on the caller's thread, in the
/// order of the curve.
class TRayTracer {
public:
    virtual ~TRayTracer() = default;

    /// Not owned. Its triangles must keep their shapes alive and unchanged while rendering.
    const TBaseTrianglesOctree* Octree = nullptr;
    /// Not owned; its size is the size of the rendering.
    TTarnImage* Image = nullptr;

    /// Direction and up need not be normalized.
    TVector3 CamPosition;
    TVector3 CamDirection = {0, 0, -1};
    TVector3 CamUp = {0, 1, 0};
    TProjection Projection;

    /// For a background node that gives no colour, or none.
    TTarnColorRGB SceneBGColor;
    /// May be null.
    TAbstractBackgroundNode* Background = nullptr;

    /// Called after every pixel with the number of pixels done, counting those skipped. It may throw to stop.
    std::function<void(uint32_t pixelsDone)> PixelsMadeNotifier;
    /// How many pixels, in the curve's order, were rendered before and are skipped.
    uint32_t FirstPixel = 0;
    /// 0 for one on each core.
    size_t ThreadsCount = 0;

    /// Renders, and returns lines of statistics for the user.
    std::vector<std::string> ExecuteStats();
    virtual void Execute() = 0;
    virtual void AppendStats(std::vector<std::string>& stats, float renderingTime) const;

protected:
    /// The first sky colour of a 3D background, or else SceneBGColor.
    TTarnColorRGB BackgroundColor() const;

    /// Traces one pixel. Each row gets its own from a TRowTracerFactory, on the thread that traces the row, so it may
    /// keep state that it does not share.
    using TPixelTracer = std::function<TTarnColorRGB(const TVector2Cardinal& pixel)>;
    using TRowTracerFactory = std::function<TPixelTracer()>;

    /// Traces the pixels after FirstPixel in the curve's order, writing each one's red, green and blue.
    void RenderPixels(TSpaceFillingCurve& curve, const TRowTracerFactory& rowTracer);

    /// Triangle tests of the last RenderPixels, on all threads.
    uint64_t TriangleCollisionTests() const { return FTriangleCollisionTests; }

private:
    /// Has each shape make what it makes on first use, which the threads must not do at once.
    void PrepareShapes() const;
    /// Writes the red, green and blue of these pixels, keeping their alpha, and notifies after each one.
    void WritePixels(std::span<const TVector2Cardinal> pixels, std::span<const TTarnColorRGB> colors,
                     uint32_t pixelsDone) const;

    uint64_t FTriangleCollisionTests = 0;
};

} // namespace tarn
