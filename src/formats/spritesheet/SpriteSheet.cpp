/*
 * Implements the editing of a sprite sheet in memory. A sheet owns its animations and an animation
 * owns its frames, while references back up carry an edit to the sheet's flags and events. Adding,
 * moving or removing an item passes CheckEditMode before the list changes; additions and moves are
 * announced afterwards, removals beforehand, while the item still exists. Setters of names, rates
 * and single frame fields skip that check and only mark the sheet. While FLoadingPending is set,
 * the check passes and nothing becomes modified, so a loader can use the same methods.
 */
#include "formats/spritesheet/SpriteSheet.h"

#include "base/Log.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "images/ImageFiles.h"

#include <algorithm>
#include <optional>

namespace tarn {
namespace {

// Compares addresses, not contents, so an equal item owned by another list gives -1.
template <class T>
int64_t IndexOf(const std::vector<std::unique_ptr<T>>& list, const T& item)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == &item; });
    return found == list.end() ? -1 : found - list.begin();
}

/// Returns where the item went: a new index past the end means the end.
template <class T>
size_t Move(std::vector<std::unique_ptr<T>>& list, size_t oldIndex, size_t newIndex)
{
    // A bad oldIndex throws in at() before the list has changed. Otherwise the slot is left null
    // until the erase below.
    auto item = std::move(list.at(oldIndex));
    list.erase(list.begin() + static_cast<ptrdiff_t>(oldIndex));
    // The index counts in the list without the item, so it is the item's final place: in A B C D,
    // moving 0 to 2 gives B C A D. Moving 0 to 9 is cut to 3, the end.
    newIndex = std::min(newIndex, list.size());
    list.insert(list.begin() + static_cast<ptrdiff_t>(newIndex), std::move(item));
    return newIndex;
}

// Both indexes are in the sense of Move, with To being the place after the move.
struct TListMove {
    size_t From;
    size_t To;
};

/// Where a step takes the item; none when it is not in the list or cannot go that way.
template <class T>
std::optional<TListMove> StepMove(const std::vector<std::unique_ptr<T>>& list, const T& item, TListStep step)
{
    const int64_t index = IndexOf(list, item);
    if (index < 0)
        return std::nullopt;
    const auto from = static_cast<size_t>(index);
    // The item was found, so the list is not empty and size() - 1 cannot wrap around. An item
    // already at the end asked for yields none, which spares the callers an event and a modified
    // mark for a move that changes nothing.
    const bool last = from + 1 == list.size();
    switch (step) {
    case TListStep::Earlier: return from > 0 ? std::optional<TListMove>({from, from - 1}) : std::nullopt;
    case TListStep::Later: return !last ? std::optional<TListMove>({from, from + 1}) : std::nullopt;
    case TListStep::First: return from > 0 ? std::optional<TListMove>({from, 0}) : std::nullopt;
    case TListStep::Last: return !last ? std::optional<TListMove>({from, list.size() - 1}) : std::nullopt;
    }
    return std::nullopt;
}

// Calling an empty std::function throws, hence the test for events that nobody has set.
template <class Event, class... Args>
void Notify(const Event& event, Args&&... args)
{
    if (event)
        event(std::forward<Args>(args)...);
}

// Without the test, a cast of -1 would ask for 4294967295 pixels. Zero is let through.
uint32_t ImageSide(int32_t pixels)
{
    if (pixels < 0)
        throw EError("An image cannot be {} pixels wide or high", pixels);
    return static_cast<uint32_t>(pixels);
}

/// `image` drawn at (x, y) of a new image of its class, cleared to `background`. A background of all zero is replaced,
/// any other is blended with.
std::unique_ptr<TTarnImage> OnBackground(const TTarnImage& image, int32_t width, int32_t height, int32_t x, int32_t y,
                                         const TTarnColor& background)
{
    auto result = CreateImage(image.Class(), ImageSide(width), ImageSide(height));
    // Has to precede the drawing: blending mixes with these pixels, and they stay visible wherever
    // the image does not reach.
    result->Clear(background);
    result->DrawFrom(image, x, y, background == TTarnColor() ? TDrawMode::dmOverwrite : TDrawMode::dmBlend);
    return result;
}

} // namespace

// Frame

void TTarnSpriteSheetFrame::MarkSheetModified()
{
    // Defined here because the sheet and animation classes are only declared at the point where
    // the header defines the frame.
    FAnimation.SpriteSheet().MarkModified();
}

