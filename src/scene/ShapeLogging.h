#pragma once

namespace tarn {

/// Logs the work that is done for each shape, such as the making of its normals and arrays.
inline bool LogShapeDetails = false;

} // namespace tarn
