#pragma once

#include "base/SaidOnce.h"
#include "base/xml/XMLDocument.h"
#include "formats/collada/ColladaLibraries.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace tarn {

/// A file whose elements another file references: read whole, once for the load.
struct TColladaFile {
    TXMLDocument Xml;
    TColladaDocument Document;
    std::optional<TColladaLibraries> Libraries;
};

/// The files of one load, by their URL: the file loaded, and those that the files reference. A file is read when it
/// is first referenced. One that is being read is not read again, so references that go round end; a reference back
/// to the file loaded is one to that file, but while it reads its libraries, which another file's libraries may refer
/// back to. A load reads only so many files.
class TColladaFiles {
public:
    /// Reads the file loaded, from `bytes`. Raises where the file cannot be read. Its scenes are read after, and so
    /// are not told of non-finite numbers here.
    TColladaFile& ReadLoaded(std::string bytes, const std::string& url);

    /// Null, after a warning, for a file that cannot be read. `written` is the URL as the referencing file has it.
    TColladaFile* Open(std::string_view url, std::string_view written);

    /// Whether `file` is the file loaded.
    bool IsLoaded(const TColladaFile& file) const { return &file == FLoaded; }

    static constexpr size_t MaxFiles = 1'000;

private:
    struct TEntry {
        /// Null for a file that could not be read, and for one while it is read.
        std::unique_ptr<TColladaFile> File;
        bool Reading = true;
    };

    std::unique_ptr<TColladaFile> Read(std::string bytes, std::string_view url, bool loaded);

    std::unordered_map<std::string, TEntry> FFiles;
    const std::string* FLoadedKey = nullptr;
    /// Null until the file loaded has read its libraries.
    const TColladaFile* FLoaded = nullptr;
    TSaidOnce FToldOfBound;
};

} // namespace tarn
