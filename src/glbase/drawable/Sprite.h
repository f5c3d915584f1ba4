#pragma once

#include "glbase/drawable/DrawableImage.h"

#include <vector>

namespace tarn {

struct TSpriteAnimationFrame {
    /// Of the sprite sheet.
    uint32_t Frame = 0;
    /// In seconds, as all times here.
    float Duration = 0;
};

class TSpriteAnimation {
public:
    explicit TSpriteAnimation(std::vector<TSpriteAnimationFrame> frames);
    static TSpriteAnimation CreateConstantFps(std::span<const uint32_t> frames, float framesPerSecond);

    const std::vector<TSpriteAnimationFrame>& Frames() const { return FFrames; }
    double Duration() const { return FDuration; }

private:
    std::vector<TSpriteAnimationFrame> FFrames;
    double FDuration = 0;
};

/// Draws one frame at a time of an image that holds them in a grid, counted in rows from the top-left corner.
class TSprite {
public:
    /// These raise ECheckFailed for a grid without columns or rows.
    TSprite(std::string_view url, uint32_t frames, uint32_t columns, uint32_t rows, bool smoothScaling = true,
            bool timeLoop = true, bool play = false);
    static TSprite CreateFrameSize(TMaybeOwned<TDrawableImage> image, uint32_t frames, uint32_t columns,
                                   uint32_t frameWidth, uint32_t frameHeight, bool timeLoop = true, bool play = false);
    static TSprite CreateFrameSize(std::string_view url, uint32_t frames, uint32_t columns, uint32_t frameWidth,
                                   uint32_t frameHeight, bool smoothScaling, bool timeLoop, bool play);

    /// The grid, in pixels of the image.
    uint32_t FrameWidth = 0, FrameHeight = 0;
    uint32_t LeftMargin = 0, TopMargin = 0;
    uint32_t HorizontalSpacing = 0, VerticalSpacing = 0;
    /// The spacing lies below each row rather than above it.
    bool VerticalSpacingBottom = false;

    /// Where Draw puts the frame when it is not told.
    TVector2 Position;
    float DrawingWidth = 0, DrawingHeight = 0;
    bool HorizontalFlip = false, VerticalFlip = false;
    /// Leaves out half a pixel around the frame, where smooth scaling would mix its neighbours in.
    bool SmoothScalingSafeBorder = false;

    float FramesPerSecond = 25;
    bool TimeLoop = true;
    /// Plays forwards, then backwards. Not for custom animations.
    bool TimeBackwards = false;

    /// These belong to the drawable image.
    bool OwnsImage() const { return FImage.Owns(); }
    bool SmoothScaling() const { return FImage->SmoothScaling(); }
    void SetSmoothScaling(bool smooth) { FImage->SetSmoothScaling(smooth); }
    float Rotation() const { return FImage->Rotation(); }
    void SetRotation(float angle) { FImage->SetRotation(angle); }
    const TVector2& RotationCenter() const { return FImage->RotationCenter(); }
    void SetRotationCenter(const TVector2& center) { FImage->SetRotationCenter(center); }
    const TTarnColor& Color() const { return FImage->Color(); }
    void SetColor(const TTarnColor& color) { FImage->SetColor(color); }

    uint32_t Frames() const { return FFrames; }
    uint32_t Frame() const { return FFrame; }
    /// Ignores a frame that is not there.
    void SetFrame(uint32_t frame);
    /// Of the current frame, in the image.
    TFloatRectangle FrameRect() const;

    bool Playing() const { return FPlaying; }
    void Play() { FPlaying = true; }
    void Stop() { FPlaying = false; }
    void Pause() { Stop(); }
    void Update(double secondsPassed);

    double Time() const { return FTime; }
    void SetTime(double time);
    double Duration() const;

    /// These return the index for SwitchToAnimation. Bare frames are played at the present FramesPerSecond.
    int AddAnimation(TSpriteAnimation animation);
    int AddAnimation(std::span<const uint32_t> frames);
    int AddSpriteAnimation(std::vector<TSpriteAnimationFrame> frames);

    /// -1 plays all frames of the sheet.
    int CurrentAnimation() const { return FCurrentAnimation; }
    /// False when there is no such animation.
    bool SwitchToAnimation(int index, uint32_t customFrame = 0);

    void Move(float x, float y, float rotation = 0);
    TFloatRectangle DrawRect() const { return FloatRectangle(Position, DrawingWidth, DrawingHeight); }

    void Draw() { Draw(DrawRect()); }
    void Draw(float x, float y) { Draw(x, y, DrawingWidth, DrawingHeight); }
    void Draw(float x, float y, float width, float height) { Draw(TFloatRectangle(x, y, width, height)); }
    void Draw(const TFloatRectangle& screenRect) { DrawFlipped(screenRect, HorizontalFlip, VerticalFlip); }
    void DrawFlipped(const TFloatRectangle& screenRect, bool flipHorizontal, bool flipVertical);

private:
    TSprite(TMaybeOwned<TDrawableImage> image, uint32_t frames, uint32_t columns, bool timeLoop, bool play);

    void SetFrameSize(uint32_t width, uint32_t height);
    void CatchUp(const TSpriteAnimation& animation);

    TMaybeOwned<TDrawableImage> FImage;
    uint32_t FFrames;
    uint32_t FColumns;
    uint32_t FFrame = 0;
    bool FPlaying;
    double FTime = 0;

    std::vector<TSpriteAnimation> FCustomAnimations;
    int FCurrentAnimation = -1;
    /// An index into the current animation's frames, and the time at which that frame began.
    size_t FCustomFrame = 0;
    double FCustomFrameStart = 0;
};

} // namespace tarn
