#pragma once

#include "images/EncodedImage.h"
#include "images/TextureCompression.h"

namespace tarn {

class TTarnImage;

/// Blocks of one texture compression, as the GPU expects them.
class TGPUCompressedImage final : public TEncodedImage {
public:
    static constexpr TEncodedImageClass ClassId = TEncodedImageClass::GPUCompressed;

    TGPUCompressedImage(uint32_t width, uint32_t height, uint32_t depth, TTextureCompression compression);

    TTextureCompression Compression() const { return FCompression; }

    bool HasAlpha() const override { return AlphaChannel() != TAlphaChannel::acNone; }
    TAlphaChannel AlphaChannel(uint8_t alphaTolerance = DefaultAlphaTolerance) const override;

    std::unique_ptr<TEncodedImage> CreateCopy() const override { return MakeCopy(); }
    std::unique_ptr<TGPUCompressedImage> MakeCopy() const;

    /// Only S3TC data is flipped, and only at a height of 1 to 3 or a multiple of 4; other heights give a warning.
    void FlipVertical() override;

    /// Through DecompressTexture; raises ECannotDecompressTexture.
    std::unique_ptr<TTarnImage> Decompress() const;

private:
    TTextureCompression FCompression;
};

/// Set by the OpenGL layer while it has a context. Gives a TRGBAlphaImage or a TRGBImage of the same sizes.
inline std::unique_ptr<TTarnImage> (*DecompressTexture)(const TGPUCompressedImage& image) = nullptr;

} // namespace tarn
