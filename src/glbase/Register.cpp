#include "glbase/Register.h"

#include "base/ApplicationProperties.h"
#include "glbase/GLInformation.h"
#include "glbase/RenderContext.h"
#include "glbase/drawable/DrawableImage.h"
#include "glbase/drawable/ImageQuads.h"
#include "glbase/textures/TextureContents.h"
#include "glbase/textures/TextureMemoryProfiler.h"
#include "images/GPUCompressedImage.h"

#include <utility>

namespace tarn {
namespace {

void ContextOpened()
{
    DecompressTexture = GLDecompressTexture;
}

void ContextClosing()
{
    if (DecompressTexture == GLDecompressTexture)
        DecompressTexture = nullptr;
    TextureMemoryProfiler().CheckLeaks();
    ReleaseImageQuadResources();
    GLInformationFinalize();
}

} // namespace

void RegisterGLBase()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;

    ApplicationProperties().OnGLContextOpen.Add(ContextOpened);
    ApplicationProperties().OnGLContextClose.Add(ContextClosing);
    OnFlushBatchedDraws = TDrawableImage::BatchingFlush;
}

} // namespace tarn
