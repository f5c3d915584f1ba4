/*
 * Builds a teapot by sweeping rings along smoothed curves for the pot, lid, handle and spout.
 * AddSurface lays one ring at each sample of a curve and joins neighbouring rings by quads, AddCap
 * closes an end with a fan of triangles, and FitToSize scales the finished whole. Faces are lists
 * of point indexes that end in -1. The plain and the manifold mesh are both built on the first
 * call of TeapotMesh and shared by its callers.
 */
#include "x3d/nodes/instantreality/TeapotMesh.h"

#include "math/Box.h"

#include <numbers>
#include <span>

namespace tarn {

namespace {

// The curves pass through these points in the XY plane. Z is the radius of the surface there.

constexpr TVector3 Pot[] = {{0, 0, 1.1f},      {0, 0.1f, 1.45f},  {0, 0.45f, 1.85f}, {0, 0.95f, 2},   {0, 1.6f, 1.86f},
                            {0, 2.25f, 1.55f}, {0, 2.45f, 1.46f}, {0, 2.43f, 1.36f}, {0, 2.36f, 1.3f}};
constexpr TVector3 Lid[] = {{0, 2.38f, 1.32f}, {0, 2.53f, 0.85f}, {0, 2.66f, 0.25f},
                            {0, 2.85f, 0.18f}, {0, 3.04f, 0.35f}, {0, 3.15f, 0.15f}};
constexpr TVector3 Handle[] = {{-1.4f, 2.05f, 0.15f}, {-2.2f, 2.1f, 0.14f},   {-2.75f, 1.92f, 0.14f},
                               {-2.83f, 1.5f, 0.14f}, {-2.45f, 0.98f, 0.14f}, {-1.65f, 0.62f, 0.15f}};
constexpr TVector3 Spout[] = {
    {1.35f, 0.95f, 0.5f}, {2.15f, 1.12f, 0.41f}, {2.58f, 1.6f, 0.28f}, {2.85f, 2.1f, 0.19f}, {3.28f, 2.38f, 0.17f}};

constexpr TVector3 HalfSize = {TTeapotMesh::Length / 2, 0.7357173f, 0.9342149f};

// A curve through n points gets 3 * (n - 1) + 1 samples, so the nine points of Pot give 25 rings.
constexpr int SamplesPerSpan = 3;
constexpr int BodySlices = 30;
constexpr int TubeSlices = 12;

/// A Catmull-Rom spline through the points.
TVector3List Smoothed(std::span<const TVector3> points)
{
    TVector3List curve;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const TVector3& from = points[i];
        const TVector3& to = points[i + 1];
        // The tangent at a point is half the way from its predecessor to its successor. At the
        // ends of the curve the point itself stands in for the missing neighbour.
        const TVector3 leaving = (to - points[i == 0 ? 0 : i - 1]) / 2;
        const TVector3 arriving = (points[std::min(i + 2, points.size() - 1)] - from) / 2;

        for (int sample = 0; sample < SamplesPerSpan; ++sample) {
            const float t = float(sample) / SamplesPerSpan;
            const float rest = 1 - t;
            // Cubic Hermite form: t = 0 gives `from` exactly. `to` is not produced here, because
            // it is the first sample of the next span, and would otherwise be doubled; the last
            // point is added after the loop.
            curve.push_back(from + (to - from) * (t * t * (3 - 2 * t)) + (leaving * rest - arriving * t) * (t * rest));
        }
    }
    curve.push_back(points.back());
    return curve;
}

/// Whether the rings of a surface lie level, as on a potter's wheel, or stand across its curve.
enum class TRings { Level, Across };

struct TCaps {
    bool Start;
    bool End;
};

// Places a circle round (X, Y, 0) with the sample's Z as its radius, in the plane of `side` and
// the Z axis. With 12 slices, point 0 lies along `side` and point 3 along Z.
void AddRing(TTeapotMesh& mesh, const TVector3& sample, const TVector3& side, int slices)
{
    for (int slice = 0; slice < slices; ++slice) {
        const float angle = 2 * std::numbers::pi_v<float> * slice / slices;
        const TVector3 outwards = side * std::cos(angle) + TVector3{0, 0, std::sin(angle)};
        mesh.Points.push_back(TVector3{sample.X, sample.Y, 0} + outwards * sample.Z);
    }
}

void AddCap(TTeapotMesh& mesh, const TVector3& sample, int32_t ring, int slices, bool atEnd)
{
    const auto center = static_cast<int32_t>(mesh.Points.size());
    mesh.Points.push_back({sample.X, sample.Y, 0});
    for (int slice = 0; slice < slices; ++slice) {
        const int32_t here = ring + slice;
        const int32_t next = ring + (slice + 1) % slices;
        // The two ends of a surface face opposite ways, so the ring points swap places to keep
        // both caps wound outwards.
        mesh.CoordIndex.insert(mesh.CoordIndex.end(), {center, atEnd ? next : here, atEnd ? here : next, -1});
    }
}

void AddSurface(TTeapotMesh& mesh, const TVector3List& curve, TRings rings, TCaps caps)
{
    const int slices = rings == TRings::Level ? BodySlices : TubeSlices;
    const auto firstRing = static_cast<int32_t>(mesh.Points.size());
    for (size_t i = 0; i < curve.size(); ++i) {
        const TVector3 along = curve[std::min(i + 1, curve.size() - 1)] - curve[i == 0 ? 0 : i - 1];
        // Across a curve, `side` is its direction turned by a right angle in the XY plane: (0, 1,
        // 0) gives (1, 0, 0). Level rings keep the X axis, whatever way the curve runs.
        const TVector3 side = rings == TRings::Level ? TVector3{1, 0, 0} : TVector3{along.Y, -along.X, 0}.Normalize();
        AddRing(mesh, curve[i], side, slices);
    }

    const auto lastRing = static_cast<int32_t>(mesh.Points.size()) - slices;
    // Stops before the last ring, which has none after it to join. 25 rings of 30 slices give 24 *
    // 30 = 720 quads.
    for (int32_t ring = firstRing; ring < lastRing; ring += slices) {
        for (int slice = 0; slice < slices; ++slice) {
            const int32_t here = ring + slice;
            // The modulo closes the ring: after slice 29 of 30 comes slice 0.
            const int32_t next = ring + (slice + 1) % slices;
            mesh.CoordIndex.insert(mesh.CoordIndex.end(), {here, here + slices, next + slices, next, -1});
        }
    }

    if (caps.Start)
        AddCap(mesh, curve.front(), firstRing, slices, false);
    if (caps.End)
        AddCap(mesh, curve.back(), lastRing, slices, true);
}

void FitToSize(TVector3List& points)
{
    const TBox3D box = TBox3D::FromPoints(points);
    const TVector3 center = box.Center();
    const TVector3 half = box.Size() / 2;
    // Each axis is scaled on its own, so the result has the fixed size whatever the proportions of
    // the curves. The clamp keeps rounding from putting a point outside it.
    for (TVector3& point : points)
        for (int axis = 0; axis < 3; ++axis)
            point[axis] = std::clamp((point[axis] - center[axis]) / half[axis], -1.0f, 1.0f) * HalfSize[axis];
}

TTeapotMesh MakeMesh(bool manifold)
{
    TTeapotMesh mesh;
    TVector3List pot = Smoothed(Pot);
    const TVector3List lid = Smoothed(Lid);
    // For the manifold mesh the pot's curve runs on into the lid's, without the first lid sample,
    // which nearly coincides with the pot's last. Pot and lid are then one surface, and it, the
    // handle and the spout are each capped at both ends. Otherwise the lid is a separate surface,
    // open below.
    if (manifold)
        pot.insert(pot.end(), lid.begin() + 1, lid.end());
    else
        AddSurface(mesh, lid, TRings::Level, {false, true});

    AddSurface(mesh, pot, TRings::Level, {true, manifold});
    AddSurface(mesh, Smoothed(Handle), TRings::Across, {manifold, manifold});
    AddSurface(mesh, Smoothed(Spout), TRings::Across, {manifold, true});
    // Fitted only when all parts are in, so that they keep their places relative to each other.
    FitToSize(mesh.Points);
    return mesh;
}

} // namespace

const TTeapotMesh& TeapotMesh(bool manifold)
{
    // Indexed by the flag, so the plain mesh must come first. The initialisation runs once, even
    // if several threads make the first call together.
    static const TTeapotMesh meshes[] = {MakeMesh(false), MakeMesh(true)};
    return meshes[manifold];
}

} // namespace tarn
