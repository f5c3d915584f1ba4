#pragma once

#include "base/Errors.h"

#include <memory>
#include <string>
#include <vector>

// Images and movies of the scene at chosen times, as the command line or the movie command asks for them.

namespace tarn {

/// The name of a range names neither a movie nor a numbered sequence of images. The message is the terminal's, which
/// names the option; the window, where no option was typed, says `Reason`.
struct EInvalidScreenShotURL : EShortErrorMessage {
    explicit EInvalidScreenShotURL(std::string_view name);

    /// What the names of movies and of images are, and that this one is neither.
    std::string Reason;
};

/// Expands the counter of a file name, "@counter(N)" or the older "%d", and counts on only when it held one.
std::string MakeScreenShotURL(std::string_view pattern, uint32_t& counter);

/// The encoder is missing, and the frames are left for the user; or it failed.
struct EMovieNotMade : EShortErrorMessage {
    using EShortErrorMessage::EShortErrorMessage;
};

/// One request: frames at scene times, each saved to a URL. The counter is shared by all requests of a capture run, so
/// that numbering goes on from one to the next.
class TScreenShot {
public:
    explicit TScreenShot(std::string urlPattern) : URLPattern(std::move(urlPattern)) {}
    TScreenShot(const TScreenShot&) = delete;
    TScreenShot& operator=(const TScreenShot&) = delete;
    virtual ~TScreenShot() = default;

    /// As given: a URL or a file name, which may hold a counter.
    std::string URLPattern;
    /// The model pictured, as the user named it, for what a failure says.
    std::string ModelName;

    virtual uint32_t Count() const = 0;
    /// In seconds of scene time.
    virtual double UseTime(uint32_t frame) const = 0;
    /// Asked once for each frame, after drawing it.
    virtual std::string UseURL(uint32_t frame, uint32_t& sharedCounter);
    /// What the user is told of the frame written to `url`, that UseURL gave, when it cannot be written.
    virtual std::string FrameName(std::string_view url) const;

    /// Raises EInvalidScreenShotURL before any frame is drawn.
    virtual void BeginCapture() {}
    /// After the last frame, or with `success` false after a frame failed. Raises when the result cannot be made.
    virtual void EndCapture(bool /*success*/, uint32_t& /*sharedCounter*/) {}
};

class TSingleScreenShot final : public TScreenShot {
public:
    TSingleScreenShot(double time, std::string urlPattern) : TScreenShot(std::move(urlPattern)), Time(time) {}

    double Time;

    uint32_t Count() const override { return 1; }
    double UseTime(uint32_t) const override { return Time; }
};

/// Frames from TimeBegin by TimeStep: a numbered sequence of images, or one movie made by the outside encoder.
class TRangeScreenShot final : public TScreenShot {
public:
    TRangeScreenShot(double timeBegin, double timeStep, uint32_t framesCount, std::string urlPattern)
        : TScreenShot(std::move(urlPattern)), TimeBegin(timeBegin), TimeStep(timeStep), FramesCount(framesCount)
    {}

    double TimeBegin;
    double TimeStep;
    uint32_t FramesCount;

    uint32_t Count() const override { return FramesCount; }
    double UseTime(uint32_t frame) const override { return TimeBegin + frame * TimeStep; }
    std::string UseURL(uint32_t frame, uint32_t& sharedCounter) override;
    std::string FrameName(std::string_view url) const override;

    /// Raises EInvalidScreenShotURL when the name is neither of a movie nor of numbered images, so that it can be
    /// refused before anything is read or drawn.
    static void CheckURLPattern(std::string_view pattern);
    /// Whether frames `step` seconds apart, from `start` on, are as far apart as that: far enough from 0, the times
    /// that a double can hold are too coarse for the step, and the frames would show one moment or jump.
    static bool StepKeptAt(double start, double step);
    /// Whether the step is kept from the first of `frames` frames to the last, whose time a double still holds.
    static bool StepKeptThrough(double start, double step, uint32_t frames);

    void BeginCapture() override;
    /// A movie that cannot be encoded raises EMovieNotMade. Its frames stay on disk only when there is no encoder.
    void EndCapture(bool success, uint32_t& sharedCounter) override;

    /// Decided by BeginCapture.
    bool SingleMovieFile() const { return FSingleMovieFile; }
    /// A movie plays as fast as the scene's time went between its frames.
    double FramesPerSecond() const;

private:
    void DeleteTemporaryImages();

    bool FSingleMovieFile = false;
    /// Where the frames of a movie wait for the encoder, with "%d" for the frame.
    std::string FTemporaryImagesPattern;
    uint32_t FTemporaryImagesCounter = 1;
};

/// The requests of one run, in the order they were made.
class TScreenShotList {
public:
    std::vector<std::unique_ptr<TScreenShot>> Requests;
    uint32_t ScreenShotCounter = 1;

    void BeginCapture() { ScreenShotCounter = 1; }
    /// Whether the program is to make screenshots rather than show its window.
    bool MakingScreenShot() const { return !Requests.empty(); }
};

} // namespace tarn
