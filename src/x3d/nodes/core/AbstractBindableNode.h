#pragma once

#include "x3d/nodes/core/AbstractBindableNodeFields.h"

namespace tarn {

class TX3DBindableStackBasic;
struct TTransformation;

/// A node of a kind of which one at a time is in force: a viewpoint, a background, a fog, a navigation setting.
class TAbstractBindableNode : public TAbstractBindableNodeFields {
public:
    /// The last value sent on "isBound".
    bool Bound() const { return FBound; }
    /// Asks the scene to bind or unbind the node; does nothing outside a scene.
    void SetBound(bool bound) { EventSet_bind.Send(bound); }

    /// The transformation at which the node was last traversed, and its scale.
    const TMatrix4& Transform() const { return FTransform; }
    float TransformScale() const { return FTransformScale; }
    /// Returns whether anything changed.
    bool InternalUpdateTransformation(const TTransformation& transformation);

    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;

protected:
    /// The stack that "set_bind" is passed on to; null for a class that has none, or answers the event itself.
    virtual TX3DBindableStackBasic* BindableStack(TX3DEventsEngine&) const { return nullptr; }

    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;

private:
    TMatrix4 FTransform = TMatrix4::Identity();
    float FTransformScale = 1;
    bool FBound = false;
};

} // namespace tarn
