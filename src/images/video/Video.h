#pragma once

#include "base/Errors.h"
#include "images/Image.h"
#include "images/LoadImageOptions.h"

#include <vector>

namespace tarn {

struct EInvalidFadeFrames : EError {
    using EError::EError;
};

struct ECannotOpenFirstVideoFrame : EError {
    using EError::EError;
};

constexpr TImageClasses VideoFrameImageClasses = ByteImageClasses;

/// Frames beyond this many are not loaded.
constexpr int MaximumVideoLength = 1500;

/// A list of frames, and the rules for playing them.
///
/// A long video does not fit in memory as pixels. Only its first frames, and those that were changed, are held
/// decoded; the others stay as they were in their files, and are decoded each time they are asked for.
class TVideo {
public:
    float FramesPerSecond = 25;
    bool TimeLoop = false;
    /// Plays forwards, then backwards.
    bool TimeBackwards = false;

    /// The URL names a movie, one image, or a sequence of images by "@counter(N)", counted from 0 or 1 up to the first
    /// that cannot be loaded. A size of 0 keeps that of the frames.
    void LoadFromFile(std::string_view url, uint32_t resizeToX = 0, uint32_t resizeToY = 0,
                      TResizeInterpolation interpolation = TResizeInterpolation::riBilinear,
                      TLoadImageOptions loadOptions = {});
    /// The URL names a movie, a sequence of images (counted from 1), or the image of a video with one frame.
    void SaveToFile(std::string_view url) const;

    void Close();
    bool Loaded() const { return FLoaded; }

    int Count() const { return static_cast<int>(FFrames.size()); }
    std::shared_ptr<const TTarnImage> Items(int index) const;

    /// These three look at the first frame.
    uint32_t Width() const { return Items(0)->Width(); }
    uint32_t Height() const { return Items(0)->Height(); }
    TAlphaChannel AlphaChannel(uint8_t alphaTolerance = DefaultAlphaTolerance) const;

    /// In seconds, as all times here.
    double TimeDuration() const { return Count() / static_cast<double>(FramesPerSecond); }

    int IndexFromTime(double time) const;
    std::shared_ptr<const TTarnImage> ImageFromTime(double time) const { return Items(IndexFromTime(time)); }
    /// Without looping, the frame at which playing starts, or ends, stays for all earlier, or later, times.
    static int FrameIndexFromTime(double time, int count, float framesPerSecond, bool timeLoop, bool timeBackwards);

    void Resize(uint32_t resizeToX, uint32_t resizeToY,
                TResizeInterpolation interpolation = TResizeInterpolation::riBilinear);
    void FlipHorizontal();
    void FlipVertical();

    /// Makes a seamless loop by mixing the video with its reverse. Half of the frames remain, with TimeBackwards set.
    void MixWithSelfBackwards();
    /// Makes a seamless loop by fading the last frames, which are removed, into the first ones.
    void FadeWithSelf(unsigned fadeFrames);

private:
    struct TFrame {
        /// When null, the frame is in `Encoded`.
        std::shared_ptr<TTarnImage> Image;
        std::string Encoded;
        std::string MimeType;
        std::string Url;

        void KeepDecoded(std::unique_ptr<TTarnImage> image);
    };

    /// What is done to a frame after decoding.
    struct TDecodeSettings {
        uint32_t Width = 0;
        uint32_t Height = 0;
        TResizeInterpolation Interpolation = TResizeInterpolation::riBilinear;
        TLoadImageOptions Options;

        bool ChangesNothing() const { return Width == 0 && Height == 0 && Options.IsEmpty(); }
    };

    void LoadMovie(std::string_view url);
    void LoadSequence(std::string_view pattern);
    bool TryAddFrame(std::string_view url, size_t& decodedBytes);
    std::unique_ptr<TTarnImage> Decode(const TFrame& frame) const;
    /// The frame's pixels, held from now on.
    TTarnImage& Edit(int index);

    void SaveMovie(std::string_view fileName) const;
    void SaveImages(std::string_view pattern) const;

    std::vector<TFrame> FFrames;
    TDecodeSettings FSettings;
    bool FLoaded = false;
};

} // namespace tarn
