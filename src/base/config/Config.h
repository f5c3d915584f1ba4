#pragma once

#include "base/ListenerList.h"
#include "base/config/XMLConfig.h"

namespace tarn {

struct EMissingAttribute : EError {
    using EError::EError;
};

class TTarnConfig;
using TTarnConfigEvent = TDelegate<void(TTarnConfig& config)>;

/// Settings with typed values, and the cycle of loading them at the start of a program and saving them at its end.
/// Vectors and colours are in math/ConfigValues.h.
///
/// A getter without a default raises EMissingAttribute for a value that is missing or empty, and EConvertError for
/// one that is malformed.
class TTarnConfig : public TXMLConfig {
    TARN_COMPONENT

    std::string GetStringNonEmpty(std::string_view path) const;
    bool GetBoolean(std::string_view path) const;

    int32_t GetInteger(std::string_view path) const;
    int32_t GetInteger(std::string_view path, int32_t fallback) const { return GetValue(path, fallback); }
    int64_t GetInt64(std::string_view path) const;
    int64_t GetInt64(std::string_view path, int64_t fallback) const { return GetValue(path, fallback); }

    double GetFloat(std::string_view path) const;
    double GetFloat(std::string_view path, double fallback) const;
    void SetFloat(std::string_view path, double value);
    void SetDeleteFloat(std::string_view path, double value, double defaultValue);

    /// A relative URL is taken from the file of the settings.
    std::string GetUrl(std::string_view path, bool emptyIfNoAttribute = false) const;

    /// The text inside the element at the path, its lines ended by CR LF.
    std::string GetMultilineText(std::string_view path) const;
    std::string GetMultilineText(std::string_view path, std::string_view fallback) const;

    /// In these, every part of the path is a tag, as it stands, and one that is repeated counts as missing.
    std::optional<TDOMElement> TryPathElement(std::string_view path) const;
    TDOMElement PathElement(std::string_view path) const;
    TDOMElement MakePathElement(std::string_view path);
    TXMLElementIterator PathChildrenIterator(std::string_view path, std::string_view childName) const;

    /// Called after every load, and at once if there has been one.
    void AddLoadListener(TTarnConfigEvent listener);
    void RemoveLoadListener(TTarnConfigEvent listener) { FOnLoad.Remove(listener); }
    /// Called before every save, to store what is kept elsewhere.
    void AddSaveListener(TTarnConfigEvent listener) { FOnSave.Add(listener); }
    void RemoveSaveListener(TTarnConfigEvent listener) { FOnSave.Remove(listener); }

    bool IsLoaded() const { return FLoaded; }

    /// Loads the application's own file in the configuration directory.
    void Load();
    /// What cannot be read gives a warning and empty settings; a file is then moved aside, not lost.
    void Load(std::string url);
    void LoadFromString(std::string data, std::string pretendUrl);
    void LoadEmpty(std::string pretendUrl);

    /// Raises when the file cannot be written.
    void Save();
    void Save(TOutputStream& out);
    std::string SaveToString();

private:
    void FinishLoad();
    void FinishLoadFromStream();

    TListenerList<TTarnConfig&> FOnLoad;
    TListenerList<TTarnConfig&> FOnSave;
    bool FLoaded = false;
};

/// The settings of this user. They live until the process ends, and are flushed then.
TTarnConfig& UserConfig();

} // namespace tarn
