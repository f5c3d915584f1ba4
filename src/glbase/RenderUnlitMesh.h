#pragma once

#include "glbase/GLName.h"
#include "glbase/RenderEnums.h"
#include "glbase/VertexArrayObject.h"
#include "math/Color.h"
#include "math/Matrix.h"

#include <span>
#include <vector>

namespace tarn {

enum class TBufferTarget;

/// A mesh of one colour, without lighting or textures. Setting and rendering need a context; once that has closed, the
/// vertexes and indexes have to be set again.
class TTarnRenderUnlitMesh {
public:
    explicit TTarnRenderUnlitMesh(bool useColor) : UseColor(useColor) {}

    /// Without it the colours are undefined, which serves when only depth or stencil is written.
    bool UseColor;
    TTarnColor Color = White;
    TMatrix4 ModelViewProjection = TMatrix4::Identity();

    /// `usageDynamic` tells that they will change often.
    void SetVertexes(std::span<const TVector4> vertexes, bool usageDynamic);
    /// They are not checked. With none, the vertexes are taken in order.
    void SetIndexes(std::span<const uint16_t> indexes);

    void Render(TPrimitiveMode mode);

private:
    /// In a buffer of OpenGL; for the fixed-function pipeline, in memory.
    template <class T>
    struct TArray {
        void Set(TBufferTarget target, std::span<const T> items, bool usageDynamic);

        TGLBuffer Buffer;
        std::vector<T> InMemory;
        size_t Count = 0;
    };

    void RenderWithShaders(TPrimitiveMode mode);
    void RenderWithFixedFunction(TPrimitiveMode mode);

    TArray<TVector4> FVertexes;
    TArray<uint16_t> FIndexes;
    TVertexArrayObject FVao;
};

} // namespace tarn
