#pragma once

#include "math/TransformMatrices.h"

#include <concepts>
#include <string>
#include <string_view>

// A matrix whose last row is not 0 0 0 1 places by its affine part, wherever it comes from: a file, the scene, or a
// writer that must take it apart into a Transform. Each of them warns of the lost perspective in the same words.

namespace tarn {

/// What becomes of a matrix that is not affine where something is placed by it.
inline constexpr std::string_view AffinePartApplied = "only its affine part is applied, without the perspective";

/// Says, as a warning of `category`: "<subject> is not affine, as its last row is … and not 0 0 0 1: <outcome>".
void WarnNotAffine(std::string_view category, std::string_view subject, const TMatrix4& matrix,
                   std::string_view outcome);

/// Warns of `matrix`, by WarnNotAffine, when it is not affine as IsAffineUpToScale counts it; true when it warned.
/// `subject` names the matrix: a text, or a callable that makes one, only when there is something to say.
template <class TSubject>
bool WarnIfNotAffine(const TMatrix4& matrix, std::string_view category, const TSubject& subject,
                     std::string_view outcome = AffinePartApplied)
{
    if (IsAffineUpToScale(matrix))
        return false;
    if constexpr (std::invocable<const TSubject&>)
        WarnNotAffine(category, std::string(subject()), matrix, outcome);
    else
        WarnNotAffine(category, subject, matrix, outcome);
    return true;
}

/// The translation, rotation and scale of a Transform that places as `matrix` does: those of its AffinePart, the
/// matrix warned of first by WarnIfNotAffine.
template <class TSubject>
TDecomposedMatrix DecomposeAffinePart(const TMatrix4& matrix, std::string_view category, const TSubject& subject,
                                      std::string_view outcome = AffinePartApplied)
{
    WarnIfNotAffine(matrix, category, subject, outcome);
    return MatrixDecompose(AffinePart(matrix));
}

} // namespace tarn
