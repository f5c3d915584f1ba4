#pragma once

#include "x3d/graph/Functionalities.h"

namespace tarn {

/// Gives the role of fog to a class that has the fields of Fog and a `TransformScale`.
template <class TNode, class TFields>
class TFogSource : public TFields, public TFogFunctionality {
public:
    TFogFunctionality* FogFunctionality() override { return this; }

    TFog Fog() const override
    {
        const TNode& node = static_cast<const TNode&>(*this);
        return {node.Color(),
                node.FogType(),
                node.VisibilityRange(),
                node.TransformScale(),
                node.Volumetric(),
                node.VolumetricDirection(),
                node.VolumetricVisibilityStart()};
    }
};

} // namespace tarn
