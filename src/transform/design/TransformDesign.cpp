/*
 * Loads another design file and hangs its tree below a transient container. A new Url leads
 * through ReloadUrl, which drops the old tree, to Load, which builds the next one; a design nested
 * in that file takes the same path one level deeper. FDesignOwner decides how long the loaded
 * components live, while FDesign only observes their root.
 */
#include "transform/design/TransformDesign.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "base/component/Design.h"
#include "base/component/Property.h"
#include "base/url/Uri.h"

namespace tarn {
namespace {

constexpr int MaxDesignDepth = 64;

/// How many designs are being loaded, one inside another.
int DesignDepth = 0;

} // namespace

TTarnTransform& TransformLoad(std::string_view url, TTarnComponent& owner)
{
    TTarnComponent& root = ComponentLoad(url, owner);
    if (auto* transform = dynamic_cast<TTarnTransform*>(&root))
        return *transform;
    throw EComponentError("The root of design \"{}\" is a {}, not a TTarnTransform", UriDisplay(url), root.ClassName());
}

const TComponentClass& TTarnTransformDesign::StaticClass()
{
    using T = TTarnTransformDesign;
    static const auto description = DescribeComponent<T, TTarnTransform>({
        Property<&T::Url, &T::SetUrl>("Url").Basic(),
        Property<&T::RevertUrl>("RevertUrl"),
    });
    return description;
}

TTarnTransformDesign::TTarnTransformDesign() : FContainer(Create<TTarnTransform>())
{
    FContainer.SetTransient();
    Add(FContainer);
}

void TTarnTransformDesign::SetUrl(std::string url)
{
    if (url == FUrl)
        return;
    // Stored before loading, so a Url that failed is kept. Setting it again returns early;
    // ReloadUrl tries it once more.
    FUrl = std::move(url);
    ReloadUrl();
}

void TTarnTransformDesign::ReloadUrl()
{
    FDesignOwner.reset();
    if (FUrl.empty())
        return;

    try {
        Load();
    } catch (const std::exception& error) {
        if (!TarnDesignMode())
            throw;
        WritelnWarning("TTarnTransformDesign", "Failed to load design \"{}\": {}", UriDisplay(FUrl), error.what());
    }
}

void TTarnTransformDesign::Load()
{
    // With 64 loads in progress the next one raises, which ends the recursion of a design that
    // contains itself. The scoped value restores the depth on exceptions too.
    if (DesignDepth == MaxDesignDepth)
        throw EMaximumTransformDesignDepth(
            "Exceeded maximum depth ({}) when loading TTarnTransformDesign within TTarnTransformDesign. It is possible "
            "that TTarnTransformDesign references its own design",
            MaxDesignDepth);
    const TScopedValue deeper(DesignDepth, DesignDepth + 1);

    // Until the last line the new tree belongs to this local owner, so an exception destroys what
    // was loaded so far and FDesignOwner stays empty.
    auto owner = std::make_unique<TTarnComponent>();
    FDesign = &TransformLoad(FUrl, *owner);
    FContainer.Add(*FDesign);
    FDesignOwner = std::move(owner);
}

TTarnComponent* TTarnTransformDesign::FindComponent(std::string_view name) const
{
    return FDesignOwner ? FDesignOwner->FindComponent(name) : nullptr;
}

} // namespace tarn
