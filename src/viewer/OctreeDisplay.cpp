/*
 * Collects the boxes of octree nodes as line points and draws them, with separate lines for each
 * kind of octree. Render drives it all: it empties a hidden display, and hands a shown one to
 * Update, which rebuilds the points only when their recorded source differs from the present one.
 * The mesh is then made from the points when it is missing. Displays, FLines and the colours are
 * all indexed by TKind and must keep its order.
 */
#include "viewer/OctreeDisplay.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/text/Format.h"
#include "glbase/RenderContext.h"
#include "glbase/RenderUnlitMesh.h"
#include "renderer/Scene.h"
#include "scene/octree/TriangleOctree.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "scene/spatial/ShapeOctree.h"
#include "viewer/BoxLines.h"

#include <optional>

namespace tarn {
namespace {

constexpr std::array<TTarnColor, 3> DisplayColors = {{{1, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}}};

/// A node with nothing in it and nothing below it has no box worth seeing.
bool Drawn(const TOctreeNode& node)
{
    // Items are looked at only in a leaf; an inner node passes without a look at its children.
    return !node.IsLeaf() || !node.ItemsIndices().empty();
}

/// Every node when `depth` is below 0, else those of that level.
void AppendOctreeBoxes(std::vector<TVector4>& points, const TOctreeNode& node, int32_t depth)
{
    // With a depth of 1, the root at 0 adds nothing and passes the call on, and its children add
    // their boxes and stop.
    if (depth < 0 || node.Depth() == depth) {
        if (Drawn(node))
            AppendBoxEdges(points, node.Box());
        // Nodes further down are deeper still, so none of them could match.
        if (depth >= 0)
            return;
    }
    for (const TOctreeNode& child : node.TreeSubNodes())
        AppendOctreeBoxes(points, child, depth);
}

void AppendOctree(std::vector<TVector4>& points, const TOctree& octree, const TOctreeDisplay& display)
{
    // Here -1 asks for every node, while in the display's own Depth it means none. Render calls
    // Update only for a display that is shown, which keeps a Depth of -1 without Whole from
    // drawing the full tree.
    AppendOctreeBoxes(points, octree.TreeRoot(), display.Whole ? -1 : display.Depth);
}

} // namespace

void TOctreeDisplay::ToggleWhole()
{
    Whole = !Whole;
    // Depth is left alone when the whole tree is turned on, but not brought back afterwards: level
    // 2, then whole, then off shows nothing.
    if (!Whole)
        Depth = -1;
}

void TOctreeDisplay::IncDepth()
{
    if (Whole) {
        Whole = false;
        Depth = -1;
    }
    // Coming from the whole tree this gives 0, the root's level.
    ++Depth;
}

void TOctreeDisplay::DecDepth()
{
    if (Whole) {
        Whole = false;
        Depth = -1;
    }
    // Stops at -1, which hides the display; coming from the whole tree it therefore shows nothing
    // at once.
    Depth = std::max(Depth - 1, -1);
}

void TOctreeDisplay::AddDisplayStatus(std::string& text) const
{
    if (Whole)
        text += FormatDot(", Octree {} display: whole", OctreeName);
    else if (Depth != -1)
        text += FormatDot(", Octree {} display: depth {}", OctreeName, Depth);
}

/// The lines of one display, and what they were made from.
struct TOctreeDisplays::TLines {
    struct TSource {
        /// Null for the triangles of the shapes, which have an octree each.
        const TOctree* Octree = nullptr;
        uint64_t GeometryStateId = 0;
        uint64_t ShapesHash = 0;
        bool PreciseCollisions = false;
        bool Whole = false;
        int32_t Depth = -1;

        // Compares every field, so anything else the lines come to depend on must be added as a
        // field, or they would go stale.
        bool operator==(const TSource&) const = default;
    };

