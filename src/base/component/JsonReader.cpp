/*
 * Fills components from parsed JSON. ReadNew picks a class, creates the component, gives it to
 * FOwner and hands it to Read, which sets properties, runs the component's custom serialization
 * and then settles references that waited for it. TSerializationProcessReader leads back into
 * ReadNew and Read for lists and sub-components, so a whole tree is read by recursion over one
 * shared reader. FComponents holds what was read by design name, while FPending holds references
 * whose target had not been read. FinishResolvingComponentProperties has to run after the last
 * Read, or those still waiting stay unset.
 */
#include "base/component/JsonReader.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/component/ComponentRegistry.h"
#include "base/component/PropertyJson.h"
#include "base/component/SerializationProcess.h"

namespace tarn {
namespace {

class TSerializationProcessReader : public TSerializationProcess {
public:
    TSerializationProcessReader(TTarnJsonReader& reader, const TJsonItemObject& object)
        : FReader(reader), FObject(object)
    {}

    void ReadWriteInteger(std::string_view key, int& value, bool) override
    {
        // As in the other simple readers here, a missing member leaves the value as the component
        // had it.
        if (const TJsonItem* member = FObject.GetProperty(key))
            value = member->AsInteger();
    }

    void ReadWriteBoolean(std::string_view key, bool& value, bool) override
    {
        if (const TJsonItem* member = FObject.GetProperty(key))
            value = member->ToBoolean();
    }

    void ReadWriteString(std::string_view key, std::string& value, bool) override
    {
        if (const TJsonItem* member = FObject.GetProperty(key))
            value = member->ToString();
    }

    void ReadWriteSingle(std::string_view key, float& value, bool) override
    {
        if (const TJsonItem* member = FObject.GetProperty(key))
            value = static_cast<float>(member->ToNumber());
    }

    void ReadWriteSubComponent(std::string_view key, TTarnComponent& value, bool) override
    {
        if (const TJsonItemObject* member = FObject.FindObject(key))
            FReader.Read(*member, value);
    }

    void ReadWriteList(std::string_view key, const TComponentClass& itemClass, std::span<TTarnComponent* const>,
                       const TListAddEvent& add, const TListClearEvent& clear) override
    {
        // Clearing comes before the lookup, so an object without the list leaves the component
        // with an empty one rather than with the items it was created with.
        clear();

        // The key "Children" is looked up as "$Children", and only that key falls back to
        // "_Children".
        const TJsonItemArray* items = FObject.FindArray(FormatDot("${}", key));
        if (!items && key == "Children")
            items = FObject.FindArray("_Children");
        if (!items)
            return;

        for (const TJsonItem& item : *items) {
            if (!item.IsObject())
                throw EInvalidComponentFile("${} must be an array of JSON objects", key);
            // ReadNew returns after the item and everything nested in it has been read, so the
            // list receives finished items in array order.
            add(FReader.ReadNew(item.AsObject(), itemClass));
        }
    }

