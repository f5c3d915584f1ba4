#include "renderer/Register.h"

#include "base/ApplicationProperties.h"
#include "base/component/ComponentRegistry.h"
#include "glbase/GLFeatures.h"
#include "renderer/Scene.h"
#include "x3d/nodes/tarnengine/SkinGpuLimits.h"

namespace tarn {
namespace {

void InitializeSkinInShaders()
{
    SkinGpuLimits = {.Shaders = GLFeatures->Shaders,
                     .MaxVertexUniformComponents = GLFeatures->MaxVertexUniformComponents,
                     .MaxJointsInUniforms = GLFeatures->MaxSkinJointsInUniforms(),
                     .MaxJointsInTexture = GLFeatures->MaxTextureSize,
                     .TextureFloat = GLFeatures->TextureFloat};
}

} // namespace

void RegisterRenderer()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;

    ApplicationProperties().OnGLContextEarlyOpen.Add(InitializeSkinInShaders);
    if (GLFeatures)
        InitializeSkinInShaders();

    RegisterSerializableComponent<TTarnScene>("Scene");
}

} // namespace tarn
