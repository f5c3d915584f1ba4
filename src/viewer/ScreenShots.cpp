#include "viewer/ScreenShots.h"

#include "base/Log.h"
#include "base/os/Files.h"
#include "base/text/Format.h"
#include "base/text/NameCounter.h"
#include "base/text/Numbers.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "images/video/Ffmpeg.h"

#include <algorithm>
#include <cmath>

namespace tarn {

std::string MakeScreenShotURL(std::string_view pattern, uint32_t& counter)
{
    TCountedName name = FormatNameCounter(pattern, static_cast<int>(counter), true);
    if (name.ReplacementsDone > 0)
        ++counter;
    return std::move(name.Name);
}

std::string TScreenShot::UseURL(uint32_t, uint32_t& sharedCounter)
{
    return MakeScreenShotURL(URLPattern, sharedCounter);
}

std::string TRangeScreenShot::UseURL(uint32_t frame, uint32_t& sharedCounter)
{
    if (FSingleMovieFile)
        return MakeScreenShotURL(FTemporaryImagesPattern, FTemporaryImagesCounter);
    return TScreenShot::UseURL(frame, sharedCounter);
}

void TRangeScreenShot::BeginCapture()
{
    FSingleMovieFile = FfmpegVideoMimeType(UriMimeType(URLPattern));
    if (FSingleMovieFile) {
        FTemporaryImagesPattern = GetTempFileNamePrefix() + "%d.png";
        FTemporaryImagesCounter = 1;
    } else if (!HasNameCounter(URLPattern, true)) {
        throw EInvalidScreenShotURL("--screenshot-range invalid filename \"{}\": not recognized as movie filename (so "
                                    "assuming image filename), and no @counter(<padding>) or %d pattern found",
                                    URLPattern);
    }
}

void TRangeScreenShot::EndCapture(bool success, uint32_t& sharedCounter)
{
    if (!success || !FSingleMovieFile)
        return;

    const std::string encoder = FfmpegExecutable(false);
    if (encoder.empty())
        throw EMovieNotMade("You must have \"ffmpeg\" program from [{}] installed and available on $PATH to be able to "
                            "create movie files\". Leaving generated temporary images \"{}\"",
                            FfmpegWebAddress, FTemporaryImagesPattern);

    // Absolute, so that the encoder cannot take a name that starts with "-" for an option.
    const std::string movie = ExpandFileNameFixed(UriToFilenameSafe(MakeScreenShotURL(URLPattern, sharedCounter)));
    std::vector<std::string> parameters = {
        "-f", "image2", "-framerate", FloatToStrDot(FramesPerSecond()), "-i", FTemporaryImagesPattern};
    // MPEG-1 and MPEG-2 know only a few rates, and refuse others: the encoder repeats or drops frames to the first that
    // is about as fast, which keeps the pace of the scene.
    if (UriMimeType(URLPattern) == "video/mpeg") {
        constexpr double MpegRates[] = {24, 25, 30, 50, 60};
        const double* rate =
            std::ranges::find_if(MpegRates, [&](double each) { return each >= FramesPerSecond() * 0.999; });
        parameters.insert(
            parameters.end(),
            {"-r", FloatToStrDot(rate == std::end(MpegRates) ? MpegRates[std::size(MpegRates) - 1] : *rate)});
    }
    parameters.insert(parameters.end(), {"-y", "-qscale", "1", movie});
    try {
        FfmpegExecute(encoder, parameters);
    } catch (const EError& error) {
        throw EMovieNotMade("{}\nLeaving generated temporary images \"{}\"", error.what(), FTemporaryImagesPattern);
    }
    DeleteTemporaryImages();
}

double TRangeScreenShot::FramesPerSecond() const
{
    // Frames of one moment make a still picture, at whatever rate.
    constexpr double StillRate = 25;
    return TimeStep == 0 ? StillRate : 1 / std::abs(TimeStep);
}

void TRangeScreenShot::DeleteTemporaryImages()
{
    WritelnLog(FormatDot("Removing temporary image files \"{}\" ...", FTemporaryImagesPattern));
    FTemporaryImagesCounter = 1;
    for (uint32_t frame = 0; frame < FramesCount; ++frame)
        CheckDeleteFile(UriToFilenameSafe(MakeScreenShotURL(FTemporaryImagesPattern, FTemporaryImagesCounter)), true);
    WritelnLog("Done removing temporary image files.");
}

} // namespace tarn
