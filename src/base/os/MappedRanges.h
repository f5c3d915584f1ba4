#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarn {

// The address ranges of the live file mappings, kept where a handler of SIGBUS can search them. A page of a mapped
// file that is lost, because the file was cut or its disk failed, raises that signal on whichever thread touches it.
// The handler, installed with the first range, puts zero pages over the range from the lost page to its end, marks the
// range and returns, so that the reader goes on and its caller learns of the loss once it is done; a signal for any
// other address goes to the handler that was there before, or ends the program as it would have.

/// Takes a slot for the pages from `begin`, which starts a page, that hold `size` bytes; null where all slots are
/// taken, when the file is better read than mapped.
std::optional<size_t> AddMappedRange(const void* begin, size_t size);

/// Frees the slot. The range must not be touched from now on.
void RemoveMappedRange(size_t slot);

/// Whether a page of the range was lost and now reads as zeros.
bool MappedRangeFaulted(size_t slot);

/// The bytes of the live range that holds `byte`, as they were added; empty where `byte` lies in none.
std::string_view MappedRangeContaining(const void* byte);

} // namespace tarn
