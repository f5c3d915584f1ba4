/*
 * Checks how vectors, colors, rectangles and borders are edited and stored as components with one
 * property per number. TLamp publishes such values as properties, and the helpers reach them by
 * name: Wrapper gets the component that stands for a value, SetNumber changes one number through
 * it, and StoredNumbers lists the numbers that would be saved. The changes are then read back from
 * the lamp or from a newly requested wrapper. Loading and custom serialization are checked for
 * writing a value as a whole.
 */
#include "base/component/SerializationProcess.h"
#include "math/persistent/Border.h"
#include "math/persistent/ValueProperties.h"
#include "math/persistent/ValueSerialization.h"
#include "support/MathMatchers.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing::ElementsAre;

// Test component with one property of each kind under test. Position goes through a getter and
// setter, while the other properties are bound directly to fields.
class TLamp : public TTarnComponent {
    TARN_COMPONENT

    TVector3 Position() const { return Positions.back(); }
    // Appends instead of overwriting, so that a test can count the calls and see values that were
    // set only in passing.
    void SetPosition(const TVector3& value) { Positions.push_back(value); }

    /// Every position that the lamp has had.
    std::vector<TVector3> Positions{{1, 2, 3}};
    TVector4 Rotation;
    TTarnColor Color = White;
    TTarnColorRGB Tint;
    TFloatRectangle Region = TFloatRectangle::Empty();
};

const TComponentClass& TLamp::StaticClass()
{
    // Built once, on the first call. The defaults given here must match the initial values of the
    // fields, or a new lamp would not count as having its defaults.
    static const auto description = DescribeComponent<TLamp, TTarnComponent>({
        VectorProperty<&TLamp::Position, &TLamp::SetPosition>("Position", {1, 2, 3}).Layout(),
        RotationProperty<&TLamp::Rotation>("Rotation"),
        ColorProperty<&TLamp::Color>("Color", White),
        ColorProperty<&TLamp::Tint>("Tint"),
        RectangleProperty<&TLamp::Region>("Region", TFloatRectangle::Empty()),
    });
    return description;
}

std::shared_ptr<TTarnComponent> Wrapper(TLamp& lamp, std::string_view name)
{
    // The name must be one that StaticClass describes, because the result of the lookup is
    // dereferenced at once.
    return PropertyGetInstance(lamp, *lamp.Class().FindProperty(name));
}

void SetNumber(TTarnComponent& wrapper, std::string_view name, float value)
{
    PropertySetFloat(wrapper, *wrapper.Class().FindProperty(name), value);
}

// Collects the names of the float properties that report themselves as stored, in the order in
// which the class lists them.
std::vector<std::string_view> StoredNumbers(const TTarnComponent& wrapper)
{
    std::vector<std::string_view> names;
    for (const TPropInfo& property : wrapper.Class().Properties())
        if (property.Kind == TPropertyKind::Float && property.IsStored(wrapper))
            names.push_back(property.Name);
    return names;
}

/// Hands sub-components to a function, and ignores everything else.
struct TSubComponentProcess : TSerializationProcess {
    // Must be set before a sub-component arrives, since calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(TTarnComponent&)> Visit;

    void ReadWriteSubComponent(std::string_view, TTarnComponent& value, bool) override { Visit(value); }
    void ReadWriteInteger(std::string_view, int&, bool) override {}
    void ReadWriteBoolean(std::string_view, bool&, bool) override {}
    void ReadWriteString(std::string_view, std::string&, bool) override {}
    void ReadWriteSingle(std::string_view, float&, bool) override {}
    void ReadWriteList(std::string_view, const TComponentClass&, std::span<TTarnComponent* const>, const TListAddEvent&,
                       const TListClearEvent&) override
    {}
    bool InternalHasNonEmptySet(std::string_view) override { return false; }
};

