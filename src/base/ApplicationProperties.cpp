/*
 * Holds the state that the whole application shares, in the one instance that
 * ApplicationProperties() returns. The window layer's calls become calls of listener lists, with
 * the flag for the GL context kept in step. Components given to FreeDelayed wait in a queue that
 * Update and UpdateEnd empty, so code that is still running inside a component can ask for its
 * end.
 */
#include "base/ApplicationProperties.h"

#include "base/Errors.h"
#include "base/Immortal.h"
#include "base/WebAddresses.h"
#include "base/component/Component.h"
#include "base/os/Console.h"
#include "base/os/Platform.h"
#include "base/text/Paths.h"

namespace tarn {

std::string InternalTarnDesignData;

// Defined here so that the header needs no more than a declaration of TTarnComponent. The queue
// observes and does not own: an entry turns null when its component goes earlier.
struct TTarnApplicationProperties::TPendingFree {
    std::vector<TObserver<TTarnComponent>> Queue;
    /// Owns the queued components that have no other owner.
    TTarnComponent Keeper;
};

TTarnApplicationProperties::TTarnApplicationProperties() : FPendingFree(std::make_unique<TPendingFree>()) {}

// Must stand where TPendingFree is complete, or the unique_ptr could not delete it.
TTarnApplicationProperties::~TTarnApplicationProperties() = default;

std::string TTarnApplicationProperties::ApplicationName() const
{
    return FApplicationName.empty() ? std::string(ExtractOnlyFilename(ExeNameFromGetModule())) : FApplicationName;
}

std::string TTarnApplicationProperties::Description() const
{
    return FormatDot("{} version {}.\n"
                     "Using Tarn Game Engine ( {} ) version {}.\n"
                     "Compiled with {}.\n"
                     "Platform: {}.",
                     ApplicationName(), Version, EngineWebAddress, TarnEngineVersion, SCompilerDescription(),
                     SPlatformDescription());
}

void TTarnApplicationProperties::WriteWarningOnConsole(std::string_view category, std::string_view message)
{
    WarningWrite(
        FormatDot("{}: Warning: {}{}{}", tarn::ApplicationName(), category, category.empty() ? "" : ": ", message));
}

void TTarnApplicationProperties::GLContextEarlyOpen()
{
    // Set before the listeners run, so that they already find IsGLContextOpen() true.
    FIsGLContextOpen = true;
    OnGLContextEarlyOpen.ExecuteAll();
}

void TTarnApplicationProperties::GLContextOpen()
{
    FIsGLContextOpen = true;
    OnGLContextOpen.ExecuteAll();
    OnGLContextOpenObject.ExecuteAll();
}

void TTarnApplicationProperties::GLContextClose()
{
    OnGLContextCloseObject.ExecuteBackward();
    OnGLContextClose.ExecuteBackward();
    // Cleared last, since the listeners above still release their resources in an open context.
    FIsGLContextOpen = false;
}

void TTarnApplicationProperties::Update()
{
    // What a listener of OnUpdate queues is therefore freed by UpdateEnd, not in the middle of the
    // list.
    DoPendingFree();
    OnUpdate.ExecuteAll();
}

void TTarnApplicationProperties::UpdateEnd()
{
    DoPendingFree();
}

void TTarnApplicationProperties::FreeDelayed(TTarnComponent& component)
{
    FPendingFree->Queue.emplace_back(&component);
}

void TTarnApplicationProperties::FreeDelayed(std::unique_ptr<TTarnComponent> component)
{
    // Keeper collects components from unrelated places, so each gives up its name first and no two
    // can clash there.
    component->SetName("");
    FreeDelayed(FPendingFree->Keeper.Adopt(std::move(component)));
}

void TTarnApplicationProperties::DoPendingFree()
{
    // A destructor may free, or queue, other components.
    auto& queue = FPendingFree->Queue;
    // The entry leaves the queue before Free, because a destructor may add to the vector and move
    // its items. The last one queued goes first: with A and B waiting, B is freed, then a C that
    // B's destructor queued, then A.
    while (!queue.empty()) {
        TTarnComponent* component = queue.back();
        queue.pop_back();
        if (component)
            component->Free();
    }
}

void TTarnApplicationProperties::InitializeDebug()
{
    if (FInitializedDebug || FInitializedRelease)
        throw EError("Cannot call InitializeDebug after InitializeRelease or InitializeDebug was already called");
    // Set before the listeners run, so one that is added by another listener is called at once
    // instead of joining a list that is being executed.
    FInitializedDebug = true;
    FOnInitializeDebug.ExecuteAll();
}

void TTarnApplicationProperties::InitializeRelease()
{
    if (FInitializedDebug || FInitializedRelease)
        throw EError("Cannot call InitializeRelease after InitializeDebug or InitializeRelease was already called");
    // Listeners for debug are not called on this path, and later ones are stored without ever
    // being called, since InitializeDebug now raises.
    FInitializedRelease = true;
}

void TTarnApplicationProperties::AddInitializeDebugListener(TSimpleNotifyEvent listener)
{
    if (FInitializedDebug)
        listener();
    else
        FOnInitializeDebug.Add(listener);
}

TTarnApplicationProperties& ApplicationProperties()
{
    return Immortal<TTarnApplicationProperties>();
}

std::string ApplicationName()
{
    return ApplicationProperties().ApplicationName();
}

std::string GetAppConfigDir(bool global)
{
    const std::string base = SystemConfigDirectory(global);
    // Without a system directory the program's own is used, with neither vendor nor application
    // name added.
    if (base.empty())
        return std::string(ExtractFilePath(ExeNameFromGetModule()));

    const std::string& vendor = ApplicationProperties().VendorName;
    // The base must end with "/" already: "base/", the vendor "studio" and the application "game"
    // give "base/studio/game/".
    return base + (vendor.empty() ? "" : vendor + '/') + ApplicationName() + '/';
}

} // namespace tarn
