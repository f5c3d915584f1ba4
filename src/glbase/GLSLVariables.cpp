/*
 * Sends values to uniforms and attributes, and connects attributes to vertex buffers. The setters
 * and EnableArray first go through Activate, which makes the owning program current and turns the
 * call into nothing when the variable is missing or the context has closed. Single values and
 * arrays then differ in the OpenGL call and the count they pass. Arrays are switched on with
 * EnableArray or one of its typed forms, and off with DisableArray on the same object.
 */
#include "glbase/GLSLVariables.h"

#include "glbase/GLSLProgram.h"
#include "glbase/RenderContext.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

/// Makes the variable's program current, and tells whether there is anything to set.
template <class TVariable>
bool Activate(const TVariable& variable)
{
    // Tested first, so that setting a missing variable does not switch programs.
    if (variable.Location == -1)
        return false;
    variable.Owner->Enable();
    return variable.Owner->ProgramId() != 0;
}

// Relies on the vector and matrix types being nothing but floats in a row, without padding; an
// array of them can then be read as one run of floats.
template <class T>
const float* Floats(const T* values)
{
    return reinterpret_cast<const float*>(values);
}

} // namespace

// OpenGL has no call for a bool uniform and takes an int in its place. The explicit int32_t
// selects the overload below; a plain value would call this one again.
void TGLSLUniform::SetValue(bool value) const
{
    SetValue(int32_t{value});
}

// Also the way to set a sampler, whose value is the number of its texture unit.
void TGLSLUniform::SetValue(int32_t value) const
{
    if (Activate(*this))
        glUniform1i(Location, value);
}

void TGLSLUniform::SetValue(const TVector2Integer& value) const
{
    if (Activate(*this))
        glUniform2iv(Location, 1, value.Data());
}

void TGLSLUniform::SetValue(const TVector3Integer& value) const
{
    if (Activate(*this))
        glUniform3iv(Location, 1, value.Data());
}

void TGLSLUniform::SetValue(const TVector4Integer& value) const
{
    if (Activate(*this))
        glUniform4iv(Location, 1, value.Data());
}

void TGLSLUniform::SetValue(float value) const
{
    if (Activate(*this))
        glUniform1f(Location, value);
}

void TGLSLUniform::SetValue(const TVector2& value) const
{
    if (Activate(*this))
        glUniform2fv(Location, 1, value.Data());
}

void TGLSLUniform::SetValue(const TVector3& value) const
{
    if (Activate(*this))
        glUniform3fv(Location, 1, value.Data());
}

void TGLSLUniform::SetValue(const TVector4& value) const
{
    if (Activate(*this))
        glUniform4fv(Location, 1, value.Data());
}

// GL_FALSE here and in the other matrix setters means that the floats are sent column by column,
// without transposing.
void TGLSLUniform::SetValue(const TMatrix2& value) const
{
    if (Activate(*this))
        glUniformMatrix2fv(Location, 1, GL_FALSE, Floats(&value));
}

void TGLSLUniform::SetValue(const TMatrix3& value) const
{
    if (Activate(*this))
        glUniformMatrix3fv(Location, 1, GL_FALSE, Floats(&value));
}

void TGLSLUniform::SetValue(const TMatrix4& value) const
{
    if (Activate(*this))
        glUniformMatrix4fv(Location, 1, GL_FALSE, Floats(&value));
}

// OpenGL reads 32-bit integers, so the bytes are widened first: 0, 1, 255 become three ints. The
// temporary vector lives until the call has ended, and OpenGL keeps its own copy.
void TGLSLUniform::SetValue(std::span<const uint8_t> values) const
{
    SetValue(std::vector<int32_t>(values.begin(), values.end()));
}

// In the array setters the count is in elements, not bytes. An empty span passes 0 and changes
// nothing, and elements beyond the end of the shader's array are ignored.
void TGLSLUniform::SetValue(std::span<const int32_t> values) const
{
    if (Activate(*this))
        glUniform1iv(Location, values.size(), values.data());
}

void TGLSLUniform::SetValue(std::span<const float> values) const
{
    if (Activate(*this))
        glUniform1fv(Location, values.size(), values.data());
}

void TGLSLUniform::SetValue(std::span<const TVector2> values) const
{
    if (Activate(*this))
        glUniform2fv(Location, values.size(), Floats(values.data()));
}

void TGLSLUniform::SetValue(std::span<const TVector3> values) const
{
    if (Activate(*this))
        glUniform3fv(Location, values.size(), Floats(values.data()));
}

void TGLSLUniform::SetValue(std::span<const TVector4> values) const
{
    if (Activate(*this))
        glUniform4fv(Location, values.size(), Floats(values.data()));
}

// Counts matrices, not floats: a span of 2 passes 2, and OpenGL reads 18 floats.
void TGLSLUniform::SetValue(std::span<const TMatrix3> values) const
{
    if (Activate(*this))
        glUniformMatrix3fv(Location, values.size(), GL_FALSE, Floats(values.data()));
}

void TGLSLUniform::SetValue(std::span<const TMatrix4> values) const
{
    if (Activate(*this))
        glUniformMatrix4fv(Location, values.size(), GL_FALSE, Floats(values.data()));
}

