#pragma once

#include "base/component/Component.h"

namespace tarn {

/// What the caller of `LoadNode` may ask of the loaders.
class TTarnSceneLoadOptions : public TTarnComponent {
    TARN_COMPONENT

    /// Give glTF models Phong materials in place of physical ones.
    bool GltfPhongMaterials = false;
};

/// What the caller of `SaveNode` may ask of the writers.
class TTarnSceneSaveOptions : public TTarnComponent {
    TARN_COMPONENT

    /// The program that writes, and the model that it started from, for the header of the file. Both may be empty.
    std::string Generator;
    std::string Source;
    /// Indent the JSON of a glTF file.
    bool GltfJsonFormatted = false;
};

} // namespace tarn
