/*
 * Traces rows of pixels on worker threads while the caller writes the finished ones to the image
 * in order. RenderPixels cuts the rest of the curve into rows, prepares the shapes and starts the
 * threads, which take row numbers from a shared counter and fill separate parts of one colour
 * buffer. The caller waits for each row in turn, writes it and notifies. A failure in a thread is
 * passed to the waiting caller, and the threads are stopped and joined on every way out.
 */
#include "raytracer/RayTracer.h"

#include "base/Guards.h"
#include "base/Parallel.h"
#include "base/text/Format.h"
#include "base/time/Timer.h"
#include "images/Image.h"
#include "images/pixels/PixelFormat.h"
#include "math/TriangleQuery.h"
#include "scene/octree/BaseTrianglesOctree.h"
#include "scene/shapes/ShapeTriangles.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/environmentaleffects/Abstract3DBackgroundNode.h"
#include "x3d/nodes/texturing/AbstractSingleTextureNode.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace tarn {

namespace {

/// The pixels of the curve that are left, cut where the curve starts a new row of the image.
struct TRows {
    std::vector<TVector2Cardinal> Pixels;
    /// Where each row begins in Pixels, and at the end Pixels' size.
    std::vector<size_t> Starts;
    /// The pixels done before the first of Pixels.
    uint32_t Skipped = 0;
};

TRows RowsLeft(TSpaceFillingCurve& curve)
{
    TRows rows;
    rows.Skipped = curve.PixelsDone();
    // The minimum keeps the unsigned difference from wrapping.
    rows.Pixels.reserve(curve.PixelsCount() - std::min(rows.Skipped, curve.PixelsCount()));
    while (!curve.EndOfPixels()) {
        // The first row may be a partial one. With a width of 4, 12 pixels and 6 skipped, Starts
        // becomes 0, 2, 6: two pixels end the second row and four make the third.
        if (rows.Pixels.empty() || curve.PixelsDone() % curve.SizeX() == 0)
            rows.Starts.push_back(rows.Pixels.size());
        rows.Pixels.push_back(curve.NextPixel());
    }
    rows.Starts.push_back(rows.Pixels.size());
    return rows;
}

/// What the threads that trace rows share with the caller, who waits for the rows in order.
class TRowsProgress {
public:
    explicit TRowsProgress(size_t rowsCount) : FDone(rowsCount, false) {}

    /// The next row to trace, or nothing when none is left or the work has stopped.
    std::optional<size_t> Take()
    {
        // The atomic increment gives each row to one thread only; the counter may run past the
        // last row.
        const size_t row = FNext++;
        return row < FDone.size() && !FStopped ? std::optional(row) : std::nullopt;
    }

    void Finish(size_t row)
    {
        // The lock is needed even for different rows, as a vector of bool packs neighbours into
        // shared bytes. It also makes the row's colours visible to the caller that waits for it.
        const std::scoped_lock lock(FMutex);
        FDone[row] = true;
        FChanged.notify_all();
    }

    void Fail(std::exception_ptr failure)
    {
        const std::scoped_lock lock(FMutex);
        // Keeps the first failure; later ones are dropped.
        if (!FFailure)
            FFailure = std::move(failure);
        FStopped = true;
        FChanged.notify_all();
    }

    // Needs no notification, since WaitFor watches only finished rows and failures.
    void Stop() { FStopped = true; }

    /// Throws what a thread threw.
    void WaitFor(size_t row)
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [&] { return FDone[row] || FFailure; });
        if (FFailure)
            std::rethrow_exception(FFailure);
    }

private:
    std::atomic<size_t> FNext = 0;
    std::atomic<bool> FStopped = false;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<bool> FDone;
    std::exception_ptr FFailure;
};

} // namespace

std::vector<std::string> TRayTracer::ExecuteStats()
{
    const TProcessTimerResult start = ProcessTimer();
    FTriangleCollisionTests = 0;
    Execute();

    std::vector<std::string> stats;
    AppendStats(stats, float(ProcessTimerSeconds(ProcessTimer(), start)));
    return stats;
}

void TRayTracer::AppendStats(std::vector<std::string>& stats, float renderingTime) const
{
    stats.push_back(FormatDot("Rendering done in {:.2f} seconds.", renderingTime));
    stats.push_back(
        FormatDot("{} simple collision tests done (one ray tested with one triangle).", FTriangleCollisionTests));
}

