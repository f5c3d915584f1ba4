/*
 * Turns what the driver knows of a shader or program into text. Shaders and programs have twin
 * OpenGL calls with the same signatures, as have uniforms and attributes, so two helpers do the
 * work and the public functions pass them the matching calls and constants. The calls need a
 * current context.
 */
#include "glbase/GLSLIntrospection.h"

#include "glbase/GLErrors.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

// The driver's length counts the closing null. For the log "ok" it gives 3, the buffer gets 3
// characters, and getLog then sets length to 2, which the last resize uses to cut the null off.
// With no log the length is 0, getLog is skipped and the result is empty.
std::string InfoLog(GLuint object, PFNGLGETSHADERIVPROC getParameter, PFNGLGETSHADERINFOLOGPROC getLog)
{
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(length, '\0');
    if (length > 0)
        getLog(object, length, &length, log.data());
    log.resize(length);
    return log;
}

std::string VariableTypeName(GLenum type)
{
    switch (type) {
    case GL_INT: return "INT";
    case GL_FLOAT: return "FLOAT";
    case GL_FLOAT_VEC2: return "FLOAT_VEC2";
    case GL_FLOAT_VEC3: return "FLOAT_VEC3";
    case GL_FLOAT_VEC4: return "FLOAT_VEC4";
    case GL_INT_VEC2: return "INT_VEC2";
    case GL_INT_VEC3: return "INT_VEC3";
    case GL_INT_VEC4: return "INT_VEC4";
    case GL_BOOL: return "BOOL";
    case GL_BOOL_VEC2: return "BOOL_VEC2";
    case GL_BOOL_VEC3: return "BOOL_VEC3";
    case GL_BOOL_VEC4: return "BOOL_VEC4";
    case GL_FLOAT_MAT2: return "FLOAT_MAT2";
    case GL_FLOAT_MAT3: return "FLOAT_MAT3";
    case GL_FLOAT_MAT4: return "FLOAT_MAT4";
    case GL_FLOAT_MAT2x3: return "FLOAT_MAT2x3";
    case GL_FLOAT_MAT2x4: return "FLOAT_MAT2x4";
    case GL_FLOAT_MAT3x2: return "FLOAT_MAT3x2";
    case GL_FLOAT_MAT3x4: return "FLOAT_MAT3x4";
    case GL_FLOAT_MAT4x2: return "FLOAT_MAT4x2";
    case GL_FLOAT_MAT4x3: return "FLOAT_MAT4x3";
    case GL_SAMPLER_1D: return "SAMPLER_1D";
    case GL_SAMPLER_2D: return "SAMPLER_2D";
    case GL_SAMPLER_3D: return "SAMPLER_3D";
    case GL_SAMPLER_CUBE: return "SAMPLER_CUBE";
    case GL_SAMPLER_1D_SHADOW: return "SAMPLER_1D_SHADOW";
    case GL_SAMPLER_2D_SHADOW: return "SAMPLER_2D_SHADOW";
    case GL_SAMPLER_2D_RECT: return "SAMPLER_2D_RECT";
    case GL_SAMPLER_2D_RECT_SHADOW: return "SAMPLER_2D_RECT_SHADOW";
    case GL_INT_SAMPLER_2D_RECT: return "INT_SAMPLER_2D_RECT";
    case GL_UNSIGNED_INT_SAMPLER_2D_RECT: return "UNSIGNED_INT_SAMPLER_2D_RECT";
    case GL_SAMPLER_2D_MULTISAMPLE: return "SAMPLER_2D_MULTISAMPLE";
    // Types not listed come out as their number and do not stop the report: GL_UNSIGNED_INT gives
    // "5125".
    default: return FormatDot("Unrecognized uniform type \"{}\"", type);
    }
}

std::string DescribeVariables(GLuint program, GLenum countParameter, GLenum maxLengthParameter,
                              PFNGLGETACTIVEUNIFORMPROC getVariable, std::string_view errorLocation)
{
    GLint count = 0;
    glGetProgramiv(program, countParameter, &count);
    // Read right after the count query, since its failure shows only in the error flag. An error
    // left by earlier code would be picked up here too, so callers should clear the flag first.
    const GLenum error = glGetError();
    // Answered with a text, not an exception, so that the rest of a debug report still gets
    // written.
    if (error == GL_INVALID_ENUM)
        return "  Cannot get variables count (probably buggy fglrx (Radeon closed-source drivers) or Mesa)\n";
    if (error != GL_NO_ERROR)
        throw EOpenGLError(error, errorLocation);

    // This length includes the closing null, so one buffer of that size fits the longest name.
    GLint maxLength = 0;
    glGetProgramiv(program, maxLengthParameter, &maxLength);
    std::string name(maxLength, '\0');

    std::string text;
    for (int i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        getVariable(program, i, maxLength, &length, &size, &type, name.data());
        // The buffer is reused and keeps the tail of longer names. After "worldMatrix", the name
        // "uv" leaves "uv", a null and "ldMatrix"; length is 2 and cuts it to "uv". For an array,
        // size is its number of elements.
        text +=
            FormatDot("  {}: Name: {}, type: {}, size: {}\n", i, name.substr(0, length), VariableTypeName(type), size);
    }
    return text;
}

} // namespace

std::string GetShaderInfoLog(uint32_t shader)
{
    return InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::string GetProgramInfoLog(uint32_t program)
{
    return InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

std::string DescribeActiveUniforms(uint32_t program)
{
    return DescribeVariables(program, GL_ACTIVE_UNIFORMS, GL_ACTIVE_UNIFORM_MAX_LENGTH, glGetActiveUniform,
                             "GetActiveUniforms");
}

std::string DescribeActiveAttributes(uint32_t program)
{
    return DescribeVariables(program, GL_ACTIVE_ATTRIBUTES, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, glGetActiveAttrib,
                             "GetActiveAttribs");
}

} // namespace tarn
