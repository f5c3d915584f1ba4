#pragma once

namespace tarn {

class TGLSLProgram;
class TScreenEffectNode;
class TTarnRenderOptions;

/// The programs of ScreenEffect nodes. Each is kept by its node, as its renderer resource.
class TScreenEffectResources {
public:
    /// Builds the program unless that has been tried. One that does not compile gives a warning.
    static void Prepare(const TTarnRenderOptions& renderOptions, TScreenEffectNode& node);

    /// Null for an effect that is not prepared, is disabled or could not be built, and with fixed function.
    static TGLSLProgram* Program(const TScreenEffectNode& node);
};

} // namespace tarn
