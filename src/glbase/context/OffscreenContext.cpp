/*
 * Makes OpenGL contexts through EGL's surfaceless platform and draws into pbuffers. InitializeCore
 * picks a config, makes a context with it, asks that context for its size limit and then makes the
 * surface; each step needs the one before. The display is opened once and shared by the contexts.
 * Failure to find a driver, a config or a possible size raises EGLContextNotPossible, while a
 * failing MakeCurrent raises EOSError.
 */
#include "glbase/context/OffscreenContext.h"

#include "base/os/DynamicLibrary.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"

#include <epoxy/egl.h>

namespace tarn {
namespace {

struct TOpenGLLibrary : TLibraryApi {
    static constexpr const char* FileNames[] = {"libGL.so.1", "libOpenGL.so.0"};
};

[[noreturn]] void RaiseNoDriver(std::string_view reason)
{
    throw EGLContextNotPossible("Cannot create an OpenGL context without a display: {}. Install Mesa's EGL driver (on "
                                "Debian, the packages libegl1, libegl-mesa0, libgl1 and libgl1-mesa-dri).",
                                reason);
}

std::string LastError(std::string_view call)
{
    // eglGetError also resets the error, so it has to be asked right after the failed call, before
    // another EGL call.
    return fmt::format("{} failed with EGL error {:#x}", call, eglGetError());
}

EGLDisplay OpenDisplay()
{
    // libepoxy ends the process when it cannot find a function, so make sure of the libraries first.
    if (!epoxy_has_egl() || !LibraryApi<TOpenGLLibrary>())
        RaiseNoDriver("the EGL or the OpenGL library is missing");
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        RaiseNoDriver("EGL has no surfaceless platform");

    const EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (!eglInitialize(display, nullptr, nullptr))
        RaiseNoDriver(LastError("eglInitialize"));
    return display;
}

/// Stays open until the process ends, since loading the driver takes longer than making a context.
EGLDisplay Display()
{
    // If OpenDisplay throws, the static stays uninitialized and the next call tries again.
    static const EGLDisplay display = OpenDisplay();
    return display;
}

EGLint ConfigAttribute(EGLConfig config, EGLint attribute)
{
    EGLint value = 0;
    eglGetConfigAttrib(Display(), config, attribute, &value);
    return value;
}

// Takes the config with the fewest red bits that still meets the request, and the first of equals:
// from red sizes 10, 8, 8 it returns the second.
EGLConfig ChooseConfig(const TGLContextRequirements& requirements)
{
    // Where nothing is demanded, EGL would choose 16-bit colour.
    const auto colorBits = [](uint32_t requested) { return EGLint(std::max(requested, 8u)); };
    const EGLint samples = requirements.MultiSampling > 1 ? requirements.MultiSampling : 0;
    // clang-format off
    const EGLint attributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, colorBits(requirements.RedBits),
        EGL_GREEN_SIZE, colorBits(requirements.GreenBits),
        EGL_BLUE_SIZE, colorBits(requirements.BlueBits),
        EGL_ALPHA_SIZE, EGLint(requirements.AlphaBits),
        EGL_DEPTH_SIZE, EGLint(requirements.DepthBits),
        EGL_STENCIL_SIZE, EGLint(requirements.StencilBits),
        EGL_SAMPLES, samples,
        EGL_NONE};
    // clang-format on

    EGLint count = 0;
    // The first call just counts the matches, so that the vector can hold them for the second.
    eglChooseConfig(Display(), attributes, nullptr, 0, &count);
    std::vector<EGLConfig> configs(count);
    if (count == 0 || !eglChooseConfig(Display(), attributes, configs.data(), count, &count))
        throw EGLContextNotPossible("eglChooseConfig: pixel format with requested attributes ({}) not found",
                                    requirements.RequestedBufferAttributes());

