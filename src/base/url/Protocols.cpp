/*
 * Keeps the table from protocol name to handlers, through which URLs are read, written, searched
 * and typed. It starts with the built-in protocols, and others can be added or removed at run
 * time. Data and script URLs are answered right here, because their content is in the URL itself.
 */
#include "base/url/Protocols.h"

#include "base/Immortal.h"
#include "base/url/DataUri.h"
#include "base/url/DirectoryProtocols.h"
#include "base/url/FileProtocol.h"
#include "base/url/HttpReader.h"
#include "base/url/Uri.h"

namespace tarn {
namespace {

TUrlContents ReadDataUri(std::string_view url)
{
    const std::optional<TDataURI> data = ParseDataURI(url);
    if (!data)
        throw EDownloadError("Invalid data: URI scheme");
    return {data->Bytes(), std::string(data->MimeType)};
}

TMimeType DataUriMimeType(std::string_view url)
{
    const std::optional<TDataURI> data = ParseDataURI(url);
    // Unlike reading, asking for the type of a malformed data URI does not raise; the type is just
    // empty.
    return {data ? std::string(data->MimeType) : ""};
}

TRegisteredProtocol DataUriProtocol()
{
    return {.ReadEvent = ReadDataUri,
            .ExistsEvent = [](std::string_view) { return TUriExists::ueFile; },
            .MimeTypeEvent = DataUriMimeType};
}

/// Such a URL is itself the text of a script.
TRegisteredProtocol ScriptProtocol(const char* mimeType)
{
    // "javascript:run()" reads as "run()". The lambdas keep only the pointer to the type's name,
    // so it must be a string literal or live as long.
    const auto read = [=](std::string_view url) { return TUrlContents{std::string(UriDeleteProtocol(url)), mimeType}; };
    return {.ReadEvent = read, .MimeTypeEvent = [=](std::string_view) { return TMimeType{mimeType}; }};
}

struct TRegisteredProtocols {
    // A row's unnamed handlers stay empty, except MimeTypeEvent, which defaults to the extension
    // rule; so "http" and "https" have a type but no ReadEvent.
    TCaselessMap<TRegisteredProtocol> ByName = {
        {"", FileProtocol()},
        {"file", FileProtocol()},
        {"http", {.AsynchronousReader = StartHttpReader}},
        {"https", {.AsynchronousReader = StartHttpReader}},
        {"tarn-config", TarnConfigProtocol()},
        {"tarn-data", TarnDataProtocol()},
        {"data", DataUriProtocol()},
        {"ecmascript", ScriptProtocol("application/javascript")},
        {"javascript", ScriptProtocol("application/javascript")},
        {"vrmlscript", ScriptProtocol("application/javascript")},
        {"tarnscript", ScriptProtocol("text/x-tarnscript")},
        {"vozizidovire", ScriptProtocol("text/x-tarnscript")},
        {"compiled", ScriptProtocol("text/x-tarn-compiled")},
    };
};

TCaselessMap<TRegisteredProtocol>& RegisteredProtocols()
{
    return Immortal<TRegisteredProtocols>().ByName;
}

} // namespace

bool TRegisteredProtocol::DetectMimeTypeFromExtension() const
{
    // target gives null unless the handler holds a plain function pointer of this type, so a
    // lambda that merely calls MimeTypeFromExtension counts as different.
    const auto* function = MimeTypeEvent.target<decltype(&MimeTypeFromExtension)>();
    return function && *function == MimeTypeFromExtension;
}

void RegisterUrlProtocol(std::string_view name, TRegisteredProtocol handlers)
{
    // Checked first because emplace would silently keep the old handlers. To replace a protocol,
    // unregister it before.
    if (FindRegisteredUrlProtocol(name))
        throw EProtocolAlreadyRegistered("URL protocol \"{}\" is already registered", name);
    // The empty name belongs to plain file names and would fail the test, so it is exempt.
    if (!name.empty() && !UriValidProtocol(name))
        throw EError("URL protocol name \"{}\" is invalid (see URIValidProtocol for the requirements on protocol name)",
                     name);
    RegisteredProtocols().emplace(name, std::move(handlers));
}

void UnregisterUrlProtocol(std::string_view name)
{
    // An unknown name is ignored. Pointers found earlier for a removed name are no longer valid.
    RegisteredProtocols().erase(std::string(name));
}

const TRegisteredProtocol* FindRegisteredUrlProtocol(std::string_view name)
{
    const auto found = RegisteredProtocols().find(name);
    // Points into the table itself, so use it at once rather than keeping it.
    return found == RegisteredProtocols().end() ? nullptr : &found->second;
}

} // namespace tarn
