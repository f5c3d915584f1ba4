#pragma once

#include <cstdint>

namespace tarn {

class TX3DField;
enum class TX3DChange : uint8_t;

/// Whether scenes log each change of their graph, and what they redo because of it.
inline bool LogChanges = false;

/// The field must be a member of a node.
void LogFieldChange(const TX3DField& field, TX3DChange change);

} // namespace tarn
