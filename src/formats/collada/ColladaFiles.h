#pragma once

#include "base/Guards.h"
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

/// The files that the files of one load reference, by their URL. A file is read when it is first referenced. One that
/// is being read is not read again, so references that go round end; they nest only so deep, and a load reads only so
/// many files.
class TColladaFiles {
public:
    /// Null, after a warning, for a file that cannot be read. `written` is the URL as the referencing file has it.
    TColladaFile* Open(std::string_view url, std::string_view written);

    /// Reading what one file instances of another, such as a node that instances a node of a third file, nests as
    /// deep as reading that file would: the nesting is the depth of the chain, not the number of files open at once.
    TScopedValue<size_t> Descend() { return {FNesting, FNesting + 1}; }

private:
    struct TEntry {
        /// Null for a file that could not be read, and for one while it is read.
        std::unique_ptr<TColladaFile> File;
        bool Reading = true;
    };
    std::unordered_map<std::string, TEntry> FFiles;
    size_t FNesting = 0;
};

} // namespace tarn
