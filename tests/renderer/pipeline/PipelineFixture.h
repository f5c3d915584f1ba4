#pragma once

#include "glbase/RenderOptions.h"
#include "renderer/pipeline/GLShape.h"
#include "renderer/pipeline/Renderer.h"
#include "scene/SceneCore.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "support/OpenGL.h"
#include "support/Warnings.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/nodes/environmentaleffects/LocalFogNode.h"
#include "x3d/support/ModelText.h"

namespace tarn {

/// The least scene whose shapes a TRenderer can draw: no culling, sorting or passes.
class TBareScene : public TTarnSceneCore {
public:
    TTarnRenderOptions Options;

    const TTarnRenderOptions* EffectiveRenderOptions() const override { return &Options; }

    std::unique_ptr<TShape> CreateShape(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                                        const TTraversingInfo* parentInfo) override
    {
        return std::make_unique<TGLShape>(this, geometry, state, parentInfo);
    }
};

/// Draws a scene straight through a TRenderer, looking from (0, 0, 10) at the square from -1 to 1.
class TPipelineFixture {
protected:
    /// Fills the picture, with texture coordinates from 0 to 1.
    static std::string Quad(const std::string& fields = "")
    {
        return " geometry IndexedFaceSet { coord Coordinate { point [-1 -1 0, 1 -1 0, 1 1 0, -1 1 0] }"
               " coordIndex [0 1 2 3] " +
               fields + " } ";
    }

    /// An unlit white quad with more in its appearance.
    static std::string UnlitQuad(const std::string& appearance, const std::string& geometry = "")
    {
        return "Shape { appearance Appearance { material UnlitMaterial {} " + appearance + " }" + Quad(geometry) + "}";
    }

    void Load(const std::string& statements) { Scene.Load(ModelFromText(ClassicFile(statements))); }
    TGLShape& Shape(size_t index = 0) { return static_cast<TGLShape&>(*Scene.Shapes().TraverseList().at(index)); }

    void Draw()
    {
        TRenderingCamera camera;
        camera.FromViewVectors({{0, 0, 10}, {0, 0, -1}, {0, 1, 0}}, OrthoProjection({-1, -1, 2, 2}, 1, 20));
        DrawFrom(camera);
    }

    void DrawFrom(TRenderingCamera& camera)
    {
        RenderContext->Clear({TClearBuffer::cbColor, TClearBuffer::cbDepth}, Black);
        Statistics = {};
        Renderer.RenderBegin(nullptr, camera, {}, 0, 0, 0, &Statistics);
        Scene.Shapes().Traverse([&](TShape& found) {
            auto& shape = static_cast<TGLShape&>(found);
            shape.Fog = ShapeFog(shape.State(), nullptr);
            shape.PrepareResources();
            Renderer.RenderShape(shape, Scene.Options, TMatrix4::Identity(), false, TDepthRange::drFull);
        });
        Renderer.RenderEnd();
    }

    /// Compares the colour at a pixel of the middle row, allowing for rounding.
    static testing::AssertionResult Shows(int x, int red, int green, int blue)
    {
        const TVector4Byte pixel = ReadPixel(x, 32);
        if (std::abs(pixel.X - red) <= 2 && std::abs(pixel.Y - green) <= 2 && std::abs(pixel.Z - blue) <= 2)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "it shows " << +pixel.X << " " << +pixel.Y << " " << +pixel.Z;
    }

    TCapturedWarnings Warnings;
    TBareScene Scene;
    TRenderer Renderer;
    TRenderStatistics Statistics;
};

} // namespace tarn
