/*
 * Shortcuts for loading, saving and copying components by way of JSON designs. Loading goes
 * through a temporary factory, which may go at once because the components belong to the owner.
 */
#include "base/component/Design.h"

#include "base/component/ComponentFactory.h"
#include "base/component/JsonReader.h"
#include "base/component/JsonWriter.h"

namespace tarn {

// Empty until assigned; the factory tests for that before calling it.
std::function<void(TTarnComponent& root, const std::string& groupName)> OnInternalTranslateDesign;

TTarnComponent& StringToComponent(std::string_view design, TTarnComponent& owner)
{
    TTarnComponentFactory factory;
    factory.LoadFromString(design);
    return factory.ComponentLoad(owner);
}

TTarnComponent& ComponentLoad(std::string_view url, TTarnComponent& owner)
{
    return TTarnComponentFactory(std::string(url)).ComponentLoad(owner);
}

TJsonItemObject ComponentToJson(TTarnComponent& component)
{
    return TTarnJsonWriter::Write(component);
}

void InternalAssignUsingSerialization(TTarnComponent& destination, TTarnComponent& source)
{
    // Checked before anything is written. A descendant has every property name of the source's
    // class, while the reverse need not hold.
    if (!destination.Class().InheritsFrom(source.Class()))
        throw EError("Cannot assign instance of {} (source) to {} (destination). Destination class should be equal or "
                     "inherit from Source class.",
                     source.ClassName(), destination.ClassName());

    // The source is written out completely before the destination changes.
    const TJsonItemObject design = ComponentToJson(source);
    TTarnJsonReader reader(destination);
    reader.Read(design, destination);
    reader.FinishResolvingComponentProperties();
}

} // namespace tarn
