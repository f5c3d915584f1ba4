#pragma once

#include "math/Color.h"
#include "math/Rectangle.h"

#include <memory>
#include <vector>

namespace tarn {

class TDrawableImage;
class TGLSLProgram;
class TTarnImage;

/// Collects parts of a font's image, to draw them in one call. It touches OpenGL only to draw on the screen.
class TGlyphBatch {
public:
    /// The image must outlive the batch.
    explicit TGlyphBatch(TTarnImage& image, bool distanceField = false);
    ~TGlyphBatch();

    bool SmoothScaling = true;

    void Add(const TFloatRectangle& destination, const TRectangle& source);

    /// Draws what was added, and forgets it: on the screen, or unscaled into `target` if there is one.
    void Flush(const TTarnColor& color, TTarnImage* target);

    void PrepareResources();
    void GLContextClose();

private:
    void DrawInto(TTarnImage& target, const TTarnColor& color);
    void PrepareDistanceField();

    TTarnImage& FImage;
    bool FDistanceField;
    std::vector<TFloatRectangle> FScreenRects;
    std::vector<TFloatRectangle> FImageRects;
    std::unique_ptr<TGLSLProgram> FDistanceFieldShader;
    std::unique_ptr<TDrawableImage> FDrawableImage;
};

} // namespace tarn
