#include "formats/collada/ColladaFiles.h"

#include "base/Guards.h"
#include "base/WarningSource.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "formats/ImportedGraph.h"

namespace tarn {

TColladaFile* TColladaFiles::Open(std::string_view url, std::string_view written)
{
    constexpr size_t MaxNesting = 8;
    constexpr size_t MaxFiles = 64;

    // Reading the file may add others, which keeps the place of this one but not the iterator.
    const auto [found, added] = FFiles.try_emplace(std::string(url));
    const std::string& fileUrl = found->first;
    TEntry& entry = found->second;
    if (!added) {
        if (entry.Reading)
            ColladaWarning("References to \"{}\" go round, those within it are left out", written);
        return entry.File.get();
    }
    if (FNesting >= MaxNesting || FFiles.size() > MaxFiles) {
        entry.Reading = false;
        ColladaWarning("References to other files nest deeper than {} or reach more than {} files, \"{}\" is not read",
                       MaxNesting, MaxFiles, written);
        return nullptr;
    }

    const TScopedValue nesting(FNesting, FNesting + 1);
    try {
        auto file = std::make_unique<TColladaFile>();
        file->Xml = ReadXMLFile(Download(fileUrl), TXMLLines::Keep);
        const TWarningSourceScope source(fileUrl);
        const TDOMElement collada = file->Xml.DocumentElement();
        file->Document = ReadColladaDocument(collada, fileUrl);
        file->Document.Files = this;
        try {
            file->Libraries.emplace(collada, file->Document);
        } catch (const EColladaNumbers& error) {
            throw EConvertError("{} at line {}", error.Message(), file->Xml.LineOf(error.Element));
        }
        WarnOfNonFinite("Collada", file->Document.NonFiniteNumbers);
        entry.File = std::move(file);
    } catch (const std::exception& error) {
        ColladaWarning(LoadFailureText("Collada file", written, error));
    }
    entry.Reading = false;
    return entry.File.get();
}

} // namespace tarn
