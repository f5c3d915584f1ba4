/*
 * Loads a design from a URL and shows its root as a child of the control. SetUrl stores the URL
 * and calls ReloadUrl, which unloads the old design before it loads the new one under an owner
 * component of its own. Unload frees that owner, and with it the design, after noting the stretch
 * setting for the next load.
 */
#include "ui/controls/DesignControl.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Lists.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/url/Uri.h"
#include "ui/View.h"

namespace tarn {

const TComponentClass& TTarnDesign::StaticClass()
{
    using T = TTarnDesign;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::Url, &T::SetUrl>("Url").Basic(),
        Property<&T::Stretch, &T::SetStretch>("Stretch").WithDefault(true).Basic(),
        Property<&T::RevertUrl>("RevertUrl"),
    });
    return description;
}

void TTarnDesign::SetUrl(std::string url)
{
    if (url == FUrl)
        return;

    FUrl = std::move(url);
    ReloadUrl();
}

void TTarnDesign::ReloadUrl()
{
    Unload();
    if (FUrl.empty())
        return;

    try {
        Load();
    } catch (const EError& error) {
        if (!TarnDesignMode())
            throw;
        WritelnWarning("TTarnDesign", "Failed to load design \"{}\": {}", UriDisplay(FUrl), error.Message());
    }
}

void TTarnDesign::Load()
{
    // Shared by all instances, since a nested TTarnDesign comes back here while UserInterfaceLoad
    // still runs. If a shows b and b shows a, the list holds a and b when a comes up again, and
    // that raises.
    static std::vector<std::string> urlsBeingLoaded;
    if (Contains(urlsBeingLoaded, FUrl))
        throw EMaximumDesignDepth("TTarnDesign {} with URL \"{}\" loads recursively the same design file. Breaking, to "
                                  "prevent infinite recursion",
                                  Name(), FUrl);
    urlsBeingLoaded.push_back(FUrl);
    const TScopeExit loaded = [] { urlsBeingLoaded.pop_back(); };

    // Held locally until the load succeeds, so a throw frees the owner and leaves the fields
    // unset.
    auto owner = std::make_unique<TTarnComponent>();
    TTarnUserInterface& design = UserInterfaceLoad(FUrl, *owner);
    FDesignOwner = &Adopt(std::move(owner));
    FDesign = &design;

    design.SetTransient();
    design.SetFullSize(FStretchWhenNotLoaded);
    InsertFront(design);
}

void TTarnDesign::Unload()
{
    // Read before Free, because Stretch takes the live FullSize of the design while there is one.
    FStretchWhenNotLoaded = Stretch();
    if (FDesignOwner)
        FDesignOwner->Free();
}

void TTarnDesign::SetStretch(bool value)
{
    FStretchWhenNotLoaded = value;
    if (FDesign)
        FDesign->SetFullSize(value);
}

TTarnComponent* TTarnDesign::FindComponent(std::string_view name) const
{
    return FDesignOwner ? FDesignOwner->FindComponent(name) : nullptr;
}

} // namespace tarn