// The position in the atlas stays, and only the size and offsets change: a 20x10 rectangle of a
// 32x32 frame becomes 32x32 at the same corner. The setters mark the sheet only if a value
// differs.
void TTarnSpriteSheetFrame::UpdateTrimming()
{
    SetLeftOffset(0);
    SetTopOffset(0);
    SetWidthInAtlas(FFrameWidth);
    SetHeightInAtlas(FFrameHeight);
}

// The gate for everything that reads pixels. On a read-only sheet it raises EReadOnlyMode even
// though nothing is edited, since frames keep pixels only in edit mode; a frame without an image
// raises a plain EError. The reference holds until the frame's image is replaced.
const TTarnImage& TTarnSpriteSheetFrame::RequireImage() const
{
    FAnimation.SpriteSheet().CheckEditMode();
    if (!FFrameImage)
        throw EError("The sprite sheet frame has no image");
    return *FFrameImage;
}

void TTarnSpriteSheetFrame::SetFrameImage(const TTarnImage& source)
{
    FAnimation.SpriteSheet().CheckEditMode();
    FFrameImage = source.MakeCopy();
    // Fields are written directly, not through the setters, so that the sheet is marked once at
    // the end, even when the size is the same as before.
    FWidthInAtlas = FFrameWidth = static_cast<int32_t>(source.Width());
    FHeightInAtlas = FFrameHeight = static_cast<int32_t>(source.Height());
    FLeftOffset = FTopOffset = 0;
    FTrimmed = false;
    FAnimation.SpriteSheet().MarkModified();
}

// Records where the part lies in the atlas and rebuilds the frame's own pixels from it, margins
// included. The rectangle is checked before any field is written, so a rejected one leaves the
// frame as it was. The sums are made in 64 bits because two large int32 values could overflow.
void TTarnSpriteSheetFrame::SetFrameImage(const TTarnImage& source, int32_t destX, int32_t destY, int32_t frameWidth,
                                          int32_t frameHeight, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                                          int32_t sourceHeight)
{
    FAnimation.SpriteSheet().CheckEditMode();
    if (frameWidth < 0 || frameHeight < 0 || sourceWidth < 0 || sourceHeight < 0 || sourceX < 0 || sourceY < 0 ||
        int64_t{sourceX} + sourceWidth > source.Width() || int64_t{sourceY} + sourceHeight > source.Height())
        throw EError("Sprite sheet frame {}x{} at ({}, {}) lies outside of its {}x{} atlas", sourceWidth, sourceHeight,
                     sourceX, sourceY, source.Width(), source.Height());

    // A frame trimmed only at its top or right has its copied part at (0, 0), but is still larger than that part.
    FTrimmed = destX != 0 || destY != 0 || frameWidth > sourceWidth || frameHeight > sourceHeight;
    FXInAtlas = sourceX;
    FYInAtlas = sourceY;
    FWidthInAtlas = sourceWidth;
    FHeightInAtlas = sourceHeight;
    FFrameWidth = frameWidth;
    FFrameHeight = frameHeight;
    // For a 20x10 part at (4, 6) of a 32x32 frame, the left offset is -4 and the top offset is 6 +
    // 10 - 32 = -16, for the 16 empty rows above the part.
    FLeftOffset = -destX;
    FTopOffset = destY + FHeightInAtlas - frameHeight;

    const auto width = static_cast<uint32_t>(sourceWidth);
    const auto height = static_cast<uint32_t>(sourceHeight);
    if (FTrimmed) {
        FFrameImage =
            CreateImage(source.Class(), static_cast<uint32_t>(frameWidth), static_cast<uint32_t>(frameHeight));
        // The part covers only some of the frame, so the margin around it must be made transparent
        // first.
        FFrameImage->Clear(TVector4Byte(0, 0, 0, 0));
        FFrameImage->DrawFrom(source, destX, destY, sourceX, sourceY, sourceWidth, sourceHeight,
                              TDrawMode::dmOverwrite);
    } else {
        // There is no margin to fill, so the part is cut out directly.
        FFrameImage =
            source.MakeExtracted(static_cast<uint32_t>(sourceX), static_cast<uint32_t>(sourceY), width, height);
    }
    FAnimation.SpriteSheet().MarkModified();
}

