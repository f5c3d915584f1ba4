/*
 * Builds a binary tree of boxes once from a list of lights, then answers box queries from it
 * without changing it. The constructor turns lights that have a radius into boxes in world space,
 * and Build() halves these recursively, reordering FSpheres so that each tree node covers one
 * unbroken range. MayReach() walks down from node 0 and gives the light numbers in the order of
 * the list.
 */
#include "renderer/shaders/LightReach.h"

#include "math/TransformMatrices.h"
#include "x3d/graph/traverse/Instances.h"
#include "x3d/nodes/lighting/AbstractPositionalLightNode.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

constexpr uint32_t SpheresInLeaf = 8;

bool Overlap(const TBox3D& a, const TBox3D& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a.Data[0][axis] > b.Data[1][axis] || b.Data[0][axis] > a.Data[1][axis])
            return false;
    return true;
}

} // namespace

TLightReach::TLightReach(std::span<const TLightInstance> lights, const TMatrix4& sceneTransform)
{
    std::optional<float> sceneScale;
    for (uint32_t number = 0; number < lights.size(); ++number) {
        const TLightInstance& light = lights[number];
        const auto* positional = NodeCast<TAbstractPositionalLightNode>(light.Node);
        if (!positional || !positional->HasRadius()) {
            FEverywhere.push_back(number);
            continue;
        }
        TVector3 location = light.Location;
        float radius = light.Radius;
        if (!light.WorldCoordinates) {
            location = sceneTransform.MultPoint(location);
            if (!sceneScale)
                sceneScale = Approximate3DScale(sceneTransform);
            radius *= *sceneScale;
        }
        // Wider than the sphere by more than the rounding of the exact test, which squares the distance to the box.
        // A sphere of a place or radius that is not a number reaches nothing, there as here.
        radius = std::abs(radius);
        const float magnitude = std::max({std::abs(location.X), std::abs(location.Y), std::abs(location.Z), radius});
        // With radius 10 and a largest coordinate of 1000, half a side is 10.01 + 0.01 = 10.02.
        // The last term keeps it above 0 for a radius of 0 at the origin.
        const float reach = radius * 1.001f + magnitude * 1e-5f + 1e-30f;
        if (!std::isnan(reach) && !std::isnan(location.X) && !std::isnan(location.Y) && !std::isnan(location.Z))
            FSpheres.push_back(
                {TBox3D(location - TVector3(reach, reach, reach), location + TVector3(reach, reach, reach)), number});
    }
    if (!FSpheres.empty())
        Build(0, uint32_t(FSpheres.size()));
}

uint32_t TLightReach::Build(uint32_t begin, uint32_t end)
{
    // The node is known by index and not by reference, as the recursive calls below append to
    // FTree and may move its items.
    const auto index = uint32_t(FTree.size());
    FTree.push_back({TBox3D(), begin, end});
    TBox3D box;
    for (uint32_t i = begin; i < end; ++i)
        box.Include(FSpheres[i].Box);
    FTree[index].Box = box;
    if (end - begin <= SpheresInLeaf)
        return index;

    // Halved along the longest side of the box around the centres.
    TBox3D centres;
    for (uint32_t i = begin; i < end; ++i)
        centres.Include(FSpheres[i].Box.Center());
    const TVector3 size = centres.Size();
    const int axis = size.X >= size.Y && size.X >= size.Z ? 0 : size.Y >= size.Z ? 1 : 2;
    // Split by count, so that even lights at one place part evenly: 20 spheres give 10 and 10,
    // then four leaves of 5, in 7 nodes.
    const uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(FSpheres.begin() + begin, FSpheres.begin() + middle, FSpheres.begin() + end,
                     [axis](const TSphere& a, const TSphere& b) {
                         // The sum of both sides is twice the centre, which gives the same order.
                         return a.Box.Data[0][axis] + a.Box.Data[1][axis] < b.Box.Data[0][axis] + b.Box.Data[1][axis];
                     });
    Build(begin, middle);
    // The first half starts right after this node, so just the second needs its index; for 20
    // spheres the root gets 4.
    const uint32_t second = Build(middle, end);
    FTree[index].SecondChild = second;
    return index;
}

void TLightReach::MayReach(const TBox3D& worldBox, std::vector<uint32_t>& numbers) const
{
    numbers.assign(FEverywhere.begin(), FEverywhere.end());
    if (worldBox.IsEmpty() || FTree.empty())
        return;

    const size_t everywhere = numbers.size();
    // Each step takes one node and adds at most two, so about one entry waits for each level, and
    // halving a 32-bit count ends well before 64 levels.
    uint32_t pending[64];
    size_t count = 0;
    pending[count++] = 0;
    while (count > 0) {
        const TTreeNode& node = FTree[pending[--count]];
        if (!Overlap(node.Box, worldBox))
            continue;
        // 0 marks a leaf, as node 0 is the root and no node's child.
        if (node.SecondChild == 0) {
            for (uint32_t i = node.Begin; i < node.End; ++i)
                if (Overlap(FSpheres[i].Box, worldBox))
                    numbers.push_back(FSpheres[i].Number);
            continue;
        }
        pending[count++] = node.SecondChild;
        pending[count++] = uint32_t(&node - FTree.data()) + 1;
    }
    // The tree gives its numbers out of order. FEverywhere is ascending from the start, so sorting
    // the rest and merging is enough.
    std::sort(numbers.begin() + everywhere, numbers.end());
    std::inplace_merge(numbers.begin(), numbers.begin() + everywhere, numbers.end());
}

} // namespace tarn
