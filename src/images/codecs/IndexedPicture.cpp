/*
 * Reduces an image to a palette of at most 256 colours and one index per pixel. The opaque pixels
 * are gathered with their places in the picture, split into clusters of similar colours, and each
 * cluster then gives one palette entry, its mean, whose index is written back to those places.
 */
#include "images/codecs/IndexedPicture.h"

#include "base/Scalar.h"

#include <algorithm>

namespace tarn {
namespace {

// Splitting reorders the pixels, so each one carries its position in the Indexes of the picture.
struct TPlacedColor {
    std::array<uint8_t, 3> Rgb;
    size_t Place;
};

/// Pixels that are to share one entry of the palette.
struct TCluster {
    // Needs at least one pixel, as it divides by their number. Pixels of one colour give an exact
    // mean and so an Error of exactly 0, which FindClusters relies on to stop.
    explicit TCluster(std::span<TPlacedColor> pixels) : Pixels(pixels)
    {
        for (int channel = 0; channel < 3; ++channel) {
            double sum = 0;
            for (const TPlacedColor& pixel : pixels)
                sum += pixel.Rgb[channel];
            Mean[channel] = sum / pixels.size();

            double error = 0;
            for (const TPlacedColor& pixel : pixels)
                error += Sqr(pixel.Rgb[channel] - Mean[channel]);
            if (error > Error) {
                Error = error;
                WorstChannel = channel;
            }
        }
    }

    std::span<TPlacedColor> Pixels;
    std::array<double, 3> Mean;
    /// The summed squares of the distances from the mean, in the channel where they are largest.
    double Error = 0;
    int WorstChannel = 0;
};

/// Halves the worst cluster, until the palette is full or every cluster has one colour.
std::vector<TCluster> FindClusters(std::span<TPlacedColor> pixels, size_t maxCount)
{
    if (pixels.empty())
        return {};

    std::vector<TCluster> clusters = {TCluster(pixels)};
    while (clusters.size() < maxCount) {
        TCluster& worst = *std::ranges::max_element(clusters, {}, &TCluster::Error);
        if (worst.Error == 0)
            break;

        const int channel = worst.WorstChannel;
        // An error above 0 means that the channel has values on both sides of the mean, so neither
        // half is empty. Red values of 10, 20 and 60 have the mean 30 and split into 10, 20 and
        // 60.
        const auto middle = std::partition(worst.Pixels.begin(), worst.Pixels.end(), [&](const TPlacedColor& pixel) {
            return pixel.Rgb[channel] < worst.Mean[channel];
        });
        const std::span<TPlacedColor> brighter(middle, worst.Pixels.end());
        // The reference is last used here: emplace_back may move the clusters and leave it
        // dangling.
        worst = TCluster(worst.Pixels.first(worst.Pixels.size() - brighter.size()));
        clusters.emplace_back(brighter);
    }
    return clusters;
}

} // namespace

TIndexedPicture ToIndexed(const TTarnImage& image)
{
    constexpr uint8_t LastIndex = 255;

    TIndexedPicture picture;
    std::vector<TPlacedColor> opaque;
    for (uint32_t y = 0; y < image.Height(); ++y) {
        for (const TRgba pixel : RgbaRowFromTop(image, y)) {
            if (pixel.A < 128)
                picture.TransparentIndex = LastIndex;
            else
                opaque.push_back({{pixel.R, pixel.G, pixel.B}, picture.Indexes.size()});
            picture.Indexes.push_back(LastIndex);
        }
    }

    // With transparent pixels the last entry is theirs, which leaves 255 for the colours. Those
    // pixels keep the index 255 they were given above; the loop below replaces it for all others.
    const std::vector<TCluster> clusters = FindClusters(opaque, picture.TransparentIndex ? LastIndex : LastIndex + 1);
    for (size_t index = 0; index < clusters.size(); ++index) {
        const auto& mean = clusters[index].Mean;
        picture.Palette[index] = {Round<uint8_t>(mean[0]), Round<uint8_t>(mean[1]), Round<uint8_t>(mean[2])};
        for (const TPlacedColor& pixel : clusters[index].Pixels)
            picture.Indexes[pixel.Place] = index;
    }
    return picture;
}

} // namespace tarn
