#pragma once

namespace tarn {

/// Video memory in kilobytes; 0 stands for what the driver does not tell.
struct TGLMemoryInfo {
    int DedicatedVideoMemory = 0;
    int TotalAvailableMemory = 0;
    int CurrentAvailableVideoMemory = 0;
    int VboFreeMemory = 0;
    int TextureFreeMemory = 0;
    int RenderbufferFreeMemory = 0;

    /// Asks the current context. Needs GLFeatures.
    void Refresh();

    /// True also when the amount is unknown.
    bool LessTextureMemoryThan(int requiredKilobytes) const;
};

} // namespace tarn
