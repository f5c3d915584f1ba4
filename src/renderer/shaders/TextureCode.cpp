/*
 * Builds, as strings, the GLSL that makes texture coordinates, samples textures and mixes them
 * into the fragment colour. TexCoordCode gathers the coordinate sets in use and writes the vertex
 * stage in a fixed order: read the attribute, generate, then transform. For the fragment stage
 * TextureSamplingCode writes texture_color and TextureEnvMix folds it into fragment_color, so the
 * sampling text of a texture has to come before its mixing text. The functions keep no state. The
 * pieces fit together through the GLSL names that the small naming functions derive from the
 * texture unit.
 */
#include "renderer/shaders/TextureCode.h"

#include "base/Errors.h"
#include "renderer/shaders/ShaderCode.h"

#include <algorithm>

namespace tarn {
namespace {

using enum TTextureType;

std::string SourceColor(TColorSource source, const TVector4& constant)
{
    switch (source) {
    case TColorSource::csMaterial: return "vec4(0.8, 0.8, 0.8, 1.0)";
    case TColorSource::csCurrentTexture: return "texture_color";
    case TColorSource::csConstant:
        // Four decimals keep a decimal point in each number, so 1 becomes 1.0000 and stays a float
        // literal in GLSL.
        return FormatDot("vec4({:.4f}, {:.4f}, {:.4f}, {:.4f})", constant.X, constant.Y, constant.Z, constant.W);
    case TColorSource::csPreviousTexture: break;
    }
    // The result of the textures mixed so far is in fragment_color itself.
    return "fragment_color";
}

/// For all four channels; the caller takes those it wants.
std::string CombinedColor(const TChannelEnv& channel, const TTextureEnv& env, const TVector4& constant)
{
    const std::string source = SourceColor(channel.Source, constant);
    switch (channel.Combine) {
    case TCombine::coModulate: return "texture_color * " + source;
    // The source wins only when it sits in the first argument, as "selectarg2" sets it. "replace"
    // and "selectarg1" have taNone there and take the texture.
    case TCombine::coReplace: return channel.SourceArgument == TTextureEnvArgument::ta0 ? source : "texture_color";
    case TCombine::coAddSigned: return FormatDot("texture_color + {} - vec4(0.5)", source);
    case TCombine::coAdd: return "texture_color + " + source;
    case TCombine::coSubtract: return "texture_color - " + source;
    case TCombine::coBlend:
        // The factor comes from BlendAlphaSource, and the channel's own Source plays no part. A
        // factor alpha of 0.25 gives a quarter of the texture and three quarters of the colour so
        // far.
        return FormatDot("mix(fragment_color, texture_color, {}.a)", SourceColor(env.BlendAlphaSource, constant));
    case TCombine::coDot3Rgb:
    case TCombine::coDot3Rgba: break;
    }
    // Both colours are unpacked from 0..1 to -1..1 before the dot product. Two colours of (0.5,
    // 0.5, 1) both unpack to (0, 0, 1), which gives 1 in all four channels.
    return FormatDot("vec4(dot(2.0 * (texture_color.rgb - vec3(0.5)), 2.0 * ({}.rgb - vec3(0.5))))", source);
}

std::string ScaledColor(const TChannelEnv& channel, const TTextureEnv& env, const TVector4& constant)
{
    const std::string color = CombinedColor(channel, env, constant);
    // The parentheses make the scale cover the whole expression: a sum scaled by 2 becomes
    // "(texture_color + ...) * 2.0".
    return channel.Scale == 1 ? color : FormatDot("({}) * {}.0", color, int{channel.Scale});
}

// Writes only st or xyz. The components left out keep what was copied from the attribute, since
// this text follows that copy.
std::string CompleteTexGenCode(TTexGenerationComplete generation, std::string_view coord)
{
    switch (generation) {
    case TTexGenerationComplete::tgSphere:
        return FormatDot("{}.st = tarn_generate_tex_coords_sphere(tarn_vertex_eye, tarn_normal_eye);\n", coord);
    case TTexGenerationComplete::tgNormal: return FormatDot("{}.xyz = tarn_normal_eye;\n", coord);
    case TTexGenerationComplete::tgReflection:
        // reflect is linear in its first argument, so the two minus signs cancel out: this is the
        // ray from the eye, at the origin of eye space, to the vertex, mirrored at the normal.
        return FormatDot("{}.xyz = -reflect(-vec3(tarn_vertex_eye), tarn_normal_eye);\n", coord);
    case TTexGenerationComplete::tgcMirrorPlane:
        // The mirror plane is described in world space, hence the way back from eye space.
        return FormatDot(
            "{}.xyz = tarn_generate_tex_coords_mirror_plane(tarn_CameraInverseMatrix * tarn_vertex_eye);\n", coord);
    }
    throw EInternalError("TShader.EnableTexGen:Generation?");
}

// A complete generation fills several components at once. Any other fills a single component from
// a plane, so a unit that generates both S and T takes two features.
void AddTexGen(TTexCoordCode& code, const TTexGenFeature& texGen)
{
    const std::string coord = TexCoordName(texGen.TextureUnit);
    if (texGen.Complete) {
        code.VertexStatements += CompleteTexGenCode(*texGen.Complete, coord);
        // With w at 0 the coordinate is a direction, and the translation of the camera matrix
        // drops out. The w copied from the attribute would otherwise let the camera position leak
        // in.
        if (texGen.TransformToWorldSpace)
            code.VertexStatements += FormatDot("{0}.w = 0.0;\n{0} = tarn_CameraInverseMatrix * {0};\n", coord);
        return;
    }

    const std::string plane = TexGenPlaneName(texGen);
    // A plane has to be met by the vertex of its own space, or the distance means nothing.
    const std::string_view vertex =
        texGen.PlaneSpace == TTexGenerationComponent::tgEye ? "tarn_vertex_eye" : "vertex_object";
    code.VertexDeclarations += FormatDot("uniform vec4 {};\n", plane);
    // For unit 0, component 1 and an eye plane this gives "tarn_TexCoord0[1] =
    // dot(tarn_vertex_eye, tarn_EyePlaneT0);".
    code.VertexStatements += FormatDot("{}[{}] = dot({}, {});\n", coord, texGen.Component, vertex, plane);
}

struct TCoordinateSet {
    uint32_t Unit;
    bool HasMatrixTransform;
};

// Lists the units whose coordinates the shaders need, those of the textures first. The textures go
// in unchecked, so their units have to differ from each other.
std::vector<TCoordinateSet> CoordinateSets(const TShaderFeatures& features)
{
    std::vector<TCoordinateSet> sets;
    for (const TTextureFeature& texture : features.Textures)
        sets.push_back({texture.TextureUnit, texture.HasMatrixTransform});

    // Adds a unit only when it is absent. A normal map on unit 0 beside a texture on unit 0 adds
    // nothing, and so the attribute is not declared twice.
    const auto require = [&](uint32_t unit) {
        if (std::ranges::count(sets, unit, &TCoordinateSet::Unit) == 0)
            sets.push_back({unit, std::ranges::count(features.TextureMatrices, unit) != 0});
    };
    if (features.Settings.BumpMapping != TBumpMapping::bmNone)
        require(features.Settings.NormalMapTextureCoordinatesId);
    if (features.Settings.MainTextureMapping != -1)
        require(features.Settings.MainTextureMapping);
    for (const TSurfaceTextureFeature& texture : features.SurfaceTextures)
        require(texture.TextureCoordinatesId);
    for (const TTexGenFeature& texGen : features.TexGens)
        require(texGen.TextureUnit);
    return sets;
}

} // namespace

std::string TexCoordName(uint32_t textureUnit)
{
    return FormatDot("tarn_TexCoord{}", textureUnit);
}

std::string TextureMatrixName(uint32_t textureUnit)
{
    return FormatDot("tarn_TextureMatrix{}", textureUnit);
}

std::string TextureSamplerName(uint32_t textureUnit)
{
    return FormatDot("tarn_texture_{}", textureUnit);
}

std::string TexGenPlaneName(const TTexGenFeature& texGen)
{
    const std::string_view space = texGen.PlaneSpace == TTexGenerationComponent::tgEye ? "Eye" : "Object";
    // The component, 0 to 3, picks its letter. Space, letter and unit together keep the planes of
    // one program apart, and whoever sets the uniform has to build the name here too.
    return FormatDot("tarn_{}Plane{}{}", space, "STRQ"[texGen.Component], texGen.TextureUnit);
}

std::string_view SamplerType(TTextureType type)
{
    return type == tt2D ? "sampler2D" : type == ttCubeMap ? "samplerCube" : "sampler3D";
}

std::string TextureQuery(TTextureType type, std::string_view sampler, std::string_view coord)
{
    switch (type) {
    // The Proj forms divide by the last component, so (2, 2, 0, 2) samples at (1, 1). A cube map
    // looks up a direction and needs no division.
    case tt2D: return FormatDot("texture2DProj({}, {})", sampler, coord);
    case ttCubeMap: return FormatDot("textureCube({}, {}.xyz)", sampler, coord);
    case tt3D: return FormatDot("texture3DProj({}, {})", sampler, coord);
    case ttShader: break;
    }
    throw EInternalError("TShader.EnableTexture:TextureType?");
}

std::string TextureSamplingCode(const TTextureFeature& texture, const TShaderSettings& settings)
{
    // A main mapping replaces the coordinates but not the sampler: with mapping 0, the texture on
    // unit 2 reads tarn_texture_2 at tarn_TexCoord0.
    const std::string coord =
        TexCoordName(settings.MainTextureMapping != -1 ? settings.MainTextureMapping : texture.TextureUnit);
    // Such a texture has no sampler, so its plug takes one argument less than the plug below.
    if (texture.TextureType == ttShader)
        return FormatDot("texture_color = vec4(1.0, 0.0, 1.0, 1.0);\n/* PLUG: texture_color (texture_color, {}) */\n",
                         coord);

    const std::string sampler = TextureSamplerName(texture.TextureUnit);
    std::string code = FormatDot("texture_color = {};\n", TextureQuery(texture.TextureType, sampler, coord));
    // Both variants go into the text and the preprocessor picks one, so the macro has to be
    // defined ahead of this code. The shifted variant reads only st and does not divide by the
    // last component.
    if (texture.TextureType == tt2D && texture.TextureUnit == 0)
        code = FormatDot("\n#ifdef HAS_TEXTURE_COORD_SHIFT\n"
                         "texture_color = texture2D({}, texture_coord_shifted({}.st));\n"
                         "#else\n{}#endif\n",
                         sampler, coord, code);
    // The conversion comes before the plug point, so plugs and the later mixing work on linear
    // colours.
    if (settings.ColorSpaceLinear)
        code += "texture_color = tarn_texture_color_to_linear(texture_color);\n";
    return code + FormatDot("/* PLUG: texture_color (texture_color, {}, {}) */\n", sampler, coord);
}

std::string TextureEnvMix(const TTextureEnv& env, const TVector4& multiTextureColor)
{
    // Without a statement, fragment_color passes on to the next texture as it is.
    if (env.Disabled)
        return {};

    const std::string rgb = ScaledColor(env.RGB, env, multiTextureColor);
    const std::string alpha = ScaledColor(env.Alpha, env, multiTextureColor);
    // Different channels still share one assignment, because either expression may read
    // fragment_color and has to see the value from before this texture.
    std::string code = rgb == alpha ? FormatDot("fragment_color = {};\n", rgb)
                                    : FormatDot("fragment_color = vec4(({}).rgb, ({}).a);\n", rgb, alpha);

    // The function applies to the mixed result and leaves alpha alone: a red of 0.2 becomes 0.8.
    if (env.TextureFunction == TTextureFunction::tfComplement)
        code += "fragment_color.rgb = vec3(1.0) - fragment_color.rgb;\n";
    if (env.TextureFunction == TTextureFunction::tfAlphaReplicate)
        code += "fragment_color.rgb = vec3(fragment_color.a);\n";
    return code;
}

TTexCoordCode TexCoordCode(const TShaderFeatures& features)
{
    TTexCoordCode code;
    const std::vector<TCoordinateSet> sets = CoordinateSets(features);

    for (const TCoordinateSet& set : sets) {
        const std::string coord = TexCoordName(set.Unit);
        const std::string varying = FormatDot("varying vec4 {};\n", coord);
        code.VertexDeclarations +=
            FormatDot("attribute vec4 tarn_MultiTexCoord{};\n{}\n{}", set.Unit, VaryingPassthrough, varying);
        code.FragmentDeclarations += varying;
        code.VertexStatements += FormatDot("{} = tarn_MultiTexCoord{};\n", coord, set.Unit);
    }

    // Generation overwrites components that the loop above has filled, so it has to follow it.
    for (const TTexGenFeature& texGen : features.TexGens)
        AddTexGen(code, texGen);

    for (const uint32_t unit : features.TextureMatrices)
        code.VertexDeclarations += FormatDot("uniform mat4 {};\n", TextureMatrixName(unit));
    // The matrices come last, so they transform generated coordinates as well as those read from
    // attributes.
    for (const TCoordinateSet& set : sets)
        if (set.HasMatrixTransform)
            code.VertexStatements +=
                FormatDot("{0} = {1} * {0};\n", TexCoordName(set.Unit), TextureMatrixName(set.Unit));
    return code;
}

} // namespace tarn
