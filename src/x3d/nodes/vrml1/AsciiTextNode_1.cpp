/*
 * Turns VRML 1.0 text into a textured face set. Proxy lays out the strings with the font and style
 * of the traverse state, then returns the faces with a state of their own that holds the points
 * and atlas coordinates. The bounding box comes from the same strings, font and style, without a
 * proxy. The font texture is loaded by the first Proxy and kept until FontChanged releases it.
 */
#include "x3d/nodes/vrml1/AsciiTextNode_1.h"

#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"
#include "x3d/nodes/text/TextMesh.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/vrml1/Coordinate3Node_1.h"
#include "x3d/nodes/vrml1/FontStyleNode_1.h"
#include "x3d/nodes/vrml1/IndexedFaceSetNode_1.h"
#include "x3d/nodes/vrml1/ProxyState.h"
#include "x3d/nodes/vrml1/TextureCoordinate2Node_1.h"

namespace tarn {

namespace {

// Four points make one quad, closed by -1: 8 points give 0 1 2 3 -1 4 5 6 7 -1. The count must be
// a multiple of 4, or the last quad points past the end.
std::vector<int32_t> QuadsIndex(size_t pointCount)
{
    std::vector<int32_t> index;
    for (int32_t first = 0; size_t(first) < pointCount; first += 4)
        index.insert(index.end(), {first, first + 1, first + 2, first + 3, -1});
    return index;
}

} // namespace

TX3DFontJustify TAsciiTextNode_1::Justify() const
{
    using enum TX3DFontJustify;
    // The order must follow the values of the node's justification, which serve as indexes here.
    constexpr TX3DFontJustify LeftCenterRight[] = {fjBegin, fjMiddle, fjEnd};
    return LeftCenterRight[static_cast<size_t>(Justification())];
}

TTextStyle TAsciiTextNode_1::TextStyle(const TX3DGraphTraverseState& state) const
{
    return {state.VRML1State.FontStyle().Size(), Spacing(), Justify(), TX3DFontJustify::fjFirst};
}

TAbstractTexture2DNode* TAsciiTextNode_1::FontTextureNode()
{
    return FFontTexture.Node();
}

TBox3D TAsciiTextNode_1::LocalBoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy&)
{
    return Text_LocalBoundingBox(FdString.Items(), state.VRML1State.FontStyle().Font(), TextStyle(state));
}

TGeometryProxy TAsciiTextNode_1::Proxy(const TX3DGraphTraverseState& state)
{
    const TFontStyleNode_1& fontStyle = state.VRML1State.FontStyle();
    // Without a mesh, the proxy is a face set with no faces.
    TTextMesh mesh = BuildTextMesh(FdString.Items(), fontStyle.Font(), TextStyle(state)).value_or(TTextMesh{});

    const auto faces = MakeProxyNode<TIndexedFaceSetNode_1>(*this);
    // The size is read here because the points are moved out of the mesh below.
    faces->FdCoordIndex.SetValue(QuadsIndex(mesh.Points.size()));
    faces->FdTextureCoordIndex.ShareValue(faces->FdCoordIndex);

    // A copy, so that the new coordinates do not reach the geometry that follows.
    const auto ownState = std::make_shared<TX3DGraphTraverseState>(state);
    SetNewNode<TCoordinate3Node_1>(ownState->VRML1State, *this).FdPoint.SetValue(std::move(mesh.Points));
    SetNewNode<TTextureCoordinate2Node_1>(ownState->VRML1State, *this).FdPoint.SetValue(std::move(mesh.AtlasPoints));

    if (!FFontTexture.Node())
        FFontTexture.Load(fontStyle.Font(), fontStyle.Blending());
    return {faces, ownState};
}

} // namespace tarn
