#pragma once

#include "renderer/Scene.h"

namespace tarn {

/// A scene of the program's own among those of the world: seen, but never hit, picked, casting shadows or counted in
/// the box of its parent.
class TInternalScene : public TTarnScene {
public:
    TInternalScene()
    {
        Collides = false;
        Pickable = false;
        CastShadows = false;
        InternalExcludeFromParentBoundingVolume = true;
    }
};

} // namespace tarn
