#pragma once

#include "formats/gltf/document/Document.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

class TAppearanceNode;

/// What a glTF material becomes, and how the primitives use it.
struct TGltfAppearance {
    TNodePtr<TAppearanceNode> Node;
    bool DoubleSided = false;
    bool Used = false;
    /// By anything but points and lines.
    bool UsedAsLit = false;
};

/// The appearances of all materials of a document.
class TGltfAppearances {
public:
    /// A material that holds it is unlit, in its base colour.
    static constexpr std::string_view UnlitExtension = "KHR_materials_unlit";

    TGltfAppearances(const TGltf::TDocument& document, bool phongMaterials);

    /// Notes the use by a primitive. One without a valid material gets the default appearance, which is opaque also
    /// where the colours of its vertexes have alpha.
    const TGltfAppearance& Use(TGltf::TIndex material, bool possiblyLit, bool alphaColors);

    /// For when all uses are known: makes the materials that no light will reach glow in their base colour.
    void FixAppearances();

    const std::vector<TGltfAppearance>& Items() const { return FItems; }

private:
    std::vector<TGltfAppearance> FItems;
    /// glTF's default material, white; apart for points and lines, which no light reaches, and those that it does; and
    /// apart for colours with alpha, which would otherwise be seen through.
    TGltfAppearance FDefaults[2][2];
};

} // namespace tarn
