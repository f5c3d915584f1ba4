#pragma once

#include "math/Matrix.h"

#include <bitset>
#include <span>
#include <string>

// Light handles to the inputs of a linked TGLSLProgram, good until it is linked again or goes. One whose variable is
// missing does nothing; any other makes its program current when it is set.

namespace tarn {

class TGLSLProgram;
class TVertexArrayObject;

struct TGLSLUniform {
    TGLSLProgram* Owner = nullptr;
    std::string Name;
    int Location = -1;

    static TGLSLUniform NotExisting() { return {}; }

    void SetValue(bool value) const;
    void SetValue(int32_t value) const;
    void SetValue(const TVector2Integer& value) const;
    void SetValue(const TVector3Integer& value) const;
    void SetValue(const TVector4Integer& value) const;
    void SetValue(float value) const;
    void SetValue(const TVector2& value) const;
    void SetValue(const TVector3& value) const;
    void SetValue(const TVector4& value) const;
    void SetValue(const TMatrix2& value) const;
    void SetValue(const TMatrix3& value) const;
    void SetValue(const TMatrix4& value) const;

    /// The items of a TBooleanList.
    void SetValue(std::span<const uint8_t> values) const;
    void SetValue(std::span<const int32_t> values) const;
    void SetValue(std::span<const float> values) const;
    void SetValue(std::span<const TVector2> values) const;
    void SetValue(std::span<const TVector3> values) const;
    void SetValue(std::span<const TVector4> values) const;
    void SetValue(std::span<const TMatrix3> values) const;
    void SetValue(std::span<const TMatrix4> values) const;
};

struct TGLSLAttribute {
    TGLSLProgram* Owner = nullptr;
    std::string Name;
    int Location = -1;
    /// A matrix takes one location for each column.
    std::bitset<4> LocationOffsetsToDisable;

    /// One value for all vertices.
    void SetValue(float value) const;
    void SetValue(double value) const;
    void SetValue(const TVector2& value) const;
    void SetValue(const TVector3& value) const;
    void SetValue(const TVector4& value) const;
    void SetValue(const TVector4Integer& value) const;
    void SetValue(const TVector4Byte& value) const;
    void SetValue(const TMatrix3& value) const;
    void SetValue(const TMatrix4& value) const;

    /// Makes `vao` current, and has it take the values from the bound array buffer. Stride and offset are in bytes.
    void EnableArray(const TVertexArrayObject& vao, int locationOffset, int size, uint32_t type, bool normalized,
                     int stride, size_t offset);
    void EnableArraySingle(const TVertexArrayObject& vao, int stride, size_t offset);
    void EnableArrayVector2(const TVertexArrayObject& vao, int stride, size_t offset);
    void EnableArrayVector3(const TVertexArrayObject& vao, int stride, size_t offset);
    void EnableArrayVector4(const TVertexArrayObject& vao, int stride, size_t offset);
    void EnableArrayMatrix3(const TVertexArrayObject& vao, int stride, size_t offset);
    void EnableArrayMatrix4(const TVertexArrayObject& vao, int stride, size_t offset);

    /// In the current vertex array object.
    void DisableArray() const;
};

} // namespace tarn
