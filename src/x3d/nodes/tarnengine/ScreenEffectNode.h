#pragma once

#include "x3d/graph/RendererResource.h"
#include "x3d/nodes/tarnengine/ScreenEffectNodeFields.h"

namespace tarn {

/// A shader that is run over the rendered picture. Its renderer resource is the linked program.
class TScreenEffectNode : public TScreenEffectNodeFields, public TRendererResourceOwner {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdShaders); }
};

} // namespace tarn
