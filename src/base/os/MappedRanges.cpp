#include "base/os/MappedRanges.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <utility>

namespace tarn {
namespace {

/// Far more than the readers that ever run at once; a file that finds no slot is read instead.
constexpr size_t SlotCount = 256;

/// One range, written under the registry's lock and read by the handler without it: the handler may have interrupted
/// any code, the holder of a lock included. Its version is odd while the range changes, so that a reader who sees the
/// same even version before and after has read one whole range.
struct TSlot {
    std::atomic<uint64_t> Version{0};
    std::atomic<uintptr_t> Begin{0};
    /// Zero for a free slot.
    std::atomic<size_t> Size{0};
    std::atomic<bool> Faulted{false};
};

struct TRegistry {
    std::array<TSlot, SlotCount> Slots;
    /// The slots from here on were never taken, so that a search ends early.
    std::atomic<size_t> Used{0};
    std::atomic<uintptr_t> PageSize{0};
    /// Held by those who change a slot, never by the handler.
    std::mutex Lock;
    bool Installed = false;
    /// Written once, before the handler is installed.
    struct sigaction Previous = {};
};

constinit TRegistry Registry;

static_assert(std::atomic<uintptr_t>::is_always_lock_free && std::atomic<uint64_t>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the signal handler reads the slots without a lock");

struct TRange {
    uintptr_t Begin = 0;
    size_t Size = 0;
};

TRange Read(const TSlot& slot)
{
    for (;;) {
        const uint64_t before = slot.Version.load(std::memory_order_acquire);
        // A writer holds the odd version for a few instructions only, on another thread: the handler's own thread was
        // touching a mapped page, not changing a slot.
        if (before % 2 != 0)
            continue;
        const TRange range{slot.Begin.load(std::memory_order_relaxed), slot.Size.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.Version.load(std::memory_order_relaxed) == before)
            return range;
    }
}

void Write(TSlot& slot, TRange range)
{
    slot.Version.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    slot.Begin.store(range.Begin, std::memory_order_relaxed);
    slot.Size.store(range.Size, std::memory_order_relaxed);
    slot.Faulted.store(false, std::memory_order_relaxed);
    slot.Version.fetch_add(1, std::memory_order_release);
}

/// Null where no live range holds the address.
TSlot* SlotHolding(uintptr_t address, TRange& range)
{
    const size_t used = Registry.Used.load(std::memory_order_acquire);
    for (size_t i = 0; i < used; ++i) {
        range = Read(Registry.Slots[i]);
        if (range.Begin <= address && address - range.Begin < range.Size)
            return &Registry.Slots[i];
    }
    return nullptr;
}

/// What would have happened to the signal without us.
void PassOn(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& previous = Registry.Previous;
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction)
            previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler == SIG_IGN && info->si_code <= 0)
        return;
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // The signal is held back until the handler returns, and then ends the program as it would have; a fault that is
    // not ours would only come again.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    TRange range;
    // A signal sent by a program (a code of zero or below) is not a fault, whatever address it names.
    TSlot* slot = info->si_code > 0 ? SlotHolding(address, range) : nullptr;
    if (slot) {
        // Zero pages from the lost one to the end of the range: a file that was cut has lost them all, and one fault
        // then stands for all of them. The reader may be reading any of them on another thread meanwhile, and sees
        // zeros or what it saw before, never a hole. mmap is a plain system call here, safe in a handler.
        const uintptr_t pageSize = Registry.PageSize.load(std::memory_order_relaxed);
        const uintptr_t first = address / pageSize * pageSize;
        const uintptr_t end = (range.Begin + range.Size + pageSize - 1) / pageSize * pageSize;
        slot->Faulted.store(true, std::memory_order_release);
        if (mmap(reinterpret_cast<void*>(first), end - first, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                 0) != MAP_FAILED) {
            errno = savedErrno;
            return;
        }
    }
    PassOn(signal, info, context);
    errno = savedErrno;
}

void InstallHandler()
{
    Registry.PageSize.store(uintptr_t(sysconf(_SC_PAGESIZE)), std::memory_order_relaxed);
    sigaction(SIGBUS, nullptr, &Registry.Previous);
    struct sigaction handler = {};
    handler.sa_sigaction = OnBusError;
    handler.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&handler.sa_mask);
    sigaction(SIGBUS, &handler, nullptr);
}

} // namespace

std::optional<size_t> AddMappedRange(const void* begin, size_t size)
{
    const std::lock_guard lock(Registry.Lock);
    if (!std::exchange(Registry.Installed, true))
        InstallHandler();

    const size_t used = Registry.Used.load(std::memory_order_relaxed);
    size_t free = 0;
    while (free < used && Registry.Slots[free].Size.load(std::memory_order_relaxed) != 0)
        ++free;
    if (free == SlotCount)
        return std::nullopt;
    Write(Registry.Slots[free], {reinterpret_cast<uintptr_t>(begin), size});
    if (free == used)
        Registry.Used.store(used + 1, std::memory_order_release);
    return free;
}

void RemoveMappedRange(size_t slot)
{
    const std::lock_guard lock(Registry.Lock);
    Write(Registry.Slots[slot], {});
}

bool MappedRangeFaulted(size_t slot)
{
    return Registry.Slots[slot].Faulted.load(std::memory_order_acquire);
}

std::string_view MappedRangeContaining(const void* byte)
{
    TRange range;
    if (!SlotHolding(reinterpret_cast<uintptr_t>(byte), range))
        return {};
    return {reinterpret_cast<const char*>(range.Begin), range.Size};
}

} // namespace tarn
