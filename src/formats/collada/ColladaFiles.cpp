#include "formats/collada/ColladaFiles.h"

#include "base/WarningSource.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"

namespace tarn {

std::unique_ptr<TColladaFile> TColladaFiles::Read(std::string bytes, std::string_view url, bool loaded)
{
    auto file = std::make_unique<TColladaFile>();
    file->Xml = ReadXMLFile(std::move(bytes), TXMLLines::Keep);
    std::optional<TWarningSourceScope> source;
    if (!loaded)
        source.emplace(url);
    const TDOMElement collada = file->Xml.DocumentElement();
    file->Document = ReadColladaDocument(collada, url);
    file->Document.Files = this;
    try {
        file->Libraries.emplace(collada, file->Document);
    } catch (const EColladaNumbers& error) {
        throw EConvertError("{} at line {}", error.Message(), file->Xml.LineOf(error.Element));
    }
    if (!loaded)
        WarnOfNonFinite("Collada", file->Document.NonFiniteNumbers);
    return file;
}

TColladaFile& TColladaFiles::ReadLoaded(std::string bytes, const std::string& url)
{
    const auto found = FFiles.try_emplace(CombineUri(url, url)).first;
    FLoadedKey = &found->first;
    TEntry& entry = found->second;
    entry.File = Read(std::move(bytes), url, true);
    entry.Reading = false;
    FLoaded = entry.File.get();
    return *entry.File;
}

TColladaFile* TColladaFiles::Open(std::string_view url, std::string_view written)
{
    // While the file loaded reads its libraries, those of another file that refer back to it find them in a reading of
    // its own, as before any file could refer to the file loaded; its scenes, which are read after, are the loaded
    // file's own. The key ends with a "#", which no other has.
    const bool again = FLoadedKey && !FLoaded && url == *FLoadedKey;
    // Reading the file may add others, which keeps the place of this one but not the iterator.
    const auto [found, added] = FFiles.try_emplace(again ? std::string(url) + "#" : std::string(url));
    const std::string_view fileUrl = std::string_view(found->first).substr(0, url.size());
    TEntry& entry = found->second;
    if (!added) {
        if (entry.Reading)
            ColladaWarning("References to \"{}\" go round, those within it are left out", written);
        return entry.File.get();
    }
    // The file loaded is one of them.
    if (FFiles.size() > MaxFiles + 1) {
        entry.Reading = false;
        if (FToldOfBound.First())
            ColladaWarning("References to other files reach more than {} files: from \"{}\" on, they are not read",
                           MaxFiles, written);
        return nullptr;
    }

    try {
        entry.File = Read(Download(fileUrl), fileUrl, false);
    } catch (const std::exception& error) {
        ColladaWarning(LoadFailureText("Collada file", written, error));
    }
    entry.Reading = false;
    return entry.File.get();
}

} // namespace tarn
