/*
 * Checks that a listener list stays in order while the listeners it calls change it or destroy it.
 * Each listener adds its name to a string and then runs its action, so the string tells who was
 * called and when.
 */
#include "base/ListenerList.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarn {
namespace {

struct TListener {
    char Name;
    std::function<void()> Action;

    void Call(std::string& calls) const
    {
        calls += Name;
        if (Action)
            Action();
    }

    auto Delegate() const { return Bind<&TListener::Call>(this); }
};

using TList = TListenerList<std::string&>;

std::string Calls(TList& list)
{
    std::string calls;
    list.ExecuteAll(calls);
    return calls;
}

TEST(ListenerList, ChangesDuringACallSkipNobodyElse)
{
    TList list;
    TListener a{'a'}, b{'b'}, c{'c'}, d{'d'};
    // While a runs it removes itself and c and adds d. The first call gives "ab", as c is gone
    // before its turn and d waits for the next call.
    a.Action = [&] {
        list.Remove(a.Delegate());
        list.Remove(c.Delegate());
        list.Add(d.Delegate());
    };
    for (const TListener* listener : {&a, &b, &c})
        list.Add(listener->Delegate());

    EXPECT_EQ(Calls(list), "ab");
    EXPECT_EQ(Calls(list), "bd");

    std::string backward;
    list.ExecuteBackward(backward);
    EXPECT_EQ(backward, "db");
}

TEST(ListenerList, AListenerMayDestroyTheList)
{
    auto list = std::make_unique<TList>();
    // The list is destroyed while it is still calling a, so it must not touch its own members
    // afterwards, and b is not reached.
    const TListener a{'a', [&] { list.reset(); }}, b{'b'};
    list->Add(a.Delegate());
    list->Add(b.Delegate());
    EXPECT_EQ(Calls(*list), "a");
}

TEST(ListenerList, ALongListKeepsItsOrderAndRemovesTheFirstEqualEntry)
{
    // Filled before anything is bound, because growth moves the elements and a delegate is bound
    // to an address.
    std::vector<TListener> listeners;
    for (char name = 'a'; name <= 'z'; ++name)
        listeners.push_back({name});

    TList list;
    for (int round = 0; round < 2; ++round)
        for (const TListener& listener : listeners)
            list.Add(listener.Delegate());

    // Removes a to v twice, x once and w, y, z not at all. The x that goes is the one of the first
    // round.
    for (const TListener& listener : listeners)
        for (int i = 0; i < (listener.Name < 'w' ? 2 : listener.Name == 'x'); ++i)
            list.Remove(listener.Delegate());
    EXPECT_EQ(Calls(list), "wyzwxyz");
}

TEST(ListenerList, ASubscriptionEndsWithItsLastHolder)
{
    TList list;
    const TListener a{'a'};
    list.Add([](std::string& calls) { calls += 'f'; });

    TSubscription kept;
    kept = list.Subscribe(a.Delegate());
    EXPECT_EQ(Calls(list), "fa");
    // This was the last holder, so dropping it takes a off the list.
    kept = {};
    EXPECT_EQ(Calls(list), "f");
}

} // namespace
} // namespace tarn
