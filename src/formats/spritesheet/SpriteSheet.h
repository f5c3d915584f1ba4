#pragma once

#include "base/Errors.h"
#include "images/Image.h"
#include "x3d/graph/NodePtr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarn {

class TTarnSpriteSheet;
class TTarnSpriteSheetAnimation;
class TTarnSpriteSheetFrame;
class TX3DRootNode;

using TTarnSpriteSheetNotifyEvent = std::function<void(TTarnSpriteSheet& sender)>;
using TTarnSpriteSheetAnimationEvent = std::function<void(TTarnSpriteSheetAnimation& animation)>;
/// The animation is already at `newIndex`.
using TTarnSpriteSheetAnimationMoveEvent =
    std::function<void(TTarnSpriteSheetAnimation& animation, size_t oldIndex, size_t newIndex)>;
using TTarnSpriteSheetFrameEvent = std::function<void(TTarnSpriteSheetFrame& frame)>;
/// The frame is already at `newIndex`.
using TTarnSpriteSheetFrameMoveEvent =
    std::function<void(TTarnSpriteSheetFrame& frame, size_t oldIndex, size_t newIndex)>;
using TTarnSpriteSheetSizeChanged = std::function<void(int32_t width, int32_t height)>;
using TUrlContentChanged = std::function<void(const std::string& changedUrl)>;

/// An edit of a sheet that was loaded only to be shown.
struct EReadOnlyMode : EError {
    using EError::EError;
};

/// Packing of frames that have no pixels of their own.
struct ECantRegenerateAtlas : EError {
    using EError::EError;
};

/// Frames that do not fit in the largest atlas allowed.
struct ETarnSpriteSheetAtlasToSmall : EError {
    using EError::EError;
};

/// Where an item of an ordered list moves: one place, or to an end.
enum class TListStep { Earlier, Later, First, Last };

/// How a frame's name gives the name of its animation: "walk_01" is of "walk" by both rules, "walk01" only by the
/// second.
enum class TAnimationNaming { StrictUnderscore, TrailingNumber };

/// A rectangle of the atlas, which may be the trimmed part of a larger frame. Positions are in pixels from the atlas's
/// bottom-left corner, y upward.
class TTarnSpriteSheetFrame {
public:
    explicit TTarnSpriteSheetFrame(TTarnSpriteSheetAnimation& animation) : FAnimation(animation) {}

    TTarnSpriteSheetAnimation& Animation() const { return FAnimation; }

    int32_t XInAtlas() const { return FXInAtlas; }
    int32_t YInAtlas() const { return FYInAtlas; }
    int32_t WidthInAtlas() const { return FWidthInAtlas; }
    int32_t HeightInAtlas() const { return FHeightInAtlas; }
    bool Trimmed() const { return FTrimmed; }
    /// Where the untrimmed frame starts, from the rectangle's left and top: 0 or negative.
    int32_t LeftOffset() const { return FLeftOffset; }
    int32_t TopOffset() const { return FTopOffset; }
    /// Of the untrimmed frame.
    int32_t FrameWidth() const { return FFrameWidth; }
    int32_t FrameHeight() const { return FFrameHeight; }

    void SetXInAtlas(int32_t value) { SetValue(FXInAtlas, value); }
    void SetYInAtlas(int32_t value) { SetValue(FYInAtlas, value); }
    void SetWidthInAtlas(int32_t value) { SetValue(FWidthInAtlas, value); }
    void SetHeightInAtlas(int32_t value) { SetValue(FHeightInAtlas, value); }
    void SetTrimmed(bool value) { SetValue(FTrimmed, value); }
    void SetLeftOffset(int32_t value) { SetValue(FLeftOffset, value); }
    void SetTopOffset(int32_t value) { SetValue(FTopOffset, value); }
    void SetFrameWidth(int32_t value) { SetValue(FFrameWidth, value); }
    void SetFrameHeight(int32_t value) { SetValue(FFrameHeight, value); }

