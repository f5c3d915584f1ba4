#include "formats/spritesheet/SpriteSheet.h"

#include "base/Log.h"
#include "base/url/Uri.h"
#include "images/ImageFiles.h"

#include <algorithm>

namespace tarn {
namespace {

template <class T>
int64_t IndexOf(const std::vector<std::unique_ptr<T>>& list, const T& item)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == &item; });
    return found == list.end() ? -1 : found - list.begin();
}

template <class T>
void Move(std::vector<std::unique_ptr<T>>& list, size_t oldIndex, size_t newIndex)
{
    auto item = std::move(list.at(oldIndex));
    list.erase(list.begin() + static_cast<ptrdiff_t>(oldIndex));
    list.insert(list.begin() + static_cast<ptrdiff_t>(std::min(newIndex, list.size())), std::move(item));
}

} // namespace

// Frame

void TTarnSpriteSheetFrame::MarkSheetModified()
{
    FAnimation.SpriteSheet().MarkModified();
}

void TTarnSpriteSheetFrame::UpdateTrimming()
{
    SetLeftOffset(0);
    SetTopOffset(0);
    SetWidthInAtlas(FFrameWidth);
    SetHeightInAtlas(FFrameHeight);
}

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
    FWidthInAtlas = FFrameWidth = static_cast<int32_t>(source.Width());
    FHeightInAtlas = FFrameHeight = static_cast<int32_t>(source.Height());
    FLeftOffset = FTopOffset = 0;
    FTrimmed = false;
    FAnimation.SpriteSheet().MarkModified();
}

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
    FLeftOffset = -destX;
    FTopOffset = destY + FHeightInAtlas - frameHeight;

    const auto width = static_cast<uint32_t>(sourceWidth);
    const auto height = static_cast<uint32_t>(sourceHeight);
    if (FTrimmed) {
        FFrameImage =
            CreateImage(source.Class(), static_cast<uint32_t>(frameWidth), static_cast<uint32_t>(frameHeight));
        FFrameImage->Clear(TVector4Byte(0, 0, 0, 0));
        FFrameImage->DrawFrom(source, destX, destY, sourceX, sourceY, sourceWidth, sourceHeight,
                              TDrawMode::dmOverwrite);
    } else {
        FFrameImage =
            source.MakeExtracted(static_cast<uint32_t>(sourceX), static_cast<uint32_t>(sourceY), width, height);
    }
    FAnimation.SpriteSheet().MarkModified();
}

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

std::unique_ptr<TTarnImage> TTarnSpriteSheetFrame::MakeImageCopy() const
{
    return RequireImage().MakeCopy();
}

// Animation

