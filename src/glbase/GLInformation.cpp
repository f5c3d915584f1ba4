/*
 * Publishes the version and features of a newly opened context through the global pointers
 * GLVersion and GLFeatures, and withdraws them when it closes.
 */
#include "glbase/GLInformation.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLName.h"
#include "glbase/GLUtils.h"
#include "glbase/GLVersion.h"
#include "glbase/Register.h"

#include <epoxy/gl.h>

namespace tarn {

void GLInformationInitialize()
{
    RegisterGLBase();

    auto& version = Immortal<std::optional<TGLVersion>>();
    version = TGLVersion(glGetText(GL_VERSION), glGetText(GL_VENDOR), glGetText(GL_RENDERER));
    GLVersion = &*version;

    auto& features = Immortal<std::optional<TGLFeatures>>();
    // The constructor reads GLVersion, so that pointer has to be set first.
    features = TGLFeatures();
    GLFeatures = &*features;
    // Refresh looks up extensions through the global pointer, so it cannot run inside the
    // constructor.
    GLFeatures->Memory.Refresh();

    SupportedTextureCompression = GLFeatures->TextureCompression;
    SupportedTextureCompressionKnown = true;

    constexpr std::string_view Category = "Rendering Initialized";
    if (LogGLInformationVerbose)
        WritelnLogMultiline(Category, GLInformationString());
    else
        WritelnLog(Category, "{} (for more info: LogGLInformationVerbose:=true)", GLInformationStringSummary());
}

void GLInformationFinalize()
{
    GLVersion = nullptr;
    GLFeatures = nullptr;
    // TGLNames made so far now read as 0, so their destructors make no OpenGL calls.
    ++detail::GLContextGeneration;
}

} // namespace tarn
