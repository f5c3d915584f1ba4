/*
 * Draws a mesh of four-component vertexes in one colour, through a shader program or the
 * fixed-function pipeline as GLFeatures says. The setters put the data in OpenGL buffers or in
 * memory, and Render later takes it from the same place, so the vertexes have to be set first. Two
 * programs, with and without colour, are shared by the meshes and built on first need.
 */
#include "glbase/RenderUnlitMesh.h"

#include "base/Immortal.h"
#include "base/text/Booleans.h"
#include "glbase/GLBaseShaders.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLSLProgram.h"
#include "glbase/GLUtils.h"
#include "glbase/RenderContext.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

struct TUnlitProgram {
    explicit TUnlitProgram(bool useColor)
    {
        Shader.Name = FormatDot("TTarnRenderUnlitMesh:UseColor={}", TrueOrFalse(useColor));
        Shader.AttachVertexShader(GLBaseShaders["UnlitMesh.vert.glsl"]);
        if (useColor)
            Shader.AttachFragmentShader(GLBaseShaders["SolidColor.frag.glsl"]);
        Shader.Link();

        Vertex = Shader.Attribute("tarn_Vertex");
        ModelViewProjection = Shader.Uniform("tarn_ModelViewProjectionMatrix");
        if (useColor)
            Color = Shader.Uniform("color");
    }

    TGLSLProgram Shader;
    TGLSLAttribute Vertex;
    TGLSLUniform ModelViewProjection;
    TGLSLUniform Color;
};

// The bool picks the slot: false is 0, true is 1. A program whose id has become 0 is built anew,
// which also looks up its attribute and uniforms again, so fetch the reference for each draw
// instead of keeping it.
TUnlitProgram& SharedProgram(bool useColor)
{
    auto& program = Immortal<std::array<std::optional<TUnlitProgram>, 2>>()[useColor];
    if (!program || program->Shader.ProgramId() == 0)
        program.emplace(useColor);
    return *program;
}

void IssueDraw(TPrimitiveMode mode, size_t vertexCount, size_t indexCount, const uint16_t* indexes)
{
    // With the indexes in a bound buffer the pointer is an offset, so null means its start; from
    // memory it is a real address. A quad of 4 vertexes with indexes 0 1 2 0 2 3 draws 6 elements.
    if (indexCount != 0)
        glDrawElements(PrimitiveModeToGL(mode), indexCount, GL_UNSIGNED_SHORT, indexes);
    else
        glDrawArrays(PrimitiveModeToGL(mode), 0, vertexCount);
}

} // namespace

template <class T>
void TTarnRenderUnlitMesh::TArray<T>::Set(TBufferTarget target, std::span<const T> items, bool usageDynamic)
{
    const bool sameSize = std::exchange(Count, items.size()) == items.size();
    if (GLFeatures->EnableFixedFunction)
        return InMemory.assign(items.begin(), items.end());

    // Equal counts overwrite the storage in place: 24 items after 24 do, 30 after 24 allocate
    // again. In the first case usageDynamic has no effect, as the hint belongs to the allocation.
    const bool reuse = Buffer && sameSize;
    if (!Buffer)
        Buffer = TGLBuffer::Create();

    const GLenum glTarget = target == TBufferTarget::btArray ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
    RenderContext->SetBoundBuffer(target, Buffer);
    if (reuse)
        glBufferSubData(glTarget, 0, items.size_bytes(), items.data());
    else
        glBufferData(glTarget, items.size_bytes(), items.data(), usageDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
}

void TTarnRenderUnlitMesh::SetVertexes(std::span<const TVector4> vertexes, bool usageDynamic)
{
    FVertexes.Set(TBufferTarget::btArray, vertexes, usageDynamic);
}

void TTarnRenderUnlitMesh::SetIndexes(std::span<const uint16_t> indexes)
{
    // Binding the indexes changes the current vertex array object, which may be somebody else's.
    if (!GLFeatures->EnableFixedFunction)
        RenderContext->SetCurrentVao(&FVao);
    FIndexes.Set(TBufferTarget::btElementArray, indexes, false);
}

void TTarnRenderUnlitMesh::Render(TPrimitiveMode mode)
{
    if (GLFeatures->EnableFixedFunction)
        RenderWithFixedFunction(mode);
    else
        RenderWithShaders(mode);
}

void TTarnRenderUnlitMesh::RenderWithShaders(TPrimitiveMode mode)
{
    if (!FVertexes.Buffer)
        throw EInternalError("TTarnRenderUnlitMesh has no vertexes defined to render");

    TUnlitProgram& program = SharedProgram(UseColor);
    program.ModelViewProjection.SetValue(ModelViewProjection);
    program.Color.SetValue(Color);

    // The element array binding is part of the vertex array object, so FVao has to be current
    // before the indexes are bound.
    RenderContext->SetCurrentVao(&FVao);
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, FVertexes.Buffer);
    RenderContext->SetBoundBuffer(TBufferTarget::btElementArray, FIndexes.Buffer);
    program.Vertex.EnableArrayVector4(FVao, sizeof(TVector4), 0);

    // Count outlives a buffer lost with its context, so it is used only while there is a buffer.
    IssueDraw(mode, FVertexes.Count, FIndexes.Buffer ? FIndexes.Count : 0, nullptr);

    program.Vertex.DisableArray();
    RenderContext->SetBoundBuffer(TBufferTarget::btArray, 0);
    RenderContext->SetBoundBuffer(TBufferTarget::btElementArray, 0);
}

void TTarnRenderUnlitMesh::RenderWithFixedFunction(TPrimitiveMode mode)
{
    if (UseColor)
        glColorv(Color);

    // The matrix already holds the projection, so it goes whole into modelview while projection is
    // the identity.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrix(ModelViewProjection);

    const bool lighting = RenderContext->FixedFunctionLighting();
    RenderContext->SetFixedFunctionLighting(false);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, sizeof(TVector4), FVertexes.InMemory.data());

    IssueDraw(mode, FVertexes.InMemory.size(), FIndexes.InMemory.size(), FIndexes.InMemory.data());

    glDisableClientState(GL_VERTEX_ARRAY);
    RenderContext->SetFixedFunctionLighting(lighting);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

} // namespace tarn
