/*
 * Makes OpenGL textures from images, videos and cube map sides, as well as empty ones to render
 * into, and shares them through a single table. Each public method describes what it wants as a
 * key and gives `Acquire` a callback that creates the texture, so the OpenGL work stays in the
 * callbacks. Textures with a URL are shared by equal keys, while the others get a serial number
 * that keeps them apart. The creation code works on whatever is bound to a texture target, so a
 * texture must stay bound until its last parameter is set.
 */
#include "renderer/cache/TextureCache.h"

#include "base/url/Uri.h"
#include "glbase/GLFeatures.h"
#include "glbase/textures/TextureMemoryProfiler.h"
#include "images/Image.h"

#include <epoxy/gl.h>

namespace tarn {

namespace {

constexpr TTextureFilter NearestFilter = {TMinificationFilter::minNearest, TMagnificationFilter::magNearest};

bool IsFloatImage(const TEncodedImage& image)
{
    using enum TEncodedImageClass;
    const auto imageClass = image.Class();
    return imageClass == GrayscaleFloat || imageClass == GrayscaleAlphaFloat || imageClass == RGBFloat ||
           imageClass == RGBAlphaFloat;
}

// `sampling` is a copy, so a filter replaced here does not reach the cache key, which keeps the
// filter that was asked for.
TGLTexture LoadImageTexture(const TEncodedImage& image, std::string_view url, TTextureSampling sampling,
                            const TCompositeImage* compositeForMipmaps)
{
    if (IsFloatImage(image) && !GLFeatures->TextureFloat) {
        WritelnWarning(FormatDot("Trying to prepare a float texture \"{}\" ({} x {}), but it is not supported by "
                                 "current renderer. Replacing with dummy 1x1 non-float texture.",
                                 UriDisplay(url), image.Width(), image.Height()));
        // The dummy is not a float image, so the recursion ends after one step. It gets no
        // composite, whose mipmaps would belong to the replaced image.
        TRGBImage dummy(1, 1);
        dummy.Clear(TVector4Byte{0, 0, 0, 255});
        return LoadImageTexture(dummy, url, sampling, nullptr);
    }

    if (IsFloatImage(image) && !GLFeatures->TextureFloatLinear && sampling.Filter != NearestFilter) {
        WritelnWarning(
            FormatDot("Trying to prepare a float texture \"{}\" ({} x {}) with non-nearest filtering, but it "
                      "is not supported by current renderer. Replacing with nearest filtering.",
                      UriDisplay(url), image.Width(), image.Height()));
        sampling.Filter = NearestFilter;
    }

    TGLTexture texture =
        LoadGLTexture(image, sampling.Filter, sampling.Wrap2D(), compositeForMipmaps, sampling.GUITexture);
    // Acts on the texture bound to the target, and so relies on `LoadGLTexture` leaving the new
    // one bound.
    TexParameterMaxAnisotropy(GL_TEXTURE_2D, sampling.Anisotropy);
    return texture;
}

TGLTexture CreateBoundTexture(GLenum target)
{
    TGLTexture texture = TGLTexture::Create();
    glBindTexture(target, texture);
    return texture;
}

// Allocates storage without uploading pixels, so the contents are undefined until something is
// rendered. The texture is left bound, which `Depth` needs for its comparison parameters.
TGLTexture CreateEmptySquare(uint32_t size, const TTextureSampling& sampling, GLint internalFormat, GLenum format,
                             GLenum type)
{
    TGLTexture texture = CreateBoundTexture(GL_TEXTURE_2D);
    SetTextureFilter(GL_TEXTURE_2D, sampling.Filter);
    SetTextureWrap(GL_TEXTURE_2D, sampling.Wrap2D());
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size, size, 0, format, type, nullptr);
    return texture;
}

} // namespace

// Kind, flipping and sampling are left out: keys that differ only in these share a hash and are
// told apart by `==`. Equal keys still hash equally, as a table needs.
size_t CacheKeyHash(const TTextureCacheKey& key)
{
    return std::hash<std::string>{}(key.Origin.FullUrl) + key.Serial;
}

std::string DescribeCacheEntry(const TTextureCacheKey& key, const TCachedTexture&)
{
    // Indexed by `TTextureCacheKind`, so the order must follow the enum: `Volume` is 3 and gives
    // "Texture3D". A kind added there needs a name here, or the lookup runs past the end.
    constexpr std::string_view Names[] = {"TextureImage", "TextureVideo",  "Cube map",
                                          "Texture3D",    "Depth texture", "Float texture"};
    return FormatDot("{} {}", Names[static_cast<size_t>(key.Kind)], key.Origin.FullUrl);
}

TTextureReference TTextureCache::Acquire(TTextureCacheKind kind, const TTextureOrigin& origin,
                                         const TTextureSampling& sampling, TFunctionRef<TCachedTexture()> make)
{
    // With a URL the serial is 0, so a later request with the same kind, origin and sampling finds
    // the entry. Without one it is a new number, from 1 up: two equal `Depth` requests get, say,
    // serials 1 and 2, and so two textures.
    return FTable.Acquire({kind, origin, sampling, origin.FullUrl.empty() ? ++FLastSerial : 0}, make);
}

