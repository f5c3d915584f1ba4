/*
 * Names the kinds of change that a field can report. A field keeps one kind, which
 * TX3DField::Changed hands to the scene with the field itself, and TX3DChanges holds several at
 * once. Values follow the order of listing, from 0 to 42.
 */
#pragma once

#include "base/EnumSet.h"

#include <cstdint>

namespace tarn {

/// What a change of a field affects. The scene decides what each kind invalidates.
enum class TX3DChange : uint8_t {
    // Not filtered out by TX3DField::Changed: the scene is called for this kind too.
    chNone,
    chVisibleGeometry,
    chVisibleNonGeometry,
    chRedisplay,
    chTransform,
    chCoordinate,
    chNormal,
    chTangent,
    chVisibleVRML1State,
    chGeometryVRML1State,
    chLightInstanceProperty,
    chLightLocationDirection,
    chLightForShadowVolumes,
    chSwitch2,
    chColorNode,
    chTextureCoordinate,
    chTextureTransform,
    chGeometry,
    chGeometryFontChanged,
    chEnvironmentalSensorBounds,
    chTimeStopStart,
    chViewpointVectors,
    chViewpointProjection,
    chTextureImage,
    chTextureRendererProperties,
    chTexturePropertiesNode,
    chShadowCasters,
    chGeneratedTextureUpdateNeeded,
    chFontStyle,
    chFontStyleFontChanged,
    chHeadLightOn,
    chClipPlane,
    chDragSensorEnabled,
    chNavigationInfo,
    chScreenEffectEnabled,
    chBackground,
    chEverything,
    chShadowMaps,
    chWireframe,
    chGroupChildren,
    chGroupChildrenAdd,
    chBBox,
    chShapeTreeVisible,
};

using TX3DChanges = TEnumSet<TX3DChange>;

} // namespace tarn
