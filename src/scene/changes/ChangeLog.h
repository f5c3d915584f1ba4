#pragma once

namespace tarn {

/// Whether scenes log each change of their graph, and what they redo because of it.
inline bool LogChanges = false;

} // namespace tarn
