#pragma once

#include "scene/bindables/NavigationSettings.h"

namespace tarn {

class TAbstractViewpointNode;
class TNavigationInfoNode;
struct TViewVectors;

// What the bound viewpoint and NavigationInfo mean for a camera and a navigation. Either node may be null.

/// Sets all of the camera but its view.
void SetProjectionFromNodes(TTarnCamera& camera, const TAbstractViewpointNode* viewpoint,
                            const TNavigationInfoNode* info);

/// Glides or jumps, as the NavigationInfo asks.
void MoveCameraByTransition(TTarnCamera& camera, const TViewVectors& worldView, TNavigationInfoNode* info);

TNavigationSettings NavigationSettingsFromNodes(const TAbstractViewpointNode* viewpoint,
                                                const TNavigationInfoNode* info);

} // namespace tarn
