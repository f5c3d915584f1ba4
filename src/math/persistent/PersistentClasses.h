#pragma once

#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector.h"
#include "math/persistent/PersistentValue.h"

// The classes under whose names vectors, colours and rectangles appear in designs.

namespace tarn {

/// Publish X, Y, Z and W, as far as the vector has them.
class TTarnVector2Persistent : public TPersistentValue<TVector2> {
    TARN_COMPONENT
};

class TTarnVector3Persistent : public TPersistentValue<TVector3> {
    TARN_COMPONENT
};

class TTarnVector4Persistent : public TPersistentValue<TVector4> {
    TARN_COMPONENT
};

/// An axis, with the angle in radians in W.
class TTarnVector4RotationPersistent : public TTarnVector4Persistent {
    TARN_COMPONENT
};

/// Publish Red, Green, Blue and, if the colour has it, Alpha.
class TTarnColorRGBPersistent : public TPersistentValue<TTarnColorRGB> {
    TARN_COMPONENT
};

class TTarnColorPersistent : public TPersistentValue<TTarnColor> {
    TARN_COMPONENT
};

/// Publishes Left, Bottom, Width and Height.
class TFloatRectanglePersistent : public TPersistentValue<TFloatRectangle> {
    TARN_COMPONENT
};

class TTarnVector2PersistentSimple : public TPersistentSimple<TTarnVector2Persistent> {
    TARN_COMPONENT
};

class TTarnVector3PersistentSimple : public TPersistentSimple<TTarnVector3Persistent> {
    TARN_COMPONENT
};

class TTarnVector4PersistentSimple : public TPersistentSimple<TTarnVector4Persistent> {
    TARN_COMPONENT
};

class TTarnColorRGBPersistentSimple : public TPersistentSimple<TTarnColorRGBPersistent> {
    TARN_COMPONENT
};

class TTarnColorPersistentSimple : public TPersistentSimple<TTarnColorPersistent> {
    TARN_COMPONENT
};

} // namespace tarn
