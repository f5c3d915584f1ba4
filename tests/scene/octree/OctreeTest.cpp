/*
 * Fills a small octree with a row of boxes and checks what a frustum query reports. The subclass
 * supplies the box of each item, and the callback sorts what is reported into possible and sure
 * items.
 */
#include "scene/octree/Octree.h"

#include "math/Frustum.h"

#include <gmock/gmock.h>

#include <set>

namespace tarn {
namespace {

/// Item i is a small box at X = i / 2 - 4, a little off the other two axes.
class TRowOctree : public TOctree {
public:
    static constexpr uint32_t Length = 17;

    TRowOctree() : TOctree({.MaxDepth = 4, .LeafCapacity = 1}, Box3DAroundPoint({}, 9), true)
    {
        for (uint32_t item = 0; item < Length; ++item)
            AddItem(item);
    }

    size_t TotalItemsInOctree() const override { return Length; }

private:
    TBox3D ItemBoundingBox(uint32_t item) const override
    {
        return Box3DAroundPoint({item / 2.0f - 4, 0.1f, 0.1f}, 0.1f);
    }
};

TEST(Octree, ReportsEveryItemInAFrustumAndNoneFarFromIt)
{
    std::set<uint32_t> possible, sure;
    // The cube from -1 to 1.
    TRowOctree().EnumerateCollidingOctreeItems(TFrustum(TMatrix4::Identity()), [&](uint32_t item, bool forSure) {
        possible.insert(item);
        if (forSure)
            sure.insert(item);
    });

    // Items 6 to 10 are centred at X from -1 to 1 and must be reported; 5 and 11, at -1.5 and 1.5,
    // are tolerated.
    EXPECT_THAT(possible, testing::IsSupersetOf({6u, 7u, 8u, 9u, 10u}));
    EXPECT_THAT(possible, testing::IsSubsetOf({5u, 6u, 7u, 8u, 9u, 10u, 11u}));
    EXPECT_THAT(sure, testing::AllOf(testing::Contains(8u), testing::IsSubsetOf({6u, 7u, 8u, 9u, 10u})));
}

} // namespace
} // namespace tarn
