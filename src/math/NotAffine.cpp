/*
 * Quotes the matrix's last row in the warning; testing whether the matrix deserves one is left to
 * the caller.
 */
#include "math/NotAffine.h"

#include "base/Log.h"

namespace tarn {

void WarnNotAffine(std::string_view category, std::string_view subject, const TMatrix4& matrix,
                   std::string_view outcome)
{
    WritelnWarning(category, "{} is not affine, as its last row is {} and not 0 0 0 1: {}", subject,
                   matrix.Row(3).ToRawString(), outcome);
}

} // namespace tarn
