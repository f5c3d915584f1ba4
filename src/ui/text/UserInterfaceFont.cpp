/*
 * Chooses the font of a control that draws text, adapts it to the control's settings, and shows
 * the control's text tooltip. Font() picks a base font and returns it as it is, or copies its
 * faces into a private family with the wanted size and outline. Changes reach FontChanged by three
 * ways: the setters, the notifications of the custom font, and a comparison of the container's
 * default font at each render. The tooltip's panel is built once, then refilled and moved each
 * time it is rendered.
 */
#include "ui/text/UserInterfaceFont.h"

#include "fonts/FontFamily.h"
#include "math/persistent/ValueProperties.h"
#include "ui/Container.h"
#include "ui/controls/Label.h"
#include "ui/controls/RectangleControl.h"
#include "ui/text/UIFont.h"

namespace tarn {
namespace {

constexpr float TooltipPadding = 5;

// A font that is set but not loaded is passed over like a null one, so the choice falls to the
// next candidate.
bool IsUsable(const TTarnAbstractFont* font)
{
    return font && font->FontLoaded();
}

} // namespace

const TComponentClass& TTarnUserInterfaceFont::StaticClass()
{
    using T = TTarnUserInterfaceFont;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::Tooltip>("Tooltip"),
        Property<&T::CustomFont, &T::SetCustomFont>("CustomFont").Basic(),
        Property<&T::FontSize, &T::SetFontSize>("FontSize").WithDefault(0).Basic(),
        Property<&T::FontScale, &T::SetFontScale>("FontScale").WithDefault(1),
        Property<&T::Outline, &T::SetOutline>("Outline").WithDefault(0),
        Property<&T::OutlineHighQuality, &T::SetOutlineHighQuality>("OutlineHighQuality").WithDefault(false),
        ColorProperty<&T::OutlineColor, &T::SetOutlineColor>("OutlineColorPersistent", Black),
    });
    return description;
}

TTarnUserInterfaceFont::TTarnUserInterfaceFont()
{
    // A destroyed font ends in the same handler as one that changes its size, since what was
    // measured with it no longer holds.
    FCustomFont.OnFreeNotification = Bind<&TTarnUserInterfaceFont::UsedFontChanged>(this);
    FLastSeenDefaultFont.OnFreeNotification = FCustomFont.OnFreeNotification;
}

TTarnUserInterfaceFont::~TTarnUserInterfaceFont()
{
    // The font is not owned and may outlive the control, so it must not keep a callback into a
    // destroyed object.
    if (FCustomFont)
        FCustomFont->RemoveFontSizeChangeNotification(Bind<&TTarnUserInterfaceFont::UsedFontChanged>(this));
}

TTarnAbstractFont& TTarnUserInterfaceFont::Font() const
{
    TTarnAbstractFont& base = BaseFont();
    // Outline colour and quality are not tested, because they have no effect while the outline is
    // 0.
    if (FFontSize == 0 && FFontScale == 1 && UIScale() == 1 && FOutline == 0)
        return base;

    AdaptFont(base);
    return *FCustomizedFont;
}

TTarnAbstractFont& TTarnUserInterfaceFont::BaseFont() const
{
    if (IsUsable(FCustomFont))
        return *FCustomFont;

    const TTarnContainer* container = Container() ? Container() : GetMainContainer();
    if (container && IsUsable(container->DefaultFont()))
        return *container->DefaultFont();
    return InternalGetUIFont();
}

void TTarnUserInterfaceFont::AdaptFont(TTarnAbstractFont& base) const
{
    if (!FCustomizedFont)
        FCustomizedFont = std::make_unique<TTarnFontFamily>();

    TTarnFontFamily& font = *FCustomizedFont;
    // With FontSize 20, a UI scale of 2 and FontScale 0.5 the size is 20 * 2 * 0.5 = 20 pixels.
    // With FontSize 0 the base font's own size takes the place of the first 20.
    font.SetSize((FFontSize != 0 ? FFontSize : base.EffectiveSize()) * UIScale() * FFontScale);

    // A family is taken apart into its faces; a single font serves as the regular face, and the
    // other three are cleared, as they may remain from an earlier base.
    const auto* family = dynamic_cast<const TTarnFontFamily*>(&base);
    font.SetRegular(family ? family->Regular() : &base);
    font.SetBold(family ? family->Bold() : nullptr);
    font.SetItalic(family ? family->Italic() : nullptr);
    font.SetBoldItalic(family ? family->BoldItalic() : nullptr);

    font.CustomizeOutline = FOutline != 0;
    font.SetOutline(FOutline);
    font.OutlineHighQuality = FOutlineHighQuality;
    font.OutlineColor = FOutlineColor;
}

