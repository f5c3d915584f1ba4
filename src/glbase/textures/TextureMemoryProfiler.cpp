/*
 * Keeps a map from texture id to the size and description of what was uploaded, and turns it into
 * a report. Allocate and Deallocate change the map only while Enabled is set, so recording has to
 * start before the first texture if releases are to find their entries. CheckLeaks and Summary
 * only read it. LogTextureUploads works independently of Enabled, but the summary is added to the
 * log only when both are set.
 */
#include "glbase/textures/TextureMemoryProfiler.h"

#include "base/ApplicationProperties.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/text/Booleans.h"
#include "base/text/Numbers.h"
#include "base/url/Uri.h"
#include "images/EncodedImage.h"

#include <algorithm>

namespace tarn {
namespace {

std::string TotalToStr(int64_t bytes)
{
    return bytes < 1024 ? FormatDot("{} B", bytes) : SizeToStr(bytes);
}

} // namespace

void TTextureMemoryProfiler::Allocate(uint32_t textureId, std::string_view url, std::string_view imageFormat,
                                      int64_t size, bool mipmaps, uint32_t width, uint32_t height, uint32_t depth)
{
    // The views are copied into strings because the entry outlives the call.
    if (Enabled)
        FAllocatedTextures[textureId] = {
            std::string(url), std::string(imageFormat), size, mipmaps, width, height, depth};

    if (LogTextureUploads) {
        constexpr std::string_view Category = "Texture Loading";
        WritelnLog(Category, "Loaded to GPU texture \"{}\" size {} x {}", UriDisplay(url), width, height);
        // Comes after the entry is stored, so the summary already counts this texture.
        if (Enabled)
            WritelnLogMultiline(Category, Summary());
    }
}

void TTextureMemoryProfiler::Deallocate(uint32_t textureId)
{
    // A late release is only reported; the entry is still removed below.
    if (!ApplicationProperties().IsGLContextOpen())
        WritelnWarning(
            "Textures",
            "Releasing texture id {} after the rendering context has been closed. You release some rendering resources "
            "too late. You should release (at the latest) in an event registered on "
            "\"ApplicationProperties.OnGLContextClose\".\nThat said, all classes (like TDrawableImage, TTarnScene, "
            "TTarnImageControl, TTarnImageTransform) should do this management correctly automatically, so this "
            "warning should never happen. If you see this -> please submit a bug to Tarn Game Engine with a testcase "
            "to reproduce this problem.",
            textureId);

    // The erase both removes the entry and tells whether there was one. While Enabled is off it is
    // skipped, so an entry recorded earlier stays in the map.
    if (Enabled && FAllocatedTextures.erase(textureId) == 0)
        WritelnWarning("Textures",
                       "Texture id {} is released, but was not reported as allocated to TextureMemoryProfiler. "
                       "Probably TextureMemoryProfiler was not enabled when the texture was created, which may mean "
                       "TextureMemoryProfiler was enabled too late to accurately capture everything.",
                       textureId);
}

void TTextureMemoryProfiler::CheckLeaks() const
{
    if (FAllocatedTextures.size() > 1 || FAllocatedTextures.contains(0))
        WritelnWarning("Textures",
                       "TextureMemoryProfiler contains some textures when closing the rendering context. Possibly we "
                       "have texture memory leak (textures will be freed anyway when closing rendering context, but "
                       "possibly we could free them earlier). Or TextureMemoryProfiler was only enabled for part of "
                       "program's code. We have {} textures, 1st one is \"{}\"",
                       FAllocatedTextures.size(), FAllocatedTextures.begin()->second.Url);
}

std::string TTextureMemoryProfiler::Summary() const
{
    // Pointers into the map are enough here, as nothing changes it before the summary is complete.
    std::vector<const TAllocatedTexture*> textures;
    int64_t total = 0;
    for (const auto& [id, texture] : FAllocatedTextures) {
        textures.push_back(&texture);
        total += texture.Size;
    }
    // Being stable, the sort leaves textures of equal size in the order of their ids.
    std::ranges::stable_sort(textures, std::greater(), &TAllocatedTexture::Size);

    std::string summary =
        FormatDot("Texture memory used: {} ({} bytes in {} textures)\n", TotalToStr(total), total, textures.size());
    // The first number is the share of the total: 300 bytes out of 1200 print as 0.25. The lower
    // bound of 1 avoids a division by zero when all sizes are 0.
    for (const TAllocatedTexture* texture : textures)
        summary += FormatDot("  {:.2f} - {} (size {} : format {}, dimensions {} x {} x {}, mipmaps: {})\n",
                             double(texture->Size) / std::max<int64_t>(total, 1), texture->Url, texture->Size,
                             texture->ImageFormat, texture->Width, texture->Height, texture->Depth,
                             TrueOrFalse(texture->Mipmaps));
    return summary;
}

// Halves the byte count once for each dimension that still shrinks. A 4 x 2 image of 32 bytes has
// a level of 8 bytes (2 x 1) and one of 4 (1 x 1), so the result is 12. Dimensions of 0 or 1 are
// left alone, so a single pixel gives 0. For sizes that are not powers of two the result is an
// estimate, since the dimensions round down and the bytes do not follow exactly.
int64_t TTextureMemoryProfiler::MipmapsSize(const TEncodedImage& image)
{
    std::array dimensions = {image.Width(), image.Height(), image.Depth()};
    int64_t levelSize = image.Size();
    int64_t sum = 0;
    while (std::ranges::max(dimensions) > 1) {
        for (uint32_t& dimension : dimensions)
            if (dimension > 1) {
                dimension /= 2;
                levelSize /= 2;
            }
        sum += levelSize;
    }
    return sum;
}

TTextureMemoryProfiler& TextureMemoryProfiler()
{
    return Immortal<TTextureMemoryProfiler>();
}

} // namespace tarn
