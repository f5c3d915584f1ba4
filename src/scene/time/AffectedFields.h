#pragma once

#include <span>
#include <vector>

namespace tarn {

class TX3DField;
class TX3DRoute;

/// The fields that TimeSensors with "detectAffectedFields" drive through one interpolator, sequencer or trigger; each
/// once, in the order of the routes.
std::vector<TX3DField*> DetectAffectedFields(std::span<TX3DRoute* const> routes);

} // namespace tarn
