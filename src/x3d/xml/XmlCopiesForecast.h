#pragma once

#include "x3d/classic/CopiesForecast.h"

namespace tarn {

class TDOMElement;

/// The forecast of `ForecastCopies` for the <Scene> of a file in the XML encoding, told from its elements, whose
/// attributes are asked for without marking them read.
std::optional<TCopiesForecast> ForecastXmlCopies(TDOMElement scene);

} // namespace tarn
