#pragma once

#include "base/SaidOnce.h"

#include <memory>

namespace tarn {

class TX3DGLSLProgram;
struct TShapeDrawing;

/// The small programs that take the place of the generated ones while a shadow map is drawn. Each is made on first use.
class TShadowMapPrograms {
public:
    TShadowMapPrograms();
    ~TShadowMapPrograms();

    /// Null when the shape needs its own program. Its textures must be bound already.
    TX3DGLSLProgram* ProgramFor(const TShapeDrawing& drawing);

private:
    /// By whether the map holds variances, then by whether alpha is tested.
    std::unique_ptr<TX3DGLSLProgram> FPrograms[2][2];
    TSaidOnce FSkinWarningDone;
};

} // namespace tarn
