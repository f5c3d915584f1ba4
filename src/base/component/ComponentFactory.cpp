/*
 * Turns a design, given as a URL, a JSON string or an existing component, into a parsed JSON
 * object that can be instantiated repeatedly. Each way of loading replaces FDesign and
 * FTranslationGroupName together. Instantiating leaves both untouched, reads the object through a
 * fresh reader, then offers the new root for translation.
 */
#include "base/component/ComponentFactory.h"

#include "base/component/JsonReader.h"
#include "base/component/NamedReferences.h"
#include "base/component/Property.h"
#include "base/json/Json.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"

namespace tarn {

const TComponentClass& TTarnComponentFactory::StaticClass()
{
    using T = TTarnComponentFactory;
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Url, &T::SetUrl>("Url").Basic(),
    });
    return description;
}

TTarnComponentFactory::TTarnComponentFactory(std::string url)
{
    SetUrl(std::move(url));
}

void TTarnComponentFactory::SetUrl(std::string url)
{
    // Setting the URL it already has does not download again.
    if (url == FUrl)
        return;

    // The old design goes before the download starts, so an exception below cannot leave it paired
    // with the new URL.
    FUrl = std::move(url);
    FDesign.reset();
    FTranslationGroupName.clear();
    if (!FUrl.empty())
        LoadFromString(Download(FUrl), std::string(DeleteUriExt(ExtractUriName(FUrl))));
}

void TTarnComponentFactory::LoadFromString(std::string_view design, std::string translationGroupName)
{
    // Parsing and checking come before any field changes, so bad input leaves the previous design
    // in place.
    std::optional<TJsonItem> root = TJson::ParseOptional(design);
    if (!root || !root->IsObject())
        throw EInvalidComponentFile("Component JSON file should contain an object");

    FDesign = std::make_shared<TJsonItemObject>(std::move(root->AsObject()));
    FTranslationGroupName = std::move(translationGroupName);
}

void TTarnComponentFactory::LoadFromComponent(TTarnComponent& pattern)
{
    FDesign = std::make_shared<TJsonItemObject>(ComponentToJson(pattern));
    FTranslationGroupName.clear();
}

TTarnComponent& TTarnComponentFactory::ComponentLoad(TTarnComponent& owner,
                                                     const TNamedReferences* associateReferences) const
{
    const TInstance instance = ComponentLoadWithMap(owner);
    // Names are matched as the design spells them, so a component that was renamed for its owner
    // still reaches its reference.
    if (associateReferences)
        for (const auto& [name, component] : instance.Components)
            associateReferences->Assign(name, *component);
    return instance.Root;
}

TTarnComponentFactory::TInstance
TTarnComponentFactory::ComponentLoadWithMap(TTarnComponent& owner, const TInternalComponentLoadInfo& loadInfo) const
{
    const std::shared_ptr<const TJsonItemObject> design = FDesign;
    if (!design)
        throw EInvalidComponentFile("Cannot instantiate a component factory that holds no design");

    TTarnJsonReader reader(owner, loadInfo);
    TTarnComponent& root = reader.ReadNew(*design, TTarnComponent::StaticClass());
    reader.FinishResolvingComponentProperties();

    // Runs after references are resolved, so the handler gets a finished tree. A design loaded
    // without a group name is not translated.
    if (OnInternalTranslateDesign && !FTranslationGroupName.empty())
        OnInternalTranslateDesign(root, FTranslationGroupName);
    return {root, reader.ComponentMap()};
}

} // namespace tarn
