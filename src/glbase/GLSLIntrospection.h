#pragma once

#include <cstdint>
#include <string>

// What the driver tells of shaders and programs, given by their OpenGL names.

namespace tarn {

std::string GetShaderInfoLog(uint32_t shader);
std::string GetProgramInfoLog(uint32_t program);

/// One line for each variable. These raise EOpenGLError.
std::string DescribeActiveUniforms(uint32_t program);
std::string DescribeActiveAttributes(uint32_t program);

} // namespace tarn
