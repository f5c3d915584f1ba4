/*
 * Adds typed access by path to the XML settings, and runs the cycle of loading and saving them.
 * The getters without a fallback all read through GetStringNonEmpty, so an empty value counts as
 * missing. A load attaches the new settings and then calls the load listeners; a load that fails
 * with EError goes on to LoadEmpty, so it ends in a loaded state too. A save calls the save
 * listeners first and writes afterwards.
 */
#include "base/config/Config.h"

#include "base/ApplicationProperties.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/os/Files.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"

#include <cstdio>
#include <cstdlib>

namespace tarn {
namespace {

[[noreturn]] void RaiseMissing(std::string_view path)
{
    throw EMissingAttribute("Missing attribute \"{}\" in XML file", path);
}

// Keeps the damaged file under another name, because the empty settings that follow take the same
// URL and a later save would write over it. A URL that names no existing regular file is left
// alone.
void MoveCorruptedFileAside(std::string_view url)
{
    const std::string fileName = UriToFilenameSafe(url);
    if (fileName.empty() || !RegularFileExists(fileName))
        return;

    const std::string newName = FileNameAutoInc(fileName, ".corrupted.%d");
    if (std::rename(fileName.c_str(), newName.c_str()) == 0)
        WritelnLog("UserConfig", "Renamed corrupted user config file \"{}\" to \"{}\"", fileName, newName);
    else
        WritelnWarning("UserConfig", "Cannot rename corrupted user config file \"{}\" to \"{}\"", fileName, newName);
}

struct TUserConfig {
    TTarnConfig Config;

