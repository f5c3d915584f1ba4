/*
 * Sends levels to the texture that the caller has bound, and decides how many levels a composite
 * can supply. Each upload also sets the swizzle and returns the bytes it sent, so that a whole
 * chain can be added up. Uncompressed images may be resampled to fit, while compressed ones are
 * checked first and refused if they do not. For a composite, HasMipmapsFromComposite is the
 * question to ask before LimitMipmapLevels, which needs GL_TEXTURE_MAX_LEVEL.
 */
#include "glbase/textures/TextureLevels.h"

#include "base/Log.h"
#include "base/url/Uri.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLVersion.h"
#include "glbase/textures/ImageGLFormat.h"
#include "glbase/textures/TextureErrors.h"
#include "glbase/textures/TextureParameters.h"
#include "glbase/textures/TextureSize.h"

#include <epoxy/gl.h>

#include <bit>

namespace tarn {
namespace {

// Throws before any OpenGL call is made, so a refused image leaves the bound texture as it was.
void RequireLoadable(uint32_t target, const TGPUCompressedImage& image)
{
    const TTextureCompressionInfo& info = TextureCompressionInfo(image.Compression());
    if (!GLFeatures->TextureCompression.Contains(image.Compression()))
        throw ECannotLoadCompressedTexture(
            "Cannot load textures compressed using {}, your OpenGL/OpenGLES does not support the necessary extensions",
            info.Name);

    if (TargetIsCubeMapSide(target) && !IsCubeMapTextureSized(image))
        throw ECannotLoadCompressedTexture("Cannot load compressed textures: texture size is {} x {}, it's not correct "
                                           "for a cube map, and we cannot resize compressed textures",
                                           image.Width(), image.Height());

    // tsRequiredPowerOf2 keeps TextureDownscale out of the comparison. With a downscale of 2, the
    // scalable sizing would expect 128 for an image of 256 and so refuse it.
    if (info.RequiresPowerOf2 && !IsTextureSized(image, TTextureSizing::tsRequiredPowerOf2))
        throw ECannotLoadCompressedTexture(
            "Cannot load compressed textures: texture size is {} x {}, it's not a power-of-2. Textures compressed with "
            "{} must be provided with power-of-2 sizes.",
            image.Width(), image.Height(), info.Name);
}

} // namespace

int64_t TarnTexImage2D(uint32_t target, uint32_t level, const TTarnImage& image)
{
    // OpenGL by default takes rows to be padded to 4 bytes. A row of three RGB byte pixels has
    // only 9, so with the wrong alignment the later rows would be read from the wrong place.
    const TRowAlignment alignment(GL_UNPACK_ALIGNMENT, image);

    // Mesa may change what is enabled while it converts the pixels.
    const bool guardEnables = GLFeatures->EnableFixedFunction && GLVersion->Mesa;
    if (guardEnables)
        glPushAttrib(GL_ENABLE_BIT);

    glTexImage2D(target, level, ImageGLInternalFormat(image), image.Width(), image.Height(), 0, ImageGLFormat(image),
                 ImageGLType(image), image.RawPixels());
    SetTextureSwizzle(target, image);

    if (guardEnables)
        glPopAttrib();
    return image.Size();
}

int64_t TarnTexImage2D(uint32_t target, uint32_t level, const TTarnImage& image, uint32_t width, uint32_t height)
{
    if (image.Width() == width && image.Height() == height)
        return TarnTexImage2D(target, level, image);
    // The resized copy lives until the end of this statement, which is long enough because
    // glTexImage2D has read the pixels when it returns.
    return TarnTexImage2D(target, level, *image.MakeResized(width, height));
}

int64_t glCompressedTextureImage2D(uint32_t target, uint32_t level, const TGPUCompressedImage& image, uint32_t layer)
{
    RequireLoadable(target, image);

    // Layers are taken to be equally large and stored one after another: 4096 bytes at depth 4
    // give 1024 each, and layer 2 starts at byte 2048. A depth of 0 counts as one layer. The
    // caller must keep `layer` below the depth.
    const size_t layerSize = image.Size() / std::max(image.Depth(), 1u);
    glCompressedTexImage2D(target, level, ImageGLInternalFormat(image), image.Width(), image.Height(), 0, layerSize,
                           image.RawPixels() + layer * layerSize);
    SetTextureSwizzle(target, image);
    return layerSize;
}

// Shrinks one working copy step by step and uploads it at each size. With no downscale, a 100 x 30
// image becomes 128 x 32, then 64 x 16 and so on to 4 x 1, 2 x 1 and 1 x 1, which makes levels 0
// to 7.
int64_t TarnBuild2DMipmaps(uint32_t target, const TTarnImage& image)
{
    if (image.Depth() != 1)
        throw ETextureLoadError("Cannot generate mipmaps on CPU for 3D texture (depth <> 1)");
    WritelnWarning("TarnBuild2DMipmaps",
                   "Generating mipmaps on CPU for texture \"{}\". This indicates very old GPU (not capable of "
                   "glGenerateMipmap), and will be slow.",
                   UriDisplay(image.Url()));

    const auto copy = image.MakeResized(ResizeToTextureSize(image.Width(), TTextureSizing::tsScalablePowerOf2),
                                        ResizeToTextureSize(image.Height(), TTextureSizing::tsScalablePowerOf2));
    int64_t loadedSize = TarnTexImage2D(target, 0, *copy);
    for (uint32_t level = 1; copy->Width() > 1 || copy->Height() > 1; ++level) {
        // The shorter side stays at 1 while the longer one goes on halving.
        copy->Resize(MipmapLevelSize(copy->Width(), 1), MipmapLevelSize(copy->Height(), 1));
        loadedSize += TarnTexImage2D(target, level, *copy);
    }
    return loadedSize;
}

bool HasMipmapsFromComposite(const TCompositeImage* composite, TCompositeType type)
{
    if (!composite || !composite->Mipmaps || composite->Images.empty())
        return false;

    if (composite->CompositeType != type) {
        // Indexed by TCompositeType, so the messages must stay in the order of that enum.
        constexpr std::string_view WrongType[] = {
            "Composite (DDS, KTX...) image contains mipmaps, but not for 2D texture",
            "Composite (DDS, KTX...) image contains mipmaps, but not for CubeMap texture",
            "Composite image contains mipmaps, but not for 3D (volume) texture"};
        WritelnWarning("Texture", WrongType[static_cast<size_t>(type)]);
        return false;
    }

    // A composite's chain may stop before 1 x 1. OpenGL treats such a texture as complete only if
    // GL_TEXTURE_MAX_LEVEL names its last level.
    if (!GLFeatures->TextureMaxLevel)
        WritelnWarning(
            "Texture",
            "Cannot load {} image containing mipmaps, because OpenGL(ES) does not support GL_TEXTURE_MAX_LEVEL",
            type == TCompositeType::ctVolume ? "Composite" : "composite (DDS, KTX...)");
    return GLFeatures->TextureMaxLevel;
}

uint32_t LimitMipmapLevels(uint32_t target, const TCompositeImage& composite, uint32_t baseSize)
{
    // The bit width is the length of a full chain: 100 gives 7 levels (100, 50, 25, 12, 6, 3, 1).
    // A composite that states 12 is cut to 7, and one that states 0 still counts as 1. `baseSize`
    // must be the largest dimension, or the chain ends too early.
    const uint32_t count = std::max(1u, std::min<uint32_t>(composite.MipmapsCount, std::bit_width(baseSize)));
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, count - 1);
    return count;
}

} // namespace tarn