    /// Makes the rectangle the whole frame.
    void UpdateTrimming();

    /// The bottom of a rectangle, counted up from the image's bottom, from its top counted down from the image's top
    /// as Starling counts it; and back.
    static int32_t FlipYCoordToTarn(int32_t starlingY, int32_t height, int32_t imageHeight)
    {
        return imageHeight - starlingY - height;
    }

    /// The frame's own pixels, kept only in edit mode; null when it has none.
    const TTarnImage* FrameImage() const { return FFrameImage.get(); }
    /// The whole image becomes the untrimmed frame.
    void SetFrameImage(const TTarnImage& source);
    /// Copies a part of the source to (destX, destY) of a frame of the given size, from its lower-left corner.
    void SetFrameImage(const TTarnImage& source, int32_t destX, int32_t destY, int32_t frameWidth, int32_t frameHeight,
                       int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight);
    /// Copies every field and the pixels of another frame.
    void Assign(const TTarnSpriteSheetFrame& source);
    /// Overwrites a part of the destination with the frame's pixels, or with a rectangle of them.
    void DrawToImage(TTarnImage& destination, int32_t destX, int32_t destY) const;
    void DrawToImage(TTarnImage& destination, int32_t destX, int32_t destY, int32_t sourceX, int32_t sourceY,
                     int32_t sourceWidth, int32_t sourceHeight) const;
    std::unique_ptr<TTarnImage> MakeImageCopy() const;
    /// The frame image on a background of its own size, blended unless the background is all zero.
    std::unique_ptr<TTarnImage> MakeImageCopyWithBg(const TTarnColor& background) const;
    /// Resized bilinearly.
    std::unique_ptr<TTarnImage> MakeResized(int32_t width, int32_t height) const;
    /// Resized bilinearly over a background, blended unless the background is all zero.
    std::unique_ptr<TTarnImage> MakeResizedWithBg(int32_t width, int32_t height, const TTarnColor& background) const;
    /// The frame image in the middle of a larger background, blended unless the background is all zero. Raises when
    /// the frame is larger than the size, even on a read-only sheet.
    std::unique_ptr<TTarnImage> CenterOnBiggerImage(int32_t width, int32_t height, const TTarnColor& background) const;
    void SaveFrameImage(std::string_view url) const;

private:
    template <class T>
    void SetValue(T& field, T value)
    {
        if (field != value) {
            field = value;
            MarkSheetModified();
        }
    }
    void MarkSheetModified();
    const TTarnImage& RequireImage() const;

    TTarnSpriteSheetAnimation& FAnimation;
    int32_t FXInAtlas = 0;
    int32_t FYInAtlas = 0;
    int32_t FWidthInAtlas = 0;
    int32_t FHeightInAtlas = 0;
    bool FTrimmed = false;
    int32_t FLeftOffset = 0;
    int32_t FTopOffset = 0;
    int32_t FFrameWidth = 0;
    int32_t FFrameHeight = 0;
    std::unique_ptr<TTarnImage> FFrameImage;
};

class TTarnSpriteSheetAnimation {
public:
    TTarnSpriteSheetAnimation(TTarnSpriteSheet& sheet, std::string name) : FSheet(sheet), FName(std::move(name)) {}
    TTarnSpriteSheetAnimation(const TTarnSpriteSheetAnimation&) = delete;
    TTarnSpriteSheetAnimation& operator=(const TTarnSpriteSheetAnimation&) = delete;

    TTarnSpriteSheet& SpriteSheet() const { return FSheet; }
    const std::string& Name() const { return FName; }
    void SetName(std::string value);
    float FramesPerSecond() const { return FFramesPerSecond; }
    void SetFramesPerSecond(float value);

    size_t FrameCount() const { return FFrames.size(); }
    TTarnSpriteSheetFrame& Frame(size_t index) const { return *FFrames.at(index); }
    /// -1 when the frame is not of this animation.
    int64_t FrameIndex(const TTarnSpriteSheetFrame& frame) const;

