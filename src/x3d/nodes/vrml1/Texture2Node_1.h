#pragma once

#include "x3d/nodes/vrml1/Texture2Node_1Fields.h"

namespace tarn {

/// Shows the file "filename", or else the pixels of "image".
class TTexture2Node_1 : public TTexture2Node_1Fields {
public:
    std::string TextureDescription() const override;

    /// Carries "wrapS" and "wrapT" over to the fields that all flat textures have.
    void ParseAfter(TX3DReaderNames& reader) override;

protected:
    TTextureData LoadTextureData() override;
};

} // namespace tarn