// The frame stays with its own animation, as FAnimation is not copied. This neither checks the
// edit mode nor marks the sheet; AddFrameCopy does both around it. The pixels are duplicated
// because each frame owns its image.
void TTarnSpriteSheetFrame::Assign(const TTarnSpriteSheetFrame& source)
{
    FXInAtlas = source.FXInAtlas;
    FYInAtlas = source.FYInAtlas;
    FWidthInAtlas = source.FWidthInAtlas;
    FHeightInAtlas = source.FHeightInAtlas;
    FTrimmed = source.FTrimmed;
    FLeftOffset = source.FLeftOffset;
    FTopOffset = source.FTopOffset;
    FFrameWidth = source.FFrameWidth;
    FFrameHeight = source.FFrameHeight;
    FFrameImage = source.FFrameImage ? source.FFrameImage->MakeCopy() : nullptr;
}

void TTarnSpriteSheetFrame::DrawToImage(TTarnImage& destination, int32_t destX, int32_t destY) const
{
    destination.DrawFrom(RequireImage(), destX, destY, TDrawMode::dmOverwrite);
}

void TTarnSpriteSheetFrame::DrawToImage(TTarnImage& destination, int32_t destX, int32_t destY, int32_t sourceX,
                                        int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight) const
{
    destination.DrawFrom(RequireImage(), destX, destY, sourceX, sourceY, sourceWidth, sourceHeight,
                         TDrawMode::dmOverwrite);
}

std::unique_ptr<TTarnImage> TTarnSpriteSheetFrame::MakeImageCopy() const
{
    return RequireImage().MakeCopy();
}

std::unique_ptr<TTarnImage> TTarnSpriteSheetFrame::MakeImageCopyWithBg(const TTarnColor& background) const
{
    const TTarnImage& image = RequireImage();
    return OnBackground(image, static_cast<int32_t>(image.Width()), static_cast<int32_t>(image.Height()), 0, 0,
                        background);
}

std::unique_ptr<TTarnImage> TTarnSpriteSheetFrame::MakeResized(int32_t width, int32_t height) const
{
    return RequireImage().MakeResized(ImageSide(width), ImageSide(height), TResizeInterpolation::riBilinear);
}

std::unique_ptr<TTarnImage> TTarnSpriteSheetFrame::MakeResizedWithBg(int32_t width, int32_t height,
                                                                     const TTarnColor& background) const
{
    // The resized temporary lives until the end of the whole expression, so the reference to it is
    // good throughout the call.
    return OnBackground(*MakeResized(width, height), width, height, 0, 0, background);
}

std::unique_ptr<TTarnImage> TTarnSpriteSheetFrame::CenterOnBiggerImage(int32_t width, int32_t height,
                                                                       const TTarnColor& background) const
{
    if (width < FFrameWidth || height < FFrameHeight)
        throw EError("Frame image bigger than gived size");
    const TTarnImage& image = RequireImage();
    // Halves are rounded down: an image 32 wide on a width of 65 starts at 33 / 2 = 16, leaving 17
    // pixels on its right.
    return OnBackground(image, width, height, (width - static_cast<int32_t>(image.Width())) / 2,
                        (height - static_cast<int32_t>(image.Height())) / 2, background);
}

void TTarnSpriteSheetFrame::SaveFrameImage(std::string_view url) const
{
    SaveImage(RequireImage(), url);
}

// Animation

void TTarnSpriteSheetAnimation::SetName(std::string value)
{
    // Only a real change marks the sheet. Names are not compared with those of other animations,
    // so two may come to share one; AnimationByName then finds the first.
    if (FName == value)
        return;
    FName = std::move(value);
    FSheet.MarkModified();
}

void TTarnSpriteSheetAnimation::SetFramesPerSecond(float value)
{
    FFramesPerSecond = value;
    FSheet.MarkModified();
}

int64_t TTarnSpriteSheetAnimation::FrameIndex(const TTarnSpriteSheetFrame& frame) const
{
    return IndexOf(FFrames, frame);
}

// Expects the frame to be in FFrames already, so that a listener can ask for its index.
TTarnSpriteSheetFrame& TTarnSpriteSheetAnimation::FrameAdded(TTarnSpriteSheetFrame& frame)
{
    Notify(FSheet.OnFrameAdded, frame);
    FSheet.MarkModified();
    return frame;
}