TTarnAbstractFont* TTarnUserInterfaceFont::CustomFont() const
{
    return FCustomFont;
}

void TTarnUserInterfaceFont::SetCustomFont(TTarnAbstractFont* font)
{
    // Setting the same font again must not register the listener twice.
    if (font == CustomFont())
        return;

    const TNotifyEvent listener = Bind<&TTarnUserInterfaceFont::UsedFontChanged>(this);
    if (FCustomFont)
        FCustomFont->RemoveFontSizeChangeNotification(listener);
    FCustomFont = font;
    if (font)
        font->AddFontSizeChangeNotification(listener);
    FontChanged();
}

void TTarnUserInterfaceFont::AssignFont(const TTarnUserInterfaceFont& source)
{
    SetCustomFont(source.CustomFont());
    SetFontSize(source.FontSize());
    SetFontScale(source.FontScale());
}

void TTarnUserInterfaceFont::UsedFontChanged(TTarnComponent&)
{
    // FontChanged is virtual and touches the control's state, so it is not called once destruction
    // has begun.
    if (!IsDestroying())
        FontChanged();
}

void TTarnUserInterfaceFont::UIScaleChanged()
{
    TTarnUserInterface::UIScaleChanged();
    FontChanged();
}

void TTarnUserInterfaceFont::CheckFontChanged()
{
    TTarnAbstractFont* defaultFont = Container() ? Container()->DefaultFont() : nullptr;
    if (defaultFont == FLastSeenDefaultFont.Get())
        return;

    FLastSeenDefaultFont = defaultFont;
    // The new default is remembered in either case, but it alters the look only of a control
    // without a usable custom font.
    if (!IsUsable(FCustomFont))
        FontChanged();
}

void TTarnUserInterfaceFont::BeforeRender()
{
    TTarnUserInterface::BeforeRender();
    CheckFontChanged();
}

void TTarnUserInterfaceFont::Render()
{
    TTarnUserInterface::Render();
    // A control that comes back from being culled has missed BeforeRender.
    CheckFontChanged();
}

bool TTarnUserInterfaceFont::TooltipExists() const
{
    return TTarnUserInterface::TooltipExists() || !Tooltip.empty();
}

void TTarnUserInterfaceFont::CreateTooltipPanel()
{
    auto& panel = Create<TTarnRectangleControl>();
    panel.SetTransient();
    panel.SetUseThemeImage(true);
    panel.SetThemeImage(TThemeImage::tiTooltip);
    panel.SetAutoSizeToChildren(true);
    panel.SetAutoSizeToChildrenPaddingRight(TooltipPadding);
    panel.SetAutoSizeToChildrenPaddingTop(TooltipPadding);
    // It lies under the pointer, and must not take the focus from the control that it describes.
    panel.SetCapturesEvents(false);
    // Over all else, the inspector too, whose own controls have tooltips.
    panel.SetKeepInFront(true);
    FTooltipPanel = &panel;

    FTooltipLabel = &Create<TTarnLabel>();
    // The label's offset makes the left and bottom margins, and the panel's own padding the right
    // and top ones.
    FTooltipLabel->SetTranslation({TooltipPadding, TooltipPadding});
    panel.InsertFront(*FTooltipLabel);
}

void TTarnUserInterfaceFont::TooltipRender(const TVector2& tooltipPosition)
{
    if (TooltipControl() || !Container())
        return;

    if (!FTooltipPanel)
        CreateTooltipPanel();
    TTarnUserInterface& panel = *FTooltipPanel;
    Container()->Controls().InsertFrontIfNotExists(panel);
    panel.SetCustomTheme(CustomTheme());
    FTooltipLabel->SetColor(Theme().TooltipTextColor);
    FTooltipLabel->SetText({Tooltip});

    const float scale = panel.UIScale();
    // Pixels become units first. In a container 800 pixels wide at scale 2, a panel of 150 units
    // asked for at pixel 700 gets min(350, 400 - 150) = 250.
    const float x = std::min(tooltipPosition.X / scale, ContainerWidth() / scale - panel.EffectiveWidth());
    const float y = std::min(tooltipPosition.Y / scale, ContainerHeight() / scale - panel.EffectiveHeight());
    // Clamping to 0 comes last, so a panel larger than the container still starts at its left and
    // bottom edges.
    panel.SetTranslation({std::max(x, 0.0f), std::max(y, 0.0f)});
}

void TTarnUserInterfaceFont::InternalSetTooltipExists(bool value)
{
    TTarnUserInterface::InternalSetTooltipExists(value);
    // There is no panel until the first TooltipRender; later it is only hidden and shown again.
    if (FTooltipPanel)
        FTooltipPanel->SetExists(value);
}

} // namespace tarn
