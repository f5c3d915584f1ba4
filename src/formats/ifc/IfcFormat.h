#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// ifcJSON, read as its structure and geometry, and written as the triangles of a graph. Registers the format and
/// the MIME type of its extension.
void RegisterIfcJsonFormat();

} // namespace tarn
