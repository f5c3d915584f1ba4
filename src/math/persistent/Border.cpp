/*
 * Describes the five sizes of a TBorder as properties and carries out their changes. The setters
 * all go through Change, which stores a size that differs and then calls OnChange.
 */
#include "math/persistent/Border.h"

#include "base/component/Property.h"
#include "math/Vector.h"

namespace tarn {

const TComponentClass& TBorder::StaticClass()
{
    using T = TBorder;
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Top, &T::SetTop>("Top").WithDefault(0).Basic().Layout(),
        Property<&T::Right, &T::SetRight>("Right").WithDefault(0).Basic().Layout(),
        Property<&T::Bottom, &T::SetBottom>("Bottom").WithDefault(0).Basic().Layout(),
        Property<&T::Left, &T::SetLeft>("Left").WithDefault(0).Basic().Layout(),
        Property<&T::AllSides, &T::SetAllSides>("AllSides").WithDefault(0).Basic().Layout(),
    });
    return description;
}

void TBorder::Assign(const TBorder& source)
{
    // Using the setters calls this border's OnChange once for each size that differs, up to five
    // times, and the earlier calls see a mixture of old and new sizes.
    SetTop(source.FTop);
    SetRight(source.FRight);
    SetBottom(source.FBottom);
    SetLeft(source.FLeft);
    SetAllSides(source.FAllSides);
}

std::string TBorder::ToString() const
{
    return Vector4(TotalTop(), TotalRight(), TotalBottom(), TotalLeft()).ToString();
}

void TBorder::Change(float& size, float value)
{
    if (size == value)
        return;

    // Stored before the call, so that the handler reads the new size.
    size = value;
    if (OnChange)
        OnChange(*this);
}

} // namespace tarn
