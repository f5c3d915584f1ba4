#pragma once

#include "x3d/graph/GeneratedTextureFunctionality.h"
#include "x3d/nodes/cubemaptexturing/GeneratedCubeMapTextureNodeFields.h"

namespace tarn {

/// The surroundings of its shape, as the renderer captures them.
class TGeneratedCubeMapTextureNode : public TGeneratedCubeMapTextureNodeFields, public TGeneratedTextureFunctionality {
public:
    TGeneratedTextureFunctionality* GenTexFunctionality() override { return this; }

    TTextureUpdate TextureUpdate() const override { return Update(); }
    void SetTextureUpdate(TTextureUpdate update) override { SetUpdate(update); }
};

} // namespace tarn
