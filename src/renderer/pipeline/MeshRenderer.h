#pragma once

#include "math/Matrix.h"

namespace tarn {

class TGeometryArrays;
class TShader;
class TShapeCache;
class TTextureMatrices;
class TX3DGLSLProgram;
struct TShapeDrawing;

/// The last stage of drawing a shape, when its lights, textures and arrays are ready. What it sets up in OpenGL for the
/// arrays lasts as long as it does.
class TMeshRenderer {
public:
    TMeshRenderer(TShapeDrawing& drawing, TShapeCache& cache);
    TMeshRenderer(const TMeshRenderer&) = delete;
    TMeshRenderer& operator=(const TMeshRenderer&) = delete;
    ~TMeshRenderer();

    /// Completes the shader, and finds or links the program of that pass. A program that is given takes its place.
    void Prepare(TTextureMatrices& textureMatrices, int pass, TX3DGLSLProgram* shadowMapProgram);
    /// Returns how many draw calls that counts as.
    size_t Draw();

private:
    bool PerVertexColor() const;
    /// The one colour of a shape that is drawn without its material's lighting model.
    std::optional<TVector4> FlatColor() const;

    void SetFaceCulling() const;
    void CompleteShader() const;
    TX3DGLSLProgram* GeneratedProgram(int pass) const;
    void SetMaterialUniforms() const;

    TShapeDrawing& FDrawing;
    TShader& FShader;
    TShapeCache& FCache;
    const TGeometryArrays& FArrays;
    /// From the shape to eye space.
    TMatrix4 FShapeModelView;
    TX3DGLSLProgram* FProgram = nullptr;
    bool FForShadowMap = false;
};

} // namespace tarn
