/*
 * Supplies a shader program with the textures held by its node fields. `PrepareTextures` creates
 * missing texture resources, and `SetupUniforms` later binds them to consecutive units and sends
 * the unit numbers as uniforms. The second does no preparing, so the first has to come before it.
 */
#include "renderer/cache/X3DGLSLProgram.h"

#include "glbase/GLFeatures.h"
#include "renderer/textures/TextureResource.h"
#include "x3d/nodes/texturing/AbstractSingleTextureNode.h"

namespace tarn {

void TX3DGLSLProgram::PrepareTextures(const TTarnRenderOptions& renderOptions, uint32_t boundTextureUnits) const
{
    // Units count from 0, so with 16 of them a count of 16 leaves none to work on.
    if (boundTextureUnits >= GLFeatures->MaxTextureUnits())
        return;

    const auto prepare = [&](TX3DNode* node) {
        if (auto* texture = NodeCast<TAbstractSingleTextureNode>(node); texture && !TTextureResources::Get(texture)) {
            // The same unit serves for all, since nothing has to stay bound after preparing. Using
            // a lower one could replace a texture already bound for drawing.
            ActiveTexture(boundTextureUnits);
            TTextureResources::Prepare(renderOptions, texture);
        }
    };

    for (const TX3DField* field : UniformsTextures()) {
        if (const auto* single = field->As<TSFNode>())
            prepare(single->Value());
        else if (const auto* multiple = field->As<TMFNode>())
            for (TX3DNode* node : *multiple)
                prepare(node);
    }
}

// `boundTextureUnits` goes in as the first free unit and comes out past the last one taken: from
// 2, two textures bound here get 2 and 3, and 4 is left for the caller.
bool TX3DGLSLProgram::SetupUniforms(uint32_t& boundTextureUnits)
{
    bool allBound = TX3DShaderProgram::SetupUniforms(boundTextureUnits);

    const auto bind = [&](TX3DNode* node) -> std::optional<int32_t> {
        const auto* texture = NodeCast<TAbstractTextureNode>(node);
        if (!texture)
            return std::nullopt;

        if (boundTextureUnits >= GLFeatures->MaxTextureUnits()) {
            if (FNoFreeUnitWarningDone.First())
                WritelnWarning("Renderer", "Not enough free texture units to bind all textures for this GLSL shader");
            return std::nullopt;
        }

        // The count moves on only after success, so a unit that failed to get its texture goes to
        // the next one.
        if (TTextureResources::Bind(texture, boundTextureUnits))
            return boundTextureUnits++;
        allBound = false;
        return std::nullopt;
    };

    for (const TX3DField* field : UniformsTextures()) {
        const TUniformMissing missing = UniformMissingFromNode(field->ParentNode());
        if (const auto* single = field->As<TSFNode>()) {
            if (const std::optional<int32_t> unit = bind(single->Value()))
                SetUniform(field->X3DName(), *unit, missing);
        } else if (const auto* multiple = field->As<TMFNode>()) {
            // A node that was not bound still takes a place, as 0, so that the others keep their
            // array indexes. If the second of three fails, starting at unit 3, the shader gets 3,
            // 0, 4.
            FUnitList.clear();
            for (TX3DNode* node : *multiple)
                FUnitList.push_back(bind(node).value_or(0));
            SetUniform(field->X3DName(), std::span<const int32_t>(FUnitList), missing);
        }
    }
    return allBound;
}

int TX3DGLSLProgram::TexCoordLocation(size_t textureUnit)
{
    // The size of the list is the next unit to look up, so asking first for unit 2 looks up 0, 1
    // and 2. A missing attribute is remembered too, and not searched for again.
    while (FTexCoordLocations.size() <= textureUnit)
        FTexCoordLocations.push_back(
            AttributeOptional(FormatDot("tarn_MultiTexCoord{}", FTexCoordLocations.size())).Location);
    return FTexCoordLocations[textureUnit];
}

} // namespace tarn
