#pragma once

namespace tarn {

/// Uniform in 0..1, without 1. Each thread has its own sequence; none is fit for secrets.
double Random();

/// Uniform in 0..count - 1; 0 when count is not positive.
int Random(int count);

bool RandomBoolean();

/// +1 or -1.
int RandomPlusMinus();

} // namespace tarn
