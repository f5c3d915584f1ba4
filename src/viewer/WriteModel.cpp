#include "viewer/WriteModel.h"

#include "base/Errors.h"
#include "base/Guards.h"
#include "base/Immortal.h"
#include "base/KeepUntilExit.h"
#include "base/Log.h"
#include "base/PlainMessage.h"
#include "base/SaidOnce.h"
#include "base/WarningSource.h"
#include "base/os/BrokenPipe.h"
#include "base/os/Console.h"
#include "base/stream/OutputStream.h"
#include "base/text/NameCounter.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "base/url/UriParser.h"
#include "viewer/Identity.h"
#include "x3d/cache/InlinedModels.h"
#include "x3d/graph/NodeNames.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/load/ModelFormat.h"
#include "x3d/load/ModelOptions.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"

#include <filesystem>

namespace tarn {
namespace {

void SetSaveOptions(TTarnSceneSaveOptions& options, std::string_view sourceUrl)
{
    options.Generator = ViewerGenerator();
    options.Source = UrlDecode(ExtractUriName(sourceUrl));
}

/// The process ends soon after, and the system takes its memory back at once, while freeing a graph of many nodes one
/// by one takes a good part of the time that reading it took. A build that checks for leaks frees it, to find those.
void KeepUntilExit(TNodeRef node)
{
    if constexpr (!CheckingLeaks)
        Immortal<TNodeRefs>().push_back(std::move(node));
}

/// A conversion loads no texture. Of each whose files cannot be opened, it says what showing the model would say.
void WarnOfTexturesNotFound(TX3DNode& root)
{
    TSaidOnceEach<std::string> said;
    SearchNodes(root, [&](TX3DNode& node) {
        if (const auto* texture = NodeCast<TImageTextureNode>(&node))
            if (const std::string message = texture->MessageIfNoUrlOpens(); !message.empty() && said.First(message)) {
                // About the file that holds the texture, as when the texture is shown.
                const TWarningSourceScope source(texture->BaseUrl());
                WritelnWarning("Texture", message);
            }
        return false;
    });
}

bool Writable(std::string_view url)
{
    const TModelFormat* format = ModelFormats().FindMimeType(UriMimeType(url));
    return format && format->OnSave;
}

} // namespace

TNodePtr<TX3DRootNode> LoadModel(std::string_view url)
{
    // Else the type of the file, which its name does not tell, would be all that the user is told.
    if (const std::string fileName = UriToFilenameSafe(UriDeleteAnchor(url));
        !fileName.empty() && !HasNameCounter(url)) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(fileName, error);
        if (status.type() == std::filesystem::file_type::not_found)
            throw EFOpenError("Unable to open file \"{}\": {}", fileName, error.message());
        if (status.type() == std::filesystem::file_type::directory)
            throw EFOpenError("Unable to open file \"{}\": It is a folder", fileName);
    }
    return LoadNode(url);
}

void WriteModel(std::string_view url, std::string_view name, TX3DEncoding encoding)
{
    // Loading makes the names of the file unique, and the writers of X3D those of each prototype body; a VRML 1.0
    // model, written so, is no X3D. The advice on mending a file whose nodes share a name is of no use for the output.
    // What Inlines load is written as their URLs: nothing of it runs.
    AdviseOnNamesakes = false;
    InlinedModelsRun = false;
    const TScopeExit run([] { InlinedModelsRun = true; });
    TNodePtr<TX3DRootNode> root;
    try {
        root = LoadModel(url);
    } catch (const std::exception& error) {
        throw EShortErrorMessage(LoadErrorText(name, error));
    }
    WarnOfTexturesNotFound(*root);

    TTarnSceneSaveOptions options;
    SetSaveOptions(options, url);
    try {
        SaveNode(*root, StdOutStream(), encoding == TX3DEncoding::xeXML ? "model/x3d+xml" : "model/x3d+vrml", &options);
        StdOutStream().Flush();
    } catch (const EBrokenPipe&) {
        throw; // The reader has all that it wanted.
    } catch (const EStreamError& error) {
        throw EShortErrorMessage(SaveErrorText(FormatDot("\"{}\": standard output", name), error));
    } catch (const EError& error) {
        // Also what cannot be written at all, which says how to write it instead.
        throw EShortErrorMessage(SaveErrorText(FormatDot("\"{}\"", name), error));
    }
    KeepUntilExit(root);
}

std::string LoadErrorText(std::string_view name, const std::exception& error)
{
    return FormatDot("Error loading the scene: \"{}\": {}", name, PlainMessage(error));
}

std::string SaveErrorText(std::string_view output, const std::exception& error)
{
    return FormatDot("Error saving the scene: {}: {}", output, PlainMessage(error));
}

std::string ProposedSaveUrl(std::string_view modelUrl)
{
    // The filters' "All Files" matches any name, so they cannot tell whether the model's own format is writable.
    return Writable(modelUrl) ? std::string(modelUrl) : ChangeUriExt(modelUrl, ".x3d");
}

void SaveModel(TX3DRootNode& root, std::string_view url, std::string_view sourceUrl)
{
    if (!Writable(url))
        throw EError("Cannot save model format \"{}\"", UriMimeType(url));
    TTarnSceneSaveOptions options;
    SetSaveOptions(options, sourceUrl);
    SaveNode(root, url, &options);
}

} // namespace tarn
