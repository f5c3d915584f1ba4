#pragma once

#include "window/Messages.h"

namespace tarn {

/// What the prompts that ask in Turkish say of an answer that is no number.
inline const TNumberRefusal TurkishNumbers{
    .Float = "Bir sayı yazın; örneğin 0.5 ya da 1/25.",
    .Cardinal = "0 ile 4294967295 arasında bir tam sayı yazın.",
};

} // namespace tarn
