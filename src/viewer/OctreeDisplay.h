#pragma once

#include "base/ListenerList.h"
#include "math/Matrix.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class TTarnRenderUnlitMesh;
class TTarnScene;

/// What is shown of one kind of octree: every node, one level, or nothing. Not kept in the configuration.
struct TOctreeDisplay {
    /// Said in the status text.
    std::string_view OctreeName;
    bool Whole = false;
    /// The level drawn while not Whole, from 0 at the root; -1 for none. It has no upper bound: a level below the
    /// deepest one draws nothing.
    int32_t Depth = -1;

    bool Shown() const { return Whole || Depth >= 0; }

    /// Turning the whole tree off also shows no level.
    void ToggleWhole();
    /// These first turn the whole tree off, starting again from no level.
    void IncDepth();
    void DecDepth();

    /// Appends ", Octree … display: …" while something is shown.
    void AddDisplayStatus(std::string& text) const;
};

/// Draws the boxes of the octrees of a scene: those of each shape's triangles in yellow, of the shapes that are seen in
/// blue, of those that collide in red. The lines are made again only when the octree, its scene's geometry or what is
/// shown of it has changed.
class TOctreeDisplays {
public:
    TOctreeDisplays();
    TOctreeDisplays(const TOctreeDisplays&) = delete;
    TOctreeDisplays& operator=(const TOctreeDisplays&) = delete;
    ~TOctreeDisplays();

    enum TKind : size_t { Triangles, VisibleShapes, CollidableShapes };
    std::array<TOctreeDisplay, 3> Displays;

    /// The status of the three, one after another; empty while none shows anything.
    std::string Status() const;

    /// With the depth test, in the line width of the scene. `modelViewProjection` takes the scene's coordinates to
    /// the screen. Needs the OpenGL context.
    void Render(TTarnScene& scene, const TMatrix4& modelViewProjection);

    /// The lines that the last Render drew, or would draw, for a kind.
    std::span<const TVector4> Points(TKind kind) const;
    /// How many times they were made; for the tests.
    size_t Rebuilds(TKind kind) const;

private:
    struct TLines;

    /// Makes the lines anew unless they are of the same state of the scene and the display.
    void Update(TKind kind, TTarnScene& scene);
    void GLContextClose();

    std::array<std::unique_ptr<TLines>, 3> FLines;
    TSubscription FContextClose;
};

} // namespace tarn
