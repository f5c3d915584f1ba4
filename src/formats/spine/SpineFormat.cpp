#include "formats/spine/SpineFormat.h"

#include "base/Log.h"
#include "base/WarningSource.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"
#include "formats/spine/Atlas.h"
#include "formats/spine/Skeleton.h"
#include "formats/spine/SpineReadError.h"
#include "math/NonFinite.h"
#include "x3d/graph/RootNode.h"

#include <cmath>
#include <limits>

namespace tarn {
namespace {

struct TSpineUrlOptions {
    std::string SkinName;
    std::string AtlasName;
};

TSpineUrlOptions ReadUrlOptions(std::string_view url)
{
    TSpineUrlOptions options;
    const auto setSkin = [&](std::string_view name) {
        if (!options.SkinName.empty())
            WritelnWarning("", "Multiple skin names given in Spine URL \"{}\"", UrlInMessage(url));
        options.SkinName = name;
    };
    for (const std::string_view part : CreateTokens(UriGetAnchor(url), TCharSet(','))) {
        const size_t colon = part.find(':');
        if (colon == std::string_view::npos) {
            WritelnWarning("", "Spine URL \"{}\" names the skin \"{}\" without \"skin:\"; write \"#skin:{}\" instead",
                           UrlInMessage(url), part, part);
            setSkin(part);
            continue;
        }
        const std::string_view key = part.substr(0, colon);
        const std::string_view value = part.substr(colon + 1);
        if (key == "skin") {
            setSkin(value);
        } else if (key == "atlas") {
            if (!options.AtlasName.empty())
                WritelnWarning("", "Multiple atlas names given in Spine URL \"{}\"", UrlInMessage(url));
            options.AtlasName = value;
        } else {
            WritelnWarning("", "Not recognized part name \"{}\" in Spine URL \"{}\"", key, UrlInMessage(url));
        }
    }
    return options;
}

/// The atlas beside the skeleton, under the first of the names that exporters give it; else one image for each
/// attachment. The anchor, which is the skeleton's, is left out of the atlas names.
std::unique_ptr<spine::TTextureLoader> CreateTextureLoader(const std::string& url, std::string_view atlasName)
{
    const std::string file(UriDeleteAnchor(url));
    const std::string withoutExtension = DeleteUriExt(file);
    std::vector<std::string> candidates = {atlasName.empty()
                                               ? ChangeUriExt(file, ".atlas")
                                               : std::string(ExtractUriPath(file)) + std::string(atlasName) + ".atlas",
                                           withoutExtension + "_tex.atlas"};
    for (const std::string_view suffix : {"-pro", "-ess"})
        if (IsSuffix(suffix, withoutExtension, TCase::Ignore))
            candidates.push_back(std::string(withoutExtension.substr(0, withoutExtension.size() - suffix.size())) +
                                 ".atlas");

    for (const std::string& candidate : candidates)
        if (UriFileExists(candidate)) {
            auto atlas = std::make_unique<spine::TAtlas>();
            {
                // What is wrong in the atlas is there, not in the skeleton.
                const TWarningSourceScope source(candidate);
                try {
                    atlas->Parse(Download(candidate));
                } catch (ESpineReadError& e) {
                    e.SetMessage(FormatDot("{}, in the atlas \"{}\"", e.Message(), UrlInMessage(candidate)));
                    throw;
                }
            }
            atlas->BuildNodes(url);
            return atlas;
        }
    WritelnLog("Spine", "Atlas not found under URL \"" + candidates.front() +
                            "\" (and some alternative URLs we tried), will load images without atlas, using "
                            "\"images/xxx.png\" filenames");
    return std::make_unique<spine::TSimpleTextureLoader>(url);
}

/// Of each number of `item` and what it holds that a float cannot hold (an infinity where the text was past the range
/// of a double), as in the other formats, a member is left out, so that it keeps the default of its key (a scale of
/// 1), and an item of a list is made 0; counts them by what became of them.
void ReplaceNumbersBeyondFloat(TJsonItem& item, TNonFiniteCount& count)
{
    const auto beyond = [](const TJsonItem& number) {
        return number.IsNumber() && !(std::abs(number.AsNumber()) <= std::numeric_limits<float>::max());
    };
    if (item.IsArray()) {
        for (TJsonItem& element : item.AsArray())
            if (beyond(element)) {
                element = TJsonItem(0);
                ++count.ReadAsZero;
            } else {
                ReplaceNumbersBeyondFloat(element, count);
            }
    } else if (item.IsObject()) {
        TJsonItemObject& object = item.AsObject();
        for (size_t i = 0; i < object.Count();)
            if (beyond(object[i].Value)) {
                object.Delete(i);
                ++count.KeptDefault;
            } else {
                ReplaceNumbersBeyondFloat(object[i++].Value, count);
            }
    }
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the type of every loader.
TNodePtr<TX3DRootNode> LoadSpine(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    const TSpineUrlOptions options = ReadUrlOptions(baseUrl);
    try {
        const std::unique_ptr<spine::TTextureLoader> textureLoader = CreateTextureLoader(baseUrl, options.AtlasName);
        std::optional<TJsonItem> json = TJson::ParseOptional(bytes, {TJsonModeFlag::Comments});
        auto root = MakeImportedRoot(baseUrl);
        if (!json)
            return root;
        TNonFiniteCount nonFinite;
        ReplaceNumbersBeyondFloat(*json, nonFinite);
        WarnOfNonFinite("Spine", nonFinite);
        spine::TSkeleton skeleton;
        skeleton.Parse(baseUrl, *json, options.SkinName);
        skeleton.BuildNodes(baseUrl, *textureLoader, *root);
        if (skeleton.CurrentSkin)
            skeleton.Animations.Exported(*root);
        return root;
    } catch (ESpineReadError& e) {
        // Also an error of the atlas names the skeleton, through which it was found.
        e.SetMessage(e.Message() + " (inside " + UrlInMessage(baseUrl) + ")");
        throw;
    }
}

} // namespace

TModelFormat SpineFormat()
{
    return {.MimeTypes = {"application/json"},
            .FileFilterName = "Spine animation (*.json)",
            .Extensions = {".json"},
            .OnLoad = LoadSpine};
}

} // namespace tarn
