#pragma once

#include "x3d/nodes/vrml1/ShapeHintsNode_1Fields.h"

namespace tarn {

class TShapeHintsNode_1 : public TShapeHintsNode_1Fields {
public:
    /// Reads Inventor's bit mask "hints" into the three fields that VRML 1.0 has in its place.
    bool ParseNodeBodyElement(TX3DLexer& lexer, TX3DReaderNames& reader) override;
};

} // namespace tarn