    // EGL lists the deepest colours first, and in every other respect the least that will do.
    return *std::ranges::min_element(configs, {},
                                     [](EGLConfig config) { return ConfigAttribute(config, EGL_RED_SIZE); });
}

/// The longest side of a surface that the context can draw to. EGL accepts larger ones, which then stay blank.
uint32_t MaxSurfaceSize(EGLContext context)
{
    // Asking for the limit needs a current context, so the new one is made current without a
    // surface for a moment. What was current before is remembered and put back.
    const EGLContext previous = eglGetCurrentContext();
    const EGLSurface previousSurface = eglGetCurrentSurface(EGL_DRAW);
    // With nothing current there is no current display either, and eglMakeCurrent needs a valid
    // one even to release a context.
    const EGLDisplay previousDisplay = previous ? eglGetCurrentDisplay() : Display();
    if (!eglMakeCurrent(Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        RaiseNoDriver(LastError("eglMakeCurrent"));

    const int size = glGetInteger(GL_MAX_RENDERBUFFER_SIZE);
    eglMakeCurrent(previousDisplay, previousSurface, previousSurface, previous);
    return size;
}

EGLSurface CreateSurface(EGLConfig config, uint32_t width, uint32_t height, uint32_t maxSize)
{
    if (width > maxSize || height > maxSize)
        throw EGLContextNotPossible("Cannot draw {} x {} pixels: the driver allows at most {} each way", width, height,
                                    maxSize);

    const EGLint attributes[] = {EGL_WIDTH, EGLint(width), EGL_HEIGHT, EGLint(height), EGL_NONE};
    const EGLSurface surface = eglCreatePbufferSurface(Display(), config, attributes);
    if (!surface)
        throw EGLContextNotPossible("Cannot draw {} x {} pixels: {}", width, height,
                                    LastError("eglCreatePbufferSurface"));
    return surface;
}

EGLContext CreateContext(EGLConfig config, EGLContext shared)
{
    std::vector<EGLint> attributes;
    // Without a forced modern context the list names no version or profile, which leaves the
    // choice to EGL.
    if (TGLFeatures::RequestCapabilities() == TGLRequestCapabilities::rcForceModern)
        attributes = {EGL_CONTEXT_MAJOR_VERSION,       3,
                      EGL_CONTEXT_MINOR_VERSION,       3,
                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT};
    if (TGLFeatures::Debug())
        attributes.insert(attributes.end(), {EGL_CONTEXT_FLAGS_KHR, EGL_CONTEXT_OPENGL_DEBUG_BIT_KHR});
    attributes.push_back(EGL_NONE);

    // The API is bound per thread and starts as OpenGL ES, for which eglCreateContext would
    // otherwise make the context.
    eglBindAPI(EGL_OPENGL_API);
    const EGLContext context = eglCreateContext(Display(), config, shared, attributes.data());
    if (!context)
        RaiseNoDriver(LastError("eglCreateContext"));
    return context;
}

} // namespace

void TOffscreenContext::InitializeCore(const TGLContextRequirements& requirements)
{
    // The cast gives null for a context of another class, which has no EGL handle to share, and
    // also when none is initialized.
    const auto* shared = dynamic_cast<const TOffscreenContext*>(SharedContext());
    FConfig = ChooseConfig(requirements);
    FContext = CreateContext(FConfig, shared ? shared->FContext : EGL_NO_CONTEXT);
    FMaxSize = MaxSurfaceSize(FContext);
    FSurface = CreateSurface(FConfig, FWidth, FHeight, FMaxSize);
}

void TOffscreenContext::FinalizeCore()
{
    // Destroying a current context would merely mark it for deletion, so it is released first.
    // After an InitializeCore that failed early both handles are null, and Display(), which might
    // throw, is not called.
    if (IsCurrent())
        eglMakeCurrent(Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (FContext)
        eglDestroyContext(Display(), std::exchange(FContext, nullptr));
    if (FSurface)
        eglDestroySurface(Display(), std::exchange(FSurface, nullptr));
}

bool TOffscreenContext::IsCurrent() const
{
    return FContext && eglGetCurrentContext() == FContext;
}

void TOffscreenContext::Resize(uint32_t width, uint32_t height)
{
    // Before Initialize just the size is stored, for InitializeCore to use. Afterwards the new
    // surface is made before the old one is exchanged, so a failure there leaves FSurface and the
    // size unchanged.
    if (Initialized()) {
        // EGL keeps a destroyed surface for as long as it is current.
        eglDestroySurface(Display(), std::exchange(FSurface, CreateSurface(FConfig, width, height, FMaxSize)));
        // The thread goes on drawing to the old surface until the new one is bound.
        if (IsCurrent())
            MakeCurrent();
    }
    FWidth = width;
    FHeight = height;
}

void TOffscreenContext::MakeCurrent()
{
    if (!eglMakeCurrent(Display(), FSurface, FSurface, FContext))
        throw EOSError(LastError("eglMakeCurrent"));
}

void TOffscreenContext::SwapBuffers()
{
    eglSwapBuffers(Display(), FSurface);
}

} // namespace tarn