TTarnSpriteSheetFrame& TTarnSpriteSheetAnimation::AddFrame()
{
    FSheet.CheckEditMode();
    // Frames are allocated one by one, so the returned reference survives growth and reordering of
    // the vector, until the frame is removed.
    return FrameAdded(*FFrames.emplace_back(std::make_unique<TTarnSpriteSheetFrame>(*this)));
}

TTarnSpriteSheetFrame& TTarnSpriteSheetAnimation::AddFrameCopy(const TTarnSpriteSheetFrame& source)
{
    FSheet.CheckEditMode();
    auto frame = std::make_unique<TTarnSpriteSheetFrame>(*this);
    // Filled before it is appended: if the copy throws, the list is unchanged.
    frame->Assign(source);
    return FrameAdded(*FFrames.emplace_back(std::move(frame)));
}

TTarnSpriteSheetFrame* TTarnSpriteSheetAnimation::AddFrame(std::string_view imageUrl)
{
    FSheet.CheckEditMode();
    std::unique_ptr<TTarnImage> image;
    // Only a failed load turns into a warning and null. The edit check stays outside, because
    // EReadOnlyMode is also an EError and would be swallowed here.
    try {
        image = LoadImage(imageUrl);
    } catch (const EError& error) {
        WritelnWarning(LoadFailureText("sprite sheet frame", imageUrl, error));
        return nullptr;
    }
    auto frame = std::make_unique<TTarnSpriteSheetFrame>(*this);
    frame->SetFrameImage(*image);
    return &FrameAdded(*FFrames.emplace_back(std::move(frame)));
}

TTarnSpriteSheetFrame& TTarnSpriteSheetAnimation::AddFrame(const TTarnImage& source, int32_t destX, int32_t destY,
                                                           int32_t frameWidth, int32_t frameHeight, int32_t sourceX,
                                                           int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight)
{
    FSheet.CheckEditMode();
    auto frame = std::make_unique<TTarnSpriteSheetFrame>(*this);
    // This already marks the sheet, so on an unmodified sheet OnModifiedStateChanged comes before
    // OnFrameAdded, the reverse of adding an empty frame.
    frame->SetFrameImage(source, destX, destY, frameWidth, frameHeight, sourceX, sourceY, sourceWidth, sourceHeight);
    return FrameAdded(*FFrames.emplace_back(std::move(frame)));
}

// A frame of another animation is ignored. The event precedes the erase, which destroys the frame
// and leaves the caller's reference dangling.
void TTarnSpriteSheetAnimation::RemoveFrame(const TTarnSpriteSheetFrame& frame)
{
    FSheet.CheckEditMode();
    if (const int64_t index = FrameIndex(frame); index >= 0) {
        Notify(FSheet.BeforeAnimationFrameRemoved, *FFrames[static_cast<size_t>(index)]);
        FFrames.erase(FFrames.begin() + index);
        FSheet.MarkModified();
    }
}

void TTarnSpriteSheetAnimation::MoveFrame(size_t oldIndex, size_t newIndex)
{
    FSheet.CheckEditMode();
    // Takes the index really used, so listeners hear of the end rather than of a number past it.
    // Equal indexes still raise the event and mark the sheet.
    newIndex = Move(FFrames, oldIndex, newIndex);
    Notify(FSheet.OnFrameMoved, *FFrames[newIndex], oldIndex, newIndex);
    FSheet.MarkModified();
}

void TTarnSpriteSheetAnimation::MoveFrameLeft(const TTarnSpriteSheetFrame& frame)
{
    StepFrame(frame, TListStep::Earlier);
}

void TTarnSpriteSheetAnimation::MoveFrameRight(const TTarnSpriteSheetFrame& frame)
{
    StepFrame(frame, TListStep::Later);
}

void TTarnSpriteSheetAnimation::MoveFrameToTop(const TTarnSpriteSheetFrame& frame)
{
    StepFrame(frame, TListStep::First);
}

void TTarnSpriteSheetAnimation::MoveFrameToEnd(const TTarnSpriteSheetFrame& frame)
{
    StepFrame(frame, TListStep::Last);
}

void TTarnSpriteSheetAnimation::StepFrame(const TTarnSpriteSheetFrame& frame, TListStep step)
{
    // Checked here as well as in MoveFrame, so a read-only sheet raises even when the step would
    // do nothing.
    FSheet.CheckEditMode();
    if (const auto move = StepMove(FFrames, frame, step))
        MoveFrame(move->From, move->To);
}

