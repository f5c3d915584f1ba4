#pragma once

#include "math/Box.h"
#include "math/Ray.h"

#include <algorithm>
#include <limits>

namespace tarn {

/// A stretch of a line, in units of its direction.
struct TLineInterval {
    double Enter = -std::numeric_limits<double>::infinity();
    double Exit = std::numeric_limits<double>::infinity();

    bool IsEmpty() const { return Enter > Exit; }

    friend TLineInterval operator&(const TLineInterval& a, const TLineInterval& b)
    {
        return {std::max(a.Enter, b.Enter), std::min(a.Exit, b.Exit)};
    }
};

/// Finds where a line runs through slabs and boxes. Each is widened by a margin, so that a line along a border, or
/// through a flat box, is never lost to rounding.
class TLineClipper {
public:
    TLineClipper(const TRay& ray, double margin)
        : FOrigin(Vector3Double(ray.Origin)), FDirection(Vector3Double(ray.Direction)),
          FInverse(TVector3Double::Generate([&](int i) { return FDirection[i] == 0 ? 0 : 1 / FDirection[i]; })),
          FMargin(margin)
    {}

    bool Descends(int axis) const { return FDirection[axis] < 0; }

    TLineInterval InSlab(int axis, float min, float max) const
    {
        const double toMin = min - FMargin - FOrigin[axis];
        const double toMax = max + FMargin - FOrigin[axis];
        if (FDirection[axis] == 0)
            return toMin <= 0 && toMax >= 0 ? TLineInterval{} : TLineInterval{1, 0};

        const double atMin = toMin * FInverse[axis];
        const double atMax = toMax * FInverse[axis];
        return {std::min(atMin, atMax), std::max(atMin, atMax)};
    }

    TLineInterval InBox(const TBox3D& box) const
    {
        const auto along = [&](int axis) { return InSlab(axis, box.Data[0][axis], box.Data[1][axis]); };
        return along(0) & along(1) & along(2);
    }

private:
    TVector3Double FOrigin;
    TVector3Double FDirection;
    TVector3Double FInverse;
    double FMargin;
};

} // namespace tarn
