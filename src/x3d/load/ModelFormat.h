#pragma once

#include "x3d/graph/NodePtr.h"

#include <deque>
#include <string>
#include <string_view>

namespace tarn {

class TOutputStream;
class TTarnSceneLoadOptions;
class TTarnSceneSaveOptions;
class TX3DRootNode;

/// Makes a graph of the bytes of a file, which it may change or free as it goes. The base URL is absolute, and keeps
/// its anchor. The options may be null.
using TModelLoadEvent = TNodePtr<TX3DRootNode> (*)(std::string bytes, const std::string& baseUrl,
                                                   const TTarnSceneLoadOptions* options);

/// Makes a graph of bytes that stay valid during the call only, as those of a mapped file. Those may change while it
/// reads them, or read as zeros from some point on, should another program write or cut the file: the reader checks
/// what it uses as it would for any file, and the loading then reports the change instead of its result.
using TModelInPlaceLoadEvent = TNodePtr<TX3DRootNode> (*)(std::string_view bytes, const std::string& baseUrl,
                                                          const TTarnSceneLoadOptions* options);

/// The OnLoad of a format whose reader reads in place.
template <TModelInPlaceLoadEvent Load>
// NOLINTNEXTLINE(performance-unnecessary-value-param): the type of every loader.
TNodePtr<TX3DRootNode> LoadInMemory(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions* options)
{
    return Load(bytes, baseUrl, options);
}

/// Writes a graph, and leaves the stream open. The options may be null.
using TModelSaveEvent = void (*)(TX3DRootNode& root, TOutputStream& out, const TTarnSceneSaveOptions* options);

/// A kind of model file that can be read, written, or both.
struct TModelFormat {
    /// Compared ignoring case.
    std::vector<std::string> MimeTypes = {};
    /// As file dialogs show it: "Inventor (*.iv)".
    std::string FileFilterName = {};
    /// Each with its dot; may be double, as ".x3d.gz".
    std::vector<std::string> Extensions = {};
    TModelLoadEvent OnLoad = nullptr;
    TModelSaveEvent OnSave = nullptr;
    /// For a reader that only scans its bytes: a large local file is then mapped for it rather than read. Set
    /// beside OnLoad (`LoadInMemory`), which does the same from bytes in memory.
    TModelInPlaceLoadEvent OnLoadInPlace = nullptr;
};

/// Formats in the order of their adding, which is that of the file filters.
class TModelFormatList {
public:
    /// Throws, and adds nothing, for a format that is incomplete or that claims the MIME type of another.
    void Add(TModelFormat format);

    /// Null when there is none. A format stays where it is as long as the list.
    const TModelFormat* FindMimeType(std::string_view mimeType) const;
    bool IsEmpty() const { return FFormats.empty(); }

    /// In the syntax of `TFileFilterList`.
    std::string LoadFileFilters() const { return FileFilters(false); }
    std::string SaveFileFilters() const { return FileFilters(true); }

private:
    std::string FileFilters(bool forSaving) const;

    std::deque<TModelFormat> FFormats;
};

/// The formats that `LoadNode` and `SaveNode` know.
const TModelFormatList& ModelFormats();
void RegisterModelFormat(TModelFormat format);

/// The filters of the dialogs that open and save a model.
std::string LoadScene_FileFilters();
std::string SaveNode_FileFilters();

} // namespace tarn
