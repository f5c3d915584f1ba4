/*
 * Shows lines of text by driving a text node and the font style node attached to it, which the
 * constructor makes the geometry of the primitive. Caption and Text are two views of one list of
 * lines. Setters such as SetSize and SetAlignment compare the new value with the field kept here
 * and pass it on only when it differs, so fields and nodes must agree from construction on. The
 * custom font is listened to for size changes and observed for its destruction; a new, resized or
 * destroyed font ends in FontChanged.
 */
#include "renderer/components/Text.h"

#include "base/Log.h"
#include "base/component/Property.h"
#include "scene/shapes/Shape.h"
#include "x3d/nodes/text/FontStyleNode.h"
#include "x3d/nodes/text/TextNode.h"

namespace tarn {

const TComponentClass& TTarnText::StaticClass()
{
    using T = TTarnText;
    // Built once, on the first call. Each WithDefault has to equal what a new object holds, as
    // vpBottom does in FVerticalAlignment: a value equal to its default is left out on saving, so
    // a mismatch would load as something else.
    static const auto description = DescribeComponent<T, TTarnAbstractPrimitive>({
        Property<&T::Caption, &T::SetCaption>("Caption").WithDefault(std::string()).Basic(),
        Property<&T::Text, &T::SetText>("Text").Basic(),
        Property<&T::CaptionTranslate, &T::SetCaptionTranslate>("CaptionTranslate").WithDefault(true),
        Property<&T::Material, &T::SetMaterial>("Material").WithDefault(TPrimitiveMaterial::pmUnlit).Basic(),
        Property<&T::DoubleSided, &T::SetDoubleSided>("DoubleSided").WithDefault(true).Basic(),
        Property<&T::Alignment, &T::SetAlignment>("Alignment").WithDefault(THorizontalPosition::hpLeft).Basic(),
        Property<&T::VerticalAlignment, &T::SetVerticalAlignment>("VerticalAlignment")
            .WithDefault(TVerticalPosition::vpBottom)
            .Basic(),
        // No default: a size or spacing of 0 is saved too.
        Property<&T::Size, &T::SetSize>("Size").Basic(),
        Property<&T::Spacing, &T::SetSpacing>("Spacing").Basic(),
        Property<&T::CustomFont, &T::SetCustomFont>("CustomFont").Basic(),
    });
    return description;
}

TTarnText::TTarnText() : FTextNode(MakeNode<TTextNode>()), FFontStyle(MakeNode<TFontStyleNode>())
{
    SetGeometry(FTextNode);
    FFontStyle->SetFamily(TX3DFontFamily::ffSans);
    // These two are what SetAlignment and SetVerticalAlignment choose for hpLeft and vpBottom, the
    // initial fields. Both setters return early on an unchanged value, so a node that disagreed
    // here would stay that way.
    FFontStyle->SetJustify(TX3DFontJustify::fjBegin);
    FFontStyle->SetJustifyMinor(TX3DFontJustify::fjEnd);
    FTextNode->SetFontStyle(FFontStyle);
    FTextNode->SetSolid(!FDoubleSided);
    SetMaterial(TPrimitiveMaterial::pmUnlit);
    FCustomFont.OnFreeNotification = Bind<&TTarnText::CustomFontFreed>(this);
}

TTarnText::~TTarnText()
{
    // The font is not owned and may live on, so it must not keep a listener bound to this object.
    if (FCustomFont)
        FCustomFont->RemoveFontSizeChangeNotification(Bind<&TTarnText::FontSizeChanged>(this));
}

std::string TTarnText::Caption() const
{
    return GlueStrings(FText, "\n");
}

void TTarnText::SetCaption(const std::string& caption)
{
    TTarnStringList lines;
    // An empty caption gives no lines at all, the state that TranslateProperties tests for.
    if (!caption.empty())
        AddMultiLine(lines, caption);
    SetText(std::move(lines));
}

void TTarnText::SetText(TTarnStringList lines)
{
    // Setting the same lines again costs a comparison and leaves the node untouched.
    if (lines == FText)
        return;
    FText = std::move(lines);
    FTextNode->SetText(FText);
}

void TTarnText::SetDoubleSided(bool doubleSided)
{
    // The node holds the reverse: a solid surface is shown from its front only. The exchange
    // stores the new value and returns the old one to compare.
    if (std::exchange(FDoubleSided, doubleSided) != doubleSided)
        FTextNode->SetSolid(!doubleSided);
}

void TTarnText::SetAlignment(THorizontalPosition alignment)
{
    if (std::exchange(FAlignment, alignment) == alignment)
        return;
    // Indexed by the value of the enum, so the order has to follow THorizontalPosition.
    constexpr TX3DFontJustify justify[] = {TX3DFontJustify::fjBegin, TX3DFontJustify::fjMiddle, TX3DFontJustify::fjEnd};
    FFontStyle->SetJustify(justify[static_cast<size_t>(alignment)]);
}

void TTarnText::SetVerticalAlignment(TVerticalPosition alignment)
{
    if (std::exchange(FVerticalAlignment, alignment) == alignment)
        return;
    // The lines run downwards, so the first of them is at the top.
    constexpr TX3DFontJustify justify[] = {TX3DFontJustify::fjEnd, TX3DFontJustify::fjMiddle, TX3DFontJustify::fjBegin};
    // vpBottom gives fjEnd: the last line sits at the origin and the others stack above it.
    FFontStyle->SetJustifyMinor(justify[static_cast<size_t>(alignment)]);
}

void TTarnText::SetSize(float size)
{
    if (std::exchange(FSize, size) != size)
        FFontStyle->SetSize(size);
}

void TTarnText::SetSpacing(float spacing)
{
    if (std::exchange(FSpacing, spacing) != spacing)
        FFontStyle->SetSpacing(spacing);
}

void TTarnText::SetCustomFont(TTarnFont* font)
{
    if (FCustomFont == font)
        return;
    const TNotifyEvent listener = Bind<&TTarnText::FontSizeChanged>(this);
    if (FCustomFont)
        FCustomFont->RemoveFontSizeChangeNotification(listener);
    // Assigned before FontChanged is called below, which looks at the distance field flag of the
    // new font.
    FCustomFont = font;
    if (font)
        font->AddFontSizeChangeNotification(listener);
    FFontStyle->SetCustomFont(font);
    FontChanged();
}

void TTarnText::CustomFontFreed(TTarnComponent&)
{
    // Its atlas goes with it, and the shapes would go on drawing the old glyph quads from it. The font style node
    // forgets the font through an observer of its own, which may be called after this one.
    FFontStyle->SetCustomFont(nullptr);
    FontChanged();
}

void TTarnText::TranslateProperties(const TTranslatePropertyEvent& translate)
{
    // A text without lines is not offered. The translation goes back through SetCaption, so it may
    // have another number of lines.
    if (FCaptionTranslate && !FText.empty())
        SetCaption(translate(*this, "Caption", Caption()));
}

void TTarnText::FontChanged()
{
    if (FCustomFont && FCustomFont->DistanceField()) {
        WritelnWarning(
            fmt::format("TODO: Distance field font rendering not supported by TTarnText (only TTarnLabel), on "
                        "component \"{}\" using font \"{}\". Forcing \"{}.DistanceField\" to false, "
                        "otherwise rendering result would be nonsense.",
                        Name(), FCustomFont->Name(), FCustomFont->Name()));
        // This changes the font itself, and so affects its other users as well.
        FCustomFont->SetDistanceField(false);
    }
    FTextNode->FontChanged();
    // Associated shapes come as general tree items; only those that are a TShape can be told of
    // the change.
    for (TShapeTree* shape : TShapeTree::AssociatedShapes(*FTextNode))
        if (auto* leaf = dynamic_cast<TShape*>(shape))
            leaf->Changed(false, {TX3DChange::chFontStyleFontChanged});
}

} // namespace tarn
