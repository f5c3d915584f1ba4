#pragma once

#include "base/Errors.h"

#include <cstdint>

namespace tarn {

struct EOpenGLError : EError {
    explicit EOpenGLError(std::string message) : EError(std::move(message)) {}
    EOpenGLError(uint32_t errorCode, std::string_view comment);
};

struct EOpenGLOutOfMemoryError : EOpenGLError {
    using EOpenGLError::EOpenGLError;
};

/// Makes running out of video memory an error rather than a warning.
inline bool RaiseOnGLOutOfMemory = false;

std::string GLErrorString(uint32_t errorCode, std::string_view comment = {});

/// Warns of the first pending OpenGL error. Raises EOpenGLError if the debug output has reported an error since the
/// last check.
void CheckGLErrors(std::string_view comment = {});

void GLOutOfMemory(std::string_view comment = {});

/// Has the driver's messages logged, and its errors raised by the next CheckGLErrors. Needs GL_KHR_debug.
void InitializeGLDebugOutput();

} // namespace tarn