bool TTarnSpriteSheetAnimation::AllFramesHaveTheSameSize() const
{
    // Looks for the first neighbours that differ. Comparing neighbours is enough, because if each
    // equals the next, all are equal.
    return std::adjacent_find(FFrames.begin(), FFrames.end(), [](const auto& a, const auto& b) {
               return a->FrameWidth() != b->FrameWidth() || a->FrameHeight() != b->FrameHeight();
           }) == FFrames.end();
}

TVector2Integer TTarnSpriteSheetAnimation::GetBigestFrameSize(int32_t maxWidth, int32_t maxHeight) const
{
    // The outcome depends on the order of frames. With 10x40, 30x20 and 20x35, all within the
    // limits, the first is taken, 30x20 replaces it as wider, and 20x35 wins at last because 35
    // exceeds both 20 and 30.
    TVector2Integer biggest(0, 0);
    for (const auto& frame : FFrames) {
        const TVector2Integer size(frame->FrameWidth(), frame->FrameHeight());
        if (size.X > maxWidth || size.Y > maxHeight)
            continue;
        // A taller frame wins only when it is also taller than the widest is wide, so that wide frames are preferred.
        if (size.X > biggest.X || (size.Y > biggest.Y && size.Y > biggest.X))
            biggest = size;
    }
    return biggest;
}

// Appends to the frames already there. The test of columns and rows also guards the divisions
// below against zero. Unlike AddFrame with a URL, an image that fails to load raises here.
void TTarnSpriteSheetAnimation::ImportAtlas(std::string_view imageUrl, int32_t columns, int32_t rows, bool byRows)
{
    FSheet.CheckEditMode();
    if (columns <= 0 || rows <= 0)
        throw EError("Cannot cut an image into {} columns and {} rows", columns, rows);
    const std::unique_ptr<TTarnImage> image = LoadImage(imageUrl);
    // Division drops the remainder: 100 pixels in 3 columns give frames 33 wide, and the last
    // pixel column is unused. For rows, the leftover is at the image's top.
    const auto frameWidth = static_cast<int32_t>(image->Width() / static_cast<uint32_t>(columns));
    const auto frameHeight = static_cast<int32_t>(image->Height() / static_cast<uint32_t>(rows));
    const auto add = [&](int32_t column, int32_t row) {
        AddFrame(*image, 0, 0, frameWidth, frameHeight, frameWidth * column, frameHeight * row, frameWidth,
                 frameHeight);
    };
    // Rows count from the image's bottom, frames go from its top.
    if (byRows) {
        // For a 2x2 grid, as (column, row), this adds (0, 1), (1, 1), (0, 0), (1, 0); the other
        // branch adds (0, 1), (0, 0), (1, 1), (1, 0).
        for (int32_t row = rows - 1; row >= 0; --row)
            for (int32_t column = 0; column < columns; ++column)
                add(column, row);
    } else {
        for (int32_t column = 0; column < columns; ++column)
            for (int32_t row = rows - 1; row >= 0; --row)
                add(column, row);
    }
}

// Sheet

void TTarnSpriteSheet::CheckEditMode() const
{
    if (!FLoadingPending && !FEditMode)
        throw EReadOnlyMode("Can't edit spritesheet in read only state (reload in edit mode).");
}

void TTarnSpriteSheet::MarkModified()
{
    // The event tells of the change from unmodified to modified, so further edits stay silent
    // until ClearModifiedState.
    if (FModified || FLoadingPending)
        return;
    FModified = true;
    Notify(OnModifiedStateChanged, *this);
}

void TTarnSpriteSheet::ClearModifiedState()
{
    if (!FModified)
        return;
    FModified = false;
    Notify(OnModifiedStateChanged, *this);
}

// Has no edit check, so a read-only sheet can be given a URL too. Listeners already see the new
// one, but run before the sheet is marked.
void TTarnSpriteSheet::SetUrl(std::string value)
{
    if (FUrl == value)
        return;
    FUrl = std::move(value);
    Notify(OnUrlChanged, *this);
    MarkModified();
}

