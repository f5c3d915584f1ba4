/*
 * Chooses the OpenGL call that creates or deletes an object of a given kind, on behalf of TGLName,
 * which holds the name and decides when it goes.
 */
#include "glbase/GLName.h"

#include "base/Errors.h"
#include "glbase/textures/TextureMemoryProfiler.h"

#include <epoxy/gl.h>

namespace tarn::detail {

using enum TGLObjectKind;

uint32_t CreateGLObject(TGLObjectKind kind)
{
    GLuint name = 0;
    switch (kind) {
    case Buffer: glGenBuffers(1, &name); break;
    case VertexArray: glGenVertexArrays(1, &name); break;
    case Texture: glGenTextures(1, &name); break;
    case Renderbuffer: glGenRenderbuffers(1, &name); break;
    case Framebuffer: glGenFramebuffers(1, &name); break;
    case Query: glGenQueries(1, &name); break;
    case Program: name = glCreateProgram(); break;
    // OpenGL wants the shader's stage at creation, so a shader is made elsewhere and handed to
    // TGLName's constructor.
    case Shader: throw EInternalError("A shader cannot be created without its type");
    }
    return name;
}

void DeleteGLObject(TGLObjectKind kind, uint32_t name)
{
    switch (kind) {
    case Buffer: return glDeleteBuffers(1, &name);
    case VertexArray: return glDeleteVertexArrays(1, &name);
    // The profiler is told first, while the name still means this texture; once deleted, OpenGL
    // may give the same name to a new one.
    case Texture: TextureMemoryProfiler().Deallocate(name); return glDeleteTextures(1, &name);
    case Renderbuffer: return glDeleteRenderbuffers(1, &name);
    case Framebuffer: return glDeleteFramebuffers(1, &name);
    case Query: return glDeleteQueries(1, &name);
    case Program: return glDeleteProgram(name);
    case Shader: return glDeleteShader(name);
    }
}

} // namespace tarn::detail
