/*
 * Checks what fields do with their values apart from sending them on: creation and cloning by
 * type, assignment, comparison, interpolation, and the correction of bad input. Most tests build a
 * bare field, from a value or from a static TFieldInfo, and read back its value. Where a field
 * repairs or reports bad input, TCapturedWarnings collects the messages, and Take hands over those
 * gathered since the last call, so the steps of a test can be checked apart.
 */
#include "support/Errors.h"
#include "support/Warnings.h"
#include "x3d/Errors.h"
#include "x3d/fields/Events.h"
#include "x3d/fields/PixelColor.h"

#include <numbers>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The position of a word is its enum value: LINEAR is 0 and STEP is 1.
constexpr std::string_view Words[] = {"LINEAR", "STEP"};
constexpr TWordTable WordTable = {Words, "NONE", "ALL"};
// Serves as default in two ways below: as word index 1, which is STEP, and as a mask with bit 0
// set.
constexpr double One[] = {1};

TEST(FieldTypes, EachIsFoundByNameCreatedAndCloned)
{
    // XFAny ends the loop as it is no type of its own: looking up its name finds nothing.
    for (int i = 0; i < static_cast<int>(TFieldType::XFAny); ++i) {
        const auto type = static_cast<TFieldType>(i);
        SCOPED_TRACE(FieldTypeName(type));
        EXPECT_EQ(FindFieldType(FieldTypeName(type)), type);

        const auto field = CreateField(type, "a name too long for a small string", true);
        EXPECT_EQ(field->ValueCount(), IsMultiple(type) ? 0 : 1);
        // A created field has no default until AssignDefaultValueFromValue gives it one.
        EXPECT_FALSE(field->EqualsDefaultValue());
        EXPECT_EQ(field->EventOut().Type(), type);

        field->AssignDefaultValueFromValue();
        const auto copy = field->Clone();
        EXPECT_EQ(copy->Type(), type);
        // Equals compares names as well as values, so the clone must have taken over the long
        // name.
        EXPECT_TRUE(copy->AsField()->Equals(*field));
        // Images and bit masks do not count as equal to their default even right after it was set
        // from their value.
        EXPECT_EQ(copy->AsField()->EqualsDefaultValue(), type != TFieldType::SFImage && type != TFieldType::SFBitMask);
    }

    // Names are matched with their case.
    EXPECT_EQ(FindFieldType("sfbool"), std::nullopt);
    EXPECT_EQ(FindFieldType("XFAny"), std::nullopt);
}

TEST(FieldValues, AssignOnlyWithinABaseType)
{
    TSFColor color;
    color.AssignValue(TSFVec3f({1, 2, 3}));
    EXPECT_EQ(color.Value(), TVector3(1, 2, 3));

    const auto rotations = CreateField<TMFRotation>("keys", false, {{0, 1, 0, 2}});
    // Both types hold four numbers per item, yet they share no base that allows the assignment.
    // The source has no name, which leaves two spaces in the message.
    EXPECT_ERROR(rotations->AssignValue(TMFVec4f()), EX3DFieldAssignInvalidClass,
                 "Cannot assign VRML/X3D field keys (MFRotation) from  (MFVec4f)");
    // The source is empty, so a count of 1 shows that the refused assignment left the old value
    // alone.
    EXPECT_EQ(rotations->Count(), 1);
}

