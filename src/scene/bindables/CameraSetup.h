#pragma once

#include "scene/bindables/NavigationSettings.h"

#include <optional>

namespace tarn {

class TAbstractViewpointNode;
class TNavigationInfoNode;
struct TViewVectors;

// What the bound viewpoint and NavigationInfo mean for a camera and a navigation. Either node may be null.

/// The avatar's radius without a NavigationInfo that gives one, in world units, and the speed without a
/// NavigationInfo, in world units a second.
constexpr float DefaultAvatarRadius = 0.1f;
constexpr float RadiusToMoveSpeed = 20;
constexpr float DefaultMoveSpeed = DefaultAvatarRadius * RadiusToMoveSpeed;

/// Where the near plane stands, as a part of the avatar's radius, unless the viewpoint gives its own distance.
constexpr float RadiusToProjectionNear = 0.6f;

/// What the NavigationInfo's sizes, speed and visibility limit are multiplied by to be in world units: the size of the
/// scale of the bound viewpoint's transformation, 1 when none is bound.
float NavigationScale(const TAbstractViewpointNode* viewpoint);

/// The first of the NavigationInfo's avatar sizes, in world units, when it gives a positive one.
std::optional<float> AvatarRadius(const TAbstractViewpointNode* viewpoint, const TNavigationInfoNode* info);

/// Sets all of the camera but its view.
void SetProjectionFromNodes(TTarnCamera& camera, const TAbstractViewpointNode* viewpoint,
                            const TNavigationInfoNode* info);

/// Glides or jumps, as the NavigationInfo asks. True when the camera glides to a NavigationInfo's view, whose
/// transitionComplete is then for the caller to send once the camera is there; a jump sends it at once.
bool MoveCameraByTransition(TTarnCamera& camera, const TViewVectors& worldView, TNavigationInfoNode* info);

TNavigationSettings NavigationSettingsFromNodes(const TAbstractViewpointNode* viewpoint,
                                                const TNavigationInfoNode* info);

} // namespace tarn
