#pragma once

#include "base/Errors.h"

namespace tarn {

/// Physics that cannot be set up as asked, such as a shape without a size.
struct EPhysicsError : EError {
    using EError::EError;
};

} // namespace tarn
