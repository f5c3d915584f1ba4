#pragma once

#include "formats/collada/ColladaDocument.h"
#include "math/Vector.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <variant>

namespace tarn {

class TImageTextureNode;
class TPixelTextureNode;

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
/// alpha, so the image is read as the file is and made into a texture whose alpha is that opacity, with the factor in
/// it; of the modes of red, green and blue, that alpha is the luminance's, as a texture has no colour to blend by.
class TColladaOpacityTextures {
public:
    /// The texture, or why it cannot be made: the reason is said after "is not applied: ".
    using TResult = std::variant<TNodePtr<TPixelTextureNode>, std::string>;

    /// `mode` is A_ZERO, RGB_ONE or RGB_ZERO. One image is read once, and one texture made for each mode and factor.
    TResult Texture(const TNodePtr<TImageTextureNode>& image, std::string_view mode, float factor,
                    const TColladaDocument& document);

private:
    /// The pixels of an image, or why there are none.
    using TPixels = std::variant<std::shared_ptr<const TTarnImage>, std::string>;

    const TPixels& Pixels(TImageTextureNode& image);

    std::map<const TImageTextureNode*, TPixels> FPixels;
    std::map<std::tuple<const TImageTextureNode*, std::string, float>, TNodePtr<TPixelTextureNode>> FTextures;
};

} // namespace tarn
