#pragma once

#include "x3d/fields/Change.h"

namespace tarn {

class TTarnSceneCore;
class TX3DField;

/// Drops or redoes the least that this kind of change calls for. To be called in a change schedule.
void HandleFieldChange(TTarnSceneCore& scene, TX3DField& field, TX3DChange change);

} // namespace tarn
