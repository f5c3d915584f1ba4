#pragma once

#include "base/Errors.h"

namespace tarn {

/// A skeleton or atlas that does not have the structure the reader needs. The loader adds the file's URL.
struct ESpineReadError : EError {
    using EError::EError;
};

} // namespace tarn