TTarnColorRGB TRayTracer::BackgroundColor() const
{
    const auto* background = dynamic_cast<const TAbstract3DBackgroundNode*>(Background);
    if (background && !background->SkyColor().empty())
        return background->SkyColor().front();
    return SceneBGColor;
}

void TRayTracer::PrepareShapes() const
{
    std::unordered_set<const TShape*> prepared;
    Octree->EnumerateTriangles([&](const TTriangle& triangle) {
        // One triangle per shape is enough, as the state belongs to the shape.
        if (!prepared.insert(triangle.InternalShape).second)
            return;
        const TX3DGraphTraverseState& state = TriangleState(triangle);
        // The colour is thrown away; the call is made for its effect on first use.
        if (TAbstractTextureNode* texture = state.MainTexture().Texture)
            texture->Color(TVector4{0, 0, 0, 1});
        if (const auto* physical = dynamic_cast<const TPhysicalMaterialInfo*>(state.MaterialInfo()))
            if (TAbstractSingleTextureNode* texture = physical->MetallicRoughnessTexture())
                texture->Color(TVector4{0, 0, 0, 1});
    });
}

void TRayTracer::WritePixels(std::span<const TVector2Cardinal> pixels, std::span<const TTarnColorRGB> colors,
                             uint32_t pixelsDone) const
{
    // The caller's thread writes every pixel, so it goes once through the image's format for a row.
    VisitPixelFormat(*Image, [&]<class TFormat>(TFormat) {
        for (size_t i = 0; i < pixels.size(); ++i) {
            auto* pixel = TFormat::Pixel(*Image, int(pixels[i].X), int(pixels[i].Y));
            // Must be read before SetColor overwrites the pixel.
            const float alpha = TFormat::HasAlpha ? TFormat::GetColor(pixel).W : 1;
            TFormat::SetColor(pixel, Vector4(colors[i], alpha));
            if (PixelsMadeNotifier)
                PixelsMadeNotifier(pixelsDone + uint32_t(i) + 1);
        }
    });
}

void TRayTracer::RenderPixels(TSpaceFillingCurve& curve, const TRowTracerFactory& rowTracer)
{
    FTriangleCollisionTests = 0;
    // Must come before RowsLeft, which collects from the curve's current position.
    curve.SkipPixels(FirstPixel);
    const TRows rows = RowsLeft(curve);
    const size_t rowsCount = rows.Starts.size() - 1;
    if (rowsCount == 0)
        return;
    // Must finish before the first thread starts.
    PrepareShapes();

    // Sized in full beforehand, so the threads write to separate elements without a lock and
    // nothing moves.
    std::vector<TTarnColorRGB> colors(rows.Pixels.size());
    std::atomic<uint64_t> tests = 0;
    TRowsProgress progress(rowsCount);

    const auto trace = [&] {
        try {
            while (const std::optional<size_t> row = progress.Take()) {
                const uint64_t testsBefore = TriangleCollisionTestsCounter;
                const TPixelTracer tracer = rowTracer();
                for (size_t i = rows.Starts[*row]; i < rows.Starts[*row + 1]; ++i)
                    colors[i] = tracer(rows.Pixels[i]);
                // Added before Finish, so the sum is complete once the caller has waited for the
                // last row.
                tests += TriangleCollisionTestsCounter - testsBefore;
                progress.Finish(*row);
            }
        } catch (...) {
            // An exception that left a thread's function would end the program, so it is kept for
            // WaitFor to rethrow.
            progress.Fail(std::current_exception());
        }
    };

    std::vector<std::jthread> threads;
    // Declared after everything the threads refer to, so they are joined before any of it is
    // destroyed. Stopping first means each thread finishes at most the row it is on.
    const TScopeExit stopThreads = [&] {
        progress.Stop();
        threads.clear();
    };
    const size_t threadsCount = std::min(ThreadsCount == 0 ? ProcessorCount() : ThreadsCount, rowsCount);
    try {
        while (threads.size() < threadsCount)
            threads.emplace_back(trace);
    } catch (...) {
        // For want of threads or of memory: the threads that did start share the work; without any, the caller does
        // it all.
        if (threads.empty())
            trace();
    }

    for (size_t row = 0; row < rowsCount; ++row) {
        progress.WaitFor(row);
        const size_t start = rows.Starts[row];
        const size_t count = rows.Starts[row + 1] - start;
        WritePixels(std::span(rows.Pixels).subspan(start, count), std::span(colors).subspan(start, count),
                    rows.Skipped + uint32_t(start));
    }
    FTriangleCollisionTests = tests;
}

} // namespace tarn
