#pragma once

#include <cstdint>

namespace tarn {

class TShapeTree;
class TX3DNode;

/// Gives each shape the shadow maps of the lights whose shadows it receives, or with `enable` off takes them away.
/// Such a light gets a map of the default size unless it has one, and projection values where its own are still zero.
///
/// Returns whether any shape receives a shadow. The model may be null.
bool ProcessShadowMapsReceivers(TX3DNode* model, TShapeTree& shapes, bool enable, uint32_t defaultShadowMapSize);

} // namespace tarn
