#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tarn {

class TEncodedImage;

/// Logs every texture that is uploaded.
inline bool LogTextureUploads = false;

/// Knows which textures there are, and how much memory they take. Main thread only.
class TTextureMemoryProfiler {
public:
    /// Nothing is recorded until this is set.
    bool Enabled = false;

    /// Replaces what was known of the texture. The size is in bytes, mipmaps included.
    void Allocate(uint32_t textureId, std::string_view url, std::string_view imageFormat, int64_t size, bool mipmaps,
                  uint32_t width, uint32_t height, uint32_t depth);
    /// A TGLTexture calls this itself.
    void Deallocate(uint32_t textureId);

    /// Warns of the textures that are still here when the context closes.
    void CheckLeaks() const;

    /// The total, then a line for each texture, the largest first.
    std::string Summary() const;

    /// The bytes of all levels below the image itself.
    static int64_t MipmapsSize(const TEncodedImage& image);

private:
    struct TAllocatedTexture {
        std::string Url;
        std::string ImageFormat;
        int64_t Size;
        bool Mipmaps;
        uint32_t Width, Height, Depth;
    };

    std::map<uint32_t, TAllocatedTexture> FAllocatedTextures;
};

/// Lives until the process ends.
TTextureMemoryProfiler& TextureMemoryProfiler();

} // namespace tarn
