/*
 * Queues pairs of rectangles, one at the destination and one in the font's image, and draws the
 * whole queue in one colour. Flush empties the queue either through a drawable image on the screen
 * or by copying pixels into a target image. The drawable and the distance field shader are made on
 * first need and dropped when the GL context closes, so a later flush on the screen makes them
 * again.
 */
#include "fonts/GlyphBatch.h"

#include "base/Guards.h"
#include "fonts/FontShaders.h"
#include "glbase/GLBaseShaders.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLSLProgram.h"
#include "glbase/drawable/DrawableImage.h"

namespace tarn {
namespace {

std::unique_ptr<TGLSLProgram> MakeDistanceFieldShader()
{
    auto program = std::make_unique<TGLSLProgram>();
    program->Name = "DistanceFieldShader";
    program->AttachVertexShader(GLBaseShaders["Image.vert.glsl"]);
    program->AttachFragmentShader(FontShaders["DistanceField.frag.glsl"]);
    program->Link();
    return program;
}

} // namespace

TGlyphBatch::TGlyphBatch(TTarnImage& image, bool distanceField) : FImage(image), FDistanceField(distanceField) {}

TGlyphBatch::~TGlyphBatch() = default;

void TGlyphBatch::Add(const TFloatRectangle& destination, const TRectangle& source)
{
    FScreenRects.push_back(destination);
    FImageRects.push_back(FloatRectangle(source));
}

void TGlyphBatch::Flush(const TTarnColor& color, TTarnImage* target)
{
    if (FScreenRects.empty())
        return;

    // Runs on an exception too, so a failed draw does not leave its glyphs to show up in the next
    // flush.
    const TScopeExit forget([this] {
        FScreenRects.clear();
        FImageRects.clear();
    });

    if (target) {
        DrawInto(*target, color);
    } else {
        PrepareResources();
        FDrawableImage->SetColor(color);
        FDrawableImage->Draw(FScreenRects, FImageRects);
    }
}

void TGlyphBatch::DrawInto(TTarnImage& target, const TTarnColor& color)
{
    // An atlas is shared with other fonts and with textures, so it gets its colour back.
    auto* const atlas = dynamic_cast<TGrayscaleImage*>(&FImage);
    const TVector3Byte ownColor = atlas ? atlas->ColorWhenTreatedAsAlpha() : TVector3Byte();
    const auto setColor = [atlas](const TVector3Byte& value) {
        if (atlas)
            atlas->SetColorWhenTreatedAsAlpha(value);
    };
    setColor(Vector3Byte(color.RGB()));
    const TScopeExit restore([&] { setColor(ownColor); });

    for (size_t i = 0; i < FScreenRects.size(); ++i) {
        const TRectangle destination = FScreenRects[i].Round();
        target.DrawFrom(FImage, destination.Left, destination.Bottom, FImageRects[i].Round());
    }
}

void TGlyphBatch::PrepareResources()
{
    if (!FDrawableImage)
        FDrawableImage = std::make_unique<TDrawableImage>(&FImage, SmoothScaling);
    FDrawableImage->SetSmoothScaling(SmoothScaling);

    // While GLFeatures is null, the choice between shader and alpha test waits for a later call.
    if (FDistanceField && !FDistanceFieldShader && GLFeatures)
        PrepareDistanceField();
    FDrawableImage->PrepareResources();
}

void TGlyphBatch::PrepareDistanceField()
{
    // On this path FDistanceFieldShader stays null, so each PrepareResources comes back here and
    // sets the same alpha mode again.
    if (GLFeatures->EnableFixedFunction) {
        // The alpha test cuts at the same edge as the shader.
        FDrawableImage->SetAlpha(TAutoAlphaChannel::acTest);
        return;
    }

    FDistanceFieldShader = MakeDistanceFieldShader();
    FDrawableImage->SetCustomShader(FDistanceFieldShader.get());
}

void TGlyphBatch::GLContextClose()
{
    // The drawable holds a bare pointer to the shader, so it goes first.
    FDrawableImage.reset();
    FDistanceFieldShader.reset();
}

} // namespace tarn
