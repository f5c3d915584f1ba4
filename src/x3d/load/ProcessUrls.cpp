/*
 * Rewrites the resource URLs of a node graph for a model that is to be saved at a new place. The
 * walk takes each node once, resolves its URLs against the node's old base URL, replaces them as
 * the chosen processing demands, and then gives the node the target's base URL. Resources are made
 * relative, embedded as data, or copied into a directory beside the model. One processor serves
 * one call and holds the visited nodes and the copies already made.
 */
#include "x3d/load/ProcessUrls.h"

#include "base/Log.h"
#include "base/os/Files.h"
#include "base/text/Paths.h"
#include "base/url/DataDirectories.h"
#include "base/url/DataUri.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/nodes/environmentaleffects/BackgroundNode.h"

#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace tarn {

namespace {

/// False for the source of a script or shader, a viewpoint of the same model, a standard node's URN, and embedded data.
bool NamesResource(std::string_view url)
{
    const std::string protocol = UriProtocol(url);
    // The suffix covers a family of protocols at once, such as ecmascript and javascript.
    if (protocol.ends_with("script") || protocol == "compiled" || protocol == "urn" || protocol == "data")
        return false;
    // Text with a line break is taken for source code written in place, not for an address.
    return !url.starts_with('#') && url.find_first_of("\r\n") == std::string_view::npos;
}

std::string LocalFileName(std::string_view url)
{
    // The anchor is no part of the file's name. Callers take an empty result to mean that the URL
    // names no local file.
    return UriToFilenameSafe(UriDeleteAnchor(url));
}

std::string WithAnchorOf(std::string_view original, const std::string& url)
{
    const std::string_view anchor = UriGetAnchor(original);
    return anchor.empty() ? url : url + '#' + std::string(anchor);
}

/// The directory beside a saved model that gets copies of its resources. It is made with the first copy.
class TResourceDirectory {
public:
    // For "models/house.x3d" the parent is "models/" and the name "house_resources/".
    explicit TResourceDirectory(std::string_view modelFileName)
        : FParent(ExtractFilePath(modelFileName)),
          FName(std::string(ExtractOnlyFilename(modelFileName)) + "_resources/")
    {}

    /// The path of the copy, relative to the model.
    const std::string& Copy(const std::string& source)
    {
        // Keyed by the name as the caller gave it, before the search that ignores case. The entry
        // is added only once the copy has succeeded, and the returned reference survives later
        // insertions.
        auto known = FCopies.find(source);
        if (known == FCopies.end())
            known = FCopies.emplace(source, CopyUnderFreeName(FindFileIgnoringCase(source).value_or(source))).first;
        return known->second;
    }

private:
    std::string CopyUnderFreeName(const std::string& source) const
    {
        CheckForceDirectories(FParent + FName);

        std::string path = FName + std::string(ExtractFileName(source));
        // A file of the same name is reused if its contents are equal, so saving again does not
        // pile up copies. Otherwise a number is added: where "wood.png" is taken by another
        // picture, "wood_2.png" is tried, then "wood_3.png".
        for (int number = 2; FileExists(FParent + path); ++number) {
            if (Download(FParent + path) == Download(source))
                return path;
            path = FormatDot("{}{}_{}{}", FName, ExtractOnlyFilename(source), number, ExtractFileExt(source));
        }
        CheckCopyFile(source, FParent + path);
        return path;
    }

    std::string FParent;
    std::string FName;
    std::unordered_map<std::string, std::string> FCopies;
};

class TUrlProcessor {
public:
    TUrlProcessor(std::string_view targetBaseUrl, TUrlProcessing processing)
        : FTargetBaseUrl(targetBaseUrl), FTargetFileName(LocalFileName(targetBaseUrl)), FProcessing(processing),
          FResources(FTargetFileName)
    {}

    void ProcessGraph(TX3DNode& node)
    {
        // A node may be reached through several parents. A second pass would take its rewritten
        // URLs for original ones and resolve them against the new base.
        if (!FVisited.insert(&node).second)
            return;

        const TWalkLevel level;
        ProcessNode(node);
        node.DirectEnumerateAll([&](TX3DNode& child) {
            ProcessGraph(child);
            return false;
        });
    }

private:
    void ProcessNode(TX3DNode& node)
    {
        if (node.Class().HasUrl) {
            ProcessField(*node.Field("url").As<TMFString>(), node.BaseUrl());
        } else if (auto* sky = NodeCast<TBackgroundNode>(&node)) {
            // This node has six URL fields, one for each side, in place of a single "url".
            for (TMFString* side : {&sky->FdBackUrl, &sky->FdBottomUrl, &sky->FdFrontUrl, &sky->FdLeftUrl,
                                    &sky->FdRightUrl, &sky->FdTopUrl})
                ProcessField(*side, node.BaseUrl());
        }

        // An external prototype keeps a base URL of its own, which may differ from the node's, so
        // its list is resolved against that one.
        for (const auto& prototype : node.Statements().Prototypes) {
            if (auto* external = dynamic_cast<TX3DExternalPrototype*>(prototype.get())) {
                ProcessField(external->UrlList, external->BaseUrl);
                external->BaseUrl = FTargetBaseUrl;
            }
        }

        // Must come after the fields, which are still resolved against the old base URL.
        node.SetBaseUrl(FTargetBaseUrl);
    }

