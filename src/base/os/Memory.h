#pragma once

#include <cstddef>

namespace tarn {

/// Asks the system to back a large block with huge pages, which makes touching it for the first time several times
/// cheaper. Only a hint; a small block is left alone.
void PreferHugePages(void* block, size_t size);

/// The same for the heap that small objects come from, as far as it has grown. Code that makes very many of them calls
/// this now and then, on the main thread.
void PreferHugePagesForHeap();

/// Gives the system back the whole pages that lie within the block; the bytes of the pages that it only partly covers
/// stay as they are. Pages of a read-only file mapping are read again from the file should they be touched; pages of
/// other memory read as zeros then.
void DiscardPagesWithin(const void* block, size_t size);

/// `reserve`, for a string or vector that may be very large and is about to be filled.
template <class TContainer>
void ReserveLarge(TContainer& container, size_t count)
{
    container.reserve(count);
    PreferHugePages(container.data(), container.capacity() * sizeof(typename TContainer::value_type));
}

} // namespace tarn
