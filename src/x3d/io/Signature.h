#pragma once

#include "x3d/Version.h"

namespace tarn {

class TPeekCharStream;

/// Reads the first line of a classic X3D, VRML or Inventor file. Throws `EX3DLexerError` or `EGzipCompressed`.
TX3DVersion ReadSignature(TPeekCharStream& stream);

} // namespace tarn
