/*
 * Places the frames of a sheet in one atlas image and draws them there. RegenerateAtlas first
 * makes sure that the frames have images, then lays them out within the maximum atlas size, and a
 * layout that fits is drawn and handed to the sheet together with that size. MinAtlasSize runs the
 * same layout without storing positions and reports the space it took.
 */
#include "formats/spritesheet/SpriteSheet.h"

#include <algorithm>

namespace tarn {

/// Packs the frames into shelves from the atlas's bottom-left corner, in file order, edge to edge. Every shelf starts
/// above the tallest frame met so far.
class TTarnSpriteSheetAtlasPacker {
public:
    explicit TTarnSpriteSheetAtlasPacker(TTarnSpriteSheet& sheet) : FSheet(sheet) {}

    struct TLayout {
        bool Fits = false;
        TVector2Integer MinSize;
    };

    /// Measuring drops the trimming too, since the packed atlas holds whole frames.
    TLayout LayoutFrames(bool arrange, int32_t atlasWidth, int32_t atlasHeight)
    {
        int32_t widest = 0;
        ForEachFrame([&](TTarnSpriteSheetFrame& frame) {
            frame.UpdateTrimming();
            widest = std::max(widest, frame.FrameWidth());
        });

        // A frame wider than the atlas still gets a row, so the true width needed can be reported.
        // With an atlas 100 wide and frames of 60x10, 60x20 and 30x5, the second wraps to (0, 10)
        // and the third lands at (60, 10), which gives a minimum of 90 x 30.
        const int64_t rowLimit = std::max(atlasWidth, widest);
        int64_t x = 0;
        int64_t y = 0;
        int64_t rowAdvance = 0;
        int64_t minWidth = 0;
        int64_t minHeight = 0;
        ForEachFrame([&](TTarnSpriteSheetFrame& frame) {
            if (x + frame.FrameWidth() > rowLimit) {
                minWidth = std::max(minWidth, x);
                y += rowAdvance;
                x = 0;
            }
            minHeight = std::max(minHeight, y + frame.FrameHeight());
            if (arrange) {
                frame.SetXInAtlas(static_cast<int32_t>(x));
                // The sums are 64-bit, so a very tall layout cannot wrap round. A y cut off here
                // belongs to a layout that does not fit, which Generate refuses before drawing.
                frame.SetYInAtlas(static_cast<int32_t>(std::min<int64_t>(y, INT32_MAX)));
            }
            x += frame.FrameWidth();
            rowAdvance = std::max<int64_t>(rowAdvance, frame.FrameHeight());
        });
        // The last row has not been closed by a wrap, so its width is counted here.
        minWidth = std::max(minWidth, x);

        const bool fits = minWidth <= atlasWidth && minHeight <= atlasHeight;
        // A sheet without frames measures 0 x 0 and is reported as 1 x 1.
        const auto clamp = [](int64_t size) { return static_cast<int32_t>(std::clamp<int64_t>(size, 1, INT32_MAX)); };
        return {.Fits = fits, .MinSize = {clamp(minWidth), clamp(minHeight)}};
    }

    void Generate()
    {
        const int32_t width = FSheet.MaxAtlasWidth();
        const int32_t height = FSheet.MaxAtlasHeight();
        const TLayout layout = LayoutFrames(true, width, height);
        if (!layout.Fits)
            throw ETarnSpriteSheetAtlasToSmall(
                "Minimum sprite sheet atlas size too small ({} x {}), we need at least {} x {} ", width, height,
                layout.MinSize.X, layout.MinSize.Y);

        auto atlas = std::make_unique<TRGBAlphaImage>(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
        atlas->Clear(TVector4Byte(0, 0, 0, 0));
        ForEachFrame(
            [&](TTarnSpriteSheetFrame& frame) { frame.DrawToImage(*atlas, frame.XInAtlas(), frame.YInAtlas()); });
        // Handed over after the last frame is drawn. The atlas takes the full maximum size, not
        // the minimum one.
        FSheet.FGeneratedAtlas = std::move(atlas);
        FSheet.FAtlasWidth = width;
        FSheet.FAtlasHeight = height;
    }

private:
    template <class TAction>
    void ForEachFrame(TAction action)
    {
        for (size_t a = 0; a < FSheet.AnimationCount(); ++a) {
            TTarnSpriteSheetAnimation& animation = FSheet.Animation(a);
            for (size_t i = 0; i < animation.FrameCount(); ++i)
                action(animation.Frame(i));
        }
    }

    TTarnSpriteSheet& FSheet;
};

// True for a sheet without frames. The XML loader gives frames their images in edit mode only.
bool TTarnSpriteSheet::AtlasCanBeRegenerated() const
{
    return std::all_of(FAnimations.begin(), FAnimations.end(), [](const auto& animation) {
        for (size_t i = 0; i < animation->FrameCount(); ++i)
            if (!animation->Frame(i).FrameImage())
                return false;
        return true;
    });
}

void TTarnSpriteSheet::RegenerateAtlas()
{
    if (!AtlasCanBeRegenerated())
        throw ECantRegenerateAtlas("Frames images not loaded can't regenerate atlas.");
    TTarnSpriteSheetAtlasPacker(*this).Generate();
}

// The height depends on the present maximum width, since that is where the rows wrap.
TVector2Integer TTarnSpriteSheet::MinAtlasSize()
{
    return TTarnSpriteSheetAtlasPacker(*this).LayoutFrames(false, FMaxAtlasWidth, FMaxAtlasHeight).MinSize;
}

} // namespace tarn
