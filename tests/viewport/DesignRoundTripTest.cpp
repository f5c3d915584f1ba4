/*
 * Checks, for each registered component class that can be created, that a design keeps what was
 * changed in it. RegisteredClasses supplies the classes as test parameters, ChangeEverything
 * alters a fresh component, and the component then goes to JSON and back. The loaded copy is
 * compared with the first by value through Differences, and by text through a second saving. Both
 * walks over the properties skip names and references and go three levels of parts deep.
 */
#include "ViewportFixture.h"
#include "audio/Register.h"
#include "base/Register.h"
#include "base/component/ComponentClass.h"
#include "base/component/ComponentRegistry.h"
#include "base/component/Design.h"
#include "base/component/PropInfo.h"
#include "base/json/Json.h"
#include "fonts/Register.h"
#include "physics/Register.h"
#include "support/Warnings.h"

#include <gmock/gmock.h>

#include <set>

namespace tarn {
namespace {

/// Sets each property that a design saves to something else than it holds, as far as the component takes it, and
/// returns the names of those that now differ from their default. A float goes to 0 when it is not 0, since a 0 is
/// what designs have been known to lose.
std::vector<std::string> ChangeEverything(TTarnComponent& component, int depth = 0)
{
    std::vector<std::string> changed;
    for (const TPropInfo& propertyRow : component.Class().Properties()) {
        const TPropInfo* property = &propertyRow;
        if (property->Name == "Name" || property->Kind == TPropertyKind::Reference)
            continue;
        if (property->Kind == TPropertyKind::SubComponent) {
            // The order of the conditions matters: the recursive call makes the changes, and only
            // then can the part be asked whether it is stored and differs from its default. The
            // names found inside the part serve just to tell that something changed.
            const std::shared_ptr<TTarnComponent> part = PropertyGetInstance(component, *property);
            if (part && depth < 3 && !ChangeEverything(*part, depth + 1).empty() && property->IsStored(component) &&
                !PropertyHasDefaultValue(component, *property, true))
                changed.emplace_back(property->Name);
            continue;
        }
        if (!property->Set)
            continue;
        TPropertyValue value = property->Get(component);
        switch (property->Kind) {
        case TPropertyKind::Boolean: value = int64_t{std::get<int64_t>(value) == 0}; break;
        case TPropertyKind::Enumeration:
            // Takes the next value and wraps round: of three names, 2 becomes 0. It needs at least
            // one name, and with exactly one the value stays as it is.
            value = (std::get<int64_t>(value) + 1) % static_cast<int64_t>(property->EnumNames.size());
            break;
        case TPropertyKind::Integer: value = std::get<int64_t>(value) == 0 ? 1 : 0; break;
        case TPropertyKind::Float: value = std::get<double>(value) == 0 ? 0.5 : 0.0; break;
        default: continue;
        }
        try {
            // A component may refuse a value by throwing, in which case the property is passed
            // over and not expected in the text.
            property->Set(component, std::move(value));
        } catch (const EError&) {
            continue;
        }
        // Asked after the setter has run, because a setter may adjust the value or land on the
        // default, and then no entry is promised.
        if (property->IsStored(component) && !PropertyHasDefaultValue(component, *property, false))
            changed.emplace_back(property->Name);
    }
    return changed;
}

std::vector<const TComponentClass*> RegisteredClasses()
{
    // The list of parameters is made before any fixture exists, so the classes have to be
    // registered here.
    RegisterBase();
    RegisterFonts();
    RegisterTransform();
    RegisterAudio();
    RegisterPhysics();
    RegisterRenderer();
    RegisterUI();
    RegisterViewport();
    // A class registered more than once is taken once, since test names are made from class names
    // and must be unique.
    std::vector<const TComponentClass*> classes;
    for (const TRegisteredComponent& entry : RegisteredComponents())
        if (entry.ComponentClass->CanCreate() && std::ranges::find(classes, entry.ComponentClass) == classes.end())
            classes.push_back(entry.ComponentClass);
    return classes;
}

/// The properties whose values differ between the two, with their parts', by their paths.
std::vector<std::string> Differences(TTarnComponent& a, TTarnComponent& b, const std::string& path = {}, int depth = 0)
{
    std::vector<std::string> different;
    for (const TPropInfo& property : a.Class().Properties()) {
        // Whether a property is stored is asked of the first component alone, and its class gives
        // the list, so both must be of one class.
        if (property.Name == "Name" || property.Kind == TPropertyKind::Reference || !property.IsStored(a))
            continue;
        // Parts add their name and a dot, as in "RotationPersistent.X".
        const std::string name = path + std::string(property.Name);
        if (property.Kind == TPropertyKind::SubComponent) {
            const std::shared_ptr<TTarnComponent> partA = PropertyGetInstance(a, property);
            const std::shared_ptr<TTarnComponent> partB = PropertyGetInstance(b, property);
            if (partA && partB && depth < 3)
                for (std::string& difference : Differences(*partA, *partB, name + ".", depth + 1))
                    different.push_back(std::move(difference));
        } else if (property.Get(a) != property.Get(b)) {
            different.push_back(name);
        }
    }
    return different;
}

/// Where two texts part, with some of each after it.
std::string Divergence(std::string_view a, std::string_view b)
{
    // Neither text ends before the place where they part, so the start of the excerpt is valid in
    // both. Parting at 100, it runs from 60 to 180; near an end it is cut short.
    const size_t at = std::ranges::mismatch(a, b).in1 - a.begin();
    const size_t from = at < 40 ? 0 : at - 40;
    return std::string(a.substr(from, 120)) + "\n  against\n" + std::string(b.substr(from, 120));
}

class DesignRoundTrip : public testing::TestWithParam<const TComponentClass*> {
protected:
    TCapturedWarnings Warnings;
    // Owns the component read back from the text, and so frees it with the fixture.
    TTarnComponent Owner;
};

TEST_P(DesignRoundTrip, KeepsEveryPropertyChanged)
{
    const std::unique_ptr<TTarnComponent> component = GetParam()->Create();
    const std::vector<std::string> changed = ChangeEverything(*component);
    const std::string saved = TJson::Stringify(ComponentToJson(*component));
    for (const std::string& property : changed)
        EXPECT_THAT(saved, testing::HasSubstr("\"" + property + "\"")) << property;

    TTarnComponent& loaded = StringToComponent(saved, Owner);
    EXPECT_EQ(loaded.ClassName(), GetParam()->Name());
    EXPECT_THAT(Differences(*component, loaded), testing::IsEmpty());
    // Saving again also catches what Differences passes over, such as references and the order of
    // entries.
    const std::string again = TJson::Stringify(ComponentToJson(loaded));
    EXPECT_TRUE(again == saved) << Divergence(again, saved);
}

INSTANTIATE_TEST_SUITE_P(, DesignRoundTrip, testing::ValuesIn(RegisteredClasses()),
                         [](const auto& info) { return std::string(info.param->Name()); });

} // namespace
} // namespace tarn
