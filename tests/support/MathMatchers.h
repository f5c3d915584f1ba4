#pragma once

#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "math/Vector.h"

#include <gmock/gmock.h>

#include <ostream>

// Lets failed expectations print vectors, matrices and rectangles, and compares them within a tolerance:
//     EXPECT_THAT(matrix.MultPoint(point), IsNear(Vector3(1, 2, 3)));
//     EXPECT_THAT(points, AreNear(std::vector{Vector2(0, 0), Vector2(1, 0)}, 1e-3));

namespace tarn {

template <class T, int N>
void PrintTo(const TVector<T, N>& v, std::ostream* out)
{
    *out << '(' << v.ToRawString() << ')';
}

template <class T, int N>
void PrintTo(const TMatrix<T, N>& m, std::ostream* out)
{
    *out << '\n' << m.ToRawString("  ");
}

inline void PrintTo(const TRectangle& r, std::ostream* out)
{
    *out << r.ToString();
}

inline void PrintTo(const TFloatRectangle& r, std::ostream* out)
{
    *out << r.ToString();
}

inline constexpr double DefaultNearTolerance = 1e-5;

MATCHER_P2(IsWithinOf, tolerance, expected, "")
{
    if constexpr (requires { expected.Width; })
        return arg.Equals(expected, tolerance);
    else
        return Equals(arg, expected, tolerance);
}

/// Matches a vector, matrix or float rectangle of which no number is further than the tolerance from the expected one.
template <class TValue>
auto IsNear(const TValue& expected, double tolerance = DefaultNearTolerance)
{
    return IsWithinOf(tolerance, expected);
}

/// Matches a list whose items are near the expected ones, in order.
template <class TValue>
auto AreNear(const std::vector<TValue>& expected, double tolerance = DefaultNearTolerance)
{
    std::vector<testing::Matcher<const TValue&>> items;
    for (const TValue& item : expected)
        items.push_back(IsNear(item, tolerance));
    return testing::ElementsAreArray(items);
}

} // namespace tarn
