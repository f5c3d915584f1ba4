/*
 * Answers which shapes use a texture or a texture transform, from two indexes that are filled by a
 * walk over the shape tree at the first question and kept until Invalidate. They hold plain
 * pointers, so they must be dropped before a shape in them is freed.
 */
#include "scene/changes/TextureUsers.h"

#include "scene/shapes/Shape.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/texturing/AbstractTextureNode.h"
#include "x3d/nodes/texturing/MultiTextureTransformNode.h"

namespace tarn {

namespace {

const TX3DNode* TextureTransformOf(const TShape& shape)
{
    const auto* appearance = shape.Node() ? NodeCast<TAppearanceNode>(shape.Node()->FdAppearance.Value()) : nullptr;
    return appearance ? appearance->FdTextureTransform.Value() : nullptr;
}

} // namespace

void TTextureUsers::Note(TIndex& index, const TX3DNode& used, TShape& shape)
{
    std::vector<TShape*>& users = index[&used];
    // Only the last entry is compared, so the uses by one shape must come together: A, A, B is
    // kept as A, B.
    if (users.empty() || users.back() != &shape)
        users.push_back(&shape);
}

std::vector<TShape*> TTextureUsers::OfTexture(TShapeTree& shapes, const TX3DNode& texture)
{
    if (!FByTexture) {
        TIndex index;
        shapes.EnumerateTextures([&](TShape& shape, TAbstractTextureNode& used) {
            Note(index, used, shape);
            return false;
        });
        FByTexture = std::move(index);
    }
    // The caller gets a copy, which outlasts Invalidate. A texture without users gives an empty
    // list.
    return (*FByTexture)[&texture];
}

std::vector<TShape*> TTextureUsers::OfTextureTransform(TShapeTree& shapes, const TX3DNode& transform)
{
    if (!FByTransform) {
        TIndex& index = FByTransform.emplace();
        for (TShape* shape : shapes.TraverseList()) {
            const TX3DNode* used = TextureTransformOf(*shape);
            // A multiple transform is noted itself, and so is each of its items below.
            if (used)
                Note(index, *used, *shape);
            if (const auto* multiple = NodeCast<TMultiTextureTransformNode>(used))
                for (const TX3DNode* item : multiple->FdTextureTransform)
                    Note(index, *item, *shape);
        }
    }
    return (*FByTransform)[&transform];
}

void TTextureUsers::Invalidate()
{
    FByTexture.reset();
    FByTransform.reset();
}

} // namespace tarn
