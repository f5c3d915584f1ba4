#pragma once

#include "images/ImageClass.h"
#include "images/cache/VideosCache.h"

namespace tarn {

class TCompositeImage;
class TEncodedImage;

constexpr TImageClasses TextureLoadImageClasses = UncompressedImageClasses + TEncodedImageClass::GPUCompressed;

inline bool TexturesCacheLogging = false;

/// Owns what the file of a texture holds: one image, or the composite of a DDS or KTX file.
class TTextureImage {
public:
    explicit TTextureImage(std::unique_ptr<TEncodedImage> image);
    explicit TTextureImage(std::unique_ptr<TCompositeImage> composite);
    TTextureImage(TTextureImage&&) noexcept;
    ~TTextureImage();

    /// Of a composite, the first.
    TEncodedImage& Image() const;
    /// May be null.
    TCompositeImage* Composite() const { return FComposite.get(); }

private:
    std::unique_ptr<TEncodedImage> FImage;
    std::unique_ptr<TCompositeImage> FComposite;
};

TTextureImage LoadTextureImage(std::string_view url, TLoadImageOptions loadOptions = {});

/// Raises what `LoadTextureImage` raises when the URL cannot be opened, and decodes nothing. A data URL is taken as
/// it is.
void OpenTextureFile(std::string_view url);

/// The colour components, 1 to 4, of the image that `LoadTextureImage` gives for the URL: told by the header of its
/// file where the format allows, else by loading it. None when it cannot be loaded.
std::optional<int> TextureImageComponents(std::string_view url);

/// One counted reference to a texture that the cache owns. Others share the images, so they are not to be changed.
struct TTextureReference {
    TEncodedImage* Image = nullptr;
    /// Null unless the file is a DDS or KTX one; then `Image` is its first image.
    TCompositeImage* Composite = nullptr;
    TAlphaChannel AlphaChannel = TAlphaChannel::acNone;
};

/// Shares the images of textures as well as videos.
class TTexturesVideosCache : public TVideosCache {
public:
    /// Loads the texture if nobody holds it yet; when that raises, nothing is cached.
    TTextureReference TextureImage_IncReference(std::string_view url, TLoadImageOptions loadOptions = {});
    /// Clears `reference`. The last one frees the images.
    void TextureImage_DecReference(TTextureReference& reference);

    bool Empty() const override { return TVideosCache::Empty() && FTextures.IsEmpty(); }

private:
    struct TCachedTexture {
        TTextureImage Images;
        TTextureReference Reference;
    };

    TReferenceTable<TCachedTexture> FTextures;
};

/// The cache of the whole program, which the X3D layer provides.
inline TTexturesVideosCache* TextureCache = nullptr;

} // namespace tarn