TEST(FieldValues, ThreeStrengthsOfEquality)
{
    const TSFVec3f exact({1, 1, 1});
    const TSFVec3f near({1, 1, 1.00001f});
    // Equals allows single floats a small difference: 0.00001 passes and 0.001 does not.
    // FastEqualsValue wants them exact, and doubles are held to a tighter bound than floats.
    EXPECT_TRUE(exact.Equals(near));
    EXPECT_FALSE(exact.FastEqualsValue(near));
    EXPECT_FALSE(exact.Equals(TSFVec3f({1, 1, 1.001f})));
    EXPECT_FALSE(TSFDouble(1).Equals(TSFDouble(1.00001)));
    // The same value under another name is not equal.
    EXPECT_FALSE(exact.Equals(*CreateField<TSFVec3f>("named", false, {1, 1, 1})));

    const TMFFloat numbers({1, 2});
    // A float list does not claim fast equality even with itself, while a string list does compare
    // its items.
    EXPECT_FALSE(numbers.FastEqualsValue(numbers));
    EXPECT_TRUE(TMFString({"a", "b"}).FastEqualsValue(TMFString({"a", "b"})));

    const auto one = CreateField<TMFFloat>("one", false, {0});
    EXPECT_TRUE(one->EqualsDefaultValue());
    // -0.0f == 0 holds for floats, but the default is told apart from it, so the sign of zero is
    // not lost.
    one->SetValue({-0.0f});
    EXPECT_FALSE(one->EqualsDefaultValue());
    // A list of two items does not equal its default, though it was created with that very value.
    EXPECT_FALSE(CreateField<TMFFloat>("two", false, {1, 2})->EqualsDefaultValue());
}

TEST(FieldValues, ArraysAreSharedUntilEdited)
{
    TMFInt32 original({1, 2, 3});
    TMFInt32 copy;
    copy.AssignValue(original);
    // Assigning shares the storage, so both lists point to the same items.
    EXPECT_EQ(copy.Items().data(), original.Items().data());

    // EditItems gives the original its own storage before the write; otherwise the copy would
    // change too.
    original.EditItems()[0] = 9;
    EXPECT_THAT(copy.Items(), ElementsAre(1, 2, 3));
    EXPECT_THAT(original.Items(), ElementsAre(9, 2, 3));
}

TEST(FieldValues, Interpolation)
{
    TSFRotation rotation;
    // The angles 0.5 and 6 are more than half a turn apart, so the short way passes through zero:
    // 6 is the same as -0.283, and the middle is about 0.108, not 3.25. The remainder removes any
    // full turn from the result.
    rotation.AssignLerp(0.5, TSFRotation({0, 1, 0, 0.5f}), TSFRotation({0, 1, 0, 6}));
    EXPECT_NEAR(std::remainder(rotation.RotationRad(), 2 * std::numbers::pi), 0.108, 0.001);

    TMFTime times;
    // A tenth of the way: 0 rises to 1e8 and 1e9 falls to 9e8.
    times.AssignLerp(0.1, TMFTime({0, 1e9}), TMFTime({1e9, 0}));
    EXPECT_THAT(times.Items(), ElementsAre(1e8, 9e8));
    EXPECT_THROW(times.AssignLerp(0.5, TMFTime({1}), TMFTime({1, 2})), EListsDifferentCount);
    // The failed call above leaves the two earlier times in place.
    EXPECT_EQ(times.Count(), 2);

    TMFMatrix3f matrices;
    matrices.AssignLerp(0.5, TMFMatrix3f({TMatrix3::Zero()}), TMFMatrix3f({TMatrix3::Identity()}));
    EXPECT_EQ(matrices.Items().at(0), TMatrix3::Identity() * 0.5f);

    EXPECT_FALSE(TSFInt32().CanAssignLerp());
    EXPECT_FALSE(TMFBool().CanAssignLerp());
}

TEST(FieldValues, NonnegativeFieldsNegateAndWarn)
{
    static const TFieldInfo radiusInfo = {
        .Name = "radius", .Type = TFieldType::SFFloat, .Flags = {.Nonnegative = true}};
    static const TFieldInfo countInfo = {.Type = TFieldType::SFInt32, .Flags = {.Nonnegative = true}};
    TCapturedWarnings warnings;

    TSFFloat radius(radiusInfo);
    radius.Send(-2);
    EXPECT_EQ(radius.Value(), 2);
    EXPECT_THAT(warnings.Take(), ElementsAre("Setting float field radius to value < 0 (given: -2.00) is invalid"));

    TSFInt32 count(countInfo);
    // The negated INT32_MIN does not fit into 32 bits, so the result stops at INT32_MAX.
    count.SetValue(INT32_MIN);
    EXPECT_EQ(count.Value(), INT32_MAX);
}

