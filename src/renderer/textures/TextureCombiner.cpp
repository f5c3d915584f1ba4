/*
 * Translates a texture environment into glTexEnv calls for the texture unit that is active at the
 * time. Colour and alpha go through the same code, which differs only in the table of GL names it
 * is given. The caller has to select the unit first, since the state set here belongs to that unit
 * and stays until it is set again.
 */
#include "renderer/textures/TextureCombiner.h"

#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "renderer/shaders/TextureEnv.h"

#include <epoxy/gl.h>

namespace tarn {

namespace {

/// The parameters of one channel. Those of the second and third argument follow those of the first.
struct TChannelParameters {
    // `Source0` and `Operand0` serve as bases to which the argument's index is added.
    GLenum Combine, Scale, Source0, Operand0;
    // What the first two arguments read from their source: its colour for RGB, its alpha for
    // alpha.
    GLint Operand;
};

constexpr TChannelParameters RGBParameters = {GL_COMBINE_RGB, GL_RGB_SCALE, GL_SOURCE0_RGB, GL_OPERAND0_RGB,
                                              GL_SRC_COLOR};
constexpr TChannelParameters AlphaParameters = {GL_COMBINE_ALPHA, GL_ALPHA_SCALE, GL_SOURCE0_ALPHA, GL_OPERAND0_ALPHA,
                                                GL_SRC_ALPHA};

GLint CombineToGL(TCombine combine)
{
    // Indexed by the enum's value, so the entries must keep the order of `TCombine`, and a new
    // value needs an entry here.
    constexpr GLint Modes[] = {GL_MODULATE, GL_REPLACE,     GL_ADD_SIGNED, GL_ADD,
                               GL_SUBTRACT, GL_INTERPOLATE, GL_DOT3_RGB,   GL_DOT3_RGBA};
    return Modes[static_cast<size_t>(combine)];
}

void SetArgument(const TChannelParameters& parameters, int index, TColorSource source, GLint operand)
{
    // Also in the order of its enum, `TColorSource`.
    constexpr GLint Sources[] = {GL_PRIMARY_COLOR, GL_TEXTURE, GL_CONSTANT, GL_PREVIOUS};
    glTexEnvi(GL_TEXTURE_ENV, parameters.Source0 + index, Sources[static_cast<size_t>(source)]);
    glTexEnvi(GL_TEXTURE_ENV, parameters.Operand0 + index, operand);
}

void SetChannel(const TChannelParameters& parameters, const TChannelEnv& channel, TColorSource blendAlphaSource)
{
    glTexEnvi(GL_TEXTURE_ENV, parameters.Combine, CombineToGL(channel.Combine));
    glTexEnvf(GL_TEXTURE_ENV, parameters.Scale, channel.Scale);

    // The slot matters for modes that are not symmetric: GL_SUBTRACT takes argument 1 away from
    // argument 0. With `taNone` nothing is set, and the slot keeps its former state.
    const auto place = [&](TTextureEnvArgument argument, TColorSource source) {
        if (argument != TTextureEnvArgument::taNone)
            SetArgument(parameters, argument == TTextureEnvArgument::ta0 ? 0 : 1, source, parameters.Operand);
    };
    place(channel.CurrentTextureArgument, TColorSource::csCurrentTexture);
    place(channel.SourceArgument, channel.Source);

    // Interpolation needs a third argument as its weight, giving a0 * w + a1 * (1 - w). It is read
    // from alpha even in the RGB channel: with w = 0.25, values 1 and 0 blend to 0.25.
    if (channel.Combine == TCombine::coBlend)
        SetArgument(parameters, 2, blendAlphaSource, GL_SRC_ALPHA);
}

} // namespace

void SetModulatingCombiner()
{
    // Also takes a unit out of GL_COMBINE mode after `SetTextureCombiner`.
    if (GLFeatures->EnableFixedFunction)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void SetTextureCombiner(const TTextureEnv& env, const TVector4& constantColor)
{
    if (!GLFeatures->EnableFixedFunction || !GLFeatures->UseMultiTexturing)
        return;

    // OpenGL refuses a dot product for alpha.
    TChannelEnv alpha = env.Alpha;
    // Only the copy changes, so the RGB channel still gets its dot product.
    if (alpha.Combine == TCombine::coDot3Rgb || alpha.Combine == TCombine::coDot3Rgba)
        alpha.Combine = TCombine::coModulate;

    // The combine parameters have an effect only in this mode.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    SetChannel(RGBParameters, env.RGB, env.BlendAlphaSource);
    SetChannel(AlphaParameters, alpha, env.BlendAlphaSource);
    if (env.NeedsConstantColor)
        glTexEnvv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constantColor);
}

} // namespace tarn
