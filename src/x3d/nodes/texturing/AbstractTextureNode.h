#pragma once

#include "images/AlphaChannel.h"
#include "x3d/graph/RendererResource.h"
#include "x3d/nodes/texturing/AbstractTextureNodeFields.h"

namespace tarn {

class TAbstractTextureNode : public TAbstractTextureNodeFields, public TRendererResourceOwner {
public:
    /// What was found in the data that was loaded last. Asking loads nothing.
    virtual TAlphaChannel AlphaChannelData() const { return TAlphaChannel::acNone; }
    /// Of the data that was loaded last: 1 for an intensity, 2 with alpha, 3 for RGB, 4 for RGBA; 0 when there is none
    /// or it has no such number. Asking loads nothing.
    virtual int ComponentsData() const { return 0; }
    /// What drawing goes by; the file may overrule the data.
    virtual TAlphaChannel AlphaChannelFinal() const { return AlphaChannelData(); }

    /// A short text for the user.
    virtual std::string TextureDescription() const { return std::string(X3DType()); }

    /// Samples the texture on the CPU. Opaque white where that cannot be done.
    TVector4 Color(const TVector4& texCoord);
    TVector4 Color(const TVector2& texCoord) { return Color(TVector4{texCoord.X, texCoord.Y, 0, 1}); }
};

} // namespace tarn
