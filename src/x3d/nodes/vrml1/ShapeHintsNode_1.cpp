/*
 * Reads the "hints" field of files whose major version is 0 and sets shape type, vertex ordering
 * and face type from its bits.
 */
#include "x3d/nodes/vrml1/ShapeHintsNode_1.h"

#include "x3d/io/Lexer.h"
#include "x3d/io/ValueParsing.h"

namespace tarn {

namespace {

enum THint : uint32_t { SolidHint = 1, OrderedHint = 2, ConvexHint = 4 };

// Kept in the order of the bits in THint: ORDERED at index 1 goes with 1 << 1 = 2.
constexpr std::string_view HintNames[] = {"SOLID", "ORDERED", "CONVEX"};

} // namespace

bool TShapeHintsNode_1::ParseNodeBodyElement(TX3DLexer& lexer, TX3DReaderNames&)
{
    if (lexer.Version().Major != 0 || lexer.Token() != TX3DToken::vtName || lexer.TokenName() != "hints")
        return false;

    lexer.NextToken();
    const uint32_t hints = ParseBitMask(lexer, {HintNames, "NONE", ""});

    // A bit that is absent sets the field to unknown.
    SetShapeType(hints & SolidHint ? TVRML1ShapeType::vsSolid : TVRML1ShapeType::vsUnknown);
    SetVertexOrdering(hints & OrderedHint ? TVRML1VertexOrdering::voCounterclockwise : TVRML1VertexOrdering::voUnknown);
    SetFaceType(hints & ConvexHint ? TVRML1FaceType::vfConvex : TVRML1FaceType::vfUnknown);
    return true;
}

} // namespace tarn
