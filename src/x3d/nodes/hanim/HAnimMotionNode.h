/*
 * The field that the node belongs in by default depends on its parent: "motions" in a
 * THAnimHumanoidNode, "children" in others.
 */
#pragma once

#include "x3d/nodes/hanim/HAnimHumanoidNode.h"
#include "x3d/nodes/hanim/HAnimMotionNodeFields.h"

namespace tarn {

/// Only data: nothing plays the motion.
class THAnimMotionNode : public THAnimMotionNodeFields {
public:
    std::string_view DefaultContainerFieldInContext(const TX3DVersion&, const TX3DNode* parent) const override
    {
        return NodeCast<THAnimHumanoidNode>(parent) ? "motions" : "children";
    }
};

} // namespace tarn
