/*
 * Shares one pixel texture among all users of a font atlas drawn with the same blending, and gives
 * access to the program's cache. An entry is found by the address of its atlas and its blending
 * when loading, and by its texture when freeing. It lives while its count is above zero; the last
 * release erases it and only then calls CheckEmpty.
 */
#include "x3d/cache/X3DCache.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/url/Uri.h"
#include "images/Image.h"
#include "x3d/nodes/texturing/InternalReusedPixelTextureNode.h"

#include <algorithm>

namespace tarn {

namespace {

TNodePtr<TPixelTextureNode> MakeFontTexture(const TGrayscaleImage& atlas, bool blending)
{
    auto texture = MakeNode<TInternalReusedPixelTextureNode>();
    texture->FdImage.SetValue(atlas.MakeConverted<TGrayscaleAlphaImage>());
    // The alpha channel is set once for the texture, so blending has to be part of what an entry
    // is found by.
    texture->SetAlphaChannel(blending ? TAutoAlphaChannel::acBlending : TAutoAlphaChannel::acTest);
    return texture;
}

} // namespace

TPixelTextureNode* TX3DFontTexturesCache::LoadFontTexture(const TGrayscaleImage* atlas, bool blending)
{
    if (!atlas)
        throw EError("Only loaded fonts can be used with TX3DFontTexturesCache.LoadFontTexture");

    auto entry = std::ranges::find_if(FFontTextures, [&](const TCachedFontTexture& each) {
        return each.Atlas == atlas && each.Blending == blending;
    });
    // A new entry starts at zero references and the increment below makes it one, so new and found
    // entries take the same path.
    if (entry == FFontTextures.end())
        entry = FFontTextures.insert(entry, {atlas, blending, atlas->Url(), MakeFontTexture(*atlas, blending)});

    ++entry->References;
    LogReferences("++", *entry);
    return entry->FontTexture.Get();
}

void TX3DFontTexturesCache::FreeFontTexture(TPixelTextureNode*& fontTexture)
{
    if (!fontTexture)
        return;

    const auto entry = std::ranges::find(FFontTextures, fontTexture,
                                         [](const TCachedFontTexture& each) { return each.FontTexture.Get(); });
    if (entry == FFontTextures.end())
        throw EInternalError("FreeFontTexture: no reference found for font texture {}", PointerToStr(fontTexture));

    // Cleared first, as the erase below may destroy the texture that it points to.
    fontTexture = nullptr;
    --entry->References;
    LogReferences("--", *entry);
    if (entry->References == 0) {
        FFontTextures.erase(entry);
        CheckEmpty();
    }
}

void TX3DFontTexturesCache::LogReferences(std::string_view category, const TCachedFontTexture& entry) const
{
    if (Log)
        WritelnLog(category, "Font texture {}, blending {} : {}", UriDisplay(entry.AtlasUrl),
                   entry.Blending ? "True" : "False", entry.References);
}

TX3DFontTexturesCache& X3DCache()
{
    auto& cache = Immortal<TX3DFontTexturesCache>();
    // A TextureCache that is already set stays in place.
    if (!TextureCache)
        TextureCache = &cache;
    return cache;
}

} // namespace tarn
