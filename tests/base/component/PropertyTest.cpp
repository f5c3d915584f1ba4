/*
 * Exercises the table of described properties a component class carries. TDial and its subclass
 * TBigDial each build a table in StaticClass, and the helpers walk or search it: ChangedProperties
 * compares a component with its declared defaults, while Info fetches one entry to hand to the
 * typed setters. The tests cover defaults, setting and showing values, the merging of a subclass's
 * table with its parent's, and the refusal of unsuitable values.
 */
#include "base/component/Property.h"

#include "base/text/Strings.h"
#include "support/Errors.h"

namespace tarn {
namespace {

enum class TSide { sdLeft, sdRight };

struct TLevelValue : TTarnValueComponent {
    int Level = 0;

    // At level 0 there is nothing to stream, so a fresh dial's Level counts as unchanged.
    bool ValueIsStreamed() const override { return Level != 0; }
    std::string ToString() const override { return std::to_string(Level); }
};

class TDial : public TTarnComponent {
    TARN_COMPONENT

    float Gain() const { return FGain; }
    void SetGain(float gain) { FGain = gain; }

    // These initial values repeat the WithDefault values in StaticClass. If one drifted from the
    // other, a new dial would already be listed as changed.
    int64_t Big = 5;
    int Undeclared = 0;
    bool Enabled = true;
    TSide Side = TSide::sdRight;
    TEnumSet<TSide> Sides;
    TObserver<TDial> Partner;
    TLevelValue Level;
    TTarnComponent Part;

private:
    float FGain = 0.1f;
};

const TComponentClass& TDial::StaticClass()
{
    using T = TDial;
    // Built on the first call and kept for the life of the program, so references to its entries,
    // such as those Info returns, stay valid.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Gain, &T::SetGain>("gain").WithDefault(0.1f),
        Property<&T::Big>("Big").WithDefault(5),
        Property<&T::Undeclared>("Undeclared"),
        Property<&T::Enabled>("Enabled").WithDefault(true),
        Property<&T::Side>("Side").WithDefault(TSide::sdRight),
        Property<&T::Sides>("Sides").WithDefault({}),
        Property<&T::Partner>("Partner"),
        SubComponentProperty<&T::Level>("LevelPersistent"),
        SubComponentProperty<&T::Part>("Part"),
    });
    return description;
}

class TBigDial : public TDial {
    TARN_COMPONENT

    float Louder = 0.5f;
    int Zoom = 0;
    // Registered under two names that differ in case alone, to show which of the two entries
    // survives.
    int Another = 0;
};

const TComponentClass& TBigDial::StaticClass()
{
    using T = TBigDial;
    static const auto description = DescribeComponent<T, TDial>({
        Property<&T::Zoom>("Zoom"),
        Property<&T::Louder>("GAIN").WithDefault(0.5f),
        Property<&T::Another>("Another"),
        Property<&T::Another>("another"),
    });
    return description;
}

const TPropInfo& Info(std::string_view name)
{
    // The name must exist, since the result is dereferenced unchecked.
    return *TDial::StaticClass().FindProperty(name);
}

std::string ChangedProperties(TTarnComponent& component, bool treatSubComponentAsDefault)
{
    std::string names;
    for (const TPropInfo& property : component.Class().Properties())
        if (!PropertyHasDefaultValue(component, property, treatSubComponentAsDefault))
            names.append(property.Name).append(" ");
    return names;
}

TEST(Property, DefaultsAreTheDeclaredOnes)
{
    TDial dial;
    // Undeclared states no default, so it is listed even while it holds 0. Part is listed because
    // subcomponents are not treated as default here; the call below passes true and Part
    // disappears.
    EXPECT_EQ(ChangedProperties(dial, false), "Part Undeclared ");

    dial.Big = 0;
    dial.SetGain(0.2f);
    dial.SetName("Dial");
    dial.Level.Level = 1;
    dial.Partner = &dial;
    dial.Sides = TSide::sdLeft;
    EXPECT_EQ(ChangedProperties(dial, true), "Big gain LevelPersistent Name Partner Sides Undeclared ");
}

TEST(Property, ShowsWhatWasSet)
{
    const std::unique_ptr<TTarnComponent> dial = TDial::StaticClass().Create();
    PropertySetString(*dial, Info("NAME"), "Dial1");
    PropertySetEnumStr(*dial, Info("Side"), "SDLEFT");
    PropertySetBoolean(*dial, Info("Enabled"), false);
    PropertySetFloat(*dial, Info("Gain"), 0.5);
    // The value exceeds 32 bits and the field is an int, so the low half remains: 2^32 + 7 is
    // shown as 7.
    PropertySetInteger(*dial, Info("Undeclared"), (int64_t{1} << 32) + 7);
    PropertySetInstance(*dial, Info("Partner"), dial.get());

    std::string shown;
    for (const TPropInfo& property : dial->Class().Properties())
        if (const std::optional<TPropertyText> text = PropertyGet(*dial, property))
            shown += text->Name + "=" + text->Value + ",";
    // The value component registered as "LevelPersistent" is shown as "Level", an unnamed
    // component has nothing before its colon, and Sides is absent because PropertyGet gives no
    // text for it.
    EXPECT_EQ(shown, "Big=5,Enabled=False,gain=0.5,Level=0,Name=Dial1,Part=: TTarnComponent,Partner=Dial1: TDial,"
                     "Side=sdLeft,Undeclared=7,");
}

TEST(Property, ClassListsItsOwnAndInheritedPropertiesByName)
{
    const auto names = [](const TComponentClass& type) {
        std::vector<std::string> result;
        for (const TPropInfo& property : type.Properties())
            result.emplace_back(property.Name);
        return result;
    };
    std::vector<std::string> expected = names(TDial::StaticClass());
    // Of two with one name, ignoring case, the later one counts.
    std::erase(expected, "gain");
    expected.insert(expected.end(), {"Zoom", "GAIN", "another"});
    std::ranges::sort(expected, [](std::string_view a, std::string_view b) { return CompareText(a, b) < 0; });

    EXPECT_EQ(names(TBigDial::StaticClass()), expected);
    // The search ignores case, so "gain" finds the subclass's "GAIN". The parent's entry keeps its
    // own default, which is 0.1f widened to double and not equal to the double 0.1.
    EXPECT_EQ(TBigDial::StaticClass().FindProperty("gain")->Default, TPropertyValue(0.5));
    EXPECT_EQ(TDial::StaticClass().FindProperty("gain")->Default, TPropertyValue(double{0.1f}));
}

TEST(Property, RefusesValuesOfTheWrongKind)
{
    TDial dial;
    EXPECT_ERROR(PropertySetEnumStr(dial, Info("Side"), "up"), EError, "\"Side\" to \"up\" that is not a valid enum");
    EXPECT_THROW(PropertySetInteger(dial, Info("Gain"), 1), EInternalError);
    // Part is a plain TTarnComponent while Partner wants a TDial, so the call returns false and
    // the pointer stays null.
    EXPECT_FALSE(PropertySetInstance(dial, Info("Partner"), &dial.Part));
    EXPECT_FALSE(dial.Partner);
}

} // namespace
} // namespace tarn
