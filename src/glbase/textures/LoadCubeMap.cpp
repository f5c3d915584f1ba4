/*
 * Fills the six sides of the bound cube map from images that may differ in size and class. One
 * size and one class are settled for all sides first; then each uncompressed side is converted,
 * resized and uploaded as level 0, while compressed ones go up unchanged. Mipmaps come from the
 * composite, from OpenGL or from the CPU. The loaded bytes are summed along the way and reported
 * to the profiler at the end.
 */
#include "base/Log.h"
#include "base/MaybeOwned.h"
#include "glbase/GLUtils.h"
#include "glbase/textures/ImageGLFormat.h"
#include "glbase/textures/LoadTexture.h"
#include "glbase/textures/TextureContents.h"
#include "glbase/textures/TextureLevels.h"
#include "glbase/textures/TextureMemoryProfiler.h"
#include "glbase/textures/TextureSize.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace tarn {
namespace {

/// OpenGL samples a cube map as black unless its sides are equal squares.
uint32_t CommonSideSize(const TCubeMapSideImages& sides)
{
    uint32_t size = 0;
    // The largest dimension of any side wins: sides of 64 x 64 and 100 x 50 give 100, which is
    // then adjusted to a size allowed for cube maps.
    for (const TEncodedImage* side : sides)
        size = std::max({size, side->Width(), side->Height()});
    return ResizeToCubeMapTextureSize(size);
}

/// The sides must also be stored alike. This is the least class that loses nothing of any uncompressed one.
TTarnImageClass CommonSideClass(const TCubeMapSideImages& sides)
{
    bool colors = false, alpha = false, floats = false;
    for (const TEncodedImage* side : sides) {
        if (AsCompressed(*side))
            continue;

        const int components = ImageClassComponentsCount(side->Class());
        colors |= components >= 3;
        // Two and four components are the layouts with alpha. A byte side of gray with alpha next
        // to a float RGB side sets all three flags, which gives a float class of 3 + 1 = 4
        // components.
        alpha |= components % 2 == 0;
        floats |= FloatImageClasses.Contains(side->Class());
    }

    const int components = (colors ? 3 : 1) + alpha;
    return floats ? FloatImageClass(components) : ByteImageClass(components);
}

TMaybeOwned<const TEncodedImage> Widened(const TEncodedImage& side, TTarnImageClass imageClass)
{
    // A side that needs no change is borrowed, so the caller's image has to outlive the result.
    if (AsCompressed(side) || side.Class() == imageClass)
        return &side;
    return ConvertedTextureImage(static_cast<const TTarnImage&>(side), imageClass);
}

TMaybeOwned<const TTarnImage> Squared(const TTarnImage& image, uint32_t size)
{
    if (image.Width() == size && image.Height() == size)
        return &image;

    WritelnLog("Texture loading", "Resizing image for cube map texture from ({}, {}) to ({}, {})", image.Width(),
               image.Height(), size, size);
    return image.MakeResized(size, size);
}

int64_t glTextureCubeMapSide(TCubeMapSide side, const TEncodedImage& image, uint32_t level, uint32_t baseSize,
                             bool buildMipmaps)
{
    const uint32_t target = CubeMapSideTarget(side);
    if (const TGPUCompressedImage* compressed = AsCompressed(image)) {
        // A compressed side ends the load here when mipmaps are built on the CPU, whereas the
        // GenerateMipmap path in glTextureCubeMap only gives up the mipmaps.
        if (buildMipmaps)
            throw ECannotLoadCompressedTexture("Cannot create mipmaps on CPU for compressed images");
        return glCompressedTextureImage2D(target, level, *compressed);
    }

    // The size follows the level: with a base size of 256, an image for level 2 is resized to 64 x
    // 64.
    const auto square = Squared(static_cast<const TTarnImage&>(image), MipmapLevelSize(baseSize, level));
    return buildMipmaps ? TarnBuild2DMipmaps(target, *square) : TarnTexImage2D(target, level, *square);
}

int64_t LoadCompositeMipmaps(const TCompositeImage& composite, uint32_t baseSize)
{
    // The count includes level 0, which the sides themselves have filled, so the loop below starts
    // at 1.
    const uint32_t count = LimitMipmapLevels(GL_TEXTURE_CUBE_MAP, composite, baseSize);
    int64_t loadedSize = 0;
    for (int index = 0; index < CubeMapSidesCount; ++index) {
        const auto side = static_cast<TCubeMapSide>(index);
        for (uint32_t level = 1; level < count; ++level)
            loadedSize += glTextureCubeMapSide(side, composite.CubeMapImage(side, level), level, baseSize, false);
    }
    return loadedSize;
}

} // namespace

uint32_t CubeMapSideTarget(TCubeMapSide side)
{
    // OpenGL numbers the six side targets consecutively from positive X, so TCubeMapSide has to
    // keep the same order.
    return GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<uint32_t>(side);
}

TCubeMapUpload glTextureCubeMap(uint32_t texture, const TCubeMapSideImages& sides,
                                const TCompositeImage* compositeForMipmaps, bool mipmaps)
{
    // At most one of these three holds, and none when mipmaps are not wanted. The composite comes
    // first, then GenerateMipmap, then the CPU, which builds the levels during the upload of each
    // side.
    const bool fromComposite = mipmaps && HasMipmapsFromComposite(compositeForMipmaps, TCompositeType::ctCubeMap);
    const bool generate = mipmaps && !fromComposite && HasGenerateMipmap();
    const bool buildOnCpu = mipmaps && !fromComposite && !generate;

    const uint32_t size = CommonSideSize(sides);
    const TTarnImageClass imageClass = CommonSideClass(sides);
    int64_t loadedSize = 0;
    for (int index = 0; index < CubeMapSidesCount; ++index) {
        const auto side = Widened(*sides[index], imageClass);
        loadedSize += glTextureCubeMapSide(static_cast<TCubeMapSide>(index), *side, 0, size, buildOnCpu);
    }

    TCubeMapUpload upload;
    if (fromComposite) {
        loadedSize += LoadCompositeMipmaps(*compositeForMipmaps, size);
    } else if (generate && std::ranges::any_of(sides, [](const auto* side) { return AsCompressed(*side); })) {
        WritelnWarning("Cubemap is loaded from a GPU-compressed texture, without mipmaps. Disabling mipmaps usage, as "
                       "we cannot use GenerateMipmap on GPU-compressed cube map.");
        // Level 0 is loaded all the same. No filter is set here, so the caller must act on this
        // flag.
        upload.DisableMipmaps = true;
    } else if (generate) {
        // This has to wait for all six sides, because OpenGL generates mipmaps only for a complete
        // cube.
        GenerateMipmap(GL_TEXTURE_CUBE_MAP);
        for (const TEncodedImage* side : sides)
            loadedSize += TTextureMemoryProfiler::MipmapsSize(*side);
    }

    const TEncodedImage& first = *sides[0];
    TextureMemoryProfiler().Allocate(texture, first.Url(), FormatDot("cubemap-{}", first.ClassName()), loadedSize,
                                     mipmaps && !upload.DisableMipmaps, first.Width(), first.Height(), 1);
    return upload;
}

} // namespace tarn
