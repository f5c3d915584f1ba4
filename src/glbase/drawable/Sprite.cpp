/*
 * Picks the frame of a sprite sheet that belongs to a moment in time and draws that part of the
 * image. Update advances the time while playing, and SetTime turns it into a frame, either by a
 * formula over the whole sheet or by stepping through a custom animation in CatchUp. Both ways end
 * in FFrame, from which FrameRect derives the area that DrawFlipped passes to the image.
 */
#include "glbase/drawable/Sprite.h"

#include "base/Errors.h"
#include "images/video/Video.h"

namespace tarn {
namespace {

/// The longest whole number of periods within `elapsed`.
double WholePeriods(double elapsed, double period)
{
    // With 10 seconds elapsed and a period of 3 this gives 9. A zero period, or less than one
    // period elapsed, gives 0, which also rules out a division by zero.
    return period > 0 && elapsed >= period ? std::floor(elapsed / period) * period : 0;
}

} // namespace

TSpriteAnimation::TSpriteAnimation(std::vector<TSpriteAnimationFrame> frames) : FFrames(std::move(frames))
{
    for (const TSpriteAnimationFrame& frame : FFrames)
        FDuration += frame.Duration;
}

TSpriteAnimation TSpriteAnimation::CreateConstantFps(std::span<const uint32_t> frames, float framesPerSecond)
{
    std::vector<TSpriteAnimationFrame> timed;
    // At 8 frames per second each frame lasts 0.125 seconds. The durations are fixed here, so a
    // later change of the sprite's FramesPerSecond does not affect them.
    for (const uint32_t frame : frames)
        timed.push_back({frame, 1 / framesPerSecond});
    return TSpriteAnimation(std::move(timed));
}

TSprite::TSprite(TMaybeOwned<TDrawableImage> image, uint32_t frames, uint32_t columns, bool timeLoop, bool play)
    : TimeLoop(timeLoop), FImage(std::move(image)), FFrames(frames), FColumns(columns), FPlaying(play)
{
    Check(columns > 0, "A sprite sheet must have at least one column");
}

TSprite::TSprite(std::string_view url, uint32_t frames, uint32_t columns, uint32_t rows, bool smoothScaling,
                 bool timeLoop, bool play)
    : TSprite(std::make_unique<TDrawableImage>(url, smoothScaling), frames, columns, timeLoop, play)
{
    Check(rows > 0, "A sprite sheet must have at least one row");
    // The delegated constructor has already checked `columns`, and `rows` is checked just above,
    // so neither division is by zero. Both are whole-number divisions if the image size is an
    // integer, dropping any remainder.
    SetFrameSize(FImage->Width() / columns, FImage->Height() / rows);
}

TSprite TSprite::CreateFrameSize(TMaybeOwned<TDrawableImage> image, uint32_t frames, uint32_t columns,
                                 uint32_t frameWidth, uint32_t frameHeight, bool timeLoop, bool play)
{
    TSprite sprite(std::move(image), frames, columns, timeLoop, play);
    sprite.SetFrameSize(frameWidth, frameHeight);
    return sprite;
}

TSprite TSprite::CreateFrameSize(std::string_view url, uint32_t frames, uint32_t columns, uint32_t frameWidth,
                                 uint32_t frameHeight, bool smoothScaling, bool timeLoop, bool play)
{
    return CreateFrameSize(std::make_unique<TDrawableImage>(url, smoothScaling), frames, columns, frameWidth,
                           frameHeight, timeLoop, play);
}

void TSprite::SetFrameSize(uint32_t width, uint32_t height)
{
    // The drawing size starts out equal to the frame size; a caller who wants scaling sets it
    // afterwards.
    DrawingWidth = FrameWidth = width;
    DrawingHeight = FrameHeight = height;
}

void TSprite::SetFrame(uint32_t frame)
{
    if (frame < FFrames)
        FFrame = frame;
}

TFloatRectangle TSprite::FrameRect() const
{
    const uint32_t column = FFrame % FColumns;
    const uint32_t row = FFrame / FColumns;
    // Horizontal spacing follows each column, so the first one begins right at the margin.
    const double left = LeftMargin + column * (FrameWidth + HorizontalSpacing);
    // Distance from the image's top to the frame's lower edge. With frames 20 high, spacing 2 and
    // no margin, row 1 ends at 2 * 22 = 44, or at 42 when the spacing lies below the rows.
    const double belowTop =
        TopMargin + (row + 1) * (FrameHeight + VerticalSpacing) - (VerticalSpacingBottom ? VerticalSpacing : 0);
    // Rows count from the top but the rectangle's origin is at the bottom, hence the subtraction.
    return TFloatRectangle(left, FImage->Height() - belowTop, FrameWidth, FrameHeight);
}

void TSprite::Update(double secondsPassed)
{
    if (FPlaying)
        SetTime(FTime + secondsPassed);
}

void TSprite::SetTime(double time)
{
    // Stores the new time and compares the old one in a single step; an unchanged time leaves the
    // frame as it is.
    if (std::exchange(FTime, time) == time)
        return;

    if (FCurrentAnimation >= 0)
        CatchUp(FCustomAnimations[FCurrentAnimation]);
    else
        FFrame = TVideo::FrameIndexFromTime(FTime, FFrames, FramesPerSecond, TimeLoop, TimeBackwards);
}

void TSprite::CatchUp(const TSpriteAnimation& animation)
{
    // With the whole loops skipped, one pass over the frames is enough, however short they are.
    if (TimeLoop)
        FCustomFrameStart += WholePeriods(FTime - FCustomFrameStart, animation.Duration());

    const auto& frames = animation.Frames();
    // Moves on one frame for each duration that has passed. With looping frames of 1 and 2
    // seconds, started at 0 and now at 10, the skip above moves the start to 9; the first frame
    // then ends at 10 and the second is shown. The step limit ends the loop even if all durations
    // are zero.
    for (size_t step = 0; step < frames.size(); ++step) {
        const double duration = frames[FCustomFrame].Duration;
        const double elapsed = FTime - FCustomFrameStart;
        if (elapsed < duration)
            break;

        // Without looping, the last frame stays on show and playing stops. Its start moves by
        // whole durations, so less than one remains elapsed if the duration is positive.
        if (FCustomFrame + 1 == frames.size() && !TimeLoop) {
            FCustomFrameStart += WholePeriods(elapsed, duration);
            Stop();
            break;
        }
        FCustomFrameStart += duration;
        FCustomFrame = (FCustomFrame + 1) % frames.size();
    }

    // An empty animation has nothing to index and leaves the frame alone. SetFrame likewise
    // ignores numbers beyond the sheet.
    if (!frames.empty())
        SetFrame(frames[FCustomFrame].Frame);
}

double TSprite::Duration() const
{
    return FCurrentAnimation >= 0 ? FCustomAnimations[FCurrentAnimation].Duration() : FFrames / double{FramesPerSecond};
}

int TSprite::AddAnimation(TSpriteAnimation animation)
{
    FCustomAnimations.push_back(std::move(animation));
    return static_cast<int>(FCustomAnimations.size()) - 1;
}

int TSprite::AddAnimation(std::span<const uint32_t> frames)
{
    return AddAnimation(TSpriteAnimation::CreateConstantFps(frames, FramesPerSecond));
}

int TSprite::AddSpriteAnimation(std::vector<TSpriteAnimationFrame> frames)
{
    return AddAnimation(TSpriteAnimation(std::move(frames)));
}

bool TSprite::SwitchToAnimation(int index, uint32_t customFrame)
{
    if (index < -1 || index >= std::ssize(FCustomAnimations))
        return false;

    // -1 stands for the whole sheet and has no custom frames. Otherwise `customFrame` is limited
    // to the last one: 7 in an animation of 4 frames becomes 3.
    const size_t count = index >= 0 ? FCustomAnimations[index].Frames().size() : 0;
    FCurrentAnimation = index;
    FCustomFrame = count > 0 ? std::min<size_t>(customFrame, count - 1) : 0;
    return true;
}

void TSprite::Move(float x, float y, float rotation)
{
    Position = {x, y};
    SetRotation(rotation);
}

void TSprite::DrawFlipped(const TFloatRectangle& screenRect, bool flipHorizontal, bool flipVertical)
{
    // Shrinks the source area only, so the size on screen stays the same.
    const bool inset = SmoothScaling() && SmoothScalingSafeBorder;
    FImage->DrawFlipped(screenRect, FrameRect().Grow(inset ? -0.51f : 0), flipHorizontal, flipVertical);
}

} // namespace tarn
