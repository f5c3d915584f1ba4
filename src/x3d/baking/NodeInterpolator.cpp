/*
 * Turns key graphs into a series of whole frames, and the frames into one graph that plays them.
 * Baking walks the keys in pairs and appends the frames that lead from one to the next, reusing
 * graphs where nothing changes. The builder then gives each animation a chain of routes: the
 * TimeSensor's fraction goes to a sequencer, whose integer picks the frame in an inner switch. An
 * outer switch, shared by all animations, picks the animation, and a trigger on each TimeSensor
 * sets it.
 */
#include "x3d/baking/NodeInterpolator.h"

#include "base/Log.h"
#include "x3d/Errors.h"
#include "x3d/baking/NodesLerp.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/eventutilities/IntegerSequencerNode.h"
#include "x3d/nodes/eventutilities/ValueTriggerNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/navigation/CollisionNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"
#include "x3d/nodes/vrml1/SeparatorNode_1.h"

#include <cmath>

namespace tarn {

namespace {

using TBakedAnimation = TNodeInterpolator::TBakedAnimation;
using TFrames = std::vector<TNodePtr<TX3DRootNode>>;

/// More than nine hours at the usual rate. Times and rates come from files, and every frame may be a whole graph.
constexpr size_t MaxFrames = 1'000'000;

/// Appends `count` frames that lead from the last of `frames`, which is the previous key, to `key`.
void AppendFramesUpTo(TFrames& frames, const TNodePtr<TX3DRootNode>& key, size_t keyIndex, size_t count)
{
    // A pointer of its own, not a reference into the vector: the vector grows below and may move
    // its elements.
    const TNodePtr<TX3DRootNode> previous = frames.back();

    // This check has to come first. Merging and interpolating pair fields and list items by index
    // and do not test again that both sides have them.
    if (!CheckNodesStructurallyEqual(*previous, *key)) {
        WritelnLog("TNodeInterpolator",
                   "Nodes {} and {} structurally different, so animation will not be smoothed between them.",
                   keyIndex - 1, keyIndex);
        // The previous key is held until the new one is due, so the timing stays right: a count of
        // 4 gives three repeats and then the key.
        frames.insert(frames.end(), count - 1, previous);
        frames.push_back(key);
    } else if (NodesMerge(*key, *previous)) {
        // Merging changes `key` and not `previous`, which already stands among the frames. As the
        // two are equal throughout, the old graph is repeated and also serves as the previous key
        // of the next call.
        frames.insert(frames.end(), count, previous);
    } else {
        // Step 0 is the frame that is already last, and the key itself closes the run. A count of
        // 4 interpolates at 0.25, 0.5 and 0.75.
        for (size_t step = 1; step < count; ++step)
            frames.push_back(NodeCast<TX3DRootNode>(NodesLerp(static_cast<float>(step) / count, *previous, *key)));
        frames.push_back(key);
    }
}

/// The state of VRML 1.0 content would leak out of a frame without a Separator.
TNodeRef WrapRootNode(const TNodePtr<TX3DRootNode>& frame, std::string_view baseUrl)
{
    // A frame that states no version is taken as it is; 1.x and Inventor's 0.0 are wrapped.
    if (!frame->ForceVersion || frame->ForceVersion->Major > 1)
        return frame;

    const auto separator = MakeNode<TSeparatorNode_1>("", baseUrl);
    separator->VRML1ChildAdd(frame);
    return separator;
}

/// Builds the nodes and routes that show one frame of one animation at a time.
class TPlayerBuilder {
public:
    // The first frame's base URL serves for every node that the builder makes.
    explicit TPlayerBuilder(std::string_view baseUrl)
        : FRoot(MakeNode<TX3DRootNode>("", baseUrl)), FChooseAnimation(Make<TSwitchNode>("ChooseAnimation"))
    {}

    void AddAnimation(const TBakedAnimation& animation)
    {
        const auto sequencer = MakeSequencer(animation);
        const auto chooseFrame = MakeFrameSwitch(animation);
        const auto timeSensor = MakeTimeSensor(animation);

        FRoot->FdChildren.Add(timeSensor);
        AddRoute(*FRoot, timeSensor->EventFraction_changed, sequencer->EventSet_fraction);
        AddRoute(*FRoot, sequencer->EventValue_changed, chooseFrame->FdWhichChoice);
        FRoot->ExportNode(*timeSensor);
        // Has to run before the animation joins the outer switch below, because it takes the
        // number of children there as the index.
        ShowNextAnimationWhenActive(*timeSensor);

        const auto group = Make<TGroupNode>(animation.Name + "_Group");
        group->SetChildren({sequencer, chooseFrame});
        const auto collision = Make<TCollisionNode>("");
        collision->CollideAsBox(group, animation.BoundingBox);
        FChooseAnimation->FdChildren.Add(collision);
    }

    TNodePtr<TX3DRootNode> Finish()
    {
        // Shows the first animation until a TimeSensor becomes active and its trigger changes the
        // choice.
        FChooseAnimation->SetWhichChoice(0);
        FRoot->FdChildren.Add(FChooseAnimation);
        return FRoot;
    }

private:
    template <class T>
    TNodePtr<T> Make(std::string_view name) const
    {
        return MakeNode<T>(name, FRoot->BaseUrl());
    }

