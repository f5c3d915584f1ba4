#pragma once

#include <cstdint>

namespace tarn {

struct TSkinGpuLimits {
    bool Shaders = false;
    uint32_t MaxVertexUniformComponents = 0;
    uint32_t MaxJointsInUniforms = 0;
    uint32_t MaxJointsInTexture = 0;
    bool TextureFloat = false;
};

/// The renderer fills this whenever a context opens. Until then all skinning is done on the CPU.
inline TSkinGpuLimits SkinGpuLimits;

} // namespace tarn
