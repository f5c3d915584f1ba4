/*
 * Returns GLSL source as text: the vertex stage straight from its file, and the fragment library
 * with lines in front that adapt it to the depth setting and to the number of samples.
 */
#include "renderer/shaders/ScreenEffectLibrary.h"

#include "base/Log.h"
#include "base/WebAddresses.h"
#include "glbase/GLFeatures.h"
#include "renderer/shaders/ShaderCode.h"

#include <bit>

namespace tarn {

std::string ScreenEffectVertex()
{
    return ShaderFile("ScreenEffect.vert.glsl");
}

std::string ScreenEffectFragment(bool needsDepth)
{
    std::string code = needsDepth ? "#define DEPTH\n" : "";

    // Without multi-sampled framebuffers one sample is assumed, whatever the context has.
    const uint32_t samples = GLFeatures->FBOMultiSampling ? GLFeatures->CurrentMultiSampling : 1;
    if (samples > 1)
        code += FormatDot("#define MULTI_SAMPLING\n"
                          "#define MULTI_SAMPLING_{}\n"
                          "#extension GL_ARB_texture_multisample : enable\n",
                          samples);
    // 1, 2, 4, 8 and 16 pass; 0 and 3 do not, as they are no powers of two. The code is returned
    // even after the warning.
    if (!std::has_single_bit(samples) || samples > 16)
        WritelnWarning("Screen Effects",
                       "Our GLSL library for screen effects is not prepared for your number of samples "
                       "(anti-aliasing): {}. This may indicate that your GPU is very new or very weird. Please submit "
                       "this as a bug (see {}forum), citing this message. For now, screen effects will not work.",
                       samples, EngineWebAddress);

    return code + ShaderFile("ScreenEffectLibrary.frag.glsl");
}

} // namespace tarn
