#pragma once

#include "base/SaidOnce.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarn {

class TAbstractPunctualLightNode;
class TShapeTree;
class TX3DNode;

/// The most shadow maps that a scene makes, each of which draws the scene again: as many as the lights one shape takes,
/// or more where the driver lets one shape receive more. None while no context has told what its driver allows.
std::optional<uint32_t> ShadowMapsBound();

/// What the set-up of shadow maps is given beside the shapes.
struct TShadowMapsSetUp {
    bool Enable = true;
    uint32_t DefaultShadowMapSize = 256;
    /// The first lights found that cast shadows get maps up to this; the others still light, without shadows.
    std::optional<uint32_t> Bound;
    /// Of the lights past the bound, by name: each is said once while this lives.
    TSaidOnceEach<std::string>* SaidPastTheBound = nullptr;
    /// Every light of the model that has a place, in the order of the graph, when the caller knows them; else the
    /// model is searched for those that cast shadows.
    const std::vector<TAbstractPunctualLightNode*>* Lights = nullptr;
    /// Gets the shadow maps made for lights that had none, which the lights hold.
    std::vector<TX3DNode*>* Made = nullptr;
};

/// Gives each shape the shadow maps of the lights whose shadows it receives, or with `Enable` off takes them away.
/// Such a light gets a map of the default size unless it has one, and projection values where its own are still zero.
///
/// Returns whether any shape receives a shadow. The model may be null.
bool ProcessShadowMapsReceivers(TX3DNode* model, TShapeTree& shapes, const TShadowMapsSetUp& setUp);

} // namespace tarn
