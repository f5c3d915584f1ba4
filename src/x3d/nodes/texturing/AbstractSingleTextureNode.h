/*
 * Decides the alpha channel for drawing: the node's own field comes first, and the loaded data
 * fills in otherwise.
 */
#pragma once

#include "x3d/nodes/texturing/AbstractSingleTextureNodeFields.h"

namespace tarn {

class TAbstractSingleTextureNode : public TAbstractSingleTextureNodeFields {
public:
    TAlphaChannel AlphaChannelFinal() const override
    {
        return ChosenAlphaChannel(AlphaChannel()).value_or(AlphaChannelData());
    }
};

} // namespace tarn
