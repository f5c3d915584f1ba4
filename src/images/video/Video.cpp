/*
 * Keeps a video as a list of frames, each held either as decoded pixels or as the encoded bytes it
 * was read from. Loading fills the list from a movie, a numbered sequence or one image, and movies
 * pass through numbered temporary PNG files in both directions. Items reads a frame, decoding it
 * on the fly when needed, while changes to pixels go through Edit, which first makes the frame
 * hold them. Decode applies the settings of the last load, so these must be in place before frames
 * are added.
 */
#include "images/video/Video.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/Scalar.h"
#include "base/os/FileStreams.h"
#include "base/os/Files.h"
#include "base/text/NameCounter.h"
#include "base/text/Numbers.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "images/ImageFiles.h"
#include "images/video/Ffmpeg.h"

#include <cstdio>

namespace tarn {
namespace {

/// Frames of a sequence are kept decoded until they take this many bytes.
constexpr size_t DecodedFramesBudget = 128 << 20;

/// The numbered PNG files in which frames go to and from the movie program. They are removed with the object.
class TTemporaryFrames {
public:
    TTemporaryFrames() = default;
    // A copy would share the prefix, and the first of the two to go would delete the files of the
    // other.
    TTemporaryFrames(const TTemporaryFrames&) = delete;
    TTemporaryFrames& operator=(const TTemporaryFrames&) = delete;

    ~TTemporaryFrames()
    {
        WritelnLog("", "Removing temporary image files \"{}\" ...", Pattern());
        for (int i = 0; FileExists(FileName(i)); ++i)
            if (std::remove(FileName(i).c_str()) != 0)
                WritelnWarning("Video", "Cannot delete temporary file \"{}\"", FileName(i));
        WritelnLog("Done removing temporary image files.");
    }

