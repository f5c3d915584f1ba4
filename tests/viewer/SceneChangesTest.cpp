/*
 * Applies a set of changes to graphs whose nodes are used in several places, and checks that
 * normals are gone and that solid and convex are FALSE. One test counts field accesses to show
 * that a shared node is handled once. The other compares the whole written text, so the DEF and
 * USE sharing has to survive as well.
 */
#include "viewer/SceneChanges.h"

#include "base/text/Format.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/support/ModelText.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

/// Faces that count how often a change asks for their fields.
struct TCountedFaces : TIndexedFaceSetNode {
    // Shared by all instances, so it has to be reset right before the change that is measured.
    static inline int Asked = 0;

    TSFBool* SolidField() override { return ++Asked, TIndexedFaceSetNode::SolidField(); }
    TSFBool* ConvexField() override { return ++Asked, TIndexedFaceSetNode::ConvexField(); }
};

const TSceneChanges FieldChanges = {TSceneChange::scNoNormals, TSceneChange::scNoSolidObjects,
                                    TSceneChange::scNoConvexFaces};

TEST(SceneChanges, ChangeASharedNodeOnceHoweverManyPathsLeadToIt)
{
    // Each level uses the one below twice, 2^60 paths down to the faces.
    std::string text = "DEF T0 Transform { children Shape { geometry IndexedFaceSet { coordIndex [ 0 1 2 -1 ]"
                       " coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } normal Normal { vector 0 0 1 } } } }";
    // T1 holds T0 directly and again inside a translated Transform, so two paths lead from T1 to
    // the faces, four from T2, and so on. A walk along each path would not end in practical time.
    for (int i = 1; i <= 60; ++i)
        text += FormatDot(
            " DEF T{} Transform {{ children [ USE T{} Transform {{ translation 1 0 0 children USE T{} }} ] }}", i,
            i - 1, i - 1);
    const auto root = ModelFromText(ClassicFile(text));
    const auto counted = MakeNode<TCountedFaces>();
    counted->FdNormal.SetValue(MakeNode<TNormalNode>());
    auto& bottom = FindNodeByName<TTransformNode>(*root, "T0");
    bottom.AddChildren(counted);

    TCountedFaces::Asked = 0;
    ChangeNode(FieldChanges, *root);
    // Once for solid, once for convex.
    EXPECT_EQ(TCountedFaces::Asked, 2);
    EXPECT_FALSE(counted->FdSolid.Value());
    EXPECT_FALSE(counted->FdConvex.Value());
    EXPECT_EQ(counted->FdNormal.Value(), nullptr);
    EXPECT_EQ(TryFindNode<TNormalNode>(*root), nullptr);
    // The root, T1 and the unnamed Transform inside T1 still hold T0, so no use was copied or
    // dropped.
    EXPECT_EQ(bottom.UseCount(), 3);
}

TEST(SceneChanges, AModelWithSharedShapesIsChangedInEachPlace)
{
    const auto root = ModelFromText(ClassicFile(R"(
        DEF Left Transform { children DEF Quad Shape { geometry IndexedFaceSet {
            coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] } coordIndex [ 0 1 2 -1 ] normalIndex [ 0 0 0 -1 ]
            normal DEF N Normal { vector 0 0 1 } } } }
        Transform { translation 2 0 0 children USE Quad }
        Switch { children [ USE Left
            Shape { geometry ElevationGrid { xDimension 2 zDimension 2 height [ 0 0 0 0 ] normal USE N } } ] }
        Shape { geometry Sphere { } })"));
    ChangeNode(FieldChanges, *root);

    // The normal goes but normalIndex stays, and the grid and the sphere, which have no convex
    // field, only get solid. The Switch has no whichChoice and so shows no child, yet its grid is
    // changed too.
    EXPECT_EQ(ModelToText(*root, ClassicMime), R"(#X3D V4.0 utf8

PROFILE Full

DEF Left Transform {
	children DEF Quad Shape {
		geometry IndexedFaceSet {
			solid FALSE
			convex FALSE
			coord Coordinate {
				point [
					0 0 0,
					1 0 0,
					1 1 0,
				]
			}
			coordIndex [
				0, 1, 2, -1,
			]
			normalIndex [
				0, 0, 0, -1,
			]
		}
	}
}
Transform {
	translation 2 0 0
	children USE Quad
}
Switch {
	children [
		USE Left
		Shape {
			geometry ElevationGrid {
				solid FALSE
				xDimension 2
				zDimension 2
				height [
					0, 0, 0, 0,
				]
			}
		}
	]
}
Shape {
	geometry Sphere {
		solid FALSE
	}
}
)");
}

} // namespace
} // namespace tarn
