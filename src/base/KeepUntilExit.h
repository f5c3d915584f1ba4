#pragma once

#include <memory>

namespace tarn {

/// Whether this build looks for leaks when the process ends; it frees what the others leave to the system.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool CheckingLeaks = true;
#else
inline constexpr bool CheckingLeaks = false;
#endif

/// For what is no longer used when the process is about to end: the system takes back its memory, threads and
/// driver state at once, where freeing it piece by piece would take a good part of a short run. A build that checks
/// for leaks frees it at once, to find those.
template <class T>
void KeepUntilExit(std::unique_ptr<T> object)
{
    if constexpr (!CheckingLeaks)
        static_cast<void>(object.release());
}

} // namespace tarn
