#pragma once

#include "base/Errors.h"

namespace tarn {

/// A write to a pipe whose reader has gone, as `head` goes once it has read its lines. A program ends quietly on it,
/// as programs that the signal ends do.
struct EBrokenPipe : EWriteError {
    using EWriteError::EWriteError;
};

} // namespace tarn
