/*
 * Checks how nodes store metadata by key and type, and how a bindable node tracks its bound state
 * and transformation. Values set on a node go into one container that the node creates, and are
 * read back by key and index. A metadata node assigned beforehand is used in place, even if its
 * type is less precise.
 */
#include "x3d/nodes/core/CoreNodes.h"

#include "math/Transformation.h"
#include "support/Errors.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Metadata, KeysGoIntoOneSetAndKeepTheirType)
{
    const auto node = MakeNode<TWorldInfoNode>();
    // Index 2 is past the end of a new list, so 0 and 1 are filled with empty strings.
    node->SetMetadataString("author", "Ada", 2);
    node->SetMetadataInteger("year", 1843);
    node->SetMetadataBoolean("draft", true);

    EXPECT_EQ(node->Metadata()->NameField(), "ContainerForAllMetadataValues");
    EXPECT_EQ(node->FindMetadata("ContainerForAllMetadataValues"), nullptr);
    EXPECT_THAT(NodeCast<TMetadataStringNode>(node->FindMetadata("author"))->Value(), ElementsAre("", "", "Ada"));
    EXPECT_EQ(node->MetadataInteger("year"), 1843);
    // A missing index gives 0, and below a key of another type reads as false; reading does not
    // fail, while writing another type does.
    EXPECT_EQ(node->MetadataInteger("year", 1), 0);
    EXPECT_TRUE(node->MetadataBoolean("draft"));
    EXPECT_FALSE(node->MetadataBoolean("year"));
    EXPECT_ERROR(node->SetMetadataBoolean("author", true), EError,
                 "Cannot add Boolean metadata with key \"author\", there is already metadata of type MetadataString");
}

TEST(Metadata, DoublesUseAFloatNodeThatIsAlreadyThere)
{
    TCapturedWarnings warnings;
    const auto mass = MakeNode<TMetadataFloatNode>();
    mass->SetNameField("mass");
    const auto node = MakeNode<TWorldInfoNode>();
    node->SetMetadata(mass);

    node->SetMetadataDouble("length", 0.1);
    // The key exists as a float node, so the value is narrowed to 0.1f with a warning. "length"
    // had no node and keeps the full double.
    node->SetMetadataDouble("mass", 0.1);
    EXPECT_EQ(node->MetadataDouble("length"), 0.1);
    EXPECT_EQ(node->MetadataDouble("mass"), 0.1f);
    EXPECT_THAT(mass->Value(), ElementsAre(0.1f));
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("some precision may be lost")));
}

TEST(Bindable, RemembersWhetherAndWhereItIsBound)
{
    const auto node = MakeNode<TAbstractBindableNode>();
    node->EventIsBound.Send(true, {});
    EXPECT_TRUE(node->Bound());

    TTransformation moved;
    // An unmoved transformation equals the initial one and reports no change. A new one reports
    // true once, then counts as known.
    EXPECT_FALSE(node->InternalUpdateTransformation(moved));
    moved.Translate({1, 0, 0});
    EXPECT_TRUE(node->InternalUpdateTransformation(moved));
    EXPECT_FALSE(node->InternalUpdateTransformation(moved));
}

} // namespace
} // namespace tarn
