/*
 * Supplies the images and font that controls are drawn with. GetImagePersistent makes an image
 * from the DefaultLook table when it is first needed and keeps it in FImages, so changes made to
 * it last for later drawing. Draw goes through the same images, setting colour and scale on each
 * call. Theme and FallbackTheme return two separate objects, each with its own images.
 */
#include "ui/Theme.h"

#include "base/Immortal.h"
#include "base/component/Property.h"
#include "fonts/AbstractFont.h"
#include "glbase/drawable/ImagePersistent.h"
#include "ui/theme/ControlsImages.h"

namespace tarn {
namespace {

// A row without a second value has no protected corners, so the whole image stretches.
struct TDefaultLook {
    TControlsImage Image;
    /// In pixels of the image.
    float Corners = 0;
};

TDefaultLook DefaultLook(TThemeImage kind)
{
    using enum TControlsImage;
    // In the order of TThemeImage.
    static constexpr TDefaultLook Looks[] = {
        {Panel},
        {PanelSeparator},
        {ButtonPressed, 2},
        {ButtonDisabled, 2},
        {ButtonFocused, 2},
        {ButtonNormal, 2},
        {WindowDark, 2},
        {ScrollbarFrame, 1},
        {ScrollbarSlider, 3},
        {SliderBackground, 31},
        {SliderThumb},
        {FrameWhiteBlack, 2},
        {FrameWhiteBlack, 2},
        {FrameWhite, 2},
        {Tooltip, 1},
        {TouchCtlInner},
        {TouchCtlOuter},
        {TouchCtlFlyInner},
        {TouchCtlFlyOuter},
        {Crosshair1},
        {Crosshair2},
        {SquareEmpty},
        {SquareChecked},
        {SquarePressedBackground},
        {Loading},
        {Edit, 2},
    };
    // Catches a missing or extra row but not a swapped one, so a new kind needs its row at the
    // same position as in the enum. For example, tiSliderBackground has the value 9 and takes the
    // tenth row, with corners of 31.
    static_assert(std::size(Looks) == EnumCount<TThemeImage>);
    return Looks[static_cast<size_t>(kind)];
}

// Each theme has its own FImages, so changing an image in Main does not touch Fallback.
struct TGlobalThemes {
    TTarnTheme Main;
    TTarnTheme Fallback;
};

} // namespace

const TComponentClass& TTarnTheme::StaticClass()
{
    static const auto description = DescribeComponent<TTarnTheme, TTarnComponent>();
    return description;
}

TTarnTheme::TTarnTheme() = default;

// Defined here because destroying FImages needs the full type of the images, which the header only
// declares.
TTarnTheme::~TTarnTheme()
{
    BeginDestruction();
}

TTarnImagePersistent& TTarnTheme::GetImagePersistent(TThemeImage kind)
{
    std::unique_ptr<TTarnImagePersistent>& image = FImages[static_cast<size_t>(kind)];
    if (image)
        return *image;

    const TDefaultLook look = DefaultLook(kind);
    image = std::make_unique<TTarnImagePersistent>();
    image->InternalVisualizeProtectedSides = false;
    image->SetImage(&ControlsImage(look.Image));
    image->ProtectedSides().SetAllSides(look.Corners);
    // Its ends are to stay round.
    if (kind == TThemeImage::tiSliderBackground)
        image->SetProtectedSidesScaling(TProtectedSidesScaling::pssMatchHeight);
    return *image;
}

void TTarnTheme::Draw(const TFloatRectangle& rect, TThemeImage kind, float uiScale, const TTarnColor& color)
{
    TTarnImagePersistent& image = GetImagePersistent(kind);
    // Set even for an empty rectangle, so the image keeps them although nothing is drawn.
    image.SetColor(color);
    image.SetScaleCorners(uiScale);
    if (!rect.IsEmpty())
        image.Draw(rect);
}

void TTarnTheme::Draw(const TRectangle& rect, TThemeImage kind, float uiScale, const TTarnColor& color)
{
    Draw(FloatRectangle(rect), kind, uiScale, color);
}

void TTarnTheme::DialogsLight()
{
    MessageInputTextColor = {0, 0.4f, 0, 1};
    MessageTextColor = {0, 0, 0, 1};
    // Replaces only the picture, making the default holder first if there is none yet; corners are
    // not set again, so a picture with other corners needs ProtectedSides changed too.
    GetImagePersistent(TThemeImage::tiWindow).SetImage(&ControlsImage(TControlsImage::WindowGray));
    GetImagePersistent(TThemeImage::tiLabel).SetImage(&ControlsImage(TControlsImage::FrameYellowBlack));
}

TTarnAbstractFont* TTarnTheme::MessageFont() const
{
    return FMessageFont;
}

void TTarnTheme::SetMessageFont(TMaybeOwned<TTarnAbstractFont> font)
{
    // The pointer is read before the move, which may leave `font` empty. It is kept in an observer
    // because a font that is not owned may be destroyed elsewhere.
    FMessageFont = font.Get();
    FMessageFontHolder = std::move(font);
}

TTarnTheme& Theme()
{
    return Immortal<TGlobalThemes>().Main;
}

TTarnTheme& FallbackTheme()
{
    return Immortal<TGlobalThemes>().Fallback;
}

} // namespace tarn
