#pragma once

#include "base/component/Component.h"
#include "base/text/Numbers.h"
#include "base/xml/XMLDocument.h"

#include <concepts>
#include <utility>

namespace tarn {

struct EXMLConfigError : EError {
    using EError::EError;
};

/// Settings in an XML file. A value is named by a path such as "video_options/line_width": its last part is an
/// attribute, and those before it are elements under the root.
class TXMLConfig : public TTarnComponent {
    TARN_COMPONENT

    TXMLConfig();
    /// Flushes; a failure is only a warning, so call Flush to learn of one.
    ~TXMLConfig() override;

    /// Empty when the settings are bound to no file.
    const std::string& Url() const { return FUrl; }
    /// Flushes to the old file, and reads the new one if it exists. When that raises, the old settings stay.
    void SetUrl(std::string url);

    /// Whether SetUrl ignores what the file holds.
    bool StartEmpty() const { return FStartEmpty; }
    void SetStartEmpty(bool startEmpty);

    /// Whether a part of a path that is no XML name is escaped; otherwise it raises EXMLConfigError.
    bool UseEscaping() const { return FUseEscaping; }
    void SetUseEscaping(bool useEscaping) { FUseEscaping = useEscaping; }

    const std::string& RootName() const { return FRootName; }
    void SetRootName(std::string rootName);

    /// The view is valid until the settings change.
    std::optional<std::string_view> TryGetValue(std::string_view path) const;
    std::string GetValue(std::string_view path, std::string_view fallback) const;

    /// A Boolean or an integer. Text that is not one, or does not fit, gives the default too.
    template <std::integral T>
    T GetValue(std::string_view path, T fallback) const
    {
        const std::string_view text = TryGetValue(path).value_or("");
        if constexpr (std::same_as<T, bool>) {
            return TryStrToBoolean(text).value_or(fallback);
        } else {
            const auto value = TryStrToInt64(text);
            return value && std::in_range<T>(*value) ? static_cast<T>(*value) : fallback;
        }
    }

    void SetValue(std::string_view path, std::string_view value);
    void SetValue(std::string_view path, std::integral auto value) { SetValue(path, XMLValueToStr(value)); }

    /// Deletes the value when it is the default, so that the file holds only what the user changed.
    void SetDeleteValue(std::string_view path, std::string_view value, std::string_view defaultValue);

    template <std::integral T>
    void SetDeleteValue(std::string_view path, T value, std::type_identity_t<T> defaultValue)
    {
        SetDeleteValue(path, XMLValueToStr(value), XMLValueToStr(defaultValue));
    }

    void DeleteValue(std::string_view path);
    /// Deletes the element that the whole path names, with all that is in it.
    void DeletePath(std::string_view path);
    void Clear();

    /// Whether there are changes that the file lacks. Who changes the Document directly calls MarkModified.
    bool Modified() const { return FModified; }
    void MarkModified() { FModified = true; }
    void NotModified() { FModified = false; }

    /// Always has a root element.
    TXMLDocument& Document() { return FDocument; }
    const TXMLDocument& Document() const { return FDocument; }

    /// Writes the file, if there is one and it lacks changes, and returns whether it did.
    bool Flush();
    /// The same, where a failure must not stop the caller: it warns, and the changes are given up.
    void FlushOrWarn();

    /// Like SetUrl, but takes the settings from the bytes.
    void LoadFromStream(std::string bytes, std::string pretendUrl);
    void SaveToStream(TOutputStream& out) const;

protected:
    void Loaded() override;

    /// Takes a document as the content of the file at `url`. Raises EXMLConfigError for a foreign root.
    void Attach(TXMLDocument document, std::string url);

private:
    void ReadUrl(std::string url);
    /// The XML names of the parts of a path.
    std::vector<std::string> PathNames(std::string_view path) const;

    std::string FUrl;
    std::string FRootName = "CONFIG";
    TXMLDocument FDocument;
    bool FStartEmpty = false;
    bool FUseEscaping = true;
    bool FModified = false;
};

} // namespace tarn
