#pragma once

#include "math/Box.h"
#include "x3d/nodes/environmentalsensor/VisibilitySensorNodeFields.h"

namespace tarn {

class TVisibilitySensorNode : public TVisibilitySensorNodeFields {
public:
    /// In local coordinates. Empty, with a warning, for a negative size.
    TBox3D Box() const;
    /// For the renderer, which tells whether the box is in view. Only a change is sent.
    void SetIsActive(bool active, const TX3DTime& time);

private:
    bool FIsActive = false;
};

} // namespace tarn
