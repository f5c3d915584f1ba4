/*
 * Checks the order and number of calls that application events make, and that components handed
 * over for delayed freeing go at the end of an update. The recorder adds a letter for each call,
 * so that one string shows both order and count.
 */
#include "base/ApplicationProperties.h"

#include "base/component/Component.h"
#include "support/Errors.h"

namespace tarn {
namespace {

struct TRecorder {
    std::string Calls;

    // The letter is a template argument, so that each one gives a separate method to bind to the
    // same recorder.
    template <char Name>
    void Record()
    {
        Calls += Name;
    }
};

TEST(ApplicationProperties, AContextClosesInTheReverseOrderOfItsOpening)
{
    TTarnApplicationProperties application;
    TRecorder recorder;
    application.OnGLContextOpenObject.Add(Bind<&TRecorder::Record<'B'>>(&recorder));
    application.OnGLContextOpen.Add(Bind<&TRecorder::Record<'A'>>(&recorder));
    application.OnGLContextClose.Add(Bind<&TRecorder::Record<'a'>>(&recorder));
    application.OnGLContextCloseObject.Add(Bind<&TRecorder::Record<'b'>>(&recorder));
    // Closing runs a list backward: c was added after b and comes before it.
    application.OnGLContextCloseObject.Add(Bind<&TRecorder::Record<'c'>>(&recorder));

    application.GLContextOpen();
    EXPECT_TRUE(application.IsGLContextOpen());
    application.GLContextClose();
    EXPECT_EQ(recorder.Calls, "ABcba");
}

TEST(ApplicationProperties, FreeDelayedFreesEachComponentOnce)
{
    TTarnApplicationProperties application;
    TTarnComponent owner;
    auto& twice = owner.Create<TTarnComponent>();
    auto& freedEarly = owner.Create<TTarnComponent>();
    auto loose = std::make_unique<TTarnComponent>();
    const TObserver watch(loose.get());

    // The same component twice, one that is freed elsewhere before its turn, and one without an
    // owner, which the application takes over.
    application.FreeDelayed(twice);
    application.FreeDelayed(twice);
    application.FreeDelayed(freedEarly);
    application.FreeDelayed(std::move(loose));
    freedEarly.Free();
    EXPECT_TRUE(watch);

    application.UpdateEnd();
    EXPECT_FALSE(watch);
    EXPECT_TRUE(owner.Components().empty());
}

TEST(ApplicationProperties, DebugListenersRunOnceWheneverTheyAreAdded)
{
    TTarnApplicationProperties application;
    TRecorder recorder;
    application.AddInitializeDebugListener(Bind<&TRecorder::Record<'a'>>(&recorder));
    application.InitializeDebug();
    // The debug start is already over, so this listener runs as soon as it is added.
    application.AddInitializeDebugListener(Bind<&TRecorder::Record<'b'>>(&recorder));
    EXPECT_EQ(recorder.Calls, "ab");
    EXPECT_ERROR(application.InitializeRelease(), EError, "Cannot call InitializeRelease");
}

} // namespace
} // namespace tarn
