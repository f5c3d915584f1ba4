#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

namespace tarn {

class TShape;
class TShapeTree;
class TX3DNode;

/// Finds the shapes that use a texture or a texture transform. Each index is made when it is first needed.
class TTextureUsers {
public:
    std::vector<TShape*> OfTexture(TShapeTree& shapes, const TX3DNode& texture);
    std::vector<TShape*> OfTextureTransform(TShapeTree& shapes, const TX3DNode& transform);

    /// For when shapes go, or a field gets other nodes.
    void Invalidate();

private:
    using TIndex = std::unordered_map<const TX3DNode*, std::vector<TShape*>>;

    static void Note(TIndex& index, const TX3DNode& used, TShape& shape);

    std::optional<TIndex> FByTexture;
    std::optional<TIndex> FByTransform;
};

} // namespace tarn
