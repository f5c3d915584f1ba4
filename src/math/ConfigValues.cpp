/*
 * Reads and writes vectors and colours in a config, with each component under its own key below
 * the given path. Vectors use only that form. Colours are written as one hex text under "hex", but
 * are read from three forms: that text, a hex text at the path itself, or separate components.
 * Storing a colour removes the other two forms, so that a later read cannot pick up an outdated
 * value. The public functions only choose the type, the keys and the defaults for the shared
 * templates.
 */
#include "math/ConfigValues.h"

#include "base/config/Config.h"

namespace tarn {
namespace {

using TComponentKeys = std::string_view[4];
// The position in these lists is the component's index, so the order must match X, Y, Z, W;
// shorter types use just the first keys.
constexpr TComponentKeys VectorKeys = {"x", "y", "z", "w"};
constexpr TComponentKeys ColorKeys = {"red", "green", "blue", "alpha"};

std::string SubPath(std::string_view path, std::string_view key)
{
    return FormatDot("{}/{}", path, key);
}

// Each component is requested with the fallback's own component as its default, so stored and
// default components can mix in one result. Without a fallback, the overload of GetFloat that
// takes no default decides what a missing key means.
template <class TValue>
TValue GetComponents(const TTarnConfig& config, std::string_view path, const TComponentKeys& keys,
                     const std::optional<TValue>& fallback)
{
    return TValue::Generate([&](int i) {
        const std::string component = SubPath(path, keys[i]);
        return fallback ? config.GetFloat(component, (*fallback)[i]) : config.GetFloat(component);
    });
}

template <class TValue>
void SetComponents(TTarnConfig& config, std::string_view path, const TValue& value)
{
    for (int i = 0; i < TValue::Dimensions; ++i)
        config.SetFloat(SubPath(path, VectorKeys[i]), value[i]);
}

// Each component is passed with its own default, so the config deals with them one by one rather
// than with the vector as a whole.
template <class TValue>
void SetDeleteComponents(TTarnConfig& config, std::string_view path, const TValue& value, const TValue& defaultValue)
{
    for (int i = 0; i < TValue::Dimensions; ++i)
        config.SetDeleteFloat(SubPath(path, VectorKeys[i]), value[i], defaultValue[i]);
}

// The first hex text that is not empty wins, and components are not looked at then. The fallback
// matters only when neither text is there; a hex text of the wrong length raises EConvertError
// instead of giving the fallback.
template <class TColor>
TColor GetAnyColor(const TTarnConfig& config, std::string_view path, const std::optional<TColor>& fallback,
                   TColor (*fromHex)(std::string_view))
{
    for (const std::string& hex : {config.GetValue(SubPath(path, "hex"), ""), config.GetValue(path, "")})
        if (!hex.empty())
            return fromHex(hex);

    const TColor color = GetComponents(config, path, ColorKeys, fallback);
    // Hex digits cannot leave 0..1, but separate numbers can. The clamp applies to components
    // taken from the fallback as well.
    return TColor::Generate([&](int i) { return std::clamp(color[i], 0.0f, 1.0f); });
}

// The old forms must go even though "hex" is read first: if that key is ever absent, GetAnyColor
// would fall through to them. `components` limits the removal to the keys of the colour type, so
// storing an RGB colour leaves an "alpha" key alone.
void StoreColor(TTarnConfig& config, std::string_view path, int components, std::string_view hex,
                std::string_view defaultHex = {})
{
    config.SetDeleteValue(SubPath(path, "hex"), hex, defaultHex);
    config.DeleteValue(path);
    for (int i = 0; i < components; ++i)
        config.DeleteValue(SubPath(path, ColorKeys[i]));
}

} // namespace

TVector2 GetVector2(const TTarnConfig& config, std::string_view path, std::optional<TVector2> fallback)
{
    return GetComponents(config, path, VectorKeys, fallback);
}

TVector3 GetVector3(const TTarnConfig& config, std::string_view path, std::optional<TVector3> fallback)
{
    return GetComponents(config, path, VectorKeys, fallback);
}

TVector4 GetVector4(const TTarnConfig& config, std::string_view path, std::optional<TVector4> fallback)
{
    return GetComponents(config, path, VectorKeys, fallback);
}

void SetVector2(TTarnConfig& config, std::string_view path, const TVector2& value)
{
    SetComponents(config, path, value);
}

void SetVector3(TTarnConfig& config, std::string_view path, const TVector3& value)
{
    SetComponents(config, path, value);
}

void SetVector4(TTarnConfig& config, std::string_view path, const TVector4& value)
{
    SetComponents(config, path, value);
}

void SetDeleteVector2(TTarnConfig& config, std::string_view path, const TVector2& value, const TVector2& defaultValue)
{
    SetDeleteComponents(config, path, value, defaultValue);
}

void SetDeleteVector3(TTarnConfig& config, std::string_view path, const TVector3& value, const TVector3& defaultValue)
{
    SetDeleteComponents(config, path, value, defaultValue);
}

void SetDeleteVector4(TTarnConfig& config, std::string_view path, const TVector4& value, const TVector4& defaultValue)
{
    SetDeleteComponents(config, path, value, defaultValue);
}

// A text of eight digits is accepted here too, and its alpha is ignored.
TTarnColorRGB GetColorRGB(const TTarnConfig& config, std::string_view path, std::optional<TTarnColorRGB> fallback)
{
    return GetAnyColor(config, path, fallback, HexToColorRGB);
}

TTarnColor GetColor(const TTarnConfig& config, std::string_view path, std::optional<TTarnColor> fallback)
{
    return GetAnyColor(config, path, fallback, HexToColor);
}

void SetColorRGB(TTarnConfig& config, std::string_view path, const TTarnColorRGB& color)
{
    StoreColor(config, path, color.Dimensions, ColorRGBToHex(color));
}

// The stored colour is rounded to bytes: a red of 0.201 becomes 33 in hex and is read back as 0.2.
void SetColor(TTarnConfig& config, std::string_view path, const TTarnColor& color)
{
    StoreColor(config, path, color.Dimensions, ColorToHex(color));
}

void SetDeleteColorRGB(TTarnConfig& config, std::string_view path, const TTarnColorRGB& color,
                       const TTarnColorRGB& defaultColor)
{
    StoreColor(config, path, color.Dimensions, ColorRGBToHex(color), ColorRGBToHex(defaultColor));
}

void SetDeleteColor(TTarnConfig& config, std::string_view path, const TTarnColor& color, const TTarnColor& defaultColor)
{
    StoreColor(config, path, color.Dimensions, ColorToHex(color), ColorToHex(defaultColor));
}

} // namespace tarn
