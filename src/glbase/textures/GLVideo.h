#pragma once

#include "glbase/GLName.h"
#include "glbase/textures/TextureParameters.h"

#include <vector>

namespace tarn {

class TVideo;

/// What playing a video needs to know, kept apart from its frames. Times are in seconds.
class TGLVideo {
public:
    /// Raises ECheckFailed unless the video is loaded.
    explicit TGLVideo(const TVideo& video);

    int Count() const { return FCount; }
    bool TimeLoop() const { return FTimeLoop; }
    bool TimeBackwards() const { return FTimeBackwards; }
    float FramesPerSecond() const { return FFramesPerSecond; }
    uint32_t Width() const { return FWidth; }
    uint32_t Height() const { return FHeight; }

    double Duration() const { return FCount / double{FFramesPerSecond}; }
    int IndexFromTime(double time) const;

private:
    int FCount;
    bool FTimeLoop;
    bool FTimeBackwards;
    float FFramesPerSecond;
    uint32_t FWidth = 0;
    uint32_t FHeight = 0;
};

/// A video as one 2D texture for each frame.
class TGLVideo3D : public TGLVideo {
public:
    TGLVideo3D(const TVideo& video, const TTextureFilter& filter, float anisotropy, const TTextureWrap2D& wrap,
               bool guiTexture);

    uint32_t GLTextureFromTime(double time) const { return FItems[IndexFromTime(time)]; }

private:
    std::vector<TGLTexture> FItems;
};

} // namespace tarn
