/*
 * Gives texture nodes their OpenGL side: chooses a resource for the kind of node, prepares it,
 * hangs it on the node and later binds it. The static functions of `TTextureResources` find the
 * resource through the node, so the node's slot is the only record of what is prepared. A
 * MultiTexture is passed over in favour of its children. Preparation has to come before binding; a
 * resource that failed to prepare stays on its node and refuses to bind.
 */
#include "renderer/textures/TextureResource.h"

#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "glbase/framebuffer/RenderToTexture.h"
#include "glbase/textures/TextureErrors.h"
#include "renderer/shaders/Shader.h"
#include "renderer/textures/GeneratedTextureResources.h"
#include "renderer/textures/LoadedTextureResources.h"
#include "x3d/nodes/cubemaptexturing/GeneratedCubeMapTextureNode.h"
#include "x3d/nodes/instantreality/RenderedTextureNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"
#include "x3d/nodes/tarnengine/ShaderTextureNode.h"
#include "x3d/nodes/texturing/MultiTextureNode.h"

#include <epoxy/gl.h>

namespace tarn {

namespace {

std::unique_ptr<TTextureResource> CreateResource(TAbstractTextureNode& node)
{
    if (auto* rendered = NodeCast<TRenderedTextureNode>(&node))
        return std::make_unique<TRenderedTextureResource>(*rendered);
    if (auto* cubeMap = NodeCast<TGeneratedCubeMapTextureNode>(&node))
        return std::make_unique<TGeneratedCubeMapTextureResource>(*cubeMap);
    if (auto* shadowMap = NodeCast<TGeneratedShadowMapNode>(&node))
        return std::make_unique<TGeneratedShadowMapResource>(*shadowMap);
    // The base class is enough here: its `PrepareCore` does nothing, and `Bind` succeeds for this
    // type without a GL texture.
    if (NodeCast<TShaderTextureNode>(&node))
        return std::make_unique<TTextureResource>(TTextureType::ttShader);
    return CreateLoadedTextureResource(node);
}

GLenum TextureTarget(TTextureType type)
{
    switch (type) {
    case TTextureType::ttCubeMap: return GL_TEXTURE_CUBE_MAP;
    case TTextureType::tt3D: return GL_TEXTURE_3D;
    // A shader texture would fall here as well, but `Bind` returns before it asks for a target.
    default: return GL_TEXTURE_2D;
    }
}

} // namespace

void ActiveTexture(uint32_t textureUnit)
{
    if (GLFeatures->UseMultiTexturing)
        glActiveTexture(GL_TEXTURE0 + textureUnit);
}

void DisableTexture(uint32_t textureUnit)
{
    if (!GLFeatures->EnableFixedFunction)
        return;

    // The unit stays active afterwards, so a caller that relies on another one must select it
    // again.
    ActiveTexture(textureUnit);
    GLEnableTexture(TEnableTextureTarget::etNone);
}

void TTextureResource::Prepare(const TTarnRenderOptions& renderOptions)
{
    try {
        PrepareCore(renderOptions);
    } catch (const EFramebufferError& error) {
        // Releases whatever was made before the failure, so that `GLName` gives 0 and `Bind`
        // returns false. Exceptions of other types pass through to the caller.
        Unprepare();
        WritelnWarning("Renderer", "Framebuffer error, generated texture not possible: {}", error.what());
    } catch (const ETextureLoadError& error) {
        Unprepare();
        WritelnWarning("Renderer", "Cannot load texture to OpenGL: {}", error.what());
    }
}

bool TTextureResource::Bind(uint32_t textureUnit) const
{
    // Such a texture has no GL name, so the test for 0 below would wrongly turn it down.
    if (FType == TTextureType::ttShader)
        return true;

    const uint32_t name = GLName();
    if (name == 0)
        return false;

    ActiveTexture(textureUnit);
    glBindTexture(TextureTarget(FType), name);
    return true;
}

bool TTextureResource::Enable(const TAbstractSingleTextureNode& node, uint32_t textureUnit, TShader& shader,
                              const TTextureEnv& env)
{
    // The shader hears of the unit only once something is bound to it.
    if (!Bind(textureUnit))
        return false;

    shader.EnableTexture(textureUnit, FType, node, env);
    return true;
}

bool TTextureResource::CheckCubeMapsSupported(const TAbstractTextureNode& node)
{
    if (!GLFeatures->TextureCubeMap)
        WritelnWarning("VRML/X3D", "Rendering context doesn't support cube maps, cannot use {}", node.X3DType());
    return GLFeatures->TextureCubeMap;
}

TTextureResource* TTextureResources::Get(const TAbstractTextureNode* node)
{
    // The cast is unchecked: nothing but a `TTextureResource` may be put in a texture node's slot.
    return node ? static_cast<TTextureResource*>(node->InternalRendererResource()) : nullptr;
}

TTextureResource* TTextureResources::Prepare(const TTarnRenderOptions& renderOptions, TAbstractTextureNode* node)
{
    // A resource whose preparation failed counts too, so it is not tried again, nor its warning
    // repeated, until the node is unprepared.
    if (!node || Get(node))
        return Get(node);

    if (const auto* multi = NodeCast<TMultiTextureNode>(node)) {
        for (TX3DNode* item : multi->FdTexture) {
            // Refusing nested nodes also keeps the recursion one level deep.
            if (NodeCast<TMultiTextureNode>(item))
                WritelnWarning("VRML/X3D", "Child of MultiTexture node cannot be another MultiTexture node");
            else
                Prepare(renderOptions, NodeCast<TAbstractTextureNode>(item));
        }
    } else if (std::unique_ptr<TTextureResource> resource = CreateResource(*node)) {
        // Errors caught inside still leave a resource to attach, while an exception that escapes
        // leaves the node without one.
        resource->Prepare(renderOptions);
        node->SetInternalRendererResource(std::move(resource));
    }
    // Read back from the node, which gives null for a MultiTexture and for a node that got no
    // resource.
    return Get(node);
}

void TTextureResources::Unprepare(TAbstractTextureNode* node)
{
    if (const auto* multi = NodeCast<TMultiTextureNode>(node)) {
        // The cast gives null for a nested MultiTexture, which `Prepare` skipped as well, and null
        // is ignored.
        for (TX3DNode* item : multi->FdTexture)
            Unprepare(NodeCast<TAbstractSingleTextureNode>(item));
    } else if (node) {
        node->InternalRendererResourceFree();
    }
}

bool TTextureResources::Bind(const TAbstractTextureNode* node, uint32_t textureUnit)
{
    // A MultiTexture gives false, having no resource of its own; its children are bound one by
    // one.
    const TTextureResource* resource = Get(node);
    return resource && resource->Bind(textureUnit);
}

} // namespace tarn