    TNodePtr<TIntegerSequencerNode> MakeSequencer(const TBakedAnimation& animation) const
    {
        // Baking stops at `MaxFrames`, so even twice the count of a baked animation fits an
        // `int32_t`.
        const auto frameCount = static_cast<int32_t>(animation.Nodes.size());
        const int32_t keyCount = animation.Backwards ? 2 * frameCount : frameCount;
        std::vector<float> keys(keyCount);
        std::vector<int32_t> values(keyCount);
        // The keys begin at 0 and stop short of 1, which gives each entry an equal share of the
        // cycle: four keys are 0, 0.25, 0.5 and 0.75. Backwards, three frames give the values 0,
        // 1, 2, 2, 1, 0, so the frames at both ends of the way back are shown again.
        for (int32_t index = 0; index < keyCount; ++index) {
            keys[index] = static_cast<float>(index) / keyCount;
            values[index] = index < frameCount ? index : keyCount - 1 - index;
        }

        auto sequencer = Make<TIntegerSequencerNode>(animation.Name + "_IntegerSequencer");
        sequencer->SetForceContinuousValue_changed(true);
        sequencer->SetKey(std::move(keys));
        sequencer->SetKeyValue(std::move(values));
        return sequencer;
    }

    TNodePtr<TSwitchNode> MakeFrameSwitch(const TBakedAnimation& animation) const
    {
        auto chooseFrame = Make<TSwitchNode>(animation.Name + "_Switch_ChooseAnimationFrame");
        for (const auto& frame : animation.Nodes)
            chooseFrame->FdChildren.Add(WrapRootNode(frame, FRoot->BaseUrl()));
        // Without a first choice no frame would show before the sequencer sends a value.
        chooseFrame->SetWhichChoice(0);
        return chooseFrame;
    }

    TNodePtr<TTimeSensorNode> MakeTimeSensor(const TBakedAnimation& animation) const
    {
        auto timeSensor = Make<TTimeSensorNode>(animation.Name);
        // Going back takes as long as going forward, so the speed stays the same: 2 seconds of
        // frames make a cycle of 4.
        timeSensor->SetCycleInterval(animation.Duration() * (animation.Backwards ? 2 : 1));
        timeSensor->SetLoop(animation.Loop);
        return timeSensor;
    }

    /// For the animation that is about to be added to the switch.
    void ShowNextAnimationWhenActive(TTimeSensorNode& timeSensor)
    {
        // The first animation gets 0, the second 1, and so on.
        const auto index = static_cast<int32_t>(FChooseAnimation->FdChildren.Count());
        const auto trigger = Make<TValueTriggerNode>(timeSensor.X3DName() + "_ValueTrigger");
        // The field carries the animation's index as its value. The routes below lead from the
        // TimeSensor to the trigger, and from this field to the outer switch.
        TSFInt32& choice = trigger->AddCustomField(CreateField<TSFInt32>("whichChoice", true, index));

        FRoot->FdChildren.Add(trigger);
        AddRoute(*FRoot, timeSensor.EventIsActive, trigger->EventTrigger);
        AddRoute(*FRoot, choice, FChooseAnimation->FdWhichChoice);
    }

    // Has to be declared before the switch, whose initializer calls `Make` and so needs the base
    // URL of this root.
    TNodePtr<TX3DRootNode> FRoot;
    TNodePtr<TSwitchNode> FChooseAnimation;
};

} // namespace

TBakedAnimation TNodeInterpolator::BakeToSequence(const TAnimation& animation)
{
    const std::vector<float>& times = animation.KeyTimes;
    if (times.empty() || times.size() != animation.KeyNodes.size())
        throw EInternalError("Animation \"{}\" needs at least one key, and a time for each", animation.Name);

    // Rounded to whole frames per second: 30 scenes at a smoothness of 0.25 are 7.5, which becomes
    // 8.
    const double rate = std::rint(static_cast<double>(animation.ScenesPerTime) * BakedAnimationSmoothness);
    // With a single key the loop does not run, and the result is one frame that lasts no time.
    TBakedAnimation baked{animation, {animation.KeyNodes.front()}, times.front(), times.back()};
    for (size_t index = 1; index < times.size(); ++index) {
        // Each key gets at least one frame, however close it is to the one before: 0.01 seconds at
        // 30 frames per second round to 0 and are raised to 1. A time that does not increase also
        // ends up as 1.
        const double count = std::max(1.0, std::rint((times[index] - times[index - 1]) * rate));
        // Compared as a `double`, before the cast and before any frame is made, since the count
        // from a huge gap might not fit a `size_t`.
        if (baked.Nodes.size() + count > MaxFrames)
            throw EX3DError("Animation \"{}\" has more than {} frames", animation.Name, MaxFrames);
        AppendFramesUpTo(baked.Nodes, animation.KeyNodes[index], index, static_cast<size_t>(count));
    }
    return baked;
}

TNodePtr<TX3DRootNode> TNodeInterpolator::LoadSequenceToX3D(const TBakedAnimationList& animations)
{
    // `at` throws `std::out_of_range` when there is no animation, or no frame in the first.
    TPlayerBuilder builder(animations.at(0).Nodes.at(0)->BaseUrl());
    for (const TBakedAnimation& animation : animations)
        builder.AddAnimation(animation);
    return builder.Finish();
}

TNodePtr<TX3DRootNode> TNodeInterpolator::LoadToX3D(const TAnimationList& animations)
{
    TBakedAnimationList baked;
    for (const TAnimation& animation : animations)
        baked.push_back(BakeToSequence(animation));
    return LoadSequenceToX3D(baked);
}

} // namespace tarn
