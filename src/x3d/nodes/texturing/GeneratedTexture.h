#pragma once

#include "x3d/graph/GeneratedTextureFunctionality.h"

namespace tarn {

/// Gives the role of a generated texture to a class with the field "update".
template <class TFields>
class TGeneratedTexture : public TFields, public TGeneratedTextureFunctionality {
public:
    TGeneratedTextureFunctionality* GenTexFunctionality() override { return this; }

    TTextureUpdate TextureUpdate() const override { return this->Update(); }
    void SetTextureUpdate(TTextureUpdate update) override { this->SetUpdate(update); }
};

} // namespace tarn
