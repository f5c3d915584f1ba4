#pragma once

#include "formats/collada/ColladaDocument.h"
#include "math/Vector.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <variant>

namespace tarn {

class TImageTextureNode;
class TX3DNode;

/// How much of a surface shows through <transparent> of a colour or a texel `value`, in the opaque mode `mode`, times
/// the factor of <transparency>: the opacity of each channel, as Collada blends each by its own, and the one alpha
/// that X3D blends all by. The alpha of the modes of red, green and blue weighs the channels by their luminance.
struct TColladaOpacity {
    TVector3 Channels;
    float Alpha = 1;

    /// Whether one alpha blends as the channels do.
    bool IsGrey() const { return Channels.X == Channels.Y && Channels.Y == Channels.Z; }
};

/// `mode` is A_ONE, A_ZERO, RGB_ONE or RGB_ZERO. Each value is within 0 and 1.
TColladaOpacity ColladaOpacity(const TVector4& value, std::string_view mode, float factor);

/// Collada's opaque modes other than A_ONE take a texture's opacity as one minus its alpha (A_ZERO), as its colour
/// (RGB_ONE) or as one minus its colour (RGB_ZERO), times the factor of <transparency>. X3D can only multiply by an
/// alpha, so the opacity is a texture of the model's own image, named as the file names it, whose effect makes each
/// texel white with the opacity as its alpha when it is drawn: the image is neither read with the model nor written
/// into a conversion. Without the engine's extensions there are no effects: the image is read, and its opacities
/// become the pixels of a texture, at most `MaxPixelsSide` on a side. Of the modes of red, green and blue, that alpha
/// is the luminance's, as a texture has no colour to blend by.
class TColladaOpacityTextures {
public:
    static constexpr uint32_t MaxPixelsSide = 512;

    /// The texture, or why it cannot be made: the reason is said after "is not applied: ".
    using TResult = std::variant<TNodeRef, std::string>;

    /// `mode` is A_ZERO, RGB_ONE or RGB_ZERO. One texture is made for each image, mode and factor.
    TResult Texture(const TNodePtr<TImageTextureNode>& image, std::string_view mode, float factor,
                    const TColladaDocument& document);

    /// Whether this is the first time it is asked: what the whole model does alike is said once.
    bool FirstByLuminance() { return !std::exchange(FSaidByLuminance, true); }

    /// The opacity that a texture made here shows where its image has the colour `texel`; the alpha of the texel for
    /// any other texture.
    float Opacity(const TX3DNode* texture, const TVector4& texel) const;

private:
    /// The pixels of an image, or why there are none.
    using TPixels = std::variant<std::shared_ptr<const TTarnImage>, std::string>;

    const TPixels& Pixels(TImageTextureNode& image);
    TResult PixelTexture(const TNodePtr<TImageTextureNode>& image, std::string_view mode, float factor,
                         const TColladaDocument& document);

    struct TMade {
        std::string Mode;
        float Factor;
    };

    std::map<const TImageTextureNode*, TPixels> FPixels;
    std::map<std::tuple<const TImageTextureNode*, std::string, float>, TNodeRef> FTextures;
    std::map<const TX3DNode*, TMade> FMade;
    bool FSaidByLuminance = false;
};

} // namespace tarn