void TTarnSpriteSheet::SetMaxAtlasSize(int32_t width, int32_t height)
{
    // Comes before the edit check, so repeating the current size is accepted on a read-only sheet.
    // Only the limits change below; the present atlas and its size stay.
    if (width == FMaxAtlasWidth && height == FMaxAtlasHeight)
        return;
    CheckEditMode();
    FMaxAtlasWidth = width;
    FMaxAtlasHeight = height;
    Notify(OnMaxAtlasSizeChanged, width, height);
    MarkModified();
}

int64_t TTarnSpriteSheet::AnimationIndex(const TTarnSpriteSheetAnimation& animation) const
{
    return IndexOf(FAnimations, animation);
}

TTarnSpriteSheetAnimation* TTarnSpriteSheet::AnimationByName(std::string_view name) const
{
    const auto found =
        std::find_if(FAnimations.begin(), FAnimations.end(), [&](const auto& a) { return a->Name() == name; });
    return found == FAnimations.end() ? nullptr : found->get();
}

TTarnSpriteSheetAnimation& TTarnSpriteSheet::AddAnimation(std::string_view name)
{
    // Looked up before the edit check, which is what lets a read-only sheet return an animation it
    // has. No event is raised for it.
    if (TTarnSpriteSheetAnimation* existing = AnimationByName(name))
        return *existing;
    CheckEditMode();
    TTarnSpriteSheetAnimation& animation =
        *FAnimations.emplace_back(std::make_unique<TTarnSpriteSheetAnimation>(*this, std::string(name)));
    Notify(OnAnimationAdded, animation);
    MarkModified();
    return animation;
}

std::string TTarnSpriteSheet::ProposeAnimationName() const
{
    std::string name = "NewAnim";
    // With "NewAnim" and "NewAnim1" taken, this stops at "NewAnim2". The name is not reserved, so
    // asking twice without adding gives the same one.
    for (int number = 1; HasAnimation(name); ++number)
        name = "NewAnim" + std::to_string(number);
    return name;
}

void TTarnSpriteSheet::MoveAnimation(size_t oldIndex, size_t newIndex)
{
    CheckEditMode();
    // As with frames, a bad oldIndex throws and a newIndex past the end becomes the end.
    newIndex = Move(FAnimations, oldIndex, newIndex);
    Notify(OnAnimationMoved, *FAnimations[newIndex], oldIndex, newIndex);
    MarkModified();
}

void TTarnSpriteSheet::MoveAnimationUp(const TTarnSpriteSheetAnimation& animation)
{
    StepAnimation(animation, TListStep::Earlier);
}

void TTarnSpriteSheet::MoveAnimationDown(const TTarnSpriteSheetAnimation& animation)
{
    StepAnimation(animation, TListStep::Later);
}

void TTarnSpriteSheet::MoveAnimationToTop(const TTarnSpriteSheetAnimation& animation)
{
    StepAnimation(animation, TListStep::First);
}

void TTarnSpriteSheet::MoveAnimationToEnd(const TTarnSpriteSheetAnimation& animation)
{
    StepAnimation(animation, TListStep::Last);
}

void TTarnSpriteSheet::StepAnimation(const TTarnSpriteSheetAnimation& animation, TListStep step)
{
    // Raises on a read-only sheet even if the animation is already at that end.
    CheckEditMode();
    if (const auto move = StepMove(FAnimations, animation, step))
        MoveAnimation(move->From, move->To);
}

void TTarnSpriteSheet::RemoveAnimation(const TTarnSpriteSheetAnimation& animation)
{
    CheckEditMode();
    if (const int64_t index = AnimationIndex(animation); index >= 0)
        RemoveAnimationByIndex(static_cast<size_t>(index));
}

void TTarnSpriteSheet::RemoveAnimationByName(std::string_view name)
{
    CheckEditMode();
    // The index stays after a removal, since the next animation has moved into its place. With
    // names a, b, a: index 0 is removed, b is kept at 0, and the second a is removed at 1.
    for (size_t i = 0; i < FAnimations.size();) {
        if (FAnimations[i]->Name() == name)
            RemoveAnimationByIndex(i);
        else
            ++i;
    }
}

void TTarnSpriteSheet::RemoveAnimationByIndex(size_t index)
{
    CheckEditMode();
    // A bad index throws here, before any event or change. The frames go with their animation,
    // without a BeforeAnimationFrameRemoved for each.
    Notify(BeforeAnimationRemoved, *FAnimations.at(index));
    FAnimations.erase(FAnimations.begin() + static_cast<ptrdiff_t>(index));
    MarkModified();
}

} // namespace tarn
