#pragma once

#include "x3d/graph/RootNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <stdexcept>

namespace tarn {

void RegisterAllFormats();

/// Loads the bytes as the contents of a file of that name, with every format registered.
TNodePtr<TX3DRootNode> LoadModelBytes(std::string_view fileName, std::string_view bytes);

/// The node as the class that a test expects; fails the test when it is another.
template <class T>
T& Expect(TX3DNode* node)
{
    if (T* cast = NodeCast<T>(node))
        return *cast;
    throw std::logic_error("Unexpected node: " + (node ? node->NiceName() : "null"));
}

inline TShapeNode& ShapeAt(const TX3DRootNode& root, size_t index)
{
    return Expect<TShapeNode>(index < root.FdChildren.Count() ? root.FdChildren.Item(index) : nullptr);
}

} // namespace tarn
