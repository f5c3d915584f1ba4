#pragma once

#include <span>
#include <unordered_map>
#include <vector>

namespace tarn {

class TVisibilitySensorInstance;
class TVisibilitySensorNode;

/// The VisibilitySensors of a scene, each with the places where it stands. The renderer tests their boxes.
class TVisibilitySensors {
public:
    struct TSensor {
        TVisibilitySensorNode* Node;
        std::vector<TVisibilitySensorInstance*> Instances;
    };

    /// In the order of the graph.
    std::span<const TSensor> Items() const { return FSensors; }

    void Add(TVisibilitySensorInstance& instance);
    void Clear();

    /// The node's centre or size changed.
    void UpdateBoxes(const TVisibilitySensorNode& node);

private:
    std::vector<TSensor> FSensors;
    std::unordered_map<const TVisibilitySensorNode*, size_t> FIndexes;
};

} // namespace tarn
