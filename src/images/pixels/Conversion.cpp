/*
 * Copies the contents of one image into another, converting the pixels when the classes differ.
 * Assign first visits the format of the target, and ConvertImage then visits that of the source,
 * so each allowed pair gets its own ConvertPixels. Grayscale images that act as alpha masks take a
 * separate path through ConvertAlphaMask.
 */
#include "images/ImageErrors.h"
#include "images/pixels/PixelFormat.h"

namespace tarn {
namespace {

// The relation is not symmetric: RGBFloat converts to RGBAlphaFloat, but not back. Assign asks at
// run time and ConvertImage at compile time, so both follow the same table.
constexpr bool IsConvertible(TTarnImageClass from, TTarnImageClass to)
{
    using enum TEncodedImageClass;
    switch (from) {
    case GrayscaleFloat: return to == RGBAlphaFloat;
    case GrayscaleAlphaFloat: return false;
    case RGBAlphaFloat: return to == GrayscaleFloat || to == GrayscaleAlphaFloat;
    default: return from != to;
    }
}

template <class TFrom, class TTo>
void ConvertPixels(const TTarnImage& source, TTarnImage& target)
{
    const auto* from = TFrom::Row(source, 0);
    // The source pointer advances inside the lambda in step with the target, so both images must
    // already have the same size.
    TTo::ForEachPixel(target, [from](auto* to) mutable {
        ConvertPixel<TFrom, TTo>(from, to);
        from += TFrom::Components;
    });
}

/// Only the byte colour classes take the mask's colour; the others take its gray level.
template <class TTo>
void ConvertAlphaMask(const TGrayscaleImage& mask, TTarnImage& target)
{
    constexpr bool InColor = TTo::Colors == 3 && !TTo::IsFloat;
    using TFrom = TPixelFormat<uint8_t, InColor ? 4 : 2>;

    const TVector3Byte color = mask.ColorWhenTreatedAsAlpha();
    // In the gray case the format has two components, and the second entry set here is overwritten
    // by the alpha below.
    uint8_t from[4] = {InColor ? color.X : mask.GrayscaleColorWhenTreatedAsAlpha(), color.Y, color.Z};
    const uint8_t* alpha = mask.RawPixels();
    TTo::ForEachPixel(target, [&](auto* to) {
        from[TFrom::AlphaIndex] = *alpha++;
        ConvertPixel<TFrom, TTo>(from, to);
    });
}

template <class TTo>
void ConvertImage(const TTarnImage& source, TTarnImage& target)
{
    // Must come before the visit, which would take the bytes of a mask for gray levels instead of
    // alpha.
    if (const TGrayscaleImage* mask = AsAlphaMask(source))
        return ConvertAlphaMask<TTo>(*mask, target);

    VisitPixelFormat(source, [&]<class TFrom>(TFrom) {
        if constexpr (IsConvertible(TFrom::ClassId, TTo::ClassId))
            ConvertPixels<TFrom, TTo>(source, target);
    });
}

} // namespace

void TTarnImage::Assign(const TTarnImage& source)
{
    if (&source == this)
        return;

    if (source.Class() == Class()) {
        // Resizing comes first, because Size() in the copy below must already be that of the
        // source.
        SetSize(source);
        std::copy_n(source.RawPixels(), Size(), RawPixels());
        SetUrl(source.Url());
        AssignProperties(source);
        return;
    }

    // Tested before SetSize, so a refused assignment leaves this image as it was.
    if (!IsConvertible(source.Class(), Class()))
        throw EImageAssignmentError("Cannot copy image contents from {} to {}", source.ClassName(), ClassName());

    SetSize(source);
    VisitPixelFormat(*this, [&]<class TTo>(TTo) { ConvertImage<TTo>(source, *this); });
    SetUrl(FormatDot("{}[Assigned to {}]", source.Url(), ClassName()));
}

std::unique_ptr<TTarnImage> TTarnImage::MakeCopy() const
{
    // The copy has the same class, so Assign takes its direct branch, which keeps the URL
    // unchanged and calls AssignProperties.
    auto copy = CreateImage(Class());
    copy->Assign(*this);
    return copy;
}

} // namespace tarn