    // Empty while no lines are kept, which equals no source and so makes the next Update build
    // them.
    std::optional<TSource> Source;
    std::vector<TVector4> Points;
    // Keeps counting when a display is hidden and shown again.
    size_t Rebuilds = 0;
    /// Made, and given the points, when first drawn after they change.
    std::optional<TTarnRenderUnlitMesh> Mesh;
};

TOctreeDisplays::TOctreeDisplays()
    : Displays{{{"triangles"}, {"visible shapes"}, {"collidable shapes"}}},
      FContextClose(ApplicationProperties().OnGLContextClose.Subscribe(Bind<&TOctreeDisplays::GLContextClose>(this)))
{
    // Every slot is filled here and never emptied, so the other methods use them without a check
    // for null.
    for (std::unique_ptr<TLines>& lines : FLines)
        lines = std::make_unique<TLines>();
}

// Stands after TLines is complete, because destroying the unique pointers needs the full type.
TOctreeDisplays::~TOctreeDisplays() = default;

std::string TOctreeDisplays::Status() const
{
    std::string text;
    for (const TOctreeDisplay& display : Displays)
        display.AddDisplayStatus(text);
    return text;
}

// A view into the stored points, which a later Render may rebuild or free.
std::span<const TVector4> TOctreeDisplays::Points(TKind kind) const
{
    return FLines[kind]->Points;
}

size_t TOctreeDisplays::Rebuilds(TKind kind) const
{
    return FLines[kind]->Rebuilds;
}

void TOctreeDisplays::GLContextClose()
{
    // Only the meshes belong to the context. Points and sources stay, so the next Render makes new
    // meshes without a rebuild.
    for (const std::unique_ptr<TLines>& lines : FLines)
        lines->Mesh.reset();
}

void TOctreeDisplays::Update(TKind kind, TTarnScene& scene)
{
    const TOctreeDisplay& display = Displays[kind];
    TLines& lines = *FLines[kind];
    const TOctree* octree = kind == VisibleShapes      ? scene.InternalOctreeRendering()
                            : kind == CollidableShapes ? scene.InternalOctreeCollisions()
                                                       : nullptr;
    const TLines::TSource source{octree,
                                 scene.InternalGeometryStateId(),
                                 scene.InternalShapesHash(),
                                 scene.PreciseCollisions(),
                                 display.Whole,
                                 display.Depth};
    if (lines.Source == source)
        return;
    lines.Source = source;
    ++lines.Rebuilds;
    // Render fills a mesh only when it makes one, so the old one must go for the new points to be
    // seen.
    lines.Mesh.reset();
    lines.Points.clear();

    // When the scene gives no octree for one of the two shape kinds, the lines stay empty, and the
    // recorded source prevents another try until something changes.
    if (octree) {
        AppendOctree(lines.Points, *octree, display);
    } else if (kind == Triangles) {
        // Each octree is in the coordinates of its shape.
        for (TShape* shape : scene.Shapes().TraverseList(ActiveShapes))
            if (const TTriangleOctree* triangles = shape->InternalOctreeTriangles()) {
                // Marks where this shape's points begin, so that its transformation leaves alone
                // those of earlier shapes, which are already in the scene's coordinates.
                const size_t first = lines.Points.size();
                AppendOctree(lines.Points, *triangles, display);
                const TMatrix4& transform = shape->Transformation().Transform;
                for (TVector4& point : std::span(lines.Points).subspan(first))
                    point = transform * point;
            }
    }
}

void TOctreeDisplays::Render(TTarnScene& scene, const TMatrix4& modelViewProjection)
{
    const bool depthTest = RenderContext->DepthTest();
    const float lineWidth = RenderContext->LineWidth();
    // Puts the state back on every way out, an exception included.
    const TScopeExit restore([&] {
        RenderContext->SetDepthTest(depthTest);
        RenderContext->SetLineWidth(lineWidth);
    });
    RenderContext->SetDepthTest(true);
    RenderContext->SetLineWidth(scene.RenderOptions().LineWidth());

    for (const TKind kind : {Triangles, VisibleShapes, CollidableShapes}) {
        TLines& lines = *FLines[kind];
        if (!Displays[kind].Shown()) {
            // The lines of a whole tree of a large model take much memory, which a hidden display gives back.
            if (lines.Source) {
                // Makes this cleanup run once, and the lines be built anew when the display is
                // shown again.
                lines.Source.reset();
                lines.Mesh.reset();
                // Swapping with an empty vector frees the memory, which clear() would keep.
                std::vector<TVector4>().swap(lines.Points);
            }
            continue;
        }
        Update(kind, scene);
        if (lines.Points.empty())
            continue;
        if (!lines.Mesh) {
            lines.Mesh.emplace(true);
            lines.Mesh->Color = DisplayColors[kind];
            lines.Mesh->SetVertexes(lines.Points, false);
        }
        // Set at each frame, so a moving camera needs no new points or mesh.
        lines.Mesh->ModelViewProjection = modelViewProjection;
        lines.Mesh->Render(TPrimitiveMode::pmLines);
    }
}

} // namespace tarn
