/*
 * Describes the classes that show a vector, colour or rectangle as a sub-component with one
 * property per number. NumberProperty makes each row from the accessors of TPersistentValue, which
 * read the whole value, change one number and write the whole value back. Each StaticClass builds
 * its description on the first call and returns the same one from then on. The strings are the
 * names under which the numbers are published, independent of the names of the fields.
 */
#include "math/persistent/PersistentClasses.h"

#include "base/component/Property.h"

namespace tarn {
namespace {

// Makes the row for one number of TValue, chosen at compile time by a pointer to the field. The
// getter, the setter and the test for saving are all instantiated for that same field, so they
// cannot disagree.
template <class TValue, auto Number>
TPropInfo NumberProperty(std::string_view name)
{
    using T = TPersistentValue<TValue>;
    // The default belongs to each wrapper, not to the class, so a test made at run time takes the
    // place of WithDefault. With a default of {1, 1, 1}, a scale of {1, 2, 1} stores only Y.
    return Property<&T::template Member<Number>, &T::template SetMember<Number>>(name)
        .template StoredIf<&T::template MemberIsStored<Number>>()
        .Basic()
        .Layout();
}

} // namespace

const TComponentClass& TTarnVector2Persistent::StaticClass()
{
    // TTarnComponent is named as the parent although the C++ base is TPersistentValue, a template
    // that has no description of its own.
    static const auto description = DescribeComponent<TTarnVector2Persistent, TTarnComponent>({
        NumberProperty<TVector2, &TVector2::X>("X"),
        NumberProperty<TVector2, &TVector2::Y>("Y"),
    });
    return description;
}

const TComponentClass& TTarnVector3Persistent::StaticClass()
{
    static const auto description = DescribeComponent<TTarnVector3Persistent, TTarnComponent>({
        NumberProperty<TVector3, &TVector3::X>("X"),
        NumberProperty<TVector3, &TVector3::Y>("Y"),
        NumberProperty<TVector3, &TVector3::Z>("Z"),
    });
    return description;
}

const TComponentClass& TTarnVector4Persistent::StaticClass()
{
    static const auto description = DescribeComponent<TTarnVector4Persistent, TTarnComponent>({
        NumberProperty<TVector4, &TVector4::X>("X"),
        NumberProperty<TVector4, &TVector4::Y>("Y"),
        NumberProperty<TVector4, &TVector4::Z>("Z"),
        NumberProperty<TVector4, &TVector4::W>("W"),
    });
    return description;
}

const TComponentClass& TTarnVector4RotationPersistent::StaticClass()
{
    // Has no rows to add: the axis and the angle are the X, Y, Z and W that TTarnVector4Persistent
    // describes.
    static const auto description = DescribeComponent<TTarnVector4RotationPersistent, TTarnVector4Persistent>();
    return description;
}

const TComponentClass& TTarnColorRGBPersistent::StaticClass()
{
    // The colour keeps its parts in X, Y and Z, and only these rows tie them to Red, Green and
    // Blue. Swapping two pointers would still compile but exchange the channels.
    static const auto description = DescribeComponent<TTarnColorRGBPersistent, TTarnComponent>({
        NumberProperty<TTarnColorRGB, &TTarnColorRGB::X>("Red"),
        NumberProperty<TTarnColorRGB, &TTarnColorRGB::Y>("Green"),
        NumberProperty<TTarnColorRGB, &TTarnColorRGB::Z>("Blue"),
    });
    return description;
}

const TComponentClass& TTarnColorPersistent::StaticClass()
{
    static const auto description = DescribeComponent<TTarnColorPersistent, TTarnComponent>({
        NumberProperty<TTarnColor, &TTarnColor::X>("Red"),
        NumberProperty<TTarnColor, &TTarnColor::Y>("Green"),
        NumberProperty<TTarnColor, &TTarnColor::Z>("Blue"),
        NumberProperty<TTarnColor, &TTarnColor::W>("Alpha"),
    });
    return description;
}

const TComponentClass& TFloatRectanglePersistent::StaticClass()
{
    static const auto description = DescribeComponent<TFloatRectanglePersistent, TTarnComponent>({
        NumberProperty<TFloatRectangle, &TFloatRectangle::Left>("Left"),
        NumberProperty<TFloatRectangle, &TFloatRectangle::Bottom>("Bottom"),
        NumberProperty<TFloatRectangle, &TFloatRectangle::Width>("Width"),
        NumberProperty<TFloatRectangle, &TFloatRectangle::Height>("Height"),
    });
    return description;
}

const TComponentClass& TTarnVector2PersistentSimple::StaticClass()
{
    // The C++ base, TPersistentSimple, has no description, so the parent is the class that it
    // wraps. The two must name the same class here and in the header. The same holds for the other
    // Simple classes below.
    static const auto description = DescribeComponent<TTarnVector2PersistentSimple, TTarnVector2Persistent>();
    return description;
}

const TComponentClass& TTarnVector3PersistentSimple::StaticClass()
{
    static const auto description = DescribeComponent<TTarnVector3PersistentSimple, TTarnVector3Persistent>();
    return description;
}

const TComponentClass& TTarnVector4PersistentSimple::StaticClass()
{
    static const auto description = DescribeComponent<TTarnVector4PersistentSimple, TTarnVector4Persistent>();
    return description;
}

const TComponentClass& TTarnColorRGBPersistentSimple::StaticClass()
{
    static const auto description = DescribeComponent<TTarnColorRGBPersistentSimple, TTarnColorRGBPersistent>();
    return description;
}

const TComponentClass& TTarnColorPersistentSimple::StaticClass()
{
    static const auto description = DescribeComponent<TTarnColorPersistentSimple, TTarnColorPersistent>();
    return description;
}

} // namespace tarn
