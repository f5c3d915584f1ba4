/*
 * Describes the load and save options as components with named properties. Each description is a
 * local static, built at the first call and shared by later ones.
 */
#include "x3d/load/ModelOptions.h"

#include "base/component/Property.h"

namespace tarn {

const TComponentClass& TTarnSceneLoadOptions::StaticClass()
{
    using T = TTarnSceneLoadOptions;
    // The default repeats the field's initializer in the header, so the two must change together.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::GltfPhongMaterials>("GltfPhongMaterials").WithDefault(false),
    });
    return description;
}

const TComponentClass& TTarnSceneSaveOptions::StaticClass()
{
    using T = TTarnSceneSaveOptions;
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Generator>("Generator"),
        Property<&T::Source>("Source"),
        Property<&T::GltfJsonFormatted>("GltfJsonFormatted").WithDefault(false),
    });
    return description;
}

} // namespace tarn
