#pragma once

namespace tarn {

class TPixelTextureNode;
class TTarnFont;

/// A text node's share of the cached texture of a font.
class TFontTexture {
public:
    TFontTexture() = default;
    TFontTexture(const TFontTexture&) = delete;
    TFontTexture& operator=(const TFontTexture&) = delete;
    ~TFontTexture() { Release(); }

    /// Null before `Load` and after `Release`.
    TPixelTextureNode* Node() const { return FNode; }

    void Load(const TTarnFont& font, bool blending);
    void Release();

private:
    TPixelTextureNode* FNode = nullptr;
};

} // namespace tarn
