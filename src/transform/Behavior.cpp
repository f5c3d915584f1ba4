/*
 * Ties a behavior to its parent transform and undoes the tie when the behavior is destroyed. The
 * observer on itself calls LeaveParent, which goes through the parent so that its list and
 * listeners are kept in step.
 */
#include "transform/Behavior.h"

#include "base/component/Property.h"
#include "transform/Transform.h"

namespace tarn {

const TComponentClass& TTarnBehavior::StaticClass()
{
    static const auto description = DescribeComponent<TTarnBehavior, TTarnComponent>();
    return description;
}

TTarnBehavior::TTarnBehavior() : FSelf(this, Bind<&TTarnBehavior::LeaveParent>(this)) {}

TTarnBehavior::~TTarnBehavior()
{
    BeginDestruction();
}

TTarnAbstractRootTransform* TTarnBehavior::World() const
{
    return FParent ? FParent->World() : nullptr;
}

std::optional<std::string> TTarnBehavior::RefuseSecond(const TComponentClass& behaviorClass,
                                                       const TTarnTransform& newParent) const
{
    // The behavior itself is skipped, so it does not stand in its own way. Subclasses of the given
    // class count as well.
    for (const TTarnBehavior* other : newParent.Behaviors())
        if (other != this && other->Class().InheritsFrom(behaviorClass))
            return FormatDot("Only one {} behavior can be added to a given TTarnTransform", behaviorClass.Name());
    return std::nullopt;
}

void TTarnBehavior::LeaveParent(TTarnComponent&)
{
    if (FParent)
        FParent->RemoveBehavior(*this);
}

} // namespace tarn