    void ProcessField(TMFString& field, std::string_view baseUrl)
    {
        // Works on a copy and sets the field once. The number and order of the URLs stay the same,
        // and one without a replacement keeps its text.
        std::vector<std::string> urls = field.Items();
        for (std::string& url : urls) {
            if (url.empty())
                WritelnWarning("",
                               "Empty URL should not be processed, skipping it. Empty URL is also not valid, check "
                               "InternalBuildNodeInside implementation that made field {}.",
                               field.NiceName());
            else if (NamesResource(url))
                url = NewUrl(url, baseUrl).value_or(url);
        }
        field.SetValue(std::move(urls));
    }

    std::optional<std::string> NewUrl(std::string_view url, std::string_view baseUrl)
    {
        const std::string absolute = WithAnchorOf(url, CombineUri(baseUrl, ResolveTarnDataUrl(UriDeleteAnchor(url))));
        switch (FProcessing) {
        case TUrlProcessing::suNone: break;
        case TUrlProcessing::suChangeTarnDataToRelative:
            // Tests the URL as it was written, since the resolved one no longer shows that it came
            // from the data directory.
            return UriProtocolIs(url, "tarn-data") ? RelativeUrl(absolute) : std::nullopt;
        case TUrlProcessing::suChangeAllPathsToRelative: return RelativeUrl(absolute);
        // Unlike the relative and copying ways, this needs neither the resource nor the target to
        // be a local file.
        case TUrlProcessing::suEmbedResources: {
            const TUrlContents contents = DownloadWithMimeType(absolute);
            return StreamToDataUri(contents.Bytes, contents.MimeType);
        }
        case TUrlProcessing::suCopyResourcesToSubdirectory: return UrlOfCopy(absolute);
        }
        return std::nullopt;
    }

    std::optional<std::string> RelativeUrl(std::string_view absolute) const
    {
        // Without two local files there is no path between them, and the URL is left as it was.
        const std::string fileName = LocalFileName(absolute);
        if (fileName.empty() || FTargetFileName.empty())
            return std::nullopt;
        return WithAnchorOf(absolute, RelativeFilenameToUriSafe(ExtractRelativePathCheck(FTargetFileName, fileName)));
    }

    std::optional<std::string> UrlOfCopy(std::string_view absolute)
    {
        const std::string fileName = LocalFileName(absolute);
        if (fileName.empty() || FTargetFileName.empty())
            return std::nullopt;
        // The path from `Copy` is already relative to the model, so it only has to be made a URL.
        return WithAnchorOf(absolute, RelativeFilenameToUriSafe(FResources.Copy(fileName)));
    }

    std::string FTargetBaseUrl;
    /// Empty when the target is no local file.
    std::string FTargetFileName;
    TUrlProcessing FProcessing;
    // Built from FTargetFileName, and so must be declared after it.
    TResourceDirectory FResources;
    std::unordered_set<const TX3DNode*> FVisited;
};

} // namespace

void ProcessUrls(TX3DNode& root, std::string_view targetBaseUrl, TUrlProcessing processing)
{
    TUrlProcessor(targetBaseUrl, processing).ProcessGraph(root);
}

std::string ExtractRelativePathCheck(std::string_view base, std::string_view target)
{
    // The base is a file, and paths start from its directory: from "/m/out/house.x3d" to
    // "/m/tex/wood.png" is "../tex/wood.png".
    const std::filesystem::path directory = std::filesystem::path(ExpandFileNameFixed(base)).parent_path();
    std::string absolute = ExpandFileNameFixed(target);
    // Compares the paths as text, without following symbolic links. The result is empty when the
    // roots differ.
    const std::filesystem::path relative = std::filesystem::path(absolute).lexically_relative(directory);
    // The generic form has forward slashes on every platform, as URLs need.
    if (!relative.empty())
        return relative.generic_string();

    WritelnWarning("",
                   "ExtractRelativePath(\"{}\",\"{}\") produced absolute path: \"{}\". This may happen on Windows when "
                   "source and target are on different drives. There is no way to make it relative, so using absolute "
                   "path.",
                   base, target, absolute);
    return absolute;
}

} // namespace tarn
