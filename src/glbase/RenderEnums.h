#pragma once

#include "base/EnumSet.h"

#include <string_view>

// The choices that nodes, scenes and the renderer share. Nothing here needs OpenGL.

namespace tarn {

/// The last three of each filter stand for whichever of the others suits.
enum class TAutoMinificationFilter {
    minNearest,
    minLinear,
    minNearestMipmapNearest,
    minNearestMipmapLinear,
    minLinearMipmapNearest,
    minLinearMipmapLinear,
    minDefault,
    minFastest,
    minNicest,
};
enum class TAutoMagnificationFilter { magNearest, magLinear, magDefault, magFastest, magNicest };

enum class TBumpMapping { bmNone, bmBasic, bmParallax, bmSteepParallax, bmSteepParallaxShadowing };
enum class TRenderingMode { rmFull, rmSolidColor, rmDepth };
enum class TShadowSampling { ssSimple, ssPCF4, ssPCF4Bilinear, ssPCF16, ssVarianceShadowMaps };
enum class TWireframeEffect { weNormal, weWireframeOnly, weSolidWireframe, weSilhouette };

enum class TBlendingSourceFactor {
    bsSrcAlpha,
    bsOneMinusSrcAlpha,
    bsZero,
    bsOne,
    bsDstColor,
    bsSrcColor,
    bsDstAlpha,
    bsOneMinusDstColor,
    bsOneMinusSrcColor,
    bsOneMinusDstAlpha,
    bsSrcAlphaSaturate,
    bsConstantColor,
    bsOneMinusConstantColor,
    bsConstantAlpha,
    bsOneMinusConstantAlpha,
};

enum class TBlendingDestinationFactor {
    bdSrcAlpha,
    bdOneMinusSrcAlpha,
    bdZero,
    bdOne,
    bdDstColor,
    bdSrcColor,
    bdDstAlpha,
    bdOneMinusDstColor,
    bdOneMinusSrcColor,
    bdOneMinusDstAlpha,
    bdConstantColor,
    bdOneMinusConstantColor,
    bdConstantAlpha,
    bdOneMinusConstantAlpha,
};

/// The destination factors are the source factors without the saturating one.
constexpr TBlendingSourceFactor AsSourceFactor(TBlendingDestinationFactor factor)
{
    const bool afterGap = factor >= TBlendingDestinationFactor::bdConstantColor;
    return static_cast<TBlendingSourceFactor>(static_cast<int>(factor) + afterGap);
}

enum class TShaderType { stVertex, stGeometry, stFragment };
/// What setting a uniform that the program lacks does.
enum class TUniformMissing { umWarning, umIgnore };

/// How per-vertex colours meet the material's colour.
enum class TColorMode { cmReplace, cmModulate };
enum class TColorSpace { csSRGB, csLinearWhenPhysicalMaterial, csLinear };
enum class TToneMapping { tmNone, tmUncharted, tmHejlRichard, tmACES };
enum class TShapeSort {
    sortAuto,
    sortNone,
    sort2D,
    sort3D,
    sort3DVerticalBillboards,
    sort3DOrigin,
    sort3DGround,
    sortCustom
};
enum class TRenderLayer { rlParent, rlBack, rlFront };
enum class TLineType { ltSolid, ltDashed, ltDotted, ltDashedDotted, ltDashDotDot };
enum class TDepthRange { drFull, drNear, drFar };
enum class TPrimitiveMaterial { pmPhysical, pmPhong, pmUnlit };
enum class TPrimitiveMode { pmPoints, pmLineStrip, pmLineLoop, pmLines, pmTriangleStrip, pmTriangleFan, pmTriangles };

enum class TColorChannel { Red, Green, Blue, Alpha };
using TColorChannels = TEnumSet<TColorChannel>;
constexpr TColorChannels AllColorChannels = TColorChannels::FromBits(0b1111);

/// Names for people: "PCF 16", "Vertex".
std::string_view ShadowSamplingName(TShadowSampling sampling);
std::string_view ShaderTypeName(TShaderType type);

/// The names of OpenGL, without their prefix: "SRC_ALPHA".
std::string_view BlendingFactorName(TBlendingSourceFactor factor);
std::string_view BlendingFactorName(TBlendingDestinationFactor factor);

} // namespace tarn
