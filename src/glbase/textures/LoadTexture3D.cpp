/*
 * Uploads a volume image to the bound 3D texture. Level 0 goes first, then the swizzle and any
 * mipmaps, and the filter comes last because LoadVolumeMipmaps may have changed it. Levels from a
 * composite pass through LoadVolumeLevel too, so they face the same checks as the base. Nothing is
 * resampled here: an unsuitable size raises an exception.
 */
#include "base/Log.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "glbase/textures/ImageGLFormat.h"
#include "glbase/textures/LoadTexture.h"
#include "glbase/textures/TextureLevels.h"
#include "glbase/textures/TextureMemoryProfiler.h"
#include "glbase/textures/TextureSize.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

int64_t LoadVolumeLevel(uint32_t level, const TEncodedImage& encoded)
{
    // This test comes first because the cast below is valid only for uncompressed images.
    if (AsCompressed(encoded))
        throw ETextureLoadError("Image class {} cannot be loaded to OpenGL 3D texture. OpenGL doesn't allow any 3D "
                                "texture compression formats",
                                encoded.ClassName());

    const auto& image = static_cast<const TTarnImage&>(encoded);
    if (!GLFeatures->Texture3D)
        throw EError("3D textures not supported by OpenGL(ES)");
    if (!IsTexture3DSized(image))
        throw ETextureLoadError("Image is not properly sized for a 3D texture, sizes must be a power-of-two and <= "
                                "GL_MAX_3D_TEXTURE_SIZE ({}). Sizes are: {} x {} x {}",
                                GLFeatures->MaxTexture3DSize, image.Width(), image.Height(), image.Depth());

    // The alignment has to last through glTexImage3D, which steps from row to row of the image's
    // memory by it.
    const TRowAlignment alignment(GL_UNPACK_ALIGNMENT, image);
    glTexImage3D(GL_TEXTURE_3D, level, ImageGLInternalFormat(image), image.Width(), image.Height(), image.Depth(), 0,
                 ImageGLFormat(image), ImageGLType(image), image.RawPixels());
    return image.Size();
}

/// Takes the mipmaps out of `filter` when there is no way to make them.
int64_t LoadVolumeMipmaps(const TEncodedImage& base, const TCompositeImage* composite, TTextureFilter& filter)
{
    if (HasMipmapsFromComposite(composite, TCompositeType::ctVolume)) {
        // For a base of 16 x 8 x 4 the largest dimension is 16, so a full chain has 5 levels, down
        // to 1 x 1 x 1. The loop then loads levels 1 to 4, as level 0 is already there.
        const uint32_t count =
            LimitMipmapLevels(GL_TEXTURE_3D, *composite, std::max({base.Width(), base.Height(), base.Depth()}));
        int64_t loadedSize = 0;
        for (uint32_t level = 1; level < count; ++level)
            loadedSize += LoadVolumeLevel(level, *composite->Images.at(level));
        return loadedSize;
    }

    try {
        // There is no building on the CPU to fall back on, as there is for 2D textures, so a
        // context without GenerateMipmap ends up in the handler.
        GenerateMipmap(GL_TEXTURE_3D);
        return TTextureMemoryProfiler::MipmapsSize(base);
    } catch (const EGenerateMipmapNotAvailable& error) {
        // The filter is a reference to the variable in glTextureImage3D, so the change reaches
        // both SetTextureFilter and the profiler. A mipmap filter over level 0 alone would leave
        // the texture incomplete.
        filter.DisableMipmaps();
        WritelnWarning("Texture",
                       "Creating mipmaps for 3D textures requires GenerateMipmap functionality, will fallback to "
                       "GL_LINEAR minification: {}",
                       error.Message());
        return 0;
    }
}

} // namespace

void glTextureImage3D(uint32_t texture, const TEncodedImage& image, TTextureFilter filter,
                      const TCompositeImage* compositeForMipmaps)
{
    int64_t loadedSize = LoadVolumeLevel(0, image);
    SetTextureSwizzle(GL_TEXTURE_3D, image);
    if (filter.NeedsMipmaps())
        loadedSize += LoadVolumeMipmaps(image, compositeForMipmaps, filter);
    SetTextureFilter(GL_TEXTURE_3D, filter);

    TextureMemoryProfiler().Allocate(texture, image.Url(), image.ClassName(), loadedSize, filter.NeedsMipmaps(),
                                     image.Width(), image.Height(), image.Depth());
}

} // namespace tarn
