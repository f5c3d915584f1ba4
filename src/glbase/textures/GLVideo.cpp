/*
 * Uploads a loaded video as one texture for each frame and finds the frame for a given time. The
 * base class copies the playback settings, so it needs the video only during construction; the
 * derived class uses the base's index on its textures.
 */
#include "glbase/textures/GLVideo.h"

#include "glbase/textures/LoadTexture.h"
#include "images/video/Video.h"

#include <epoxy/gl.h>

namespace tarn {

TGLVideo::TGLVideo(const TVideo& video)
    : FCount(video.Count()), FTimeLoop(video.TimeLoop), FTimeBackwards(video.TimeBackwards),
      FFramesPerSecond(video.FramesPerSecond)
{
    Check(video.Loaded(), "Video must be loaded before using TGLVideo.Create");
    FWidth = video.Width();
    FHeight = video.Height();
}

int TGLVideo::IndexFromTime(double time) const
{
    return TVideo::FrameIndexFromTime(time, FCount, FFramesPerSecond, FTimeLoop, FTimeBackwards);
}

TGLVideo3D::TGLVideo3D(const TVideo& video, const TTextureFilter& filter, float anisotropy, const TTextureWrap2D& wrap,
                       bool guiTexture)
    : TGLVideo(video)
{
    for (int i = 0; i < Count(); ++i) {
        FItems.push_back(LoadGLTexture(*video.Items(i), filter, wrap, nullptr, guiTexture));
        // This sets a parameter of the bound texture, so it has to follow LoadGLTexture, which
        // leaves the new frame bound.
        TexParameterMaxAnisotropy(GL_TEXTURE_2D, anisotropy);
    }
}

} // namespace tarn
