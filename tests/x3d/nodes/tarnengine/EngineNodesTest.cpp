/*
 * Loads small models from text to check how a QuendaInline swaps named nodes of the file it loads,
 * and how far an Effect reaches. The inline tests write the inner file to a temporary folder and
 * compare the names met while walking the active nodes; the effect test counts the effects in the
 * traverse state at each shape.
 */
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/tarnengine/QuendaInlineNode.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The names of the active nodes under a QuendaInline that loads these statements.
std::string InlinedNames(const std::string& statements, const std::string& fields)
{
    const TTemporaryFolder folder;
    // The main model gets a path in the same folder, although no such file is written, so that the
    // relative URL leads to this one.
    folder.Write("part.x3dv", ClassicFile(statements));
    const auto root =
        ModelFromText(ClassicFile("QuendaInline { url \"part.x3dv\" " + fields + " }"), folder.Path("main.x3dv"));

    std::string names;
    // Nodes without a name add nothing to the result, and a node reached twice is written twice.
    const auto addName = [&](TX3DNode& node) { names += node.X3DName(); };
    EnumerateNodes(FindNode<TQuendaInlineNode>(*root), addName, TChildren::Active);
    return names;
}

TEST(QuendaInline, FirstCompletePairWithTheNameReplaces)
{
    const TCapturedWarnings warnings;
    // Four names meet three nodes. The empty name matches no unnamed group, the first "A" picks Y,
    // the second comes too late, and "B" has no node left, so B stays. C disappears along with A.
    EXPECT_EQ(InlinedNames("Group { children [ DEF A Group { children DEF C Group {} } DEF B Group {} ] }",
                           R"(replaceNames ["" "A" "A" "B"]
                              replaceNodes [ DEF X Group {} DEF Y Group {} DEF Z Group {} ])"),
              "YB");
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("should have the same number of items")));
}

TEST(QuendaInline, ReplacementUnderASharedParentIsNotReplacedInTurn)
{
    // P is reached twice, but its child must be swapped once: the new X brings its own A, which a
    // second pass would replace again. Each visit therefore gives "PXA".
    EXPECT_EQ(InlinedNames("DEF P Group { children DEF A Group {} } USE P",
                           "replaceNames \"A\" replaceNodes DEF X Group { children DEF A Group {} }"),
              "PXAPXA");
}

TEST(Effect, ReachesAllShapesOfItsGroupAndNoOthers)
{
    const auto root = ModelFromText(ClassicFile("Group { children [ Shape {} Effect {} ] } Shape {}"));
    std::vector<size_t> counts;
    Traverse(*root, TShapeNode::ClassInfo, [&](TX3DNode&, TX3DGraphTraverseStateStack& stack, auto*) {
        counts.push_back(stack.Top().Effects.size());
        return TTraversal::Continue;
    });
    // The first shape stands before the effect in its group and still gets it, so order within a
    // group does not matter.
    EXPECT_THAT(counts, ElementsAre(1, 0));
}

} // namespace
} // namespace tarn
