/*
 * Turns OpenGL error codes and driver debug messages into log lines and exceptions. Errors arrive
 * by two routes: the debug callback leaves its text in PendingDebugError, and CheckGLErrors polls
 * glGetError and also collects that text. The stored text wins over the polled code, because it
 * tells the source, type and severity as well. The callback route delivers nothing until
 * InitializeGLDebugOutput has run; until then CheckGLErrors works from the polled code alone.
 */
#include "glbase/GLErrors.h"

#include "base/Log.h"

#include <epoxy/gl.h>

#include <optional>
#include <utility>

namespace tarn {
namespace {

/// An exception must not pass through the driver, so the first error that it reports waits here.
constinit std::optional<std::string> PendingDebugError;

std::string_view ErrorText(GLenum code)
{
    switch (code) {
    case GL_NO_ERROR: return "No error has been recorded.";
    case GL_INVALID_ENUM: return "An unacceptable value is specified for an enumerated argument.";
    case GL_INVALID_VALUE: return "A numeric argument is out of range.";
    case GL_INVALID_OPERATION: return "The specified operation is not allowed in the current state.";
    case GL_STACK_OVERFLOW: return "Stack overflow";
    case GL_STACK_UNDERFLOW: return "Stack underflow";
    case GL_OUT_OF_MEMORY: return "There is not enough memory left to execute the command.";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "The command is trying to render to or read from the framebuffer while the currently bound framebuffer "
               "is not framebuffer complete (i.e. the return value from glCheckFramebufferStatus is not "
               "GL_FRAMEBUFFER_COMPLETE).";
    default: return "Unknown error.";
    }
}

std::string_view DebugSourceName(GLenum source)
{
    switch (source) {
    case GL_DEBUG_SOURCE_API: return "API";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM: return "Window System";
    case GL_DEBUG_SOURCE_SHADER_COMPILER: return "Shader Compiler";
    case GL_DEBUG_SOURCE_THIRD_PARTY: return "3rd Party";
    case GL_DEBUG_SOURCE_APPLICATION: return "Application";
    case GL_DEBUG_SOURCE_OTHER: return "Other";
    default: return "Unknown";
    }
}

std::string_view DebugTypeName(GLenum type)
{
    switch (type) {
    case GL_DEBUG_TYPE_ERROR: return "GL error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "Attempted use of deprecated features";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "Triggering of undefined behavior";
    case GL_DEBUG_TYPE_PORTABILITY: return "Portability issue";
    case GL_DEBUG_TYPE_PERFORMANCE: return "Performance notification";
    case GL_DEBUG_TYPE_OTHER: return "Other";
    case GL_DEBUG_TYPE_MARKER: return "Marker";
    case GL_DEBUG_TYPE_PUSH_GROUP: return "Group push";
    case GL_DEBUG_TYPE_POP_GROUP: return "Group pop";
    default: return "Unknown";
    }
}

std::string_view DebugSeverityName(GLenum severity)
{
    switch (severity) {
    case GL_DEBUG_SEVERITY_NOTIFICATION: return "Notification";
    case GL_DEBUG_SEVERITY_HIGH: return "High";
    case GL_DEBUG_SEVERITY_MEDIUM: return "Medium";
    case GL_DEBUG_SEVERITY_LOW: return "Low";
    default: return "Unknown";
    }
}

// Runs inside the OpenGL call that set it off. When two API errors arrive before a check, the
// first is stored and the second fails the test for an empty slot, so it is logged instead, unless
// its severity is notification.
void GLAPIENTRY CallbackGLDebug(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei, const GLchar* message,
                                const void*) noexcept
{
    std::string text = FormatDot("OpenGL debug: {}, {}, {}, {}: {}", DebugSourceName(source), DebugTypeName(type), id,
                                 DebugSeverityName(severity), message);
    // The compiler's errors are raised where the shader is compiled, and the caller may have dealt with them.
    if (type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER && !PendingDebugError)
        PendingDebugError = std::move(text);
    else if (severity != GL_DEBUG_SEVERITY_NOTIFICATION)
        WritelnLog(text);
}

} // namespace

EOpenGLError::EOpenGLError(uint32_t errorCode, std::string_view comment) : EError(GLErrorString(errorCode, comment)) {}

std::string GLErrorString(uint32_t errorCode, std::string_view comment)
{
    // The comment gets a line of its own, and an empty one leaves no blank line behind. For
    // GL_INVALID_VALUE with the comment "Upload" the result is "Upload", a line break, then
    // "OpenGL error (1281): A numeric argument is out of range."
    return FormatDot("{}{}OpenGL error ({}): {}", comment, comment.empty() ? "" : "\n", errorCode,
                     ErrorText(errorCode));
}

void CheckGLErrors(std::string_view comment)
{
    // Polled before the stored text is looked at, so that the flag is consumed even when the throw
    // below follows. Left set, the same fault would be reported again by the next check.
    const GLenum error = glGetError();
    // The exchange empties the slot before the throw, so an error is raised once and the slot is
    // free for the next.
    if (PendingDebugError)
        throw EOpenGLError(*std::exchange(PendingDebugError, std::nullopt));

    if (error == GL_OUT_OF_MEMORY)
        GLOutOfMemory(comment);
    else if (error != GL_NO_ERROR)
        WritelnWarning("OpenGL", GLErrorString(error, comment));
}

void GLOutOfMemory(std::string_view comment)
{
    // The raised type derives from EOpenGLError, so handlers of that catch it too. Otherwise the
    // caller carries on after a warning and must cope with the failed allocation.
    if (RaiseOnGLOutOfMemory)
        throw EOpenGLOutOfMemoryError(GL_OUT_OF_MEMORY, comment);
    WritelnWarning("OpenGL", GLErrorString(GL_OUT_OF_MEMORY, comment));
}

void InitializeGLDebugOutput()
{
    // The slot outlives a context, and an error left by an earlier one must not be raised by the
    // first check of this one.
    PendingDebugError.reset();
    glEnable(GL_DEBUG_OUTPUT);
    // Keeps the callback on our thread, inside the call that is at fault.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    // Registered once synchronous mode is on, because PendingDebugError has no lock and must be
    // touched by this thread alone.
    glDebugMessageCallback(CallbackGLDebug, nullptr);
    WritelnLog("OpenGL(ES) debugging enabled, expect extra log messages");
}

} // namespace tarn
