/*
 * Swaps a text node's share of a cached font texture, giving back the old one before the new one
 * is taken.
 */
#include "x3d/nodes/text/FontTexture.h"

#include "fonts/Font.h"
#include "fonts/atlas/TextureFontData.h"
#include "x3d/cache/X3DCache.h"

namespace tarn {

void TFontTexture::Load(const TTarnFont& font, bool blending)
{
    Release();
    FNode = X3DCache().LoadFontTexture(font.FontData() ? &font.FontData()->Image() : nullptr, blending);
}

void TFontTexture::Release()
{
    if (FNode)
        X3DCache().FreeFontTexture(FNode);
}

} // namespace tarn