    bool InternalHasNonEmptySet(std::string_view key) override
    {
        const TJsonItemArray* members = FObject.FindArray(key);
        return members && !members->empty();
    }

private:
    TTarnJsonReader& FReader;
    const TJsonItemObject& FObject;
};

const std::string& ClassNameOf(const TJsonItemObject& object)
{
    // "$$ClassName" wins over "$ClassName" when both are present, and "_ClassName" is required
    // once neither is. The result refers to a string inside the object, so it is good only as long
    // as the object is.
    for (const std::string_view key : {"$$ClassName", "$ClassName"})
        if (const TJsonItem* name = object.GetProperty(key))
            return name->AsString();
    return object.RequiredProperty("_ClassName").AsString();
}

std::string UnknownClassHint(std::string_view className)
{
    if (TarnDesignMode())
        return "As you see this in the editor: the most likely cause is that this project uses custom components, and "
               "you did not make a custom editor build. Use the menu item \"Project -> Restart Editor (With Custom "
               "Components)\" to build and run correct editor.";
    return FormatDot("Make the module that registers \"{}\" a part of the application. For example, TTarnTiledMap "
                     "needs the tiled map module.",
                     className);
}

/// The first member that has the name, ignoring case; a null one counts as none.
const TJsonItem* FindPropertyMember(const TJsonItemObject& object, std::string_view name)
{
    for (const auto& [key, value] : object)
        if (SameText(key, name))
            return value.IsNull() ? nullptr : &value;
    return nullptr;
}

void SetReference(TTarnComponent& component, const TPropInfo& property, TTarnComponent& target)
{
    // This fails when the property is no reference or the target's class does not inherit from the
    // declared one, so a design with a mismatched name stops the reading.
    if (!PropertySetInstance(component, property, &target))
        throw EInvalidComponentFile("The property \"{}\" of {} needs a {}, but \"{}\" is a {}", property.Name,
                                    component.ClassName(), property.InstanceClass().Name(), target.Name(),
                                    target.ClassName());
}

/// Keeps a control that showed its name in the design showing its name.
void SynchronizeNameWithInternalText(TTarnComponent& component)
{
    // InternalOriginalName is filled only when ReadName had to rename. If "Button1" was taken and
    // the text is also "Button1", the text becomes the new name; a text such as "Save" stays.
    if (!component.InternalOriginalName.empty() && component.GetInternalText() == component.InternalOriginalName)
        component.SetInternalText(component.Name());
}

} // namespace

TTarnJsonReader::TTarnJsonReader(TTarnComponent& owner, TInternalComponentLoadInfo loadInfo)
    : FOwner(owner), FLoadInfo(std::move(loadInfo))
{}

TTarnComponent& TTarnJsonReader::ReadNew(const TJsonItemObject& object, const TComponentClass& requiredClass)
{
    const TComponentClass& componentClass = ClassOf(object);
    if (!componentClass.InheritsFrom(requiredClass))
        throw EInvalidComponentFile("Component JSON file has a {} where a {} is needed", componentClass.Name(),
                                    requiredClass.Name());

    // Adoption has to precede Read, because ReadName registers only components whose owner is
    // FOwner.
    TTarnComponent& component = FOwner.Adopt(componentClass.Create());
    Read(object, component);
    return component;
}

void TTarnJsonReader::Read(const TJsonItemObject& object, TTarnComponent& component)
{
    component.InternalLoading();
    // The class's property table sets the order, not the JSON, and this loop passes over members
    // that match no property.
    for (const TPropInfo& property : component.Class().Properties())
        if (const TJsonItem* member = FindPropertyMember(object, property.Name))
            ReadProperty(*member, component, property);
    // This waits until all properties are read, since it compares the text with the name and
    // either may come first in the table.
    SynchronizeNameWithInternalText(component);

    TSerializationProcessReader process(*this, object);
    process.InternalPreserveDataAcrossUndo = FLoadInfo.PreserveDataAcrossUndo;
    component.CustomSerialization(process);
    component.InternalLoaded();

    // A new name may be one that the design uses for another component, so references go by the old one.
    const bool renamed = !component.InternalOriginalName.empty();
    ResolveComponentReferences(renamed ? component.InternalOriginalName : component.Name(), component);
}

void TTarnJsonReader::FinishResolvingComponentProperties()
{
    // This map points into FPending, so it is emptied before those elements are moved away and
    // destroyed.
    FPendingByName.clear();
    for (const auto& [instance, property, name] : std::exchange(FPending, {})) {
        // Null means that ResolveComponentReferences settled the entry, or that the component
        // holding the property has been destroyed.
        if (!instance)
            continue;

        // Components of this design come first, by their design names. If the owner already had an
        // "Image1" and the design's own was renamed, a reference to "Image1" still goes to the
        // design's.
        TTarnComponent* target = FindRead(name);
        if (!target)
            target = FOwner.FindComponent(name);

        if (target)
            SetReference(*instance, *property, *target);
        else
            WritelnWarning("", "Cannot resolve component name \"{}\", it will be set to nil", name);
    }
}

TComponentMap TTarnJsonReader::ComponentMap() const
{
    TComponentMap map;
    // Components destroyed since they were read have null observers and are left out.
    for (const auto& [name, component] : FComponents)
        if (component)
            map.emplace(name, component);
    return map;
}

const TComponentClass& TTarnJsonReader::ClassOf(const TJsonItemObject& object) const
{
    // The replacement class applies before the class name is looked up, so an object of this name
    // can be read even when its own class is not registered.
    if (FLoadInfo.ChangeClassClass && !FLoadInfo.ChangeClassName.empty() &&
        object.StringOr("Name", "") == FLoadInfo.ChangeClassName)
        return *FLoadInfo.ChangeClassClass;

    const std::string& className = ClassNameOf(object);
    if (const TComponentClass* componentClass = FindComponentClass(className))
        return *componentClass;
    throw EInvalidComponentFile("Component JSON file references an unrecognized class \"{}\".\n\n{}", className,
                                UnknownClassHint(className));
}

void TTarnJsonReader::ReadProperty(const TJsonItem& member, TTarnComponent& component, const TPropInfo& property)
{
    // Reference and SubComponent both have the type ptInstance, so the last branch never meets a
    // sub-component, whose Set is null. A member that gives no value leaves the property alone.
    if (property.Name == "Name")
        ReadName(member.AsString(), component);
    else if (property.Type() == TPropertyType::ptInstance)
        ReadInstance(member, component, property);
    else if (std::optional<TPropertyValue> value = PropertyValueFromJson(property, member))
        property.Set(component, std::move(*value));
}

void TTarnJsonReader::ReadName(const std::string& name, TTarnComponent& component)
{
    // Parts with another owner, and components without a name, get their name set but are not
    // entered in FComponents.
    const bool isOurs = component.Owner() == &FOwner && !name.empty();
    // The entry uses the design name even if the component is renamed below, because references in
    // the JSON use that name. A later component of the same name replaces the earlier one.
    if (isOurs)
        FComponents[name] = &component;

    // With "Button1" already in the owner, a second "Button1" keeps that text in
    // InternalOriginalName and gets a unique name. Finding the component itself does not count as
    // taken.
    const TTarnComponent* holder = isOurs ? FOwner.FindComponent(name) : nullptr;
    const bool taken = holder && holder != &component;
    component.InternalOriginalName = taken ? name : std::string();
    component.SetName(taken ? RenameUniquely(FOwner, name) : name);
}

void TTarnJsonReader::ReadInstance(const TJsonItem& member, TTarnComponent& component, const TPropInfo& property)
{
    std::shared_ptr<TTarnComponent> held = PropertyGetInstance(component, property);
    if (member.IsString()) {
        // A name fills only an empty reference; one that already holds a component is left as it
        // is.
        if (!held && property.Kind == TPropertyKind::Reference)
            ReadReference(member.AsString(), component, property);
        return;
    }

    const TJsonItemObject& object = member.AsObject();
    if (!held && property.Kind == TPropertyKind::Reference) {
        // An object in an empty reference is read into a new component of the property's declared
        // class; the class name in the JSON is not consulted.
        SetReference(component, property, FOwner.Adopt(property.InstanceClass().Create()));
        // The property is asked again, so reading goes into what it now really holds.
        held = PropertyGetInstance(component, property);
    }
    if (held)
        Read(object, *held);
}

void TTarnJsonReader::ReadReference(const std::string& name, TTarnComponent& component, const TPropInfo& property)
{
    // An empty name asks for a new component of the declared class, where that class can be
    // created; otherwise the reference stays empty.
    if (name.empty()) {
        if (property.InstanceClass().CanCreate())
            SetReference(component, property, FOwner.Adopt(property.InstanceClass().Create()));
    } else if (TTarnComponent* target = FindRead(name)) {
        SetReference(component, property, *target);
    } else {
        // FPendingByName keeps the address of this element. Adding at the end of a deque does not
        // move the others, while a vector could leave those addresses dangling.
        FPending.push_back({TObserver(&component), &property, name});
        FPendingByName[name].push_back(&FPending.back());
    }
}

void TTarnJsonReader::ResolveComponentReferences(std::string_view name, TTarnComponent& component)
{
    const auto found = FPendingByName.find(name);
    if (found == FPendingByName.end())
        return;

    // Each entry is removed from the waiting list after it is handled, so a second component of
    // the same name finds nothing left to settle.
    for (auto& waiting = found->second; !waiting.empty(); waiting.pop_back()) {
        TResolveObjectProperty& reference = *waiting.back();
        if (reference.Instance)
            SetReference(*reference.Instance, *reference.Property, component);
        // The element stays in FPending, and the null tells the final pass to skip it.
        reference.Instance = nullptr;
    }
}

TTarnComponent* TTarnJsonReader::FindRead(std::string_view name) const
{
    const auto found = FComponents.find(name);
    // The result is also null for a component that was read and has since been destroyed.
    return found == FComponents.end() ? nullptr : found->second.Get();
}

} // namespace tarn
