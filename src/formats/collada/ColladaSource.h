#pragma once

#include "base/xml/DOMElement.h"
#include "formats/collada/ColladaDocument.h"
#include "math/Vector.h"

#include <array>
#include <vector>

namespace tarn {

template <int N>
struct TColladaVectors {
    std::vector<TVector<float, N>> Items;
    /// False, after a warning, when the source lacks a component or has too few numbers.
    bool Valid = false;
};

/// A <source> of a mesh: an array of numbers, and the accessor that tells how they make vectors.
class TColladaSource {
public:
    /// Throws for a malformed number, and for a negative count, stride or offset. The numbers may be those of an
    /// array of another source, which the accessor names.
    TColladaSource(TDOMElement source, const TColladaDocument& document);

    TColladaVectors<3> VectorsXYZ() const;
    TColladaVectors<2> VectorsST() const;
    /// Red, green and blue; a source that does not name them by R, G and B has them first in each item.
    TColladaVectors<3> VectorsRGB() const;

private:
    /// Where each component stands among the numbers of an item.
    template <int N>
    using TPositions = std::array<std::optional<size_t>, N>;

    void ReadAccessor(TDOMElement accessor);
    std::optional<size_t> FindParam(std::string_view name, std::string_view otherName = {}) const;

    template <int N>
    TColladaVectors<N> Vectors(const TPositions<N>& positions) const;
    template <int N>
    std::vector<TVector<float, N>> Gather(const TPositions<N>& positions, size_t count, size_t stride) const;

    std::vector<float> FFloats;
    /// The name of each number of an item; none for a number that cannot be used.
    std::vector<std::optional<std::string_view>> FParams;
    size_t FCount = 0;
    size_t FStride = 1;
    size_t FOffset = 0;
};

} // namespace tarn
