/*
 * Reads a settings XML file and applies its UI scaling and default font to a container, after
 * loading fonts and warm-up resources as components the container owns. SettingsLoad parses each
 * section into local values first and calls the container's setters last, so an error raised while
 * parsing leaves the scaling and font untouched. A default font is either a single font or a
 * family of up to four variants. Relative URLs are resolved against the address of the settings
 * file.
 */
#include "ui/settings/Settings.h"

#include "base/EnumNames.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/UnicodeCharSet.h"
#include "base/time/Profiler.h"
#include "base/url/Uri.h"
#include "base/xml/XMLDocument.h"
#include "fonts/CustomizedFont.h"
#include "fonts/Font.h"
#include "fonts/FontFamily.h"
#include "ui/Container.h"

namespace tarn {
namespace {

// The initial values are what the container gets when the file has no ui_scaling element.
struct TScalingSettings {
    TUIScaling Mode = TUIScaling::usNone;
    float ReferenceWidth = 0;
    float ReferenceHeight = 0;
};

// In this file a malformed number counts as a missing one.

float ReadFloat(const TDOMElement& element, std::string_view name)
{
    return TryStrToFloatDot(element.AttributeStringDef(name)).value_or(0);
}

uint32_t ReadSize(const TDOMElement& element, std::string_view name, uint32_t fallback)
{
    // A negative or malformed size gives the fallback, while 0 is accepted as it is.
    const std::optional<int32_t> size = TryStrToInt(element.AttributeStringDef(name));
    return size && *size >= 0 ? *size : fallback;
}

TUIScaling UIScalingFromString(std::string_view text)
{
    // The accepted names are the enumerator names without their "us" prefix, so usNone is written
    // as "None". The comparison is exact, including case. Adding an enumerator makes its name
    // valid here with no other change.
    for (size_t ordinal = 0; ordinal < EnumCount<TUIScaling>; ++ordinal)
        if (PrefixRemove("us", EnumNames<TUIScaling>[ordinal]) == text)
            return static_cast<TUIScaling>(ordinal);
    throw EInvalidSettingsXml("Not a valid value for UIScaling: {}", text);
}

TScalingSettings ReadScaling(const TDOMElement& element)
{
    return {UIScalingFromString(element.AttributeStringDef("mode", "None")), ReadFloat(element, "reference_width"),
            ReadFloat(element, "reference_height")};
}

TUnicodeCharSet ReadCharacters(const TDOMElement& element)
{
    // The result is a union of up to three sources: printable ASCII, unless only_sample_text is
    // set, then the letters of sample_text, then the character codes in sample_code. For example,
    // sample_code="287, 351" adds ğ and ş.
    TUnicodeCharSet characters;
    if (!element.AttributeBooleanDef("only_sample_text", false))
        characters.AddRange(' ', '~');
    characters.Add(element.AttributeStringDef("sample_text"));
    for (const std::string_view code : CreateTokens(element.AttributeStringDef("sample_code"), TCharSet(" \t\r\n,")))
        characters.Add(static_cast<char32_t>(StrToInt(code)));
    return characters;
}

std::vector<uint32_t> ParseIntegerList(std::string_view text)
{
    // The text "10 20 40" gives three sizes in that order. A present but empty attribute is an
    // error, unlike a missing one, for which LoadFontSettings makes a font with a single loaded
    // size.
    std::vector<uint32_t> sizes;
    for (const std::string_view size : CreateTokens(text))
        sizes.push_back(StrToInt(size));
    if (sizes.empty())
        throw EInvalidSettingsXml("sizes_at_load parameter is an empty list in TarnSettings.xml");
    return sizes;
}

TTarnAbstractFont& LoadFontSettings(const TDOMElement& element, std::string_view baseUrl, TTarnComponent& owner)
{
    const std::string url = element.AttributeUrl("url", baseUrl);
    const uint32_t size = ReadSize(element, "size", TTarnFont::DefaultOptimalSize);
    const bool antiAliased = element.AttributeBooleanDef("anti_aliased", true);
    const TUnicodeCharSet characters = ReadCharacters(element);
    // Checked before any font is created, so this failure adds nothing to the owner. It can happen
    // when only_sample_text is set without any sample characters.
    if (characters.Characters().empty())
        throw EInvalidSettingsXml("No characters were loaded for font at {}", url);

    // With sizes_at_load the font is loaded at several sizes, and "size" selects the one to
    // display.
    if (const std::optional<std::string_view> sizes = element.TryAttributeString("sizes_at_load")) {
        auto& font = owner.Create<TCustomizedFont>();
        font.Load(url, ParseIntegerList(*sizes), antiAliased, &characters);
        font.SetSize(size);
        return font;
    }

    auto& font = owner.Create<TTarnFont>();
    // Without size_at_load the font is loaded at the size it is shown in. With size="20" and
    // size_at_load="40" it is loaded at 40 and displayed at 20.
    font.SetOptimalSize(ReadSize(element, "size_at_load", size));
    font.SetAntiAliased(antiAliased);
    // The set already holds the basic characters when they are wanted; adding them here would
    // defeat only_sample_text. The loading options are set before the URL, so that they are in
    // place when it is assigned.
    font.SetLoadBasicCharacters(false);
    font.SetLoadCharacters(characters.ToString());
    font.SetUrl(url);
    font.SetSize(size);
    return font;
}

TTarnAbstractFont& ReadDefaultFont(const TDOMElement& element, std::string_view baseUrl, TTarnComponent& owner)
{
    if (element.HasAttribute("url"))
        return LoadFontSettings(element, baseUrl, owner);

    // An absent variant is null, which is accepted for all but the regular one. A "url" on the
    // element itself takes precedence, and variants are then not read.
    const auto variant = [&](std::string_view tag) {
        const std::optional<TDOMElement> child = element.TryChild(tag);
        return child ? &LoadFontSettings(*child, baseUrl, owner) : nullptr;
    };

    auto& family = owner.Create<TTarnFontFamily>();
    family.SetRegular(variant("regular"));
    family.SetBold(variant("bold"));
    family.SetItalic(variant("italic"));
    family.SetBoldItalic(variant("bold_italic"));
    if (!family.Regular())
        throw EInvalidSettingsXml(
            "The <default_font> specified in TarnSettings.xml does not have \"url\" attribute (for "
            "simple fonts, like TTarnFont, that are not TTarnFontFamily) nor a <regular> variant "
            "(for TTarnFontFamily fonts)");
    return family;
}

void ReadWarmupCache(const TDOMElement& element, std::string_view baseUrl, TTarnComponent& owner)
{
    const TProfilerScope profile("Warming up cache (following TarnSettings.xml contents)");
    // The cache is owned by the container, so what its elements load stays referenced as long as
    // the cache exists there.
    auto& cache = owner.Create<TWarmupCache>();
    for (const TDOMElement child : element.ChildrenIterator())
        cache.ReadElement(child, baseUrl);
}

} // namespace

void SettingsLoad(TTarnContainer& container, std::string_view settingsUrl)
{
    const TXMLDocument document = UrlReadXML(settingsUrl);
    const TDOMElement root = document.DocumentElement();
    if (root.TagName() != "tarn_settings")
        throw EInvalidSettingsXml("The root element must be <tarn_settings>");

    const std::string baseUrl = AbsoluteUri(settingsUrl);
    TScalingSettings scaling;
    TTarnAbstractFont* font = nullptr;
    if (const std::optional<TDOMElement> element = root.TryChild("ui_scaling"))
        scaling = ReadScaling(*element);
    if (const std::optional<TDOMElement> element = root.TryChild("default_font"))
        font = &ReadDefaultFont(*element, baseUrl, container);
    if (const std::optional<TDOMElement> element = root.TryChild("warmup_cache"))
        ReadWarmupCache(*element, baseUrl, container);

    // Everything that can fail on the file's contents is done by now. The setters run even for
    // sections the file lacks, so loading a second file clears the first one's scaling and sets a
    // null default font.
    container.SetUIScaling(scaling.Mode);
    container.SetUIReferenceWidth(scaling.ReferenceWidth);
    container.SetUIReferenceHeight(scaling.ReferenceHeight);
    container.SetDefaultFont(font);
}

} // namespace tarn
