#pragma once

#include "audio/Sound.h"
#include "base/text/StringMap.h"

namespace tarn {

class TDOMElement;

struct EInvalidSoundRepositoryXml : EError {
    using EError::EError;
};

/// 1 for an importance of 100000.
float ImportanceToPriority(int importance);

/// Sounds by name, read from a file such as:
///
///     <sounds>
///       <group name="ui" subdirectory="menu">
///         <sound name="click" volume="0.5" />
///         <alias name="accept"><target name="click" /></alias>
///       </group>
///     </sounds>
///
/// which has "ui/click" and "ui/accept", both playing menu/click.ogg or else menu/click.wav.
class TSoundRepository {
public:
    TSoundRepository();

    bool IsEmpty() const { return FEntries.empty(); }
    void Clear();

    /// Adds the sounds of the file, and loads them.
    void Load(std::string_view url);

    /// The sound of that full name, through its aliases; null when there is none. Raises when aliases form a circle.
    TTarnSound* Find(std::string_view name) const;

    /// A name keeps the first importance that it was given.
    void AddImportanceName(std::string name, int importance) { FImportances.emplace(std::move(name), importance); }

private:
    /// A sound, or an alias with the full names of its targets.
    struct TSoundInfo {
        std::unique_ptr<TTarnSound> Sound;
        TTarnStringList Targets;
    };

    struct TSoundGroup {
        /// The full name with a final "/"; empty at the top.
        std::string NamePrefix;
        std::string BaseUrl;

        std::string FullName(const TDOMElement& element) const;
    };

    void ReadChildren(const TDOMElement& parent, const TSoundGroup& group);
    void ReadGroup(const TDOMElement& element, const TSoundGroup& parent);
    void ReadSound(const TDOMElement& element, const TSoundGroup& group);
    void ReadAlias(const TDOMElement& element, const TSoundGroup& group);
    float ReadPriority(const TDOMElement& element, std::string_view name) const;
    void Add(const std::string& name, TSoundInfo entry);
    void CheckTargets(const std::string& alias) const;

    TStringMap<TSoundInfo> FEntries;
    /// In the order of the file.
    TTarnStringList FAliasNames;
    TStringSet FGroupNames;
    TStringMap<int> FImportances;
};

} // namespace tarn
