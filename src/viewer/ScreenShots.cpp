#include "viewer/ScreenShots.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/PlainMessage.h"
#include "base/os/Files.h"
#include "base/os/StopSignals.h"
#include "base/text/Format.h"
#include "base/text/NameCounter.h"
#include "base/text/Numbers.h"
#include "base/url/LoadFailure.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "images/video/Ffmpeg.h"

#include <signal.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

namespace tarn {
namespace {

/// How a program that said nothing ended: one that the system stopped, as it stops one that passes the largest file
/// that the user may write, has no exit status of its own.
std::string EncoderEnd(int exitCode)
{
    if (exitCode > 128 && exitCode < 128 + NSIG)
        if (const char* name = sigdescr_np(exitCode - 128))
            return FormatDot("it was stopped by the system: {}", name);
    return FormatDot("it ended with exit status {}", exitCode);
}

/// The extensions of the movies that the encoder makes, in the order of the alphabet.
std::string MovieExtensions()
{
    std::vector<std::string_view> extensions;
    for (const auto& [extension, mimeType] : UriMimeExtensions())
        if (FfmpegVideoMimeType(mimeType))
            extensions.push_back(extension);
    std::ranges::sort(extensions);
    std::string list;
    for (const std::string_view extension : extensions)
        list += (list.empty() ? "" : ", ") + std::string(extension);
    return list;
}

} // namespace

EInvalidScreenShotURL::EInvalidScreenShotURL(std::string_view name)
    : EShortErrorMessage(FormatDot("--screenshot-range invalid filename \"{}\": a movie is named with one of {}, and "
                                   "images with @counter(<padding>) or %d for the number of each",
                                   name, MovieExtensions())),
      Reason(FormatDot("The name \"{}\" is neither of a movie nor of numbered images: a movie is named with one of {}, "
                       "and images with @counter(<padding>) or %d for the number of each",
                       UrlInMessage(name), MovieExtensions()))
{}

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

std::string TScreenShot::FrameName(std::string_view url) const
{
    return FormatDot("the screenshot \"{}\" of \"{}\"", UrlInMessage(url), ModelName);
}

std::string TRangeScreenShot::FrameName(std::string_view url) const
{
    if (FSingleMovieFile)
        return FormatDot("the frame \"{}\" of the movie \"{}\" of \"{}\"", UrlInMessage(url), UrlInMessage(URLPattern),
                         ModelName);
    return TScreenShot::FrameName(url);
}

std::string TRangeScreenShot::UseURL(uint32_t frame, uint32_t& sharedCounter)
{
    if (FSingleMovieFile)
        return MakeScreenShotURL(FTemporaryImagesPattern, FTemporaryImagesCounter);
    return TScreenShot::UseURL(frame, sharedCounter);
}

void TRangeScreenShot::CheckURLPattern(std::string_view pattern)
{
    // Not HasNameCounter, which takes only a name with "@counter" for a sequence: "%d" numbers frames here as it
    // numbers the picture of --screenshot.
    if (!FfmpegVideoMimeType(UriMimeType(pattern)) && FormatNameCounter(pattern, 0, true).ReplacementsDone == 0)
        throw EInvalidScreenShotURL(pattern);
}

void TRangeScreenShot::BeginCapture()
{
    FSingleMovieFile = FfmpegVideoMimeType(UriMimeType(URLPattern));
    if (FSingleMovieFile) {
        try {
            FTemporaryImagesPattern = GetTempFileNamePrefix() + "%d.png";
        } catch (const EError& error) {
            throw EMovieNotMade("Cannot make the movie \"{}\" of \"{}\": its frames have no folder: {}",
                                UrlInMessage(URLPattern), ModelName, PlainMessage(error));
        }
        FTemporaryImagesCounter = 1;
    } else {
        CheckURLPattern(URLPattern);
    }
}

void TRangeScreenShot::EndCapture(bool success, uint32_t& sharedCounter)
{
    if (!FSingleMovieFile)
        return;
    // No movie is made of a part of its frames.
    if (!success) {
        DeleteTemporaryImages();
        return;
    }

    const std::string encoder = FfmpegExecutable(false);
    if (encoder.empty())
        throw EMovieNotMade("You must have \"ffmpeg\" program from [{}] installed and available on $PATH to be able to "
                            "create movie files\". Leaving generated temporary images \"{}\"",
                            FfmpegWebAddress, FTemporaryImagesPattern);

    const std::string movieUrl = MakeScreenShotURL(URLPattern, sharedCounter);
    // Absolute, so that the encoder cannot take a name that starts with "-" for an option.
    const std::string movie = ExpandFileNameFixed(UriToFilenameSafe(movieUrl));
    // The encoder says only what goes wrong, and it fails when it cannot write the movie, which it would pass over.
    std::vector<std::string> parameters = {"-nostdin",
                                           "-hide_banner",
                                           "-loglevel",
                                           "error",
                                           "-xerror",
                                           "-f",
                                           "image2",
                                           "-framerate",
                                           FloatToStrDot(FramesPerSecond()),
                                           "-i",
                                           FTemporaryImagesPattern};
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
    // The encoder writes beside the movie, which it replaces only once it is whole: a movie that was there before
    // outlasts a failure, and what the encoder leaves when it fails, or is stopped, is of no use.
    const std::filesystem::path moviePath(movie);
    const std::string partial =
        (moviePath.parent_path() / ("." + moviePath.stem().string() + ".part" + moviePath.extension().string()))
            .string();
    parameters.insert(parameters.end(), {"-y", "-qscale", "1", partial});
    const TScopeExit deleteFrames([this] { DeleteTemporaryImages(); });
    const auto deletePart = [partial] {
        std::error_code error;
        std::filesystem::remove(partial, error);
    };
    const TStopAction deletePartOnStop(deletePart);
    // As for a picture, a folder that is missing is made, and goes again with the working file when no movie is made.
    std::optional<TDirectoriesForFile> folders;
    try {
        folders.emplace(moviePath.parent_path().string());
        FfmpegExecute(encoder, parameters);
        std::error_code error;
        std::filesystem::rename(partial, movie, error);
        if (error)
            throw EMovieNotMade("Cannot make the movie \"{}\" of \"{}\": {}", UrlInMessage(movieUrl), ModelName,
                                error.message());
        folders->Keep();
    } catch (const EFfmpegError& error) {
        deletePart();
        // The working file is the user's movie, as far as the user knows.
        const std::string shown = UrlInMessage(movieUrl);
        std::string lastWords = error.LastWords.empty() ? EncoderEnd(error.ExitCode) : error.LastWords;
        for (size_t at = lastWords.find(partial); at != std::string::npos;
             at = lastWords.find(partial, at + shown.size()))
            lastWords.replace(at, partial.size(), shown);
        throw EMovieNotMade("Cannot make the movie \"{}\" of \"{}\": the encoder \"{}\" failed: {}", shown, ModelName,
                            encoder, lastWords);
    } catch (const EMovieNotMade&) {
        deletePart();
        throw;
    } catch (const EError& error) {
        deletePart();
        throw EMovieNotMade("Cannot make the movie \"{}\" of \"{}\": {}", UrlInMessage(movieUrl), ModelName,
                            error.what());
    }
}

bool TRangeScreenShot::StepKeptAt(double start, double step)
{
    // Each frame's time is rounded to the nearest double; a thousandth of the step keeps the movie's pace.
    constexpr double Precision = 1000;
    const double magnitude = std::abs(start);
    return step != 0 && std::isfinite(magnitude) &&
           std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude <= std::abs(step) / Precision;
}

bool TRangeScreenShot::StepKeptThrough(double start, double step, uint32_t frames)
{
    return StepKeptAt(start, step) && StepKeptAt(start + (double(frames) - 1) * step, step);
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
    // The frames that were named, of which the last may not have been written.
    const uint32_t named = FTemporaryImagesCounter - 1;
    FTemporaryImagesCounter = 1;
    for (uint32_t frame = 0; frame < named; ++frame)
        if (const std::string name =
                UriToFilenameSafe(MakeScreenShotURL(FTemporaryImagesPattern, FTemporaryImagesCounter));
            FileExists(name))
            CheckDeleteFile(name, true);
    WritelnLog("Done removing temporary image files.");
}

} // namespace tarn