void TTarnSpriteSheetAnimation::SetName(std::string value)
{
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

TTarnSpriteSheetFrame& TTarnSpriteSheetAnimation::AddFrame()
{
    FSheet.CheckEditMode();
    TTarnSpriteSheetFrame& frame = *FFrames.emplace_back(std::make_unique<TTarnSpriteSheetFrame>(*this));
    FSheet.MarkModified();
    return frame;
}

TTarnSpriteSheetFrame& TTarnSpriteSheetAnimation::AddFrameCopy(const TTarnSpriteSheetFrame& source)
{
    TTarnSpriteSheetFrame& frame = AddFrame();
    frame.Assign(source);
    return frame;
}

TTarnSpriteSheetFrame* TTarnSpriteSheetAnimation::AddFrame(std::string_view imageUrl)
{
    FSheet.CheckEditMode();
    std::unique_ptr<TTarnImage> image;
    try {
        image = LoadImage(imageUrl);
    } catch (const EError& error) {
        WritelnWarning(
            fmt::format("Cannot add the sprite sheet frame \"{}\": {}", UriDisplay(imageUrl), ExceptMessage(error)));
        return nullptr;
    }
    TTarnSpriteSheetFrame& frame = AddFrame();
    frame.SetFrameImage(*image);
    return &frame;
}

TTarnSpriteSheetFrame& TTarnSpriteSheetAnimation::AddFrame(const TTarnImage& source, int32_t destX, int32_t destY,
                                                           int32_t frameWidth, int32_t frameHeight, int32_t sourceX,
                                                           int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight)
{
    TTarnSpriteSheetFrame& frame = AddFrame();
    try {
        frame.SetFrameImage(source, destX, destY, frameWidth, frameHeight, sourceX, sourceY, sourceWidth, sourceHeight);
    } catch (...) {
        FFrames.pop_back();
        throw;
    }
    return frame;
}

void TTarnSpriteSheetAnimation::RemoveFrame(const TTarnSpriteSheetFrame& frame)
{
    FSheet.CheckEditMode();
    if (const int64_t index = FrameIndex(frame); index >= 0) {
        FFrames.erase(FFrames.begin() + index);
        FSheet.MarkModified();
    }
}

void TTarnSpriteSheetAnimation::MoveFrame(size_t oldIndex, size_t newIndex)
{
    FSheet.CheckEditMode();
    Move(FFrames, oldIndex, newIndex);
    FSheet.MarkModified();
}

bool TTarnSpriteSheetAnimation::AllFramesHaveTheSameSize() const
{
    return std::adjacent_find(FFrames.begin(), FFrames.end(), [](const auto& a, const auto& b) {
               return a->FrameWidth() != b->FrameWidth() || a->FrameHeight() != b->FrameHeight();
           }) == FFrames.end();
}

void TTarnSpriteSheetAnimation::ImportAtlas(std::string_view imageUrl, int32_t columns, int32_t rows, bool byRows)
{
    FSheet.CheckEditMode();
    if (columns <= 0 || rows <= 0)
        throw EError("Cannot cut an image into {} columns and {} rows", columns, rows);
    const std::unique_ptr<TTarnImage> image = LoadImage(imageUrl);
    const auto frameWidth = static_cast<int32_t>(image->Width() / static_cast<uint32_t>(columns));
    const auto frameHeight = static_cast<int32_t>(image->Height() / static_cast<uint32_t>(rows));
    const auto add = [&](int32_t column, int32_t row) {
        AddFrame(*image, 0, 0, frameWidth, frameHeight, frameWidth * column, frameHeight * row, frameWidth,
                 frameHeight);
    };
    // Rows count from the image's bottom, frames go from its top.
    if (byRows) {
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
    if (!FLoadingPending)
        FModified = true;
}

void TTarnSpriteSheet::SetUrl(std::string value)
{
    if (FUrl == value)
        return;
    FUrl = std::move(value);
    MarkModified();
}

void TTarnSpriteSheet::SetMaxAtlasSize(int32_t width, int32_t height)
{
    if (width == FMaxAtlasWidth && height == FMaxAtlasHeight)
        return;
    CheckEditMode();
    FMaxAtlasWidth = width;
    FMaxAtlasHeight = height;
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
    if (TTarnSpriteSheetAnimation* existing = AnimationByName(name))
        return *existing;
    CheckEditMode();
    TTarnSpriteSheetAnimation& animation =
        *FAnimations.emplace_back(std::make_unique<TTarnSpriteSheetAnimation>(*this, std::string(name)));
    MarkModified();
    return animation;
}

std::string TTarnSpriteSheet::ProposeAnimationName() const
{
    std::string name = "NewAnim";
    for (int number = 1; HasAnimation(name); ++number)
        name = "NewAnim" + std::to_string(number);
    return name;
}

void TTarnSpriteSheet::MoveAnimation(size_t oldIndex, size_t newIndex)
{
    CheckEditMode();
    Move(FAnimations, oldIndex, newIndex);
    MarkModified();
}

void TTarnSpriteSheet::RemoveAnimation(const TTarnSpriteSheetAnimation& animation)
{
    CheckEditMode();
    if (const int64_t index = AnimationIndex(animation); index >= 0) {
        FAnimations.erase(FAnimations.begin() + index);
        MarkModified();
    }
}

void TTarnSpriteSheet::RemoveAnimationByName(std::string_view name)
{
    CheckEditMode();
    if (std::erase_if(FAnimations, [&](const auto& a) { return a->Name() == name; }) != 0)
        MarkModified();
}

} // namespace tarn