    TUserConfig()
    {
        // Flushes what is already in the settings when the process exits. The save listeners are
        // run by Save, not here, so what they would store needs a Save before the exit.
        std::atexit([] { UserConfig().FlushOrWarn(); });
    }
};

} // namespace

const TComponentClass& TTarnConfig::StaticClass()
{
    static const auto description = DescribeComponent<TTarnConfig, TXMLConfig>({});
    return description;
}

std::string TTarnConfig::GetStringNonEmpty(std::string_view path) const
{
    std::string text = GetValue(path, "");
    if (text.empty())
        RaiseMissing(path);
    return text;
}

bool TTarnConfig::GetBoolean(std::string_view path) const
{
    const std::string text = GetStringNonEmpty(path);
    if (const auto value = TryStrToBoolean(text))
        return *value;
    throw EConvertError("Invalid boolean value \"{}\" in XML attribute \"{}\"", text, path);
}

int32_t TTarnConfig::GetInteger(std::string_view path) const
{
    return StrToInt(GetStringNonEmpty(path));
}

int64_t TTarnConfig::GetInt64(std::string_view path) const
{
    return StrToInt64(GetStringNonEmpty(path));
}

double TTarnConfig::GetFloat(std::string_view path) const
{
    return StrToFloatDot(GetStringNonEmpty(path));
}

double TTarnConfig::GetFloat(std::string_view path, double fallback) const
{
    // A malformed number gives the fallback too, where the overload without one raises.
    return TryStrToFloatDot(GetValue(path, "")).value_or(fallback);
}

void TTarnConfig::SetFloat(std::string_view path, double value)
{
    SetValue(path, FloatToStrDot(value));
}

void TTarnConfig::SetDeleteFloat(std::string_view path, double value, double defaultValue)
{
    // Both numbers go through the same conversion, so equal ones reach SetDeleteValue as equal
    // text.
    SetDeleteValue(path, FloatToStrDot(value), FloatToStrDot(defaultValue));
}

std::string TTarnConfig::GetUrl(std::string_view path, bool emptyIfNoAttribute) const
{
    // The flag excuses a missing or empty value only. Without it, GetStringNonEmpty raises for
    // both.
    if (emptyIfNoAttribute && GetValue(path, "").empty())
        return {};
    return CombineUri(Url(), GetStringNonEmpty(path));
}

std::string TTarnConfig::GetMultilineText(std::string_view path) const
{
    // An element that exists but has no text is reported like a missing one.
    std::string text = GetMultilineText(path, "");
    if (text.empty())
        throw EMissingAttribute("Missing multi-line text context of element \"{}\" in XML file", path);
    return text;
}

std::string TTarnConfig::GetMultilineText(std::string_view path, std::string_view fallback) const
{
    const auto element = TryPathElement(path);
    const std::string text = element ? element->TextContent() : std::string(fallback);
    // Each CR is dropped, or a line that already ends in CR LF would end in CR CR LF. The fallback
    // is converted in the same way.
    return SReplacePatterns(text, {{"\r", ""}, {"\n", FileLineEnding}});
}

std::optional<TDOMElement> TTarnConfig::TryPathElement(std::string_view path) const
{
    std::optional<TDOMElement> element = Document().DocumentElement();
    // Once a tag is not found, `element` stays empty for the rest of the path. A path without tags
    // gives the document element.
    for (const std::string_view tag : CreateTokens(path, '/'))
        if (element)
            element = element->TryChild(tag);
    return element;
}

TDOMElement TTarnConfig::PathElement(std::string_view path) const
{
    if (const auto element = TryPathElement(path))
        return *element;
    throw EError("Missing element \"{}\" in file \"{}\"", path, Url());
}

TDOMElement TTarnConfig::MakePathElement(std::string_view path)
{
    TDOMElement element = Document().DocumentElement();
    for (const std::string_view tag : CreateTokens(path, '/')) {
        const auto existing = element.TryChild(tag);
        // For "a/b" where only "a" exists, "a" is reused and "b" is created inside it.
        element = existing ? *existing : element.CreateChild(tag);
    }
    return element;
}

TXMLElementIterator TTarnConfig::PathChildrenIterator(std::string_view path, std::string_view childName) const
{
    return PathElement(path).ChildrenIterator(childName);
}

void TTarnConfig::AddLoadListener(TTarnConfigEvent listener)
{
    if (FLoaded)
        listener(*this);
    // Added even after the call above, so that later loads reach the listener as well.
    FOnLoad.Add(listener);
}

void TTarnConfig::Load()
{
    Load(FormatDot("tarn-config:/{}.conf", UrlEncode(ApplicationName())));
}

void TTarnConfig::Load(std::string url)
{
    // A failure to write the previous file must not be taken for a fault of the new one.
    if (url != Url())
        FlushOrWarn();

    try {
        SetUrl(url);
    } catch (const EError& error) {
        // Must come before LoadEmpty, which attaches empty settings to this same URL. The URL is
        // moved from only in the last step, as the warning still needs it.
        MoveCorruptedFileAside(url);
        WritelnWarning("UserConfig", "User config in \"{}\" corrupted (will load defaults): {}", url, error.Message());
        // LoadEmpty finishes the load itself. Going on to FinishLoad would call the listeners
        // twice.
        return LoadEmpty(std::move(url));
    }
    FinishLoad();
    WritelnLog("Config", "Loaded configuration from \"{}\"", url);
}

void TTarnConfig::LoadFromString(std::string data, std::string pretendUrl)
{
    FlushOrWarn();
    try {
        LoadFromStream(std::move(data), pretendUrl);
    } catch (const EError& error) {
        WritelnWarning("UserConfig", "User config in stream corrupted (will load defaults): {}", error.Message());
        return LoadEmpty(std::move(pretendUrl));
    }
    FinishLoadFromStream();
}

void TTarnConfig::LoadEmpty(std::string pretendUrl)
{
    // Pending changes are written first, since Attach replaces both the settings and the URL they
    // belong to.
    FlushOrWarn();
    Attach({}, std::move(pretendUrl));
    FinishLoadFromStream();
}

void TTarnConfig::FinishLoad()
{
    FOnLoad.ExecuteAll(*this);
    // Set after the listeners have run: during the first load IsLoaded still answers false, and
    // AddLoadListener does not call a new listener at once.
    FLoaded = true;
}

void TTarnConfig::FinishLoadFromStream()
{
    FinishLoad();
    WritelnLog("Config", "Loaded configuration from stream, pretending the Url is \"{}\"", Url());
}

void TTarnConfig::Save()
{
    // The listeners come first, so that what they store is part of this flush.
    FOnSave.ExecuteAll(*this);
    // A false answer has two meanings, told apart by the URL: nothing had changed, or there is
    // nowhere to write.
    if (Flush())
        WritelnLog("Config", "Saving configuration to \"{}\"", UriDisplay(Url()));
    else if (!Url().empty())
        WritelnLog("Config", "No changes in config to save \"{}\"", UriDisplay(Url()));
    else
        WritelnWarning("Config", "Configuration was not saved, because no URL is specified. Call TTarnConfig.Load or "
                                 "explicitly set TTarnConfig.Url before calling TTarnConfig.Save.");
}

void TTarnConfig::Save(TOutputStream& out)
{
    FOnSave.ExecuteAll(*this);
    SaveToStream(out);
    WritelnLog("Config", "Saving configuration to stream");
}

std::string TTarnConfig::SaveToString()
{
    TMemoryStream out;
    Save(out);
    return out.TakeContents();
}

TTarnConfig& UserConfig()
{
    return Immortal<TUserConfig>().Config;
}

} // namespace tarn
