/*
 * Uploads an image as a 2D texture with its mipmaps, filter and wrap. LoadGLGeneratedTexture
 * chooses the base image, resizes it if needed and takes one of three ways: levels from the
 * composite, generated levels, or the base alone. Each way returns the bytes loaded, for the
 * profiler. The filter is a local copy that may lose its mipmaps on the way, so it is applied and
 * reported after loading.
 */
#include "base/Log.h"
#include "base/MaybeOwned.h"
#include "glbase/GLUtils.h"
#include "glbase/textures/ImageGLFormat.h"
#include "glbase/textures/LoadTexture.h"
#include "glbase/textures/TextureLevels.h"
#include "glbase/textures/TextureMemoryProfiler.h"
#include "glbase/textures/TextureSize.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

TMaybeOwned<const TEncodedImage> RightSized(const TEncodedImage& image, TTextureSizing sizing)
{
    // Compressed images keep their size whatever the sizing asks for. An image returned as it is
    // stays borrowed and has to outlive the result.
    if (AsCompressed(image) || IsTextureSized(image, sizing))
        return &image;
    return ResizeToTextureSize(static_cast<const TTarnImage&>(image), sizing);
}

/// The size of a level follows from that of the base, whatever the size of the image that is given for it.
int64_t LoadLevel(uint32_t level, const TEncodedImage& image, const TEncodedImage& base)
{
    if (const TGPUCompressedImage* compressed = AsCompressed(image))
        return glCompressedTextureImage2D(GL_TEXTURE_2D, level, *compressed);
    return TarnTexImage2D(GL_TEXTURE_2D, level, static_cast<const TTarnImage&>(image),
                          MipmapLevelSize(base.Width(), level), MipmapLevelSize(base.Height(), level));
}

int64_t LoadBase(const TEncodedImage& base)
{
    return LoadLevel(0, base, base);
}

int64_t LoadWithCompositeMipmaps(const TEncodedImage& base, const TCompositeImage& composite)
{
    int64_t loadedSize = LoadBase(base);
    // The larger dimension decides the length of the chain: a 256 x 64 base needs 9 levels to
    // reach 1 x 1, although its height is 1 from level 6 on.
    const uint32_t count = LimitMipmapLevels(GL_TEXTURE_2D, composite, std::max(base.Width(), base.Height()));
    for (uint32_t level = 1; level < count; ++level)
        loadedSize += LoadLevel(level, *composite.Images.at(level), base);
    return loadedSize;
}

int64_t LoadWithGeneratedMipmaps(const TTarnImage& base)
{
    if (!HasGenerateMipmap())
        return TarnBuild2DMipmaps(GL_TEXTURE_2D, base);

    const int64_t baseSize = LoadBase(base);
    // OpenGL derives the levels from level 0, so the base must be uploaded first. Their size is
    // computed for the profiler, as no upload reports it.
    GenerateMipmap(GL_TEXTURE_2D);
    return baseSize + TTextureMemoryProfiler::MipmapsSize(base);
}

} // namespace

TGLTexture LoadGLTexture(const TEncodedImage& image, const TTextureFilter& filter, const TTextureWrap2D& wrap,
                         const TCompositeImage* compositeForMipmaps, bool guiTexture)
{
    TGLTexture texture = TGLTexture::Create();
    LoadGLGeneratedTexture(texture, image, filter, wrap, compositeForMipmaps, guiTexture);
    return texture;
}

void LoadGLGeneratedTexture(uint32_t texture, const TEncodedImage& image, TTextureFilter filter,
                            const TTextureWrap2D& wrap, const TCompositeImage* compositeForMipmaps, bool guiTexture)
{
    // NeedsMipmaps() is false from here on, so a GUI texture ignores the composite and loads its
    // base alone.
    if (guiTexture)
        filter.DisableMipmaps();

    const bool fromComposite =
        filter.NeedsMipmaps() && HasMipmapsFromComposite(compositeForMipmaps, TCompositeType::ctTexture);
    // With mipmaps from the composite, an uncompressed image gives way to the composite's first
    // image as the base, and then supplies only the name and class for the profiler.
    const auto base = RightSized(fromComposite && !AsCompressed(image) ? *compositeForMipmaps->Images[0] : image,
                                 guiTexture ? TTextureSizing::tsAny : TTextureSizing::tsScalablePowerOf2);

    glBindTexture(GL_TEXTURE_2D, texture);
    int64_t loadedSize = 0;
    if (fromComposite) {
        loadedSize = LoadWithCompositeMipmaps(*base, *compositeForMipmaps);
    } else if (filter.NeedsMipmaps() && !AsCompressed(*base)) {
        loadedSize = LoadWithGeneratedMipmaps(static_cast<const TTarnImage&>(*base));
    } else {
        // This is reached when the filter needs no mipmaps, or when the base is compressed and no
        // composite has them. Taking them out of the filter matters in the second case: a mipmap
        // filter over level 0 alone leaves the texture incomplete.
        loadedSize = LoadBase(*base);
        if (filter.DisableMipmaps())
            WritelnWarning("Texture",
                           "Generating mipmaps for compressed textures not possible. Turning off mipmaps for {}",
                           image.Url());
    }
    SetTextureFilter(GL_TEXTURE_2D, filter);
    SetTextureWrap(GL_TEXTURE_2D, wrap);

    TextureMemoryProfiler().Allocate(texture, image.Url(), image.ClassName(), loadedSize, filter.NeedsMipmaps(),
                                     base->Width(), base->Height(), 1);
}

} // namespace tarn
