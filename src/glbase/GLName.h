#pragma once

#include <cstdint>
#include <utility>

namespace tarn {

enum class TGLObjectKind { Buffer, VertexArray, Texture, Renderbuffer, Framebuffer, Query, Shader, Program };

namespace detail {

/// Grows each time the last context closes.
inline uint32_t GLContextGeneration = 0;

uint32_t CreateGLObject(TGLObjectKind kind);
void DeleteGLObject(TGLObjectKind kind, uint32_t name);

} // namespace detail

/// Owns one OpenGL object, and converts to its name: `glBindBuffer(GL_ARRAY_BUFFER, FBuffer)`.
///
/// The object goes with the context, and the name then reads as 0. So the owner needs no context-close listener: it
/// tests the name before use and creates the object again.
template <TGLObjectKind Kind>
class TGLName {
public:
    TGLName() = default;
    /// Takes over an object of the open context.
    explicit TGLName(uint32_t name) : FName(name), FGeneration(detail::GLContextGeneration) {}
    TGLName(TGLName&& other) noexcept : TGLName(other.Release()) {}
    ~TGLName() { Reset(); }

    TGLName& operator=(TGLName&& other) noexcept
    {
        TGLName taken(std::move(other));
        std::swap(FName, taken.FName);
        std::swap(FGeneration, taken.FGeneration);
        return *this;
    }

    static TGLName Create() requires(Kind != TGLObjectKind::Shader) { return TGLName(detail::CreateGLObject(Kind)); }

    uint32_t Get() const { return FGeneration == detail::GLContextGeneration ? FName : 0; }
    operator uint32_t() const { return Get(); }

    /// Deletes the object, if there is one.
    void Reset()
    {
        if (const uint32_t name = Release())
            detail::DeleteGLObject(Kind, name);
    }

    /// Gives the object up without deleting it.
    uint32_t Release()
    {
        const uint32_t name = Get();
        FName = 0;
        return name;
    }

private:
    uint32_t FName = 0;
    uint32_t FGeneration = 0;
};

using TGLBuffer = TGLName<TGLObjectKind::Buffer>;
using TGLVertexArray = TGLName<TGLObjectKind::VertexArray>;
using TGLTexture = TGLName<TGLObjectKind::Texture>;
using TGLRenderbuffer = TGLName<TGLObjectKind::Renderbuffer>;
using TGLFramebuffer = TGLName<TGLObjectKind::Framebuffer>;
using TGLQuery = TGLName<TGLObjectKind::Query>;
using TGLShader = TGLName<TGLObjectKind::Shader>;
using TGLProgram = TGLName<TGLObjectKind::Program>;

} // namespace tarn
