#pragma once

#include "math/Box.h"
#include "math/Matrix.h"

#include <span>
#include <vector>

namespace tarn {

struct TLightInstance;

/// The lights of a long list that may reach a box, found without walking the list: a light whose radius bounds its
/// reach is kept in a tree of the boxes around its sphere, and any other may reach every box. A scene of thousands of
/// lights, each near a few shapes, then costs each shape the lights around it.
class TLightReach {
public:
    /// The lights that are not in world coordinates are placed by `sceneTransform`. The list must keep its items.
    TLightReach(std::span<const TLightInstance> lights, const TMatrix4& sceneTransform);

    /// Whether some light's radius bounds its reach.
    bool Bounded() const { return !FTree.empty(); }

    /// The numbers, ascending, of the lights that may reach the box in world coordinates: all that reach it, and
    /// perhaps a few more, which the exact test leaves out.
    void MayReach(const TBox3D& worldBox, std::vector<uint32_t>& numbers) const;

private:
    struct TTreeNode {
        TBox3D Box;
        /// Its spheres are `FSpheres[Begin, End)`; an inner node's children are the next node and `SecondChild`.
        uint32_t Begin;
        uint32_t End;
        uint32_t SecondChild = 0;
    };
    struct TSphere {
        TBox3D Box;
        uint32_t Number;
    };

    uint32_t Build(uint32_t begin, uint32_t end);

    /// The lights that may reach any box.
    std::vector<uint32_t> FEverywhere;
    std::vector<TSphere> FSpheres;
    std::vector<TTreeNode> FTree;
};

} // namespace tarn
