#pragma once

#include "glbase/RenderOptions.h"
#include "renderer/pipeline/GLShape.h"
#include "renderer/shaders/Shader.h"

namespace tarn {

/// The skin whose joints the vertex shader has to follow, for a shape of this state, or null.
TSkinNode* GpuSkin(const TX3DGraphTraverseState& state);
/// Whether a shape of this state, drawn for this camera, goes into a shadow map by a small program of its own that
/// knows no lights and no shadows.
bool IntoShadowMapOnly(const TRenderingCamera* camera, const TX3DGraphTraverseState& state);

/// One drawing of one shape, as it passes through the stages of `TRenderer`.
struct TShapeDrawing {
    TX3DRendererShape& Shape;
    /// The proxy and its state, where the shape has one.
    TAbstractGeometryNode& Geometry;
    const TX3DGraphTraverseState& State;
    const TTarnRenderOptions& Options;
    TShader& Shader;

    /// Which kind the material of the shader is of; `lmUnlit` when it has none.
    TLightingModel MaterialModel = TLightingModel::lmUnlit;
    /// What the main texture takes the place of in a Phong material, where the shape's file version has it so. Before
    /// the textures are enabled, what it would take if the texture were drawn.
    TTextureReplaces TextureReplaces = {};
    /// Whether lights affect the shape.
    bool Lighting = false;
    /// The first texture unit that is free.
    uint32_t BoundTextureUnits = 0;
    /// What the textures and the fog need of the arrays.
    TArraysOptions Needs = {};

    /// The skin whose joints the vertex shader has to follow, or null.
    TSkinNode* GpuSkin() const { return tarn::GpuSkin(State); }
    /// Until the shape has its arrays. What is wrong with its nodes is reported then, and not in every frame.
    bool IsFirst() const;
    /// Whether a shadow map is being drawn, by a small program of its own that knows no lights and no shadows.
    bool IntoShadowMapOnly() const { return tarn::IntoShadowMapOnly(Shader.RenderingCamera, State); }
};

} // namespace tarn
