#pragma once

#include "base/Errors.h"

namespace tarn {

/// Base of the errors of reading, changing and writing X3D graphs.
struct EX3DError : EError {
    using EError::EError;
};

struct EX3DFieldAssign : EX3DError {
    using EX3DError::EX3DError;
};

/// A field was given the value of a field of another type.
struct EX3DFieldAssignInvalidClass : EX3DFieldAssign {
    using EX3DFieldAssign::EX3DFieldAssign;
};

/// A field, event or node that was looked up is missing.
struct EX3DNotFound : EX3DError {
    using EX3DError::EX3DError;
};

struct EInvalidNurbs : EX3DError {
    using EX3DError::EX3DError;
};

} // namespace tarn
