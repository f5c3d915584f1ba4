#pragma once

#include "glbase/textures/GLVideo.h"
#include "glbase/textures/LoadTexture.h"
#include "renderer/cache/CacheTable.h"

#include <memory>
#include <string>

namespace tarn {

/// How a texture is sampled. A kind of texture ignores what does not apply to it.
struct TTextureSampling {
    TTextureFilter Filter = {};
    float Anisotropy = 1;
    TTextureWrap3D Wrap = {};
    bool GUITexture = false;

    TTextureWrap2D Wrap2D() const { return {Wrap[0], Wrap[1]}; }
    bool operator==(const TTextureSampling&) const = default;
};

/// Where the pixels of a texture came from. One without a URL is never shared.
struct TTextureOrigin {
    std::string FullUrl = {};
    bool FlipVertically = false;

    bool operator==(const TTextureOrigin&) const = default;
};

enum class TTextureCacheKind { Image, Video, CubeMap, Volume, Depth, Float };

struct TTextureCacheKey {
    TTextureCacheKind Kind;
    TTextureOrigin Origin;
    TTextureSampling Sampling;
    /// Tells apart the textures that have no URL.
    uint64_t Serial;

    bool operator==(const TTextureCacheKey&) const = default;
};

/// Has one of the two.
struct TCachedTexture {
    TGLTexture GLName = {};
    std::unique_ptr<TGLVideo3D> GLVideo = {};
};

size_t CacheKeyHash(const TTextureCacheKey& key);
std::string DescribeCacheEntry(const TTextureCacheKey& key, const TCachedTexture& texture);

using TTextureReference = TCacheTable<TTextureCacheKey, TCachedTexture>::TReference;

/// Makes the textures of OpenGL, one for each file and way of sampling it. All may raise ETextureLoadError.
class TTextureCache {
public:
    TTextureReference Image(const TEncodedImage& image, const TTextureOrigin& origin, const TTextureSampling& sampling,
                            const TCompositeImage* compositeForMipmaps);
    TTextureReference Video(const TVideo& video, const TTextureOrigin& origin, const TTextureSampling& sampling);
    TTextureReference CubeMap(const TCubeMapSideImages& sides, const TTextureSampling& sampling,
                              const TCompositeImage* compositeForMipmaps);
    TTextureReference Texture3D(const TEncodedImage& image, const TTextureSampling& sampling,
                                const TCompositeImage* compositeForMipmaps);

    /// These are squares without contents, to be rendered into.
    TTextureReference Depth(uint32_t size, const TTextureSampling& sampling);
    TTextureReference Float(uint32_t size, const TTextureSampling& sampling);

    size_t Count() const { return FTable.Count(); }

private:
    TTextureReference Acquire(TTextureCacheKind kind, const TTextureOrigin& origin, const TTextureSampling& sampling,
                              TFunctionRef<TCachedTexture()> make);

    TCacheTable<TTextureCacheKey, TCachedTexture> FTable;
    uint64_t FLastSerial = 0;
};

} // namespace tarn