    TTarnSpriteSheetFrame& AddFrame();
    TTarnSpriteSheetFrame& AddFrameCopy(const TTarnSpriteSheetFrame& source);
    /// Null, and nothing added, when the image cannot be read.
    TTarnSpriteSheetFrame* AddFrame(std::string_view imageUrl);
    TTarnSpriteSheetFrame& AddFrame(const TTarnImage& source, int32_t destX, int32_t destY, int32_t frameWidth,
                                    int32_t frameHeight, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                                    int32_t sourceHeight);
    void RemoveFrame(const TTarnSpriteSheetFrame& frame);
    void MoveFrame(size_t oldIndex, size_t newIndex);
    /// These do nothing when the frame is not of this animation or is already at that end.
    void MoveFrameLeft(const TTarnSpriteSheetFrame& frame);
    void MoveFrameRight(const TTarnSpriteSheetFrame& frame);
    void MoveFrameToTop(const TTarnSpriteSheetFrame& frame);
    void MoveFrameToEnd(const TTarnSpriteSheetFrame& frame);
    void StepFrame(const TTarnSpriteSheetFrame& frame, TListStep step);

    /// True for fewer than two frames.
    bool AllFramesHaveTheSameSize() const;
    /// The untrimmed size of the widest frame that fits in the limits, or of a taller one when it is also taller than
    /// that width; (0, 0) when none fits.
    TVector2Integer GetBigestFrameSize(int32_t maxWidth, int32_t maxHeight) const;
    /// Cuts an image into a grid of equal frames, row by row from the top or column by column from the left.
    void ImportAtlas(std::string_view imageUrl, int32_t columns, int32_t rows, bool byRows);

private:
    /// Announces a frame that was appended whole.
    TTarnSpriteSheetFrame& FrameAdded(TTarnSpriteSheetFrame& frame);

    TTarnSpriteSheet& FSheet;
    std::string FName;
    float FFramesPerSecond = 8;
    std::vector<std::unique_ptr<TTarnSpriteSheetFrame>> FFrames;
};

/// Named animations of frames, each a rectangle of one atlas image. A sheet loaded to be shown is read-only: only
/// its loader may fill it. In edit mode every frame keeps its own pixels, so that the atlas can be packed again.
class TTarnSpriteSheet {
public:
    explicit TTarnSpriteSheet(bool editMode) : FEditMode(editMode) {}
    /// Animations and frames refer to their sheet.
    TTarnSpriteSheet(const TTarnSpriteSheet&) = delete;
    TTarnSpriteSheet& operator=(const TTarnSpriteSheet&) = delete;

    bool EditMode() const { return FEditMode; }
    /// Raises EReadOnlyMode unless the sheet is being loaded or is in edit mode.
    void CheckEditMode() const;

    /// Of the sheet file; empty for a sheet never saved, and for one read from another program's format.
    const std::string& Url() const { return FUrl; }
    void SetUrl(std::string value);
    /// The absolute URL of the atlas that the frames refer to.
    const std::string& LoadedAtlasPath() const { return FLoadedAtlasPath; }
    /// As the file writes it, relative to the sheet file.
    const std::string& RelativeAtlasPath() const { return FRelativeAtlasPath; }

    int32_t AtlasWidth() const { return FAtlasWidth; }
    int32_t AtlasHeight() const { return FAtlasHeight; }
    int32_t MaxAtlasWidth() const { return FMaxAtlasWidth; }
    int32_t MaxAtlasHeight() const { return FMaxAtlasHeight; }
    void SetMaxAtlasSize(int32_t width, int32_t height);
    /// Made by the last packing; null before.
    const TTarnImage* GeneratedAtlas() const { return FGeneratedAtlas.get(); }

    bool IsModified() const { return FModified; }
    void MarkModified();
    void ClearModifiedState();