TEST(PersistentValue, StoresOnlyNumbersThatLeftTheirDefault)
{
    struct TCase {
        const char *Property, *ClassName, *Number, *Text;
    };
    const TCase cases[] = {
        {"Position", "TTarnVector3Persistent", "Y", "1 0.5 3"},
        {"Rotation", "TTarnVector4RotationPersistent", "W", "0 0 0 0.5"},
        {"Color", "TTarnColorPersistent", "Alpha", "1 1 1 0.5"},
        {"Tint", "TTarnColorRGBPersistent", "Green", "0 0.5 0"},
    };

    TLamp lamp;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Property);
        const TPropInfo& property = *lamp.Class().FindProperty(c.Property);
        EXPECT_EQ(Wrapper(lamp, c.Property)->ClassName(), c.ClassName);
        EXPECT_TRUE(PropertyHasDefaultValue(lamp, property, false));

        // This wrapper is dropped at the end of the statement. The checks below ask for new ones,
        // so they pass only if the number reached the lamp itself.
        SetNumber(*Wrapper(lamp, c.Property), c.Number, 0.5f);
        EXPECT_FALSE(PropertyHasDefaultValue(lamp, property, false));
        // Only the changed number is stored. For Position, Y goes from 2 to 0.5, while X and Z
        // keep their defaults of 1 and 3.
        EXPECT_THAT(StoredNumbers(*Wrapper(lamp, c.Property)), ElementsAre(c.Number));
        EXPECT_EQ(dynamic_cast<TTarnValueComponent&>(*Wrapper(lamp, c.Property)).ToString(), c.Text);
    }
}

TEST(PersistentValue, LoadingSetsTheWholeValueOnce)
{
    TLamp lamp;
    const auto position = Wrapper(lamp, "Position");
    // Between InternalLoading and InternalLoaded, numbers are gathered without calling the setter.
    // Otherwise Positions would also hold the halfway value 4, 2, 3.
    position->InternalLoading();
    SetNumber(*position, "X", 4);
    SetNumber(*position, "Z", 6);
    position->InternalLoaded();

    // A load that changes no number must not call the setter, so Positions stays at two entries.
    position->InternalLoading();
    position->InternalLoaded();
    EXPECT_THAT(lamp.Positions, ElementsAre(Vector3(1, 2, 3), Vector3(4, 2, 6)));
}

TEST(PersistentValue, EveryEmptyRectangleIsTheEmptyDefault)
{
    TLamp lamp;
    const TPropInfo& property = *lamp.Class().FindProperty("Region");
    // With a width of 5 and no height the rectangle is still empty, and so still equals its
    // default. The width is kept all the same, as the final 5 by 6 region shows.
    SetNumber(*Wrapper(lamp, "Region"), "Width", 5);
    EXPECT_TRUE(PropertyHasDefaultValue(lamp, property, false));

    SetNumber(*Wrapper(lamp, "Region"), "Height", 6);
    EXPECT_FALSE(PropertyHasDefaultValue(lamp, property, false));
    EXPECT_EQ(lamp.Region, FloatRectangle(0, 0, 5, 6));
}

TEST(PersistentValue, CustomSerializationChangesAValueWhollyOrNotAtAll)
{
    TSubComponentProcess process;
    process.Visit = [](TTarnComponent& value) {
        // The value 1, 1, 1 differs from its default 1, 1, 0 in Z alone.
        EXPECT_THAT(StoredNumbers(value), ElementsAre("Z"));
        SetNumber(value, "Y", 5);
    };
    TVector3 vector(1, 1, 1);
    ReadWriteVector(process, "Key", vector, {1, 1, 0}, true);
    EXPECT_EQ(vector, Vector3(1, 5, 1));

    process.Visit = [](TTarnComponent& value) {
        // Red is changed before the exception, so the color can stay white only if the numbers are
        // written back after the visit succeeds.
        SetNumber(value, "Red", 0);
        throw EConvertError("Bad green");
    };
    TTarnColor color = White;
    EXPECT_THROW(ReadWriteColor(process, "Key", color, White, true), EConvertError);
    EXPECT_EQ(color, White);
}

TEST(Border, AddsAllSidesToEachSide)
{
    TBorder border;
    EXPECT_FALSE(border.ValueIsStreamed());

    SetNumber(border, "AllSides", 2);
    SetNumber(border, "Left", 3);
    EXPECT_TRUE(border.ValueIsStreamed());
    // Left is written last and comes to 2 + 3 = 5. The total width is then 5 + 2 = 7, and the
    // height 2 + 2 = 4.
    EXPECT_EQ(border.ToString(), "2 2 2 5");
    EXPECT_EQ(Vector2(border.TotalWidth(), border.TotalHeight()), Vector2(7, 4));
}

TEST(Border, ReportsOnlyRealChanges)
{
    TBorder border, other;
    other.SetTop(1);
    other.SetBottom(2);

    int changes = 0;
    border.OnChange = [&](TBorder&) { ++changes; };
    // Top and bottom differ from the new border, which makes two changes. Setting the top to the 1
    // it already has adds none.
    border.Assign(other);
    border.SetTop(1);
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace tarn
