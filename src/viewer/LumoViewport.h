#pragma once

#include "glbase/RenderUnlitMesh.h"
#include "math/Triangle.h"
#include "viewport/navigation/AutoNavigationViewport.h"

#include <optional>

namespace tarn {

class TViewer;

/// The viewer's viewport: all four viewports are of this class. It draws its world through the viewer's
/// visualizations, and over it what the viewer shows on screen but never in a screenshot without extras: the walking
/// frustum and the selected triangle.
class TLumoViewport : public TTarnAutoNavigationViewport {
public:
    explicit TLumoViewport(TViewer& viewer);

    /// The headlight and the global lights, as the ray tracer starts from them.
    TLightInstancesList BaseLightsForRaytracer();

    void Update(float secondsPassed, bool& handleInput) override;
    void Resize() override;
    void BeforeRender() override;
    void Render() override;
    void GLContextClose() override;

protected:
    /// The near plane follows the eye, as the viewer places it.
    void ApplyProjection() override;
    void RenderFromView3D(TRenderParams& params) override;
    /// The single-colour fill modes draw what lies in a shadow volume grey, and the rest white.
    void RenderOnePass(TRenderParams& params, const TRenderOnePassParams& passParams) override;

private:
    /// Over the world and the visualizations, with the depth test and the line width of the scene; the matrix is the
    /// camera's with the projection.
    void RenderVisualizations(const TRenderingCamera& camera);
    void RenderFrustum(const TMatrix4& modelViewProjection, bool alwaysVisible);
    void RenderSelected(const TMatrix4& modelViewProjection, const TBox3D& box, const TTriangle3& triangle,
                        const TVector3& point);
    /// Made on first use; its buffers belong to the context.
    TTarnRenderUnlitMesh& Mesh();

    TViewer& FViewer;
    std::optional<TTarnRenderUnlitMesh> FMesh;
};

} // namespace tarn