    size_t AnimationCount() const { return FAnimations.size(); }
    TTarnSpriteSheetAnimation& Animation(size_t index) const { return *FAnimations.at(index); }
    int64_t AnimationIndex(const TTarnSpriteSheetAnimation& animation) const;
    /// The first of exactly that name, or null.
    TTarnSpriteSheetAnimation* AnimationByName(std::string_view name) const;
    bool HasAnimation(std::string_view name) const { return AnimationByName(name) != nullptr; }
    /// Returns the animation of that name when there is one, also on a read-only sheet.
    TTarnSpriteSheetAnimation& AddAnimation(std::string_view name);
    /// "NewAnim", or with the lowest number that makes it free.
    std::string ProposeAnimationName() const;
    void MoveAnimation(size_t oldIndex, size_t newIndex);
    /// These do nothing when the animation is not of this sheet or is already at that end.
    void MoveAnimationUp(const TTarnSpriteSheetAnimation& animation);
    void MoveAnimationDown(const TTarnSpriteSheetAnimation& animation);
    void MoveAnimationToTop(const TTarnSpriteSheetAnimation& animation);
    void MoveAnimationToEnd(const TTarnSpriteSheetAnimation& animation);
    void StepAnimation(const TTarnSpriteSheetAnimation& animation, TListStep step);
    void RemoveAnimation(const TTarnSpriteSheetAnimation& animation);
    /// Removes every animation of that name.
    void RemoveAnimationByName(std::string_view name);
    void RemoveAnimationByIndex(size_t index);

    /// Fills the sheet from a file of the engine's form or, when its MIME type says so, of Starling's.
    void Load(std::string_view url);
    void Load(std::string bytes, const std::string& baseUrl);
    /// Writes the file and its atlas beside it. A copy leaves the sheet's own URL and state as they were.
    void Save(std::string_view url, bool saveCopy = false);

    /// Whether every frame has pixels to pack.
    bool AtlasCanBeRegenerated() const;
    /// Packs the frames' pixels into a new atlas of the maximum size. Raises when they do not fit.
    void RegenerateAtlas();
    /// The least atlas that the packing needs.
    TVector2Integer MinAtlasSize();
    /// An X3D graph in which each animation is a TimeSensor that switches the texture of one quad. Its base URL is the
    /// sheet's, or `loadedFrom` for a sheet that keeps none (a Starling sheet).
    TNodePtr<TX3DRootNode> ToX3D(std::string_view loadedFrom = {});

    // For an editor; each is called only when set.
    TTarnSpriteSheetNotifyEvent OnUrlChanged;
    TTarnSpriteSheetNotifyEvent OnModifiedStateChanged;
    TTarnSpriteSheetAnimationEvent OnAnimationAdded;
    TTarnSpriteSheetAnimationEvent BeforeAnimationRemoved;
    TTarnSpriteSheetAnimationMoveEvent OnAnimationMoved;
    TTarnSpriteSheetFrameEvent OnFrameAdded;
    TTarnSpriteSheetFrameEvent BeforeAnimationFrameRemoved;
    TTarnSpriteSheetFrameMoveEvent OnFrameMoved;
    TTarnSpriteSheetSizeChanged OnMaxAtlasSizeChanged;
    /// After a save that was not a copy, with the sheet's new URL.
    TUrlContentChanged OnFileSaved;

private:
    friend class TTarnSpriteSheetLoader;
    friend class TTarnSpriteSheetAtlasPacker;

    bool FEditMode;
    bool FModified = false;
    bool FLoadingPending = false;
    std::string FUrl;
    std::string FLoadedAtlasPath;
    std::string FRelativeAtlasPath;
    int32_t FAtlasWidth = 1024;
    int32_t FAtlasHeight = 1024;
    int32_t FMaxAtlasWidth = 1024;
    int32_t FMaxAtlasHeight = 1024;
    std::unique_ptr<TTarnImage> FGeneratedAtlas;
    std::vector<std::unique_ptr<TTarnSpriteSheetAnimation>> FAnimations;
};

} // namespace tarn
