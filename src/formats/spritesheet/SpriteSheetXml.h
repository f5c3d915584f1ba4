#pragma once

#include "base/xml/XMLDocument.h"

namespace tarn {

class TTarnSpriteSheet;

/// The engine's sprite-sheet XML of a sheet: its atlas and, for each animation with frames, their rectangles.
TXMLDocument SpriteSheetToXML(const TTarnSpriteSheet& sheet);

} // namespace tarn
