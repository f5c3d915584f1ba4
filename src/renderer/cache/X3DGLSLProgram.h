#pragma once

#include "base/SaidOnce.h"
#include "renderer/shaders/X3DShaderProgram.h"

namespace tarn {

class TTarnRenderOptions;

/// The program of a shape or a screen effect: it binds the textures that shader nodes receive through their fields.
class TX3DGLSLProgram : public TX3DShaderProgram {
public:
    /// Prepares those of its textures that are not: they may be of a light in another scene, or have gone with
    /// another shape. Leaves the units below `boundTextureUnits` alone.
    void PrepareTextures(const TTarnRenderOptions& renderOptions, uint32_t boundTextureUnits) const;
    /// False when a texture could not be bound. The program can be used all the same.
    bool SetupUniforms(uint32_t& boundTextureUnits) override;

    /// Never 0, and never that of another program, not even of a freed one.
    uint64_t Serial() const { return FSerial; }
    /// Of the attribute "tarn_MultiTexCoord" of that unit; -1 when the program has none.
    int TexCoordLocation(size_t textureUnit);

private:
    static inline uint64_t FLastSerial = 0;

    uint64_t FSerial = ++FLastSerial;
    std::vector<int> FTexCoordLocations;
    /// Kept for its memory.
    std::vector<int32_t> FUnitList;
    TSaidOnce FNoFreeUnitWarningDone;
};

} // namespace tarn
