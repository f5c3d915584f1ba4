#include "formats/collada/ColladaFiles.h"

#include "base/WarningSource.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"

namespace tarn {

std::unique_ptr<TColladaFile> TColladaFiles::Read(std::string bytes, const std::string& url, bool loaded)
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
    // The entry stays while the file's libraries are read: one of another file that refers back to them then goes
    // round, as between any two files.
    TEntry& entry = FFiles[CombineUri(url, url)];
    entry.File = Read(std::move(bytes), url, true);
    entry.Reading = false;
    FLoaded = entry.File.get();
    return *entry.File;
}

TColladaFile* TColladaFiles::Open(std::string_view url, std::string_view written)
{
    // Reading the file may add others, which keeps the place of this one but not the iterator.
    const auto [found, added] = FFiles.try_emplace(std::string(url));
    const std::string& fileUrl = found->first;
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
