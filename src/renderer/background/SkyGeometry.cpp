#include "renderer/background/SkyGeometry.h"

#include "base/Log.h"
#include "x3d/nodes/environmentaleffects/Abstract3DBackgroundNode.h"

#include <cmath>
#include <numbers>

namespace tarn {
namespace {

constexpr int32_t Slices = 24;
constexpr float HalfTurn = std::numbers::pi_v<float>;

/// A band of more than a quarter turn is cut into bands of at most an eighth. Drawn as one, its faces would be cut
/// far inside the sphere, so that a band of half a turn, as between angles 0 and π, would show nothing at all.
constexpr float WidestBand = HalfTurn / 2;
constexpr float CutBand = HalfTurn / 4;

/// How many bands make one from `from` to `to`.
int32_t BandPieces(float from, float to)
{
    const float width = std::abs(to - from);
    return width > WidestBand ? static_cast<int32_t>(std::ceil(width / CutBand)) : 1;
}

/// Builds a sphere band after band. Angles are measured from the zenith.
class TSphereBands {
public:
    TSphereBands(TSkyGeometry& geometry, float radius) : FGeometry(geometry), FRadius(radius) {}

    void FirstStack(bool fromZenith, const TTarnColorRGB& tipColor, const TTarnColorRGB& circleColor, float circleAngle)
    {
        const float tipAngle = fromZenith ? 0 : HalfTurn;
        const int32_t pieces = BandPieces(tipAngle, circleAngle);
        const int32_t tip = AddPoint({0, fromZenith ? FRadius : -FRadius, 0}, tipColor);
        const float firstAngle = std::lerp(tipAngle, circleAngle, 1.0f / static_cast<float>(pieces));
        const int32_t circle = AddCircle(Lerp(1.0f / static_cast<float>(pieces), tipColor, circleColor), firstAngle);
        for (int32_t i = 0; i < Slices; ++i)
            AddFace({tip, circle + i, circle + Next(i)});
        FAngle = firstAngle;
        FColor = FGeometry.Colors.back();
        if (pieces > 1)
            NextStack(circleColor, circleAngle);
    }

    void NextStack(const TTarnColorRGB& circleColor, float circleAngle)
    {
        const int32_t pieces = BandPieces(FAngle, circleAngle);
        const float fromAngle = FAngle;
        const TTarnColorRGB fromColor = FColor;
        for (int32_t piece = 1; piece <= pieces; ++piece) {
            const float fraction = static_cast<float>(piece) / static_cast<float>(pieces);
            AddRing(Lerp(fraction, fromColor, circleColor), std::lerp(fromAngle, circleAngle, fraction));
        }
    }

    /// Closes the sphere at the nadir.
    void LastStack(const TTarnColorRGB& color)
    {
        const int32_t pieces = BandPieces(FAngle, HalfTurn);
        const float fromAngle = FAngle;
        const TTarnColorRGB fromColor = FColor;
        for (int32_t piece = 1; piece < pieces; ++piece) {
            const float fraction = static_cast<float>(piece) / static_cast<float>(pieces);
            AddRing(Lerp(fraction, fromColor, color), std::lerp(fromAngle, HalfTurn, fraction));
        }
        const int32_t tip = AddPoint({0, -FRadius, 0}, color);
        const int32_t previous = tip - Slices;
        for (int32_t i = 0; i < Slices; ++i)
            AddFace({tip, previous + Next(i), previous + i});
    }

private:
    static int32_t Next(int32_t slice) { return (slice + 1) % Slices; }

    int32_t AddPoint(const TVector3& point, const TTarnColorRGB& color)
    {
        FGeometry.Points.push_back(point);
        FGeometry.Colors.push_back(color);
        return static_cast<int32_t>(FGeometry.Points.size()) - 1;
    }

    /// Returns the index of its first point.
    int32_t AddCircle(const TTarnColorRGB& color, float angle)
    {
        const float height = FRadius * std::cos(angle);
        const float radius = FRadius * std::sin(angle);
        for (int32_t i = 0; i < Slices; ++i) {
            const float around = 2 * HalfTurn * i / Slices;
            AddPoint({radius * std::sin(around), height, radius * std::cos(around)}, color);
        }
        return static_cast<int32_t>(FGeometry.Points.size()) - Slices;
    }

    /// A circle joined to the one before it.
    void AddRing(const TTarnColorRGB& color, float angle)
    {
        const int32_t circle = AddCircle(color, angle);
        const int32_t previous = circle - Slices;
        for (int32_t i = 0; i < Slices; ++i)
            AddFace({circle + i, circle + Next(i), previous + Next(i), previous + i});
        FAngle = angle;
        FColor = color;
    }

    void AddFace(std::initializer_list<int32_t> corners)
    {
        FGeometry.Indexes.insert(FGeometry.Indexes.end(), corners);
        FGeometry.Indexes.push_back(-1);
    }

    TSkyGeometry& FGeometry;
    float FRadius;
    /// Of the last circle.
    float FAngle = 0;
    TTarnColorRGB FColor;
};

/// The angles that have a colour; the first colour is that of the pole.
std::span<const float> UsableAngles(std::span<const float> angles, size_t colorCount, std::string_view part)
{
    if (angles.size() + 1 != colorCount)
        WritelnWarning("VRML/X3D", "Background node incorrect: {} must have exactly one more Color than Angles", part);
    return angles.first(std::min(angles.size(), std::max<size_t>(colorCount, 1) - 1));
}

/// Leaves out the bands that lie wholly behind the ground.
void AddSky(TSphereBands& bands, std::span<const TTarnColorRGB> colors, std::span<const float> angles, float groundTop)
{
    constexpr float ClosingTolerance = 0.01f;

    bands.FirstStack(true, colors[0], colors[1], angles[0]);
    for (size_t i = 1; i < angles.size() && angles[i - 1] <= groundTop; ++i)
        bands.NextStack(colors[i + 1], angles[i]);
    if (groundTop + ClosingTolerance >= angles.back())
        bands.LastStack(colors[angles.size()]);
}

/// Its angles are measured from the nadir.
void AddGround(TSphereBands& bands, std::span<const TTarnColorRGB> colors, std::span<const float> angles)
{
    bands.FirstStack(false, colors[0], colors[1], HalfTurn - angles[0]);
    for (size_t i = 1; i < angles.size(); ++i)
        bands.NextStack(colors[i + 1], HalfTurn - angles[i]);
}

} // namespace

TSkyGeometry BuildSkyGeometry(const TAbstract3DBackgroundNode& node, float radius)
{
    const std::vector<TTarnColorRGB>& skyColors = node.FdSkyColor.Items();
    const std::vector<TTarnColorRGB>& groundColors = node.FdGroundColor.Items();

    std::span<const float> skyAngles;
    if (skyColors.empty())
        WritelnWarning("VRML/X3D", "Background node incorrect: Sky must have at least one color");
    else
        skyAngles = UsableAngles(node.FdSkyAngle.Items(), skyColors.size(), "Sky");

    std::span<const float> groundAngles = node.FdGroundAngle.Items();
    if (!groundAngles.empty())
        groundAngles = UsableAngles(groundAngles, groundColors.size(), "Ground");

    TSkyGeometry geometry;
    TSphereBands bands(geometry, radius);
    if (!skyAngles.empty())
        AddSky(bands, skyColors, skyAngles, groundAngles.empty() ? HalfTurn + 1 : HalfTurn - groundAngles.back());
    else if (!skyColors.empty())
        geometry.ClearColor = skyColors[0];
    if (!groundAngles.empty())
        AddGround(bands, groundColors, groundAngles);
    return geometry;
}

} // namespace tarn
