#include "x3d/nodes/networking/AnchorNode.h"

#include "base/Log.h"
#include "base/url/Uri.h"
#include "images/FileFilters.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/io/NameEncoding.h"
#include "x3d/load/LoadSave.h"
#include "x3d/load/ModelFormat.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/pointingdevicesensor/AbstractPointingDeviceSensorNode.h"

#include <algorithm>

namespace tarn {

namespace {

TAbstractViewpointNode* FindViewpoint(TX3DRootNode* root, std::string_view name)
{
    auto* viewpoint = root ? TryFindNodeByName<TAbstractViewpointNode>(*root, name, TChildren::Active) : nullptr;
    // A writer encodes the name of the link as that of the viewpoint, which its reader decodes.
    if (!viewpoint && root && name.starts_with(EncodedNamePrefix))
        viewpoint = TryFindNodeByName<TAbstractViewpointNode>(*root, DecodeX3DName(name), TChildren::Active);
    if (!viewpoint)
        WritelnWarning("X3D", "Viewpoint \"{}\" specified by Anchor not found", name);
    return viewpoint;
}

std::optional<TAnchorTarget> GoToViewpoint(TX3DRootNode* root, std::string_view name)
{
    if (name.empty())
        return TAnchorTarget{};
    if (TAbstractViewpointNode* viewpoint = FindViewpoint(root, name))
        return TAnchorTarget{.NewViewpoint = viewpoint};
    return std::nullopt;
}

std::optional<TAnchorTarget> LoadWorld(const std::string& address, std::string_view viewpointName)
{
    TAnchorTarget target{.NewUrl = address};
    try {
        target.NewRootNode = LoadNode(address);
    } catch (const std::exception& error) {
        WritelnWarning("X3D", "Loading world from Anchor URL \"{}\" failed: {}", address, error.what());
        return std::nullopt;
    }

    if (!viewpointName.empty())
        target.NewViewpoint = FindViewpoint(target.NewRootNode.Get(), viewpointName);
    return target;
}

/// Beyond this computer, only what a web browser or a mail program shows is opened: the system hands any other
/// protocol to whatever program claimed it, with the rest of the URL for its arguments.
bool IsDocumentProtocol(std::string_view address)
{
    constexpr std::string_view Protocols[] = {"http", "https", "mailto"};
    return std::ranges::any_of(Protocols, [&](std::string_view protocol) { return UriProtocolIs(address, protocol); });
}

std::optional<TAnchorTarget> OpenDocument(const std::string& address, const std::string& anchor)
{
    const std::string fileName = UriToFilenameSafe(address);
    const bool isLocal = !fileName.empty() || UriProtocolIs(address, "file");

    // The opener gets the very file that was examined, however it would have read the original spelling.
    const std::string url =
        (fileName.empty() ? address : FilenameToUriSafe(fileName)) + (anchor.empty() ? "" : "#" + anchor);
    const bool mayOpen = isLocal ? !MayBeProgram(fileName) : IsDocumentProtocol(address);
    if (mayOpen && AnchorDocumentOpener(url))
        return TAnchorTarget{};

    WritelnWarning("X3D", "Cannot open browser to handle document on this URL: {}", url);
    return std::nullopt;
}

} // namespace

std::optional<TAnchorTarget> TAnchorNode::LoadAnchor(TX3DRootNode* currentRootNode) const
{
    const auto follow = [&](std::string address) {
        const std::string anchor = UriExtractAnchor(address);
        if (address.empty())
            return GoToViewpoint(currentRootNode, anchor);

        address = PathFromBaseUrl(address);
        const bool isModel = TFileFilterList::Matches(LoadScene_FileFilters(), address);
        return isModel ? LoadWorld(address, anchor) : OpenDocument(address, anchor);
    };

    for (const std::string& entry : Url())
        if (auto target = follow(entry))
            return target;
    return std::nullopt;
}

void TAnchorNode::AddOwnState(TX3DGraphTraverseState& state, bool& wasPointingDeviceSensor)
{
    AddPointingDeviceSensor(*this, state, wasPointingDeviceSensor);
}

} // namespace tarn
