/*
 * Puts a screen effect together when it is linked: the library's fragment code, picked by
 * NeedsDepth, comes before the effect's own, so both fields must be set by then.
 */
#include "viewport/effects/GLSLScreenEffect.h"

#include "renderer/shaders/ScreenEffectLibrary.h"

namespace tarn {

TGLSLScreenEffect::TGLSLScreenEffect()
{
    UniformMissing = TUniformMissing::umIgnore;
    Name = "TGLSLScreenEffect";
}

void TGLSLScreenEffect::Link()
{
    if (ScreenEffectShader.empty())
        throw EGLSLError("TGLSLScreenEffect shader not assigned by AttachScreenEffectShader method");
    AttachVertexShader(ScreenEffectVertex());
    AttachFragmentShader(ScreenEffectFragment(NeedsDepth) + ScreenEffectShader);
    TGLSLProgram::Link();
}

} // namespace tarn
