/*
 * Registers the perspective settings as properties and stores them through the owning camera,
 * whose SetParameter reports a visible change only when a value differs.
 */
#include "transform/camera/Perspective.h"

#include "base/component/Property.h"
#include "transform/camera/Camera.h"

namespace tarn {

const TComponentClass& TTarnPerspective::StaticClass()
{
    using T = TTarnPerspective;
    // Each default repeats the initial value of its field, so the two must be changed together.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::FieldOfView, &T::SetFieldOfView>("FieldOfView").WithDefault(DefaultFieldOfView).Basic(),
        Property<&T::FieldOfViewAxis, &T::SetFieldOfViewAxis>("FieldOfViewAxis")
            .WithDefault(TFieldOfViewAxis::faSmallest)
            .Basic(),
    });
    return description;
}

void TTarnPerspective::SetFieldOfView(float angle)
{
    FCamera.SetParameter(FFieldOfView, angle);
}

void TTarnPerspective::SetFieldOfViewAxis(TFieldOfViewAxis axis)
{
    FCamera.SetParameter(FFieldOfViewAxis, axis);
}

} // namespace tarn
