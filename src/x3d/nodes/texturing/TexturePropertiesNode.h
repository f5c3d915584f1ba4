#pragma once

#include "glbase/RenderEnums.h"
#include "x3d/nodes/texturing/TexturePropertiesNodeFields.h"

namespace tarn {

class TTexturePropertiesNode : public TTexturePropertiesNodeFields {
public:
    /// Case is ignored. A word that the standard lacks gives a warning at every reading.
    TAutoMinificationFilter MinificationFilter() const;
    void SetMinificationFilter(TAutoMinificationFilter filter);
    TAutoMagnificationFilter MagnificationFilter() const;
    void SetMagnificationFilter(TAutoMagnificationFilter filter);
};

} // namespace tarn
