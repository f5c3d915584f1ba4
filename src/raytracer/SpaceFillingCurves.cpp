/*
 * Lists an image's pixels row by row, reversing odd rows, and hands the list to the base curve,
 * which walks it by index.
 */
#include "raytracer/SpaceFillingCurves.h"

namespace tarn {

namespace {

std::vector<TVector2Cardinal> SwapScanPixels(uint32_t sizeX, uint32_t sizeY)
{
    std::vector<TVector2Cardinal> pixels;
    pixels.reserve(size_t{sizeX} * sizeY);
    // At width 4, row 1 gives x = 3, 2, 1, 0.
    for (uint32_t y = 0; y < sizeY; ++y)
        for (uint32_t i = 0; i < sizeX; ++i)
            pixels.push_back({y % 2 == 0 ? i : sizeX - 1 - i, y});
    return pixels;
}

} // namespace

TSwapScanCurve::TSwapScanCurve(uint32_t sizeX, uint32_t sizeY)
    : TPrecalcCurve(sizeX, sizeY, SwapScanPixels(sizeX, sizeY))
{}

} // namespace tarn