    /// As the movie program takes it.
    std::string Pattern() const { return StringReplaceAll(FPrefix, "%", "%%") + "%d.png"; }
    // The program numbers its images from 1, so index 0 gives the prefix with "1.png", in step
    // with Pattern().
    std::string FileName(int frameIndex) const { return FormatDot("{}{}.png", FPrefix, frameIndex + 1); }

private:
    std::string FPrefix = GetTempFileNamePrefix();
};

/// The absolute name of the local file that Download would read; empty when there is none.
std::string LocalMovieFile(std::string_view url)
{
    const std::string fileName = UriToFilenameSafe(url);
    const auto found = fileName.empty() ? std::nullopt : FindFileIgnoringCase(fileName);
    return found ? ExpandFileNameFixed(*found) : "";
}

/// Gives what the program wrote while it read the movie.
std::string ExtractFrames(std::string_view url, const TTemporaryFrames& frames)
{
    // Looked up first, so that a missing program is reported before anything is downloaded.
    const std::string executable = FfmpegExecutable(true);

    std::string input = LocalMovieFile(url);
    const bool isCopy = input.empty();
    // In a folder of the program's own, which a stop signal removes.
    if (isCopy)
        input = GetTempFileNamePrefix() + "copy";
    const TScopeExit deleteCopy([&] {
        if (isCopy)
            CheckDeleteFile(input, true);
    });
    if (isCopy)
        WriteFileBytes(input, Download(url));

    std::string output;
    // A movie cut while the program reads it would give fewer frames, and no error.
    ReadFileUnchanged(input, [&] {
        output = FfmpegExecute(executable, {"-i", input, "-y", "-qscale", "1", "-vframes",
                                            std::to_string(MaximumVideoLength), "-f", "image2", frames.Pattern()});
    });
    return output;
}

[[noreturn]] void ThrowNoFirstFrame(std::string_view name0, std::string_view name1)
{
    throw ECannotOpenFirstVideoFrame("First video image (\"{}\" or \"{}\") cannot be loaded (not found, or not "
                                     "supported image format). Cannot load the video",
                                     name0, name1);
}

} // namespace

void TVideo::TFrame::KeepDecoded(std::unique_ptr<TTarnImage> image)
{
    Image = std::move(image);
    Encoded.clear();
    // clear() keeps the buffer, so this asks for its memory back; the point of dropping the bytes
    // is to save it.
    Encoded.shrink_to_fit();
}

void TVideo::LoadFromFile(std::string_view url, uint32_t resizeToX, uint32_t resizeToY,
                          TResizeInterpolation interpolation, TLoadImageOptions loadOptions)
{
    Close();
    // Decode reads these settings, both during the load and for frames decoded long after it.
    FSettings = {resizeToX, resizeToY, interpolation, loadOptions};

    if (FfmpegVideoMimeType(UriMimeType(url)))
        LoadMovie(url);
    else if (HasNameCounter(url))
        LoadSequence(url);
    else
        FFrames.push_back({LoadImage(url, VideoFrameImageClasses, resizeToX, resizeToY, interpolation, loadOptions)});
    // Set last, so a load that throws leaves Loaded() false.
    FLoaded = true;
}

void TVideo::LoadMovie(std::string_view url)
{
    const TTemporaryFrames files;
    if (const auto rate = FfmpegOutputFrameRate(ExtractFrames(url, files)))
        FramesPerSecond = *rate;
    else
        WritelnWarning("Video", "The frame rate of \"{}\" is not known; it is played at {} frames per second",
                       UrlInMessage(url), FloatToStrDot(FramesPerSecond));

    // The bytes are taken into memory because `files` deletes the files when this method ends.
    for (int i = 0; FileExists(files.FileName(i)); ++i)
        FFrames.push_back({nullptr, ReadFileBytes(files.FileName(i)), "image/png", UriDisplay(url)});
    if (FFrames.empty())
        ThrowNoFirstFrame(files.FileName(-1), files.FileName(0));
    // Decoding the first frame now shows a bad one at load time, and spares Width, Height and
    // AlphaChannel a decoding on each call.
    Edit(0);
}

void TVideo::LoadSequence(std::string_view pattern)
{
    const auto frameUrl = [&](int number) { return FormatNameCounter(pattern, number).Name; };

    size_t decodedBytes = 0;
    // The result is ignored on purpose: a sequence may start at 0 or at 1. With a frame 0 the loop
    // ends at number 1499, without it at 1500, so that the list never exceeds MaximumVideoLength.
    TryAddFrame(frameUrl(0), decodedBytes);
    for (int number = 1; Count() < MaximumVideoLength; ++number)
        if (!TryAddFrame(frameUrl(number), decodedBytes))
            break;

    if (FFrames.empty())
        ThrowNoFirstFrame(frameUrl(0), frameUrl(1));
}

// Adds one frame, or gives false on any EError, be it from the download or from decoding;
// LoadSequence takes that as the end of the sequence. `decodedBytes` is the running total for the
// whole sequence.
bool TVideo::TryAddFrame(std::string_view url, size_t& decodedBytes)
{
    try {
        const std::string finalUrl = ProcessImageUrl(url);
        TUrlContents contents = DownloadWithMimeType(finalUrl);
        TFrame frame{nullptr, std::move(contents.Bytes), std::move(contents.MimeType), finalUrl};

        // Even a frame that is not kept decoded must prove that it can be.
        auto image = Decode(frame);
        // The total is tested before the image is added, so the last one kept may go over the
        // budget. With images of 4 MiB, 32 frames are kept decoded, and the 33rd finds the total
        // at 128 MiB and stays encoded.
        if (decodedBytes < DecodedFramesBudget) {
            decodedBytes += image->Size();
            frame.KeepDecoded(std::move(image));
        }
        FFrames.push_back(std::move(frame));
        return true;
    } catch (const EError&) {
        return false;
    }
}

// Makes a new image on each call and leaves the frame as it is. The flip and the size asked for at
// loading are applied here, so a frame looks the same whether it was kept decoded or not.
std::unique_ptr<TTarnImage> TVideo::Decode(const TFrame& frame) const
{
    auto image = LoadImage(frame.Encoded, frame.MimeType, VideoFrameImageClasses);
    image->SetUrl(frame.Url);
    if (FSettings.Options.Contains(TLoadImageOption::liFlipVertically))
        image->FlipVertical();
    image->Resize(FSettings.Width, FSettings.Height, FSettings.Interpolation);
    return image;
}

void TVideo::SaveToFile(std::string_view url) const
{
    const std::string fileName = UriToFilenameSafe(url);
    if (fileName.empty())
        throw ESaveError("Cannot save a video to \"{}\", which is not a local file", UriDisplay(url));

    if (FfmpegVideoMimeType(UriMimeType(url)))
        SaveMovie(fileName);
    else
        SaveImages(fileName);
}

void TVideo::SaveMovie(std::string_view fileName) const
{
    // Saving accepts "ffmpeg" alone, while loading also takes "avconv" through FfmpegExecutable.
    const std::string executable = FindExe("ffmpeg");
    if (executable.empty())
        throw EError("You must have \"ffmpeg\" program from [{}] installed and available on $PATH to be able to save "
                     "movie files",
                     FfmpegWebAddress);

    const TTemporaryFrames files;
    for (int i = 0; i < Count(); ++i) {
        // A frame that was never decoded is still the file it came from, unless decoding would change it. Writing
        // that file again is much faster than encoding its pixels.
        const TFrame& frame = FFrames[i];
        // A changed frame has its Image set and its bytes dropped, so it goes to the other branch
        // and is encoded from its pixels.
        if (!frame.Image && frame.MimeType == "image/png" && FSettings.ChangesNothing())
            WriteFileBytes(files.FileName(i), frame.Encoded);
        else
            SaveImage(*Items(i), FilenameToUriSafe(files.FileName(i)));
    }
    FfmpegEncode(
        executable,
        {"-f", "image2", "-framerate", FloatToStrDot(FramesPerSecond), "-i", files.Pattern(), "-y", "-qscale", "1"},
        std::string(fileName));
}

void TVideo::SaveImages(std::string_view pattern) const
{
    if (FormatNameCounter(pattern, 0, true).ReplacementsDone > 0) {
        for (int i = 0; i < Count(); ++i)
            SaveImage(*Items(i), FilenameToUriSafe(FormatNameCounter(pattern, i + 1, true).Name));
    } else if (Count() == 1) {
        SaveImage(*Items(0), FilenameToUriSafe(pattern));
    } else {
        throw EError("Single image URL detected (\"{}\"), but saved video doesn't have exactly one frame (it has {} "
                     "frames). Cannot save",
                     UrlInMessage(pattern), Count());
    }
}

void TVideo::Close()
{
    FFrames.clear();
    FLoaded = false;
}

// A frame held decoded is shared, so later edits show through the pointer given here. Any other
// frame is decoded anew on each call, so keep the pointer instead of asking repeatedly.
std::shared_ptr<const TTarnImage> TVideo::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("A video of {} frames has no frame {}", Count(), index);

