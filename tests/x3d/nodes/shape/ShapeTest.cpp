/*
 * Checks how a shape gathers its geometry, appearance and material, and what a traversal, the
 * material info and the tangent generator then make of them. Most shape tests build nodes in
 * memory and read the outcome through the traverse state found at the geometry, so a shape has to
 * have geometry before its state can be asked for. The material tests go through the common
 * MaterialInfo interface instead, which reads and writes the fields of whichever material node
 * lies behind it. Warnings, thrown errors and moved associations are captured and compared too.
 */
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/rendering/RenderingNodes.h"
#include "x3d/nodes/shape/ShapeNodes.h"
#include "x3d/nodes/texturing/TexturingNodes.h"
#include "x3d/support/RecordingScene.h"

namespace tarn {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Pair;

// A shape without geometry makes value() throw, so set the geometry first.
TX3DGraphTraverseState StateOfGeometry(TShapeNode& shape)
{
    return TryFindNodeState<TAbstractGeometryNode>(shape).value().State;
}

/// One triangle, whose texture's S runs along Y, under a normal map.
TNodePtr<TShapeNode> BumpyTriangle(std::vector<int32_t> index)
{
    // The index is taken as it is, so callers can pass too many, too large or negative numbers to
    // see how tangents cope.
    const auto triangles = MakeNode<TIndexedTriangleSetNode>();
    triangles->FdIndex.SetValue(std::move(index));

    const auto coord = MakeNode<TCoordinateNode>();
    coord->SetPoint({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    triangles->SetCoord(coord);
    const auto normal = MakeNode<TNormalNode>();
    normal->SetVector(std::vector(3, Vector3(0, 0, 1)));
    triangles->SetNormal(normal);
    const auto texCoord = MakeNode<TTextureCoordinateNode>();
    // Each S equals the Y of its point: the point (0, 1, 0) gets S 1. The direction of growing S,
    // and so the expected tangent, is +Y.
    texCoord->SetPoint({{0, 0}, {0, 1}, {1, 0}});
    triangles->SetTexCoord(texCoord);

    const auto material = MakeNode<TMaterialNode>();
    material->SetNormalTexture(MakeNode<TPixelTextureNode>());
    auto shape = MakeNode<TShapeNode>();
    shape->SetGeometry(triangles);
    shape->SetMaterial(material);
    return shape;
}

TEST(Shape, MakesAnAppearanceOnlyForARealPartAndHidesItWithoutGeometry)
{
    TRecordingScene scene;
    const auto shape = scene.Make<TShapeNode>();
    // Setting a null part must not create an appearance just to hold nothing.
    shape->SetMaterial(nullptr);
    EXPECT_FALSE(shape->Appearance());

    shape->SetTexture(MakeNode<TPixelTextureNode>());
    ASSERT_TRUE(shape->Texture());
    // The appearance made on demand joins the scene that the shape already belongs to.
    EXPECT_EQ(shape->Appearance()->Scene(), &scene);
    // Without geometry the traversal does not reach the texture, although the shape holds it.
    EXPECT_FALSE(TryFindNodeState<TPixelTextureNode>(*shape));
    shape->SetGeometry(MakeNode<TPointSetNode>());
    EXPECT_TRUE(TryFindNodeState<TPixelTextureNode>(*shape));
}

TEST(Shape, ANewAppearanceMovesTheMaterialsAssociationsOnlyWhenItDiffers)
{
    TRecordingScene scene;
    const auto material = MakeNode<TMaterialNode>();
    const auto first = MakeNode<TAppearanceNode>(), second = MakeNode<TAppearanceNode>();
    first->SetMaterial(material);
    second->SetMaterial(material);

    const auto shape = scene.Make<TShapeNode>();
    shape->SetAppearance(first);
    shape->SetAppearance(second);
    // The last step yields a single pair: both appearances hold the same material, so its
    // association stays where it is and only the appearance's own moves.
    EXPECT_THAT(scene.MovedAssociations, ElementsAre(Pair(nullptr, first.Get()), Pair(nullptr, material.Get()),
                                                     Pair(first.Get(), second.Get())));
}

TEST(Shape, TheStateFindsTheMaterialAndItsMainTexture)
{
    const auto shape = BumpyTriangle({0, 1, 2});
    shape->SetAppearance(nullptr);
    EXPECT_FALSE(StateOfGeometry(*shape).MaterialInfo());

    shape->SetTexture(MakeNode<TPixelTextureNode>());
    // This state is kept while the material changes below. It must look the material up at each
    // call, or the later checks would still see the old one.
    const TX3DGraphTraverseState state = StateOfGeometry(*shape);
    // An appearance without a material counts as plain white, so the texture shows unchanged.
    EXPECT_EQ(state.MaterialInfo()->MainColor(), Vector3(1, 1, 1));
    EXPECT_EQ(state.MainTexture().Texture, shape->Texture());

    const auto material = MakeNode<TPhysicalMaterialNode>();
    shape->SetMaterial(material);
    state.MaterialInfo()->SetMainColor({1, 0, 0});
    EXPECT_EQ(material->BaseColor(), Vector3(1, 0, 0));
    // The index is -1 as long as the material has no base texture of its own, and 0 once it has
    // one.
    EXPECT_EQ(state.MainTexture(shape->Geometry()).TexCoordIndex, -1);

    TCapturedWarnings warnings;
    material->SetBaseTexture(MakeNode<TPixelTextureNode>());
    EXPECT_EQ(state.MainTexture(shape->Geometry()).TexCoordIndex, 0);
    // A mapping that matches no texture coordinates gives -1 again, yet the texture is still
    // reported and no warning is sent.
    material->SetBaseTextureMapping("missing");
    EXPECT_EQ(state.MainTexture(shape->Geometry()).TexCoordIndex, -1);
    EXPECT_EQ(state.MainTexture(shape->Geometry()).Texture, material->BaseTexture());
    EXPECT_TRUE(warnings.Texts().empty());
}

TEST(Materials, ListsForRayTracersOverruleWhatTheOtherFieldsImply)
{
    const auto material = MakeNode<TMaterialNode>();
    const auto& info = dynamic_cast<TPhongMaterialInfo&>(material->MaterialInfo());
    // Without a list, the mirror value fills all three channels. Once a list is set, its first
    // item wins and the second, {1, 1, 1}, has no effect here.
    material->SetMirror(0.5f);
    EXPECT_EQ(info.ReflSpecular(), Vector3(0.5f, 0.5f, 0.5f));
    material->SetReflSpecular({{0.1f, 0.2f, 0.3f}, {1, 1, 1}});
    EXPECT_EQ(info.ReflSpecular(), Vector3(0.1f, 0.2f, 0.3f));
}

TEST(Materials, AnswerForEveryKindOfLighting)
{
    const auto material = MakeNode<TMaterialNode>();
    const auto& info = dynamic_cast<TPhongMaterialInfo&>(material->MaterialInfo());
    // The exponent is shininess times 128: 0.2 gives 25.6. A shininess of 2 is limited to 1, which
    // gives 128.
    for (const auto& [shininess, exponent] : {std::pair{0.2f, 25.6f}, {2.0f, 128.0f}}) {
        material->SetShininess(shininess);
        EXPECT_FLOAT_EQ(info.ShininessExp(), exponent) << shininess;
    }

    material->SetAmbientIntensity(0);
    // Even a millionth of blue keeps the material lit; the diffuse colour must be exactly black to
    // count as purely emissive.
    material->SetDiffuseColor({0, 0, 0.000001f});
    EXPECT_FALSE(info.PureEmissive());
    material->SetDiffuseColor({0, 0, 0});
    EXPECT_TRUE(info.PureEmissive());

    material->SetDiffuseColor({1, 0.5f, 0});
    // Opacity is stored as 1 - transparency. TransDiffuse is the diffuse colour times opacity, so
    // 0.5 green becomes 0.25.
    material->MaterialInfo().SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(material->Transparency(), 0.5f);
    EXPECT_EQ(info.TransDiffuse(), Vector3(0.5f, 0.25f, 0));

    const auto unlit = MakeNode<TUnlitMaterialNode>();
    // The main colour lands in a different field for each kind of material: emissive here, base
    // colour for the physical one.
    unlit->MaterialInfo().SetMainColor({0, 1, 0});
    EXPECT_EQ(unlit->EmissiveColor(), Vector3(0, 1, 0));
    const auto physical = MakeNode<TPhysicalMaterialNode>();
    physical->MaterialInfo().SetMainColor({0, 0, 1});
    EXPECT_EQ(physical->BaseColor(), Vector3(0, 0, 1));
}

TEST(Materials, ASeparateBackColorWarnsOnce)
{
    TCapturedWarnings warnings;
    const auto material = MakeNode<TTwoSidedMaterialNode>();
    material->SetSeparateBackColor(true);
    // The colour is read twice to show that the warning is not repeated; both times the answer is
    // the diffuse colour.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(material->MaterialInfo().MainColor(), material->DiffuseColor());
    EXPECT_EQ(warnings.Texts().size(), 1u);
}

TEST(LineProperties, UnknownNumbersAreSolid)
{
    using enum TLineType;
    const auto line = MakeNode<TLinePropertiesNode>();
    // 0 and 6 have no line type of their own here and fall back to solid, while 2 and 5 are
    // recognised.
    for (const auto& [number, type] : {std::pair(0, ltSolid), {2, ltDashed}, {5, ltDashDotDot}, {6, ltSolid}}) {
        line->FdLinetype.SetValue(number);
        EXPECT_EQ(line->LineType(), type);
    }
}

TEST(Shape, TangentsFollowTheTextureAndBadIndexesChangeNothing)
{
    // The fourth index starts a triangle that is never completed, so 99 is ignored although it is
    // out of range.
    const auto shape = BumpyTriangle({0, 1, 2, 99});
    shape->GenerateTangents();
    ASSERT_TRUE(shape->Geometry()->InternalTangent());
    EXPECT_THAT(shape->Geometry()->InternalTangent()->Items(), Each(IsNear(Vector4(0, 1, 0, 1))));

    // 3 is the first index past the three points and -1 lies below them. Both must throw before a
    // tangent node is attached.
    for (const int32_t index : {3, -1}) {
        const auto broken = BumpyTriangle({0, 1, index});
        EXPECT_ERROR(broken->GenerateTangents(), EInvalidGeometryIndex, "but count is 3");
        EXPECT_FALSE(broken->Geometry()->InternalTangent());
    }

    const auto uneven = BumpyTriangle({0, 1, 2});
    // Two normals for three points cannot be paired up. This is no error: the shape just stays
    // without tangents.
    uneven->Geometry()->InternalNormal()->EditItems().pop_back();
    uneven->GenerateTangents();
    EXPECT_FALSE(uneven->Geometry()->InternalTangent());
}

} // namespace
} // namespace tarn
