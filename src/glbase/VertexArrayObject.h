#pragma once

#include <cstdint>

namespace tarn {

class TRenderContext;

/// A vertex array object for whichever context draws it. OpenGL shares none between contexts, so each render context
/// makes its own on first use.
class TVertexArrayObject {
public:
    TVertexArrayObject() = default;
    TVertexArrayObject(const TVertexArrayObject&) = delete;
    TVertexArrayObject& operator=(const TVertexArrayObject&) = delete;
    ~TVertexArrayObject();

    /// The name in that context, which must be current; 0 where there are no vertex array objects.
    uint32_t InternalHandle(TRenderContext& context) const;
};

} // namespace tarn
