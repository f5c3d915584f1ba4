/*
 * Reads an XML tree of sounds, aliases and groups into one map, FEntries, whose keys are full
 * names such as "ui/click". Load walks the tree through ReadChildren, which recurses by way of
 * ReadGroup, and each group hands its name prefix and base URL down to its children. ReadSound and
 * ReadAlias both end in Add, which refuses a name already taken. Once the tree is read, the
 * targets of the aliases are checked, and from then on Find follows aliases until it meets an
 * entry that has a sound.
 */
#include "audio/repository/SoundRepository.h"

#include "base/Log.h"
#include "base/Random.h"
#include "base/text/Numbers.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "base/xml/XMLDocument.h"

#include <cmath>
#include <limits>

namespace tarn {
namespace {

// Both the value of "level_event" and the divisor of ImportanceToPriority, so changing it rescales
// every priority that comes from an importance.
constexpr int LevelEventImportance = 100'000;
// Find takes a longer chain for a circle. Depth counts from 0, so 101 aliases in a row still
// resolve and the next one raises.
constexpr int MaxAliasDepth = 100;

/// The default stands in for a text that is no number, too.
float FloatAttribute(const TDOMElement& element, std::string_view name, float fallback)
{
    return static_cast<float>(TryStrToFloatDot(element.AttributeStringDef(name)).value_or(fallback));
}

/// Empty, with a warning, when no file is named and none is found.
std::string SoundUrl(const TDOMElement& element, const std::string& baseUrl, std::string_view name)
{
    // A "url" wins over a "file_name", and either is used without a look at whether the file
    // exists.
    const std::string_view given = element.AttributeStringDef("url", element.AttributeStringDef("file_name"));
    if (!given.empty())
        return CombineUri(baseUrl, given);

    // Only the element's own name is tried, not the full one, since the group's directory is
    // already in baseUrl, which must end with a slash. An ".ogg" hides a ".wav" of the same name.
    for (const std::string_view extension : {".ogg", ".wav"})
        if (std::string url = FormatDot("{}{}{}", baseUrl, element.AttributeString("name"), extension);
            UriFileExists(url))
            return url;

    WritelnWarning("", "No matching sound file found for sound \"{}\"", name);
    return {};
}

float ReadVolume(const TDOMElement& element, std::string_view name)
{
    // When both attributes are present, "gain" wins and "volume" is not read.
    if (!element.HasAttribute("gain"))
        return FloatAttribute(element, "volume", 1);

    WritelnWarning("", "Sound \"{}\": \"gain\" has been deprecated in sounds XML, use \"volume\" now", name);
    return FloatAttribute(element, "gain", 1);
}

float ReadMaxGain(const TDOMElement& element, std::string_view name)
{
    const float gain = FloatAttribute(element, "max_gain", 1);
    if (gain > 1)
        WritelnWarning("", "Sound \"{}\": \"max_gain\" max value is 1.0", name);
    // A larger value is lowered rather than refused: 1.5 gives the warning and becomes 1.
    return std::min(gain, 1.0f);
}

} // namespace

float ImportanceToPriority(int importance)
{
    // The square root keeps small importances apart: 1000 gives 0.1, where a plain ratio would
    // give 0.01. A negative importance counts as 0.
    return static_cast<float>(std::sqrt(std::max(importance, 0)) / std::sqrt(LevelEventImportance));
}

// AddImportanceName cannot change these, as it leaves a name that is already there alone.
TSoundRepository::TSoundRepository()
    : FImportances{{"max", std::numeric_limits<int>::max()},
                   {"level_event", LevelEventImportance},
                   {"player", 10'000},
                   {"default_creature", 1000},
                   {"minor_non_spatial", 100},
                   {"default", 10}}
{}

void TSoundRepository::Clear()
{
    // FImportances stays, so names from AddImportanceName outlive a Clear.
    FAliasNames.clear();
    FGroupNames.clear();
    // Emptied before the sounds go: those who hear their playbacks end may ask for a sound.
    const auto entries = std::exchange(FEntries, {});
}

void TSoundRepository::Load(std::string_view url)
{
    const std::string absoluteUrl = AbsoluteUri(url);
    const TXMLDocument document = UrlReadXML(absoluteUrl);
    Check(document.DocumentElement().TagName() == "sounds", "Root node of sounds/index.xml must be <sounds>");

    // The top group has no name prefix, and its sounds are looked for beside the XML file. Names
    // must be unique across all files loaded since the last Clear.
    ReadChildren(document.DocumentElement(), {.BaseUrl = std::string(ExtractUriPath(absoluteUrl))});
    for (const std::string& alias : FAliasNames)
        CheckTargets(alias);
}

TTarnSound* TSoundRepository::Find(std::string_view name) const
{
    auto found = FEntries.find(name);
    // An entry without a Sound is an alias. CheckTargets does not look for circles, so this depth
    // is what ends one. A target with the empty name is never found here, as Add refuses that
    // name, and so gives null.
    for (int depth = 0; found != FEntries.end() && !found->second.Sound; ++depth) {
        if (depth > MaxAliasDepth)
            throw EInvalidSoundRepositoryXml("Possible infinite loop when trying to resolve sound alias, detected at "
                                             "alias \"{}\". Recursion depth {} reached.",
                                             found->first, depth);

        const TTarnStringList& targets = found->second.Targets;
        found = FEntries.find(targets[Random(static_cast<int>(targets.size()))]);
    }
    return found == FEntries.end() ? nullptr : found->second.Sound.get();
}

std::string TSoundRepository::TSoundGroup::FullName(const TDOMElement& element) const
{
    // The prefix brings its own "/": "ui/" and "click" make "ui/click".
    return NamePrefix + std::string(element.AttributeString("name"));
}

void TSoundRepository::ReadChildren(const TDOMElement& parent, const TSoundGroup& group)
{
    for (const TDOMElement element : parent.ChildrenIterator()) {
        if (element.TagName() == "sound")
            ReadSound(element, group);
        else if (element.TagName() == "alias")
            ReadAlias(element, group);
        else if (element.TagName() == "group")
            ReadGroup(element, group);
        else
            throw EInvalidSoundRepositoryXml("Invalid XML element \"{}\" in sounds XML file", element.TagName());
    }
}

void TSoundRepository::ReadGroup(const TDOMElement& element, const TSoundGroup& parent)
{
    const std::string name = parent.FullName(element);
    // Here the group's own name turns into the prefix of its children. A group "ui" with the
    // subdirectory "menu", inside "data/", passes on "ui/" and "data/menu/".
    ReadChildren(element, {name + "/", parent.BaseUrl + UriIncludeSlash(element.AttributeStringDef("subdirectory"))});

    // Groups have a set of names of their own, so a group and a sound may share a name, but two
    // groups may not, even in separate files.
    if (!FGroupNames.insert(name).second)
        throw EInvalidSoundRepositoryXml("Group name \"{}\" is not unique", name);
}

void TSoundRepository::ReadSound(const TDOMElement& element, const TSoundGroup& group)
{
    const std::string name = group.FullName(element);
    std::string url = SoundUrl(element, group.BaseUrl, name);

    // The sound is fully set up before Add stores it, with the URL last. One whose URL is empty is
    // stored too, so Find returns it and not null.
    auto sound = std::make_unique<TTarnSound>();
    sound->SetVolume(ReadVolume(element, name));
    sound->SetMinGain(FloatAttribute(element, "min_gain", 0));
    sound->SetMaxGain(ReadMaxGain(element, name));
    sound->SetPriority(ReadPriority(element, name));
    sound->SetStream(element.AttributeBooleanDef("stream", false));
    sound->SetUrl(std::move(url));
    Add(name, {.Sound = std::move(sound)});
}

float TSoundRepository::ReadPriority(const TDOMElement& element, std::string_view name) const
{
    const std::optional<std::string_view> importance = element.TryAttributeString("default_importance");
    if (!importance)
        return FloatAttribute(element, "priority", 0.5f);

    WritelnWarning(
        "", "Sound \"{}\": Use \"priority\" (float, in 0..1 range) instead of \"importance\" in sounds XML file", name);
    const auto named = FImportances.find(*importance);
    // A known name comes first, then the text is read as a number: "player" means 10000, a
    // priority of about 0.32, and "1000" means 0.1.
    return ImportanceToPriority(named != FImportances.end() ? named->second : StrToInt(*importance));
}

void TSoundRepository::ReadAlias(const TDOMElement& element, const TSoundGroup& group)
{
    const std::string name = group.FullName(element);

    TTarnStringList targets;
    // Targets get the prefix of the alias's own group, so an alias cannot point outside that
    // group. An empty target name means no sound only at the top level; inside "ui" it becomes
    // "ui/", which has to exist.
    for (const TDOMElement target : element.ChildrenIterator("target"))
        targets.push_back(group.FullName(target));

    if (targets.empty())
        throw EInvalidSoundRepositoryXml("Alias \"{}\" does not define any targets", name);
    if (targets.size() > 1)
        WritelnWarning("", "Choosing sound at random is no longer supported, alias \"{}\" is no longer a random sound",
                       name);

    // Add raises on a taken name before FAliasNames grows, so every name listed there has an
    // entry, which CheckTargets relies on.
    Add(name, {.Targets = std::move(targets)});
    FAliasNames.push_back(name);
}

void TSoundRepository::Add(const std::string& name, TSoundInfo entry)
{
    // The empty name is taken: it stands for no sound.
    if (name.empty() || !FEntries.try_emplace(name, std::move(entry)).second)
        throw EInvalidSoundRepositoryXml("Sound name \"{}\" is not unique", name);
}

void TSoundRepository::CheckTargets(const std::string& alias) const
{
    // Runs after the whole file is read, so an alias may stand before its target.
    for (const std::string& target : FEntries.at(alias).Targets)
        if (!target.empty() && !FEntries.contains(target))
            throw EInvalidSoundRepositoryXml("Alias \"{}\" target \"{}\" not found", alias, target);
}

} // namespace tarn
