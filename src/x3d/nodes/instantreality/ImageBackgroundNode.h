#pragma once

#include "x3d/nodes/instantreality/ImageBackgroundNodeFields.h"

namespace tarn {

/// A flat picture that fills the viewport.
class TImageBackgroundNode : public TImageBackgroundNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return TImageBackgroundNodeFields::DirectEnumerateActive(visit) || VisitFields(visit, FdTexture);
    }
};

} // namespace tarn
