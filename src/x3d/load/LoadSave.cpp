/*
 * Looks up the registered format of a MIME type and runs its loader or saver between the steps
 * that the formats share. Loads from a file and from bytes meet in `LoadWith`, which makes the
 * base URL absolute, keeps two scopes open around the loader, and then makes the node names
 * unique. A URL with a counter goes through `LoadFile` once for each frame, and the roots become
 * one animation. Formats must be registered before a load or save, as an empty list throws.
 */
#include "x3d/load/LoadSave.h"

#include "base/WarningSource.h"
#include "base/text/NameCounter.h"
#include "base/url/Download.h"
#include "base/url/DownloadInPlace.h"
#include "base/url/LoadFailure.h"
#include "base/url/MimeTypes.h"
#include "base/url/Uri.h"
#include "x3d/baking/NodeInterpolator.h"
#include "x3d/cache/InlinedModels.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/UniqueNames.h"
#include "x3d/io/ReadErrors.h"
#include "x3d/load/ModelFormat.h"

namespace tarn {
namespace {

const TModelFormat* FindFormat(std::string_view mimeType, std::string_view operation)
{
    if (ModelFormats().IsEmpty())
        throw EError("No model formats registered, you try to {} too early, before initialization of Tarn Game Engine "
                     "units that register model formats",
                     operation);
    return ModelFormats().FindMimeType(mimeType);
}

const TModelFormat& FindLoaderFormat(std::string_view mimeType, std::string_view baseUrl)
{
    const TModelFormat* format = FindFormat(mimeType, "LoadNode");
    if (!format)
        throw EError("Unrecognized file type \"{}\" for scene with base URL \"{}\"", mimeType, UrlInMessage(baseUrl));
    // A format that has only OnLoadInPlace is refused too: gzipped files and bytes from memory
    // need OnLoad.
    if (!format->OnLoad)
        throw EError("Cannot load model format \"{}\"", mimeType);
    return *format;
}

TModelSaveEvent FindSaver(std::string_view mimeType)
{
    const TModelFormat* format = FindFormat(mimeType, "SaveNode");
    if (!format)
        throw EError("Unrecognized file type \"{}\" for saving scene", mimeType);
    if (!format->OnSave)
        throw EError("Cannot save model format \"{}\"", mimeType);
    return format->OnSave;
}

/// `load(absoluteUrl)` gives the graph.
TNodePtr<TX3DRootNode> LoadWith(std::string_view baseUrl, auto load)
{
    const std::string url = AbsoluteUri(baseUrl);
    // Both scopes stay open until the return, so the renaming runs inside them too.
    const TModelLoadScope scope(url);
    const TWarningSourceScope warningSource(url);

    TNodePtr<TX3DRootNode> root = load(url);
    // Dereferences the root, so a loader must report failure by throwing, not by returning null.
    MakeNamesUniqueInLoad(*root);
    return root;
}

TNodePtr<TX3DRootNode> LoadWith(TModelLoadEvent load, std::string bytes, std::string_view baseUrl,
                                const TTarnSceneLoadOptions* options)
{
    return LoadWith(baseUrl, [&](const std::string& url) { return load(std::move(bytes), url, options); });
}

TStreamOptions GzipIf(bool gzipped)
{
    return gzipped ? TStreamOptions{TStreamOption::soGzip} : TStreamOptions{};
}

TNodePtr<TX3DRootNode> LoadFile(std::string_view url, const TTarnSceneLoadOptions* options)
{
    const TMimeType mimeType = UriMimeTypeInfo(url);
    const TModelFormat& format = FindLoaderFormat(mimeType.Name, url);
    const auto attempt = [&](bool gzipped) {
        // The bytes are passed on as stored, so gzipped data takes the other way, which unpacks
        // it. The whole load runs within the callback because the bytes are valid no longer than
        // that.
        if (format.OnLoadInPlace && !gzipped) {
            return DownloadInPlace(UriDeleteAnchor(url)).Read([&](std::string_view bytes) {
                return LoadWith(url, [&](const std::string& absoluteUrl) {
                    return format.OnLoadInPlace(bytes, absoluteUrl, options);
                });
            });
        }
        return LoadWith(format.OnLoad, Download(UriDeleteAnchor(url), GzipIf(gzipped)), url, options);
    };

    // A file may be compressed though its URL does not say so. For a plain "house.x3d" that holds
    // gzip data, attempt(false) throws and attempt(true) downloads it afresh. If the URL did say
    // so, a second try would repeat the first, and the error goes on to the caller.
    try {
        return attempt(mimeType.Gzipped);
    } catch (const EGzipCompressed&) {
        if (mimeType.Gzipped)
            throw;
        return attempt(true);
    }
}

} // namespace

TNodePtr<TX3DRootNode> LoadNode(std::string_view url, const TTarnSceneLoadOptions* options)
{
    return HasNameCounter(url) ? LoadSequenceUsingCounter(url, options) : LoadFile(url, options);
}

TNodePtr<TX3DRootNode> LoadNode(std::string bytes, std::string_view baseUrl, std::string_view mimeType,
                                const TTarnSceneLoadOptions* options)
{
    return LoadWith(FindLoaderFormat(mimeType, baseUrl).OnLoad, std::move(bytes), baseUrl, options);
}

TNodePtr<TX3DRootNode> LoadSequenceUsingCounter(std::string_view url, const TTarnSceneLoadOptions* options)
{
    constexpr int FramesPerSecond = 30;
    const auto frameUrl = [&](int counter) { return FormatNameCounter(url, counter).Name; };

    // Numbering may start at 0 or 1, and ends at the first gap: files 1, 2, 3 and 5 give three
    // frames, at 0, 1/30 and 2/30 of a second.
    const int first = UriFileExists(frameUrl(0)) ? 0 : 1;
    if (!UriFileExists(frameUrl(first)))
        throw EError("First model in a sequence (\"{}\" or \"{}\") cannot be found", frameUrl(0), frameUrl(1));

    TNodeInterpolator::TAnimation animation;
    animation.Name = "animation";
    animation.ScenesPerTime = FramesPerSecond;
    for (int counter = first; UriFileExists(frameUrl(counter)); ++counter) {
        animation.KeyNodes.push_back(LoadFile(frameUrl(counter), options));
        animation.KeyTimes.push_back(static_cast<float>(counter - first) / FramesPerSecond);
    }

    // The frames come from separate files, and so repeat each other's names.
    TNodePtr<TX3DRootNode> root = TNodeInterpolator::LoadToX3D({std::move(animation)});
    root->InternalFixNodeNames();
    return root;
}

void SaveNode(TX3DRootNode& root, std::string_view url, const TTarnSceneSaveOptions* options)
{
    const TMimeType mimeType = UriMimeTypeInfo(url);
    // Looked up before the stream is opened, so an unknown type throws with the target untouched.
    const TModelSaveEvent save = FindSaver(mimeType.Name);

    const std::unique_ptr<TOutputStream> out = UrlSaveStream(url, GzipIf(mimeType.Gzipped));
    save(root, *out, options);
    // Not reached when the saver throws: the stream is then destroyed without this call.
    out->Close();
}

void SaveNode(TX3DRootNode& root, TOutputStream& out, std::string_view mimeType, const TTarnSceneSaveOptions* options)
{
    FindSaver(mimeType)(root, out, options);
}

} // namespace tarn
