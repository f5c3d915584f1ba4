#pragma once

#include "math/Box.h"
#include "x3d/graph/NodePtr.h"

#include <string>

namespace tarn {

class TX3DRootNode;

/// Multiplies the frames per second of every animation that is baked from now on.
inline float BakedAnimationSmoothness = 1;

/// Turns animations that are given as a whole model for each key into one graph that plays them, frame by frame.
class TNodeInterpolator {
public:
    struct TPlayback {
        /// Also the name of the TimeSensor that plays it; must not be empty.
        std::string Name;
        bool Loop = false;
        /// One cycle goes forward and then back.
        bool Backwards = false;
        /// What others collide with; empty for nothing.
        TBox3D BoundingBox;
    };

    struct TAnimation : TPlayback {
        /// At least one. Baking makes them share their equal parts.
        std::vector<TNodePtr<TX3DRootNode>> KeyNodes;
        /// In seconds, increasing; one for each key node.
        std::vector<float> KeyTimes;
        /// The frames to make for each second.
        uint32_t ScenesPerTime = 30;
    };

    struct TBakedAnimation : TPlayback {
        /// The frames, evenly spaced in time. One graph may stand at several places.
        std::vector<TNodePtr<TX3DRootNode>> Nodes;
        float TimeBegin = 0;
        float TimeEnd = 0;

        float Duration() const { return TimeEnd - TimeBegin; }
    };

    using TAnimationList = std::vector<TAnimation>;
    using TBakedAnimationList = std::vector<TBakedAnimation>;

    /// Fills the time between keys with interpolated frames; between keys of different structure the animation jumps.
    /// Throws `EX3DError` for an absurd number of frames.
    static TBakedAnimation BakeToSequence(const TAnimation& animation);

    /// The graph that plays at least one animation. It shows the one whose TimeSensor was started last.
    static TNodePtr<TX3DRootNode> LoadSequenceToX3D(const TBakedAnimationList& animations);

    /// Both of the above.
    static TNodePtr<TX3DRootNode> LoadToX3D(const TAnimationList& animations);
};

} // namespace tarn
