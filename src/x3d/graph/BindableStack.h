#pragma once

namespace tarn {

class TAbstractBindableNode;

/// A scene's stack of the bindable nodes of one kind, as those nodes see it. The top one is bound.
class TX3DBindableStackBasic {
public:
    /// Answers a "set_bind" event: true brings the node to the top, false takes it off the stack.
    virtual void Set_Bind(TAbstractBindableNode& node, bool value) = 0;

protected:
    ~TX3DBindableStackBasic() = default;
};

} // namespace tarn
