/*
 * Checks the bookkeeping between components: names that are unique within an owner, text that
 * follows a name, lists that lose what is freed, and observers and notifications that outlast what
 * they refer to. Much of it frees components in the middle of other work, because that is where a
 * stale pointer would be left behind.
 */
#include "base/component/Component.h"

#include "base/component/ComponentNames.h"
#include "base/component/ComponentNotification.h"
#include "support/Errors.h"

namespace tarn {
namespace {

using testing::ElementsAre;

struct TCaptioned : TTarnComponent {
    std::string Caption;

    std::string GetInternalText() const override { return Caption; }
    void SetInternalText(const std::string& text) override { Caption = text; }
    void Hear(TTarnComponent& sender) { Caption += sender.Name(); }
};

TTarnComponent& CreateNamed(TTarnComponent& owner, std::string name)
{
    auto& component = owner.Create<TTarnComponent>();
    component.SetName(std::move(name));
    return component;
}

TEST(Component, NamesAreUniqueInTheOwnerIgnoringCase)
{
    TTarnComponent owner;
    TTarnComponent& first = CreateNamed(owner, "Component1");
    TTarnComponent& second = CreateNamed(owner, "Other");

    EXPECT_THROW(second.SetName("COMPONENT1"), EComponentError);
    EXPECT_THROW(second.SetName("1 a"), EComponentError);
    EXPECT_EQ(owner.FindComponent("other"), &second);
    // The class gives the stem "Component", and 1 is taken.
    EXPECT_EQ(ProposeComponentName(TTarnComponent::StaticClass(), owner), "Component2");

    first.Free();
    // A freed component gives its name back at once.
    second.SetName("Component1");
    EXPECT_ERROR(owner.FindRequiredComponent("Other"), EComponentNotFound, "Cannot find component named \"Other\"");
}

TEST(Component, NameStems)
{
    EXPECT_EQ(CleanComponentName("TTarnUserInterface"), "Group");
    // A name cannot begin with a digit. Here "2D" moves to the end, while below "Component" is put
    // in front.
    EXPECT_EQ(CleanComponentName("TTarn2DScene"), "Scene2D");
    EXPECT_EQ(CleanComponentName("T5Stars"), "Component5Stars");
}

TEST(Component, TheTextFollowsTheNameExceptWhileLoading)
{
    TTarnComponent owner;
    auto& label = owner.Create<TCaptioned>();
    label.SetName("Label1");
    // The text follows as long as it equals the old name, as it does here: both were "Label1".
    label.SetName("Title");
    EXPECT_EQ(label.Caption, "Title");

    // The caption still equals the name, so only the loading state keeps it from changing.
    owner.InternalLoading();
    label.SetName("Loaded");
    EXPECT_EQ(label.Caption, "Title");
}

TEST(Component, FreeingInAnyOrderKeepsTheOthers)
{
    TTarnComponent owner;
    TTarnComponent holder;
    std::vector<TTarnComponent*> all;
    for (int i = 0; i < 10; ++i) {
        all.push_back(&owner.Create<TTarnComponent>());
        // The holder lists the components without owning them, so freeing one has to clear it from
        // both lists.
        holder.AddNonVisualComponent(*all.back());
    }
    // Takes the first, the last and some from the middle. The two that stay must keep their order.
    for (const int i : {0, 9, 4, 1, 2, 8, 5, 6})
        all[i]->Free();

    EXPECT_THAT(owner.Components(), ElementsAre(all[3], all[7]));
    EXPECT_THAT(holder.NonVisualComponents(), ElementsAre(all[3], all[7]));
    EXPECT_THROW(holder.NonVisualComponent(2), EListError);
}

TEST(Observer, ClearsItselfAndItsHandlerMayFreeAnything)
{
    struct TWatcher {
        std::unique_ptr<TObserver<TTarnComponent>> Observer;
        TTarnComponent* Sibling;
        std::string Seen;

        void Freed(TTarnComponent& component)
        {
            Seen += component.Name();
            // Destroys the observer that is making this very call, so the caller may not use it
            // afterwards.
            Observer.reset();
            Sibling->Free();
        }
    };

    auto owner = std::make_unique<TTarnComponent>();
    TWatcher watcher{nullptr, &CreateNamed(*owner, "Sibling")};
    TTarnComponent& watched = CreateNamed(*owner, "Watched");
    // Copies must register with the component themselves, or they would still point to it after it
    // is gone.
    const std::vector<TObserver<TTarnComponent>> copies(3, TObserver(&watched));
    watcher.Observer = std::make_unique<TObserver<TTarnComponent>>(&watched, Bind<&TWatcher::Freed>(&watcher));

    owner.reset();
    EXPECT_EQ(watcher.Seen, "Watched");
    for (const auto& copy : copies)
        EXPECT_FALSE(copy);
}

TEST(ComponentNotification, ForgetsListenersThatAreGone)
{
    TTarnComponent sender;
    sender.SetName("S");
    TCaptioned staying, leaving;
    TTarnComponentNotification notification;
    {
        TCaptioned dying;
        // The ones that stay and leave are added twice. The call later reaches the first twice,
        // while a single removal takes out both entries of the other.
        for (TCaptioned* listener : {&leaving, &staying, &dying, &staying, &leaving})
            notification.AddNotification<&TCaptioned::Hear>(*listener);
    }
    notification.RemoveNotification<&TCaptioned::Hear>(leaving);

    notification.Notify(sender);
    EXPECT_EQ(staying.Caption, "SS");
    EXPECT_EQ(leaving.Caption, "");
}

} // namespace
} // namespace tarn
