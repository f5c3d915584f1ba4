#pragma once

#include "glbase/RenderEnums.h"
#include "x3d/nodes/shape/LinePropertiesNodeFields.h"

namespace tarn {

class TLinePropertiesNode : public TLinePropertiesNodeFields {
public:
    /// Solid for the numbers of "linetype" that we cannot draw.
    TLineType LineType() const;
    void SetLineType(TLineType type);
};

} // namespace tarn
