/*
 * Loads the first entry that opens as a video, and maps the elapsed time of the cycle to a moment
 * of that video. AfterTextureLoaded stores the duration, on which both the cycle length and the
 * moment to show depend.
 */
#include "x3d/nodes/texturing/MovieTextureNode.h"

#include "base/Log.h"
#include "base/url/LoadFailure.h"
#include "images/video/Video.h"

#include <cmath>

namespace tarn {

double TMovieTextureNode::VideoTime() const
{
    // With a duration of 10 and a speed of -2, 3 seconds into the cycle give -6 + 10 = 4.
    return ElapsedTimeInCycle() * Speed() + (Speed() < 0 ? FDuration : 0);
}

std::string TMovieTextureNode::TextureDescription() const
{
    return TextureUsedFullUrl().empty() ? "none" : FormatDot("video from file \"{}\"", TextureUsedFullUrl());
}

TTextureData TMovieTextureNode::LoadTextureData()
{
    for (const std::string& entry : Url()) {
        const std::string fullUrl = PathFromBaseUrl(entry);
        try {
            return TTextureData::LoadVideo(fullUrl, FlipOptions(FlipVertically()));
        } catch (const std::exception& error) {
            WritelnWarning("Video", LoadFailureText("video", entry, error));
        }
    }
    return {};
}

// The event waits until now, because a receiver may look at the video, or unload it.
void TMovieTextureNode::AfterTextureLoaded()
{
    if (const TVideo* video = TextureVideo()) {
        // Stored before the event goes out, so that a receiver that asks for Duration gets the new
        // value.
        FDuration = video->TimeDuration();
        EventDuration_changed.Send(FDuration);
    }
}

double TMovieTextureNode::OnCycleInterval() const
{
    // Ten seconds of video at speed 2 or -2 take 5. Speed 0 is kept away from the division.
    return Speed() != 0 ? FDuration / std::abs(Speed()) : 0;
}

} // namespace tarn
