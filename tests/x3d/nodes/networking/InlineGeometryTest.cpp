/*
 * Checks the node that takes its geometry from another model: which geometry its URL picks, how
 * its own smooth field overrides the crease angle, and how long the loaded file stays in the X3D
 * cache. Geometry builds such a node from the given fields.
 */
#include "x3d/cache/X3DCache.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/networking/InlineGeometryNode.h"
#include "x3d/nodes/networking/ModelFiles.h"

namespace tarn {
namespace {

struct InlineGeometry : TModelFiles {
    InlineGeometry()
    {
        Write("parts.x3dv", R"(
            Switch { children Shape { geometry Box {} } }
            Shape { geometry DEF Face IndexedFaceSet {
                creaseAngle 1 coordIndex [0 1 2] coord Coordinate { point [0 0 0, 5 0 0, 0 1 0] } } })");
    }

    TNodePtr<TInlineGeometryNode> Geometry(const std::string& fields) const
    {
        // The root is a temporary that goes at the end of this statement; the returned pointer
        // keeps the node without it.
        return &FindNode<TInlineGeometryNode>(*Load("Shape { geometry InlineGeometry { " + fields + " } }"));
    }

    TX3DGraphTraverseState State;
};

TEST_F(InlineGeometry, StandsForTheFirstGeometryOrTheNamedOne)
{
    const auto first = Geometry("url \"parts.x3dv\"");
    // The first geometry is the Box, found although its Switch chooses no child: six sides of two
    // triangles are 12.
    EXPECT_EQ(first->TrianglesCount(State, {}), 12u);
    EXPECT_TRUE(first->Proxy(State).Geometry->InternalCoord(State));

    const auto named = Geometry("url \"parts.x3dv#Face\"");
    EXPECT_EQ(named->TrianglesCount(State, {}), 1u);
    EXPECT_EQ(named->LocalBoundingBox(State, {}).Size().X, 5);

    const auto none = Geometry("url \"parts.x3dv#Typo\"");
    EXPECT_FALSE(none->Proxy(State));
    EXPECT_EQ(none->VerticesCount(State, {}), 0u);
    EXPECT_TRUE(none->BoundingBox(State, {}).IsEmpty());
    EXPECT_THAT(Warnings.Take(), testing::IsEmpty());
}

TEST_F(InlineGeometry, SharesTheFileWhileInUseAndSmoothsItsOwnCopy)
{
    auto smooth = Geometry("url \"parts.x3dv#Face\"");
    auto flat = Geometry("url \"parts.x3dv#Face\" smooth FALSE");
    const TGeometryProxy smoothProxy = smooth->Proxy(State), flatProxy = flat->Proxy(State);
    // The file says creaseAngle 1, which neither copy keeps. Faces meet at no more than pi, about
    // 3.14, so 4 smooths across every edge.
    EXPECT_EQ(NodeCast<TIndexedFaceSetNode>(smoothProxy.Geometry)->CreaseAngle(), 4);
    EXPECT_EQ(NodeCast<TIndexedFaceSetNode>(flatProxy.Geometry)->CreaseAngle(), 0);

    smooth = nullptr;
    // The second node still uses the file. The proxies held above do not count: once that node
    // unloads, the entry goes though both proxies live on.
    EXPECT_TRUE(X3DCache().IsCached(Url("parts.x3dv") + "#Face"));
    flat->UnLoadInlined();
    EXPECT_FALSE(X3DCache().IsCached(Url("parts.x3dv") + "#Face"));
}

} // namespace
} // namespace tarn
