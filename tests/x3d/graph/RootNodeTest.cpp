#include "x3d/graph/RootNode.h"

#include "math/Transformation.h"
#include "support/Errors.h"
#include "support/Warnings.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/core/MetadataStringNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/scripting/ScriptNode.h"

namespace tarn {
namespace {

using namespace testing;

TEST(RootNode, SortsOutTopLevelNodes)
{
    const TCapturedWarnings warnings;
    const auto root = MakeNode<TX3DRootNode>();
    const auto metadata = MakeNode<TMetadataStringNode>();
    metadata->SetNameField("key");
    root->AddRootNode(metadata, true, 4);
    root->AddRootNode(MakeNode<TNormalNode>(), true);
    root->AddRootNode(MakeNode<TMetadataStringNode>(), false);

    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("\"Normal\" is not allowed at the top level")));
    const auto copy = DeepCopy(*root);
    EXPECT_EQ(copy->FdChildren.Count(), 2);
    EXPECT_EQ(copy->FindMetadata("key"), copy->TopLevelMetadata().Item(0));
    EXPECT_EQ(copy->TopLevelMetadata().ItemPosition(0), 4);
}

TEST(RootNode, OnlyVrmlIsForcedToAnotherVersion)
{
    const TCapturedWarnings warnings;
    const auto root = MakeNode<TX3DRootNode>();
    EXPECT_ERROR(root->ForceSaveAsX3D(2, 0, ""), EError, "AMajor >= 3");

    root->ForceVersion = TX3DVersion{1, 0};
    root->ForceSaveAsX3D(3, 2, "Full");
    root->ForceSaveAsX3D(4, 0, "Core");
    EXPECT_EQ(root->ForceVersion, (TX3DVersion{3, 2}));
    EXPECT_EQ(root->Profile, "Full");
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("VRML 1.0 or Inventor")));
}

TEST(RootNode, ACopyKeepsSharingRoutesExportsAndScale)
{
    const auto root = MakeNode<TX3DRootNode>();
    const auto shared = MakeNode<TTransformNode>("Shared");
    const auto script = MakeNode<TScriptNode>();
    root->Scale = 0.5f;
    root->FdChildren.SetValue({shared, shared, script});
    root->ExportNode(*shared, "Alias");
    EXPECT_ERROR(root->ExportNode(*script), EError, "empty names");

    TSFNode& up = script->AddCustomField(CreateField<TSFNode>("up", false, nullptr));
    up.SetWeakLink(true);
    up.SetValue(root);
    script->AddCustomField(CreateField<TMFNode>("around", false, {})).AddWeak(*root);
    AddRoute(*root, script->AddCustomField(CreateEvent(TFieldType::SFVec3f, "out", false)), shared->FdScale);

    const auto copy = DeepCopy(*root);
    TX3DNode* sharedCopy = copy->FdChildren.Item(0);
    TX3DNode* scriptCopy = copy->FdChildren.Item(2);
    EXPECT_NE(sharedCopy, shared.Get());
    EXPECT_EQ(copy->FdChildren.Item(1), sharedCopy);
    EXPECT_EQ(scriptCopy->Field("up").As<TSFNode>()->Value(), copy.Get());
    EXPECT_EQ(scriptCopy->Field("around").As<TMFNode>()->Item(0), copy.Get());
    EXPECT_TRUE(scriptCopy->Field("around").As<TMFNode>()->WeakItem(0));
    EXPECT_TRUE(scriptCopy->Field("up").IsInterfaceDeclaration());
    EXPECT_EQ(copy->ExportedNames.at(0).lock(), copy->Statements().Exports.at(0));
    EXPECT_EQ(copy->Statements().Exports[0]->ExportedNode.Get(), sharedCopy);
    EXPECT_EQ(copy->Statements().Routes.at(0)->SourceNode(), scriptCopy);
    EXPECT_EQ(copy->Statements().Routes[0]->DestinationNode(), sharedCopy);

    TTransformation transformation;
    copy->ApplyTransform(transformation);
    EXPECT_EQ(transformation.Scale, 0.5f);
    EXPECT_EQ(transformation.InverseTransform.MultPoint({1, 0, 0}).X, 2);

    EXPECT_EQ(DeepCopy(*script)->Field("up").As<TSFNode>()->Value(), root.Get());
    EXPECT_EQ(DeepCopy(*script)->Field("around").As<TMFNode>()->Item(0), root.Get());
}

} // namespace
} // namespace tarn
