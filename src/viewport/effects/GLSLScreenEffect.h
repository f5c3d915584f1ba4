#pragma once

#include "glbase/GLSLProgram.h"

namespace tarn {

/// A program for a built-in screen effect: its fragment code follows the library of functions that read the screen,
/// and defines main.
class TGLSLScreenEffect : public TGLSLProgram {
public:
    TGLSLScreenEffect();

    /// Must be set before Link.
    std::string ScreenEffectShader;
    /// Whether the code reads the depth of the screen.
    bool NeedsDepth = false;

    /// Raises EGLSLError without code.
    void Link() override;
};

} // namespace tarn
