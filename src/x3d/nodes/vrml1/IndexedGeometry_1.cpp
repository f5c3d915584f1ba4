/*
 * Decides whether a VRML 1.0 line set is lit, by the normals and the normal binding of its state.
 */
#include "x3d/nodes/vrml1/IndexedGeometry_1.h"

#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/vrml1/NormalBindingNode_1.h"

namespace tarn {

bool TIndexedLineSetNode_1::Lit(const TX3DGraphTraverseState& state)
{
    if (state.VRML1State.Normal().FdVector.Count() == 0)
        return false;

    using enum TVRML1Binding;
    switch (state.VRML1State.NormalBinding().Value()) {
    // These find normals through the index list, so an empty list or a negative first index leaves
    // the lines unlit.
    case vbDefault:
    case vbPerPartIndexed:
    case vbPerFaceIndexed:
    case vbPerVertexIndexed: return !NormalIndex().empty() && NormalIndex().front() >= 0;
    default: return true;
    }
}

} // namespace tarn
