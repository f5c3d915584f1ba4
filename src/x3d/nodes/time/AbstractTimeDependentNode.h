/*
 * Puts the shared time-dependent behavior on top of the abstract node's fields, adding nothing
 * itself.
 */
#pragma once

#include "x3d/nodes/time/AbstractTimeDependentNodeFields.h"
#include "x3d/nodes/time/TimeDependentFunctionality.h"

namespace tarn {

class TAbstractTimeDependentNode : public TTimeDependentNode<TAbstractTimeDependentNodeFields> {};

} // namespace tarn
