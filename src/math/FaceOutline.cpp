/*
 * Copies a face into double precision around its first vertex, joins its corners in a ring of
 * links, and searches that ring for the nearest corners that make a real triangle with a given
 * one. Assign has to come before EarAround, which reads the points and links it fills.
 */
#include "math/FaceOutline.h"

#include "math/Box.h"

#include <cmath>

namespace tarn {
namespace {

/// A power of two, so that scaling adds no rounding errors: what is in line stays in line.
double ScaleToUnitSize(std::span<const TVector3> face)
{
    const float size = TBox3D::FromPoints(face).MaxSize(true, 0);
    // A size of 0.3 has the binary exponent -2, so the factor is 4 and the face becomes 1.2 wide.
    return size > 0 && size < 1 ? std::ldexp(1.0, -std::ilogb(size)) : 1;
}

} // namespace

std::span<const TVector3> GatherFace(std::span<const int32_t> indices, std::span<const TVector3> vertices)
{
    thread_local std::vector<TVector3> face;
    face.clear();
    for (const int32_t index : indices)
        face.push_back(IsVertexIndex(index, vertices) ? vertices[index] : TVector3::Zero());
    return face;
}

void TFaceOutline::Assign(std::span<const TVector3> face)
{
    AssignScaled(face, ScaleToUnitSize(face));
}

void TFaceOutline::AssignScaled(std::span<const TVector3> face, double scale)
{
    const int count = int(face.size());
    const TVector3Double origin = Vector3Double(face[0]);

    FPoints.resize(count);
    FLinks.resize(count);
    for (int i = 0; i < count; ++i) {
        FPoints[i] = (Vector3Double(face[i]) - origin) * scale;
        FLinks[i] = {i - 1, i + 1};
    }
    // The loop gave the two ends the links -1 and `count`, which are no corners; these lines close
    // the ring.
    FLinks.front().Previous = count - 1;
    FLinks.back().Next = 0;
}

TFaceOutline::TEar TFaceOutline::EarAround(int corner, double flatness) const
{
    int previous = Previous(corner);
    while (previous != corner && Equals(Vector3(FPoints[previous]), Vector3(FPoints[corner])))
        previous = Previous(previous);
    if (previous == corner)
        return {TEarShape::AllEqual, corner, corner, {}};

    // `previous` stays put while `next` moves on. For corner 1 of (0,0), (1,0), (2,0), (2,2),
    // corner 2 is in line with 0 and 1, so the ear ends at corner 3.
    for (int next = Next(corner); next != previous; next = Next(next)) {
        const TVector3Double direction = Direction(previous, corner, next);
        if (!direction.IsZero(flatness))
            return {TEarShape::Proper, previous, next, direction};
    }
    return {TEarShape::AllCollinear, previous, previous, {}};
}

} // namespace tarn