TEST(FieldValues, WordsKeepTheirTextAndFallBackToTheDefault)
{
    // The default is given twice, as index 1 and as the last word, and both mean STEP.
    static const TFieldInfo info = {.Name = "mode",
                                    .Type = TFieldType::SFString,
                                    .DefaultNumbers = One,
                                    .DefaultTexts = std::span(Words).last(1),
                                    .Words = &WordTable};
    TCapturedWarnings warnings;
    TSFStringEnum mode(info);
    EXPECT_EQ(mode.Value(), "STEP");
    EXPECT_EQ(mode.EnumValue(), 1);

    // A word in the wrong case still matches and keeps its spelling, at the price of a warning.
    mode.Send("linear");
    EXPECT_EQ(mode.Value(), "linear");
    EXPECT_EQ(mode.EnumValue(), 0);
    EXPECT_THAT(warnings.Take(), ElementsAre("X3D: Field \"mode\" value should be uppercase, but is not: \"linear\""));

    // An unknown word gives the enum value of the default, here 1 for STEP.
    mode.SetValue("FOO");
    EXPECT_EQ(mode.EnumValue(), 1);
    EXPECT_THAT(warnings.Take(), ElementsAre("X3D: Unknown \"mode\" field value: \"FOO\""));

    // Sending by number writes the word as the table spells it, so no warning follows.
    mode.SendEnumValue(0);
    EXPECT_EQ(mode.Value(), "LINEAR");
    EXPECT_THAT(warnings.Take(), IsEmpty());
}

TEST(FieldValues, BitMask)
{
    static const TFieldInfo info = {.Type = TFieldType::SFBitMask, .DefaultNumbers = One, .Words = &WordTable};
    TSFBitMask mask(info);
    EXPECT_TRUE(mask.Flag(0));
    EXPECT_FALSE(mask.AreAllFlags(true));

    // The table has two words, so flags 0 and 1 together are all flags.
    mask.SetFlag(1, true);
    // Index 32 lies beyond a 32-bit mask: clearing it must leave the other flags as they are, and
    // reading it gives false.
    mask.SetFlag(32, false);
    EXPECT_TRUE(mask.AreAllFlags(true));
    EXPECT_FALSE(mask.Flag(32));
}

TEST(FieldValues, BadIndexesWarnOnlyAtFirstInEachValue)
{
    TCapturedWarnings warnings;
    const auto field = CreateField<TMFInt32>("index", false, {7});
    EXPECT_EQ(field->ItemSafe(0), 7);
    EXPECT_EQ(field->ItemSafe(-1), 0);
    // This index is just as bad, but the value has already had its one warning for the read at -1,
    // so nothing more is told.
    field->SetItemSafe(1, 5);
    EXPECT_THAT(warnings.Take(),
                ElementsAre("X3D: Invalid index -1 (should be less than count 1) for field index (type: MFInt32)"));

    // Wrong vertex indexes are counted apart from the bad item indexes above, and stop after ten
    // warnings for one value.
    for (int i = 0; i < 40; ++i)
        field->WarnWrongVertexIndex("IndexedFaceSet", 7, 3);
    ASSERT_THAT(warnings.Take(), SizeIs(10));

    // A new value may be as wrong: it is told of anew.
    field->SetValue({7, 8});
    EXPECT_EQ(field->ItemSafe(2), 0);
    field->WarnWrongVertexIndex("IndexedFaceSet", 7, 3);
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("Invalid index 2 (should be less than count 2)"),
                                             HasSubstr("Wrong vertex index in indexed node IndexedFaceSet")));
}

TEST(FieldValues, RotationAroundAZeroAxisWarns)
{
    TCapturedWarnings warnings;
    // A zero axis gives no direction to turn around, so the point comes back unchanged.
    EXPECT_EQ(TSFRotation({0, 0, 0, 1}).RotatedPoint({1, 2, 3}), TVector3(1, 2, 3));
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("(<not named field>) specifies rotation around zero vector")));
}

TEST(PixelColor, TakesTheLowBytes)
{
    uint8_t rgb[3];
    // The top byte 0x12 is dropped, and the rest is read from high to low: FF, 80, 00 gives 255,
    // 128, 0.
    DecodeX3DColor(0x12FF8000, rgb);
    EXPECT_THAT(rgb, ElementsAre(255, 128, 0));
}

} // namespace
} // namespace tarn
