/*
 * Keeps callbacks as keys in a vector whose places stay put while a walk is under way: a removal
 * blanks its entry, and Pack closes the blanks later. The walks under way form a stack, linked
 * through FOuter from the list's FWalk, by which a dying list tells them that it is gone. Long
 * lists are searched through a hash index that is built on demand and dropped when entries move.
 */
#include "base/ListenerList.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace tarn {
namespace {

constexpr size_t NotFound = SIZE_MAX;
/// Up to this length, searching the entries is faster than hashing.
constexpr size_t ShortListSize = 16;

struct TKeyHash {
    size_t operator()(const TDelegateKey& key) const
    {
        return reinterpret_cast<uintptr_t>(key.Object) * 31 + reinterpret_cast<uintptr_t>(key.Function);
    }
};

} // namespace

struct TListenerListBase::TIndex {
    std::unordered_multimap<TDelegateKey, size_t, TKeyHash> Places;

    // Equal keys can stand at several places, and the map keeps them in no useful order, so the
    // lowest place is sought: the listener added first.
    auto First(TDelegateKey key)
    {
        const auto [begin, end] = Places.equal_range(key);
        if (begin == end)
            return Places.end();
        return std::min_element(begin, end, [](const auto& a, const auto& b) { return a.second < b.second; });
    }
};

TListenerListBase::TListenerListBase() = default;

TListenerListBase::~TListenerListBase()
{
    for (TWalk* walk = FWalk; walk; walk = walk->FOuter)
        walk->FList = nullptr;
}

void TListenerListBase::Clear()
{
    // Blanked rather than erased, as a walk under way still indexes these entries; Pack empties
    // the vector if there is none.
    std::fill(FEntries.begin(), FEntries.end(), TDelegateKey());
    FHoles = FEntries.size();
    FIndex.reset();
    Pack();
}

void TListenerListBase::AddKey(TDelegateKey key)
{
    if (!key.Function)
        return;
    if (FIndex)
        FIndex->Places.emplace(key, FEntries.size());
    FEntries.push_back(key);
}

void TListenerListBase::RemoveKey(TDelegateKey key)
{
    const size_t place = Find(key);
    if (place == NotFound)
        return;

    // An index exists only while the list is longer than ShortListSize, so Find has just used it,
    // and First gives the same place again.
    if (FIndex)
        FIndex->Places.erase(FIndex->First(key));
    FEntries[place] = {};
    ++FHoles;
    Pack();
}

bool TListenerListBase::ContainsKey(TDelegateKey key) const
{
    return Find(key) != NotFound;
}

size_t TListenerListBase::Find(TDelegateKey key) const
{
    if (!key.Function)
        return NotFound;

    if (FEntries.size() <= ShortListSize) {
        const auto found = std::find(FEntries.begin(), FEntries.end(), key);
        return found == FEntries.end() ? NotFound : found - FEntries.begin();
    }

    if (!FIndex) {
        FIndex = std::make_unique<TIndex>();
        for (size_t place = 0; place < FEntries.size(); ++place)
            if (FEntries[place].Function)
                FIndex->Places.emplace(FEntries[place], place);
    }
    const auto found = FIndex->First(key);
    return found == FIndex->Places.end() ? NotFound : found->second;
}

void TListenerListBase::Pack()
{
    // Of 10 entries, 5 holes stay and the sixth closes them all, so the cost of moving entries is
    // spread over many removals.
    if (FWalk || FHoles * 2 <= FEntries.size())
        return;
    std::erase(FEntries, TDelegateKey());
    FHoles = 0;
    FIndex.reset();
}

// The end is fixed here, so listeners added during the walk lie beyond it and are not reached.
TListenerListBase::TWalk::TWalk(TListenerListBase& list, bool backward)
    : FList(&list), FOuter(std::exchange(list.FWalk, this)), FEnd(list.FEntries.size()), FBackward(backward)
{}

TListenerListBase::TWalk::~TWalk()
{
    if (!FList)
        return;
    // Walks must end in the reverse order of their start. Pack then does what was put off while
    // they ran.
    FList->FWalk = FOuter;
    FList->Pack();
}

TDelegateKey TListenerListBase::TWalk::Next()
{
    // FList is tested anew for each entry, because the listener called last may have destroyed the
    // list.
    while (FList && FBegin < FEnd)
        if (const TDelegateKey key = FList->FEntries[FBackward ? --FEnd : FBegin++]; key.Function)
            return key;
    return {};
}

TSubscription::TSubscription(TListenerListBase& list, TDelegateKey key) : FList(&list), FKey(key)
{
    list.AddKey(key);
}

TSubscription::TSubscription(TSubscription&& other) noexcept
    : FList(std::exchange(other.FList, nullptr)), FKey(other.FKey)
{}

// The parameter takes the old subscription in the swap, and its destructor removes the old
// listener.
TSubscription& TSubscription::operator=(TSubscription other) noexcept
{
    std::swap(FList, other.FList);
    std::swap(FKey, other.FKey);
    return *this;
}

TSubscription::~TSubscription()
{
    if (FList)
        FList->RemoveKey(FKey);
}

} // namespace tarn
