/*
 * Publishes the four fonts as named properties and picks which of them serves a requested style.
 */
#include "fonts/FontFamily.h"

#include "base/component/Property.h"

namespace tarn {

const TComponentClass& TTarnFontFamily::StaticClass()
{
    using T = TTarnFontFamily;
    static const auto description = DescribeComponent<T, TTarnAbstractFont>({
        Property<&T::Regular, &T::SetRegular>("Regular").Basic(),
        Property<&T::Bold, &T::SetBold>("Bold").Basic(),
        Property<&T::Italic, &T::SetItalic>("Italic").Basic(),
        Property<&T::BoldItalic, &T::SetBoldItalic>("BoldItalic").Basic(),
    });
    return description;
}

// Falls through to the next nearest style: bold italic with just Regular and Italic set gives
// Italic. The result is null when it comes down to Regular and that is unset.
TTarnAbstractFont* TTarnFontFamily::SubFont(bool bold, bool italic) const
{
    if (bold && italic && BoldItalic())
        return BoldItalic();
    if (bold && Bold())
        return Bold();
    if (italic && Italic())
        return Italic();
    return Regular();
}

} // namespace tarn
