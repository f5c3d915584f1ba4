/*
 * Reads free and total video memory through two vendor extensions and judges from the figures
 * whether textures have room. The figures are as old as the last Refresh.
 */
#include "glbase/GLMemoryInfo.h"

#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"

#include <epoxy/gl.h>

namespace tarn {

void TGLMemoryInfo::Refresh()
{
    if (GLFeatures->HasExtension("GL_NVX_gpu_memory_info")) {
        DedicatedVideoMemory = glGetInteger(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX);
        TotalAvailableMemory = glGetInteger(GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX);
        CurrentAvailableVideoMemory = glGetInteger(GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX);
    }

    if (GLFeatures->HasExtension("GL_ATI_meminfo")) {
        TextureFreeMemory = glGetInteger(GL_TEXTURE_FREE_MEMORY_ATI);
        if (GLFeatures->VertexBufferObject)
            VboFreeMemory = glGetInteger(GL_VBO_FREE_MEMORY_ATI);
        if (GLFeatures->Framebuffer)
            RenderbufferFreeMemory = glGetInteger(GL_RENDERBUFFER_FREE_MEMORY_ATI);
    }
}

bool TGLMemoryInfo::LessTextureMemoryThan(int requiredKilobytes) const
{
    // The first extension's figure is preferred, and the other serves where it is 0.
    const int available = CurrentAvailableVideoMemory != 0 ? CurrentAvailableVideoMemory : TextureFreeMemory;
    // With 300000 available and 262144 required this is false; with both figures 0 it is true.
    return available == 0 || available < requiredKilobytes;
}

} // namespace tarn