    const TFrame& frame = FFrames[index];
    return frame.Image ? frame.Image : Decode(frame);
}

// The index is not checked, so callers pass one that is within the list. The frame keeps its
// pixels from then on, and editing all frames brings the whole video into memory.
TTarnImage& TVideo::Edit(int index)
{
    TFrame& frame = FFrames[index];
    if (!frame.Image)
        frame.KeepDecoded(Decode(frame));
    return *frame.Image;
}

TAlphaChannel TVideo::AlphaChannel(uint8_t alphaTolerance) const
{
    return Items(0)->AlphaChannel(alphaTolerance);
}

int TVideo::IndexFromTime(double time) const
{
    return FrameIndexFromTime(time, Count(), FramesPerSecond, TimeLoop, TimeBackwards);
}

int TVideo::FrameIndexFromTime(double time, int count, float framesPerSecond, bool timeLoop, bool timeBackwards)
{
    // Avoids dividing by zero; Items still raises for index 0 of an empty video.
    if (count <= 0)
        return 0;

    // Splits the frame number into whole passes and a position in the pass. With 10 frames at 25
    // per second, time 0.5 gives 12, so pass 1 and position 2: frame 2 when looping, 7 when also
    // playing backwards, and 9 with neither. floor matters before time zero, where -0.5 would
    // otherwise truncate to 0 and count as the first frame.
    const auto [pass, position] = DivUnsignedMod(Trunc<int64_t>(std::floor(time * framesPerSecond)), count);
    if (!timeLoop && pass < 0)
        return 0;
    if (!timeLoop && pass > (timeBackwards ? 1 : 0))
        return timeBackwards ? 0 : count - 1;
    // Odd passes run in reverse, so the frames at the turns show twice in a row: 0, 1, 2, 2, 1, 0
    // for three frames.
    return timeBackwards && pass % 2 != 0 ? count - 1 - position : position;
}

void TVideo::Resize(uint32_t resizeToX, uint32_t resizeToY, TResizeInterpolation interpolation)
{
    for (int i = 0; i < Count(); ++i)
        Edit(i).Resize(resizeToX, resizeToY, interpolation);
}

void TVideo::FlipHorizontal()
{
    for (int i = 0; i < Count(); ++i)
        Edit(i).FlipHorizontal();
}

void TVideo::FlipVertical()
{
    for (int i = 0; i < Count(); ++i)
        Edit(i).FlipVertical();
}

void TVideo::MixWithSelfBackwards()
{
    // Rounding up keeps the middle frame of an odd count. Of 5 frames 3 remain: 0 is mixed with 4,
    // 1 with 3, and 2 with itself. Partners are taken from the end, so none has been mixed before
    // it is read.
    const int remaining = DivRoundUp(Count(), 2);
    for (int i = 0; i < remaining; ++i)
        Edit(i).LerpWith(0.5f, *Items(Count() - 1 - i));

    FFrames.resize(remaining);
    TimeBackwards = true;
}

void TVideo::FadeWithSelf(unsigned fadeFrames)
{
    if (fadeFrames > FFrames.size() / 2)
        throw EInvalidFadeFrames("Cannot fade {} frames: this video allows at most {}, half of its length", fadeFrames,
                                 Count() / 2);

    // With 10 frames and a fade of 4, 6 remain, and frames 0 to 3 take in frames 6 to 9 with
    // weights 1, 0.75, 0.5 and 0.25. Frame 5 is thus followed by what was frame 6 when the video
    // starts over. The limit of half the length keeps the sources apart from the frames being
    // changed.
    const int remaining = Count() - fadeFrames;
    for (unsigned i = 0; i < fadeFrames; ++i)
        Edit(i).LerpWith(1 - static_cast<float>(i) / fadeFrames, *Items(remaining + i));
    FFrames.resize(remaining);
}

} // namespace tarn
