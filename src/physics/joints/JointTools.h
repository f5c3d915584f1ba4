#pragma once

#include <memory>

namespace tarn {

class TTarnAbstractJoint;

/// What a design tool shows of a joint: a handle at each anchor, which sets the anchor as it is dragged. A layer that
/// can draw sets JointToolsFactory.
class TJointTools {
public:
    virtual ~TJointTools() = default;

    /// Follows the anchors of the joint.
    virtual void Update(TTarnAbstractJoint& joint) = 0;
};

inline std::unique_ptr<TJointTools> (*JointToolsFactory)(TTarnAbstractJoint& joint) = nullptr;

} // namespace tarn