// Neither the image nor the composite is part of the key. A URL must therefore stand for the same
// pixels for as long as its entry lives; an image whose pixels differ from those at the URL has to
// come without one.
TTextureReference TTextureCache::Image(const TEncodedImage& image, const TTextureOrigin& origin,
                                       const TTextureSampling& sampling, const TCompositeImage* compositeForMipmaps)
{
    return Acquire(TTextureCacheKind::Image, origin, sampling, [&] {
        return TCachedTexture{LoadImageTexture(image, origin.FullUrl, sampling, compositeForMipmaps)};
    });
}

TTextureReference TTextureCache::Video(const TVideo& video, const TTextureOrigin& origin,
                                       const TTextureSampling& sampling)
{
    return Acquire(TTextureCacheKind::Video, origin, sampling, [&] {
        // Fills `GLVideo` and leaves `GLName` empty. As the kind is in the key, an image with the
        // same URL cannot get this entry.
        return TCachedTexture{.GLVideo = std::make_unique<TGLVideo3D>(video, sampling.Filter, sampling.Anisotropy,
                                                                      sampling.Wrap2D(), sampling.GUITexture)};
    });
}

TTextureReference TTextureCache::CubeMap(const TCubeMapSideImages& sides, const TTextureSampling& sampling,
                                         const TCompositeImage* compositeForMipmaps)
{
    return Acquire(TTextureCacheKind::CubeMap, {}, sampling, [&] {
        TGLTexture texture = CreateBoundTexture(GL_TEXTURE_CUBE_MAP);
        // The wrap modes of `sampling` are ignored: clamping keeps filtering at the edge of a side
        // from reaching over to its opposite edge.
        SetTextureWrap(GL_TEXTURE_CUBE_MAP, TTextureWrap2D{GLFeatures->CLAMP_TO_EDGE, GLFeatures->CLAMP_TO_EDGE});

        // The filter is set only after loading, since the loader may report that mipmaps cannot be
        // used. A minification filter that still wanted them would leave the texture incomplete,
        // and it could not be sampled properly.
        TTextureFilter filter = sampling.Filter;
        if (glTextureCubeMap(texture, sides, compositeForMipmaps, filter.NeedsMipmaps()).DisableMipmaps)
            filter.DisableMipmaps();
        SetTextureFilter(GL_TEXTURE_CUBE_MAP, filter);
        TexParameterMaxAnisotropy(GL_TEXTURE_CUBE_MAP, sampling.Anisotropy);
        return TCachedTexture{std::move(texture)};
    });
}

TTextureReference TTextureCache::Texture3D(const TEncodedImage& image, const TTextureSampling& sampling,
                                           const TCompositeImage* compositeForMipmaps)
{
    // Checked ahead of `Acquire`, so an unsupported request leaves no entry and uses up no serial.
    if (!GLFeatures->Texture3D)
        throw EError("3D textures not supported by OpenGL(ES)");

    return Acquire(TTextureCacheKind::Volume, {}, sampling, [&] {
        TGLTexture texture = CreateBoundTexture(GL_TEXTURE_3D);
        glTextureImage3D(texture, image, sampling.Filter, compositeForMipmaps);
        SetTextureWrap(GL_TEXTURE_3D, sampling.Wrap);
        TexParameterMaxAnisotropy(GL_TEXTURE_3D, sampling.Anisotropy);
        return TCachedTexture{std::move(texture)};
    });
}

TTextureReference TTextureCache::Depth(uint32_t size, const TTextureSampling& sampling)
{
    return Acquire(TTextureCacheKind::Depth, {}, sampling, [&] {
        TGLTexture texture =
            CreateEmptySquare(size, sampling, GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE);
        // Counts one byte for each texel, 1048576 for a size of 1024; the driver itself chooses
        // the precision of an unsized depth format. Widening before the multiplication matters: in
        // 32 bits, 65536 squared would wrap to 0.
        TextureMemoryProfiler().Allocate(texture, "", "depth-byte", int64_t{size} * size, false, size, size, 1);

        // With comparison on, a shadow sampler gets the result of testing the reference depth
        // against the stored one, passing when it is less or equal. Otherwise the texture is still
        // returned, and yields plain depths.
        if (GLFeatures->TextureDepthCompare) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        } else {
            WritelnWarning("VRML/X3D",
                           "OpenGL doesn't support GL_ARB_shadow, we cannot set depth comparison for depth texture");
        }
        return TCachedTexture{std::move(texture)};
    });
}

TTextureReference TTextureCache::Float(uint32_t size, const TTextureSampling& sampling)
{
    return Acquire(TTextureCacheKind::Float, {}, sampling, [&] {
        TGLTexture texture = CreateEmptySquare(size, sampling, GL_RGB32F, GL_RGB, GL_FLOAT);
        // Three floats for each texel: 12 bytes, so 12582912 for a size of 1024.
        const int64_t bytes = int64_t{size} * size * sizeof(TVector3);
        TextureMemoryProfiler().Allocate(texture, "", "rgb-float", bytes, false, size, size, 1);
        return TCachedTexture{std::move(texture)};
    });
}

} // namespace tarn
