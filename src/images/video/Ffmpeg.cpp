/*
 * Finds the movie program, runs it, and makes sense of what it prints. FfmpegExecute turns a
 * non-zero exit status into an exception, so code after a call can count on the program having
 * reported success. FfmpegOutputFrameRate works on the text that such a call returns, and
 * FfmpegEncode wraps a call so that its result reaches the target in a separate last step.
 */
#include "images/video/Ffmpeg.h"

#include "base/Guards.h"
#include "base/Lists.h"
#include "base/Log.h"
#include "base/os/FileStreams.h"
#include "base/os/Files.h"
#include "base/os/Process.h"
#include "base/text/Paths.h"
#include "base/text/Strings.h"

#include <charconv>
#include <cmath>

namespace tarn {
namespace {

/// The program begins with a long banner; what went wrong is at the end.
std::string LastLines(std::string_view output)
{
    constexpr size_t MaxLines = 3;
    const auto lines = CreateTokens(output, "\r\n");
    // With fewer than three lines, the minimum keeps last() within the span, where a larger count
    // is undefined behaviour.
    return GlueStrings(std::span(lines).last(std::min(MaxLines, lines.size())), "\n");
}

} // namespace

bool FfmpegVideoMimeType(std::string_view mimeType)
{
    constexpr std::string_view MovieTypes[] = {"video/x-msvideo", "video/mpeg",  "video/ogg",
                                               "video/quicktime", "video/x-flv", "application/x-shockwave-flash",
                                               "video/mp4"};
    return Contains(MovieTypes, mimeType) || (VideoGifThroughFfmpeg && mimeType == "image/gif");
}

std::string FfmpegExecutable(bool exceptionWhenMissing)
{
    std::string executable = FindExe("ffmpeg");
    if (executable.empty())
        executable = FindExe("avconv");

    if (executable.empty() && exceptionWhenMissing)
        throw EError("You must have \"ffmpeg\" from [{}] (or \"avconv\" from [https://libav.org/]) installed and "
                     "available on $PATH to be able to load movie files",
                     FfmpegWebAddress);
    return executable;
}

std::string FfmpegExecute(const std::string& executable, const std::vector<std::string>& parameters)
{
    // This quoted line is for the log; RunProcess gets the parameters as a list, without these
    // quotes.
    std::string commandLine = executable;
    for (const std::string& parameter : parameters)
        commandLine += Contains(parameter, ' ') ? " \"" + parameter + "\"" : " " + parameter;
    WritelnLog("FFMpeg found, executing...");
    WritelnLog(commandLine);

    const TProcessResult result = RunProcess(executable, parameters);
    if (result.ExitCode != 0) {
        EFfmpegError error("\"{}\" failed with exit status {}:\n{}", executable, result.ExitCode,
                           LastLines(result.Output));
        error.LastWords = LastLines(result.Output);
        error.ExitCode = result.ExitCode;
        throw error;
    }
    return result.Output;
}

std::optional<float> FfmpegOutputFrameRate(std::string_view output)
{
    // Each input and output is described with its streams, on lines like
    //   Stream #0:0: Video: png, rgb24, 320x240, q=2-31, 200 kb/s, 29.97 fps, 29.97 tbn
    // where "fps" is the rate of the frames, and "tbr" the one guessed from them where a stream gives none.
    const size_t written = output.find("Output #0");
    if (written == std::string_view::npos)
        return std::nullopt;
    // The inputs are described before this point with rates of their own, which would otherwise be
    // found first.
    output.remove_prefix(written);

    for (std::string_view line : CreateTokens(output, "\r\n")) {
        line = Trim(line);
        if (!line.starts_with("Stream #") || line.find(": Video:") == std::string_view::npos)
            continue;
        // The outer loop is over the units, so an "fps" anywhere on the line wins over a "tbr"
        // that stands before it.
        for (const std::string_view unit : {" fps", " tbr"}) {
            for (std::string_view part : CreateTokens(line, ",")) {
                part = Trim(part);
                if (!part.ends_with(unit))
                    continue;
                part.remove_suffix(unit.size());
                // A large rate may be shortened, as in "90k tbr": without the unit "90k" is left,
                // the k is dropped, and 90 * 1000 gives 90000.
                const bool thousands = part.ends_with('k');
                if (thousands)
                    part.remove_suffix(1);
                float rate = 0;
                const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), rate);
                // The number has to fill the whole part, so text with anything after the digits is
                // passed over instead of being read halfway.
                if (error == std::errc() && end == part.data() + part.size() && std::isfinite(rate) && rate > 0)
                    return thousands ? rate * 1000 : rate;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void FfmpegEncode(const std::string& executable, std::vector<std::string> parameters, const std::string& fileName)
{
    // The program chooses the format by the extension.
    const std::string movie = FormatDot("{}movie{}", GetTempFileNamePrefix(), ExtractFileExt(fileName));
    // Runs on every way out, so a movie left half written by a failed run is removed too.
    const TScopeExit deleteMovie([&] {
        if (FileExists(movie))
            CheckDeleteFile(movie, true);
    });

    // The output name goes last, because the program applies options to the file name that follows
    // them.
    parameters.push_back(movie);
    FfmpegExecute(executable, parameters);
    WriteFileBytes(fileName, ReadFileBytes(movie));
}

} // namespace tarn