// The single-value setters of attributes give one constant for the whole draw, used while no array
// is enabled at that location.
void TGLSLAttribute::SetValue(float value) const
{
    if (Activate(*this))
        glVertexAttrib1f(Location, value);
}

void TGLSLAttribute::SetValue(double value) const
{
    if (Activate(*this))
        glVertexAttrib1d(Location, value);
}

void TGLSLAttribute::SetValue(const TVector2& value) const
{
    if (Activate(*this))
        glVertexAttrib2fv(Location, value.Data());
}

void TGLSLAttribute::SetValue(const TVector3& value) const
{
    if (Activate(*this))
        glVertexAttrib3fv(Location, value.Data());
}

void TGLSLAttribute::SetValue(const TVector4& value) const
{
    if (Activate(*this))
        glVertexAttrib4fv(Location, value.Data());
}

void TGLSLAttribute::SetValue(const TVector4Integer& value) const
{
    if (Activate(*this))
        glVertexAttrib4iv(Location, value.Data());
}

// The bytes are not scaled: 255 reaches the shader as 255.0, not 1.0.
void TGLSLAttribute::SetValue(const TVector4Byte& value) const
{
    if (Activate(*this))
        glVertexAttrib4ubv(Location, value.Data());
}

// A matrix attribute takes one location for each column: at location 4, the columns go to 4, 5 and
// 6.
void TGLSLAttribute::SetValue(const TMatrix3& value) const
{
    if (Activate(*this))
        for (int column = 0; column < 3; ++column)
            glVertexAttrib3fv(Location + column, value.Column(column).Data());
}

void TGLSLAttribute::SetValue(const TMatrix4& value) const
{
    if (Activate(*this))
        for (int column = 0; column < 4; ++column)
            glVertexAttrib4fv(Location + column, value.Column(column).Data());
}

// The buffer with the data must already be bound to GL_ARRAY_BUFFER, since glVertexAttribPointer
// records the one bound at that moment. The stride and offset are in bytes. Integer data reaches
// the shader as floats; with normalized set, an unsigned byte of 255 becomes 1.0.
void TGLSLAttribute::EnableArray(const TVertexArrayObject& vao, int locationOffset, int size, uint32_t type,
                                 bool normalized, int stride, size_t offset)
{
    if (!Activate(*this))
        return;

    // Comes before the two OpenGL calls below, because the enabled state and the pointer are
    // stored in the current vertex array object.
    RenderContext->SetCurrentVao(&vao);
    // Remembered in this object, so DisableArray must be called on it and not on an attribute
    // fetched anew.
    LocationOffsetsToDisable.set(locationOffset);
    glEnableVertexAttribArray(Location + locationOffset);
    glVertexAttribPointer(Location + locationOffset, size, type, normalized, stride, reinterpret_cast<void*>(offset));
}

void TGLSLAttribute::EnableArraySingle(const TVertexArrayObject& vao, int stride, size_t offset)
{
    EnableArray(vao, 0, 1, GL_FLOAT, false, stride, offset);
}

void TGLSLAttribute::EnableArrayVector2(const TVertexArrayObject& vao, int stride, size_t offset)
{
    EnableArray(vao, 0, 2, GL_FLOAT, false, stride, offset);
}

void TGLSLAttribute::EnableArrayVector3(const TVertexArrayObject& vao, int stride, size_t offset)
{
    EnableArray(vao, 0, 3, GL_FLOAT, false, stride, offset);
}

void TGLSLAttribute::EnableArrayVector4(const TVertexArrayObject& vao, int stride, size_t offset)
{
    EnableArray(vao, 0, 4, GL_FLOAT, false, stride, offset);
}

// Each column is an array of its own, 12 bytes after the one before: offset 8 gives 8, 20 and 32.
// The stride must be the full step between vertices, at least 36; with 0 OpenGL would take the
// columns as packed 12 bytes apart.
void TGLSLAttribute::EnableArrayMatrix3(const TVertexArrayObject& vao, int stride, size_t offset)
{
    for (int column = 0; column < 3; ++column)
        EnableArray(vao, column, 3, GL_FLOAT, false, stride, offset + column * sizeof(TVector3));
}

// Here a column is 16 bytes, so offset 0 gives 0, 16, 32 and 48, and the stride must be at least
// 64.
void TGLSLAttribute::EnableArrayMatrix4(const TVertexArrayObject& vao, int stride, size_t offset)
{
    for (int column = 0; column < 4; ++column)
        EnableArray(vao, column, 4, GL_FLOAT, false, stride, offset + column * sizeof(TVector4));
}

// Acts on the vertex array object current at the time, so the one given to EnableArray must still
// be current. The bits stay set, and a second call just disables the same locations again. For a
// missing attribute no bit was set, so nothing happens.
void TGLSLAttribute::DisableArray() const
{
    for (size_t offset = 0; offset < LocationOffsetsToDisable.size(); ++offset)
        if (LocationOffsetsToDisable[offset])
            glDisableVertexAttribArray(Location + offset);
}

} // namespace tarn
