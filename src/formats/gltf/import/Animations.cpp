/*
 * Turns a glTF animation into X3D nodes: one time sensor, and for each usable channel an
 * interpolator routed from the sensor to a field of the target transform. ReadAnimation drives it,
 * passing each channel through ReadChannel, ReadSampler and ReadKeys, with splines flattened on
 * the way. Keys stay in seconds until NormalizeKeys scales them, which needs the interpolators of
 * all channels. A channel that cannot be read is dropped with a warning and the others go on.
 */
#include "formats/gltf/import/Animations.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "formats/gltf/import/Values.h"
#include "x3d/Version.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/ValueInterpolators.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <unordered_set>

namespace tarn {
namespace {

using TSamplerType = TGltf::TAnimation::TSampler::TSamplerType;

/// By `TGltfSamplerPath`. They are the names of the fields of a Transform as well.
constexpr std::string_view PathNames[] = {"translation", "rotation", "scale"};

/// Between two keys, a spline is followed by straight lines through this many points or one less.
constexpr size_t SplineSteps = 8;

/// Each key of a spline has its value between two tangents. The keys become those of straight lines near the curve,
/// which X3D interpolates. A rotation is a quaternion, of length 1 on the curve.
template <class TValue>
void FollowSpline(std::vector<float>& keys, std::vector<TValue>& values)
{
    const size_t keyCount = keys.size();
    if (values.size() != 3 * keyCount) {
        WritelnWarning("", "For \"CubicSpline\", expected 3 output values for each input time, got {} for {}",
                       values.size(), keyCount);
        return;
    }

    std::vector<float> lineKeys;
    std::vector<TValue> lineValues;
    // The values of key i are the arriving tangent at 3i, the value itself at 3i + 1 and the
    // leaving tangent at 3i + 2.
    for (size_t i = 0; i < keyCount; ++i) {
        lineKeys.push_back(keys[i]);
        lineValues.push_back(values[3 * i + 1]);
        const float span = i + 1 < keyCount ? keys[i + 1] - keys[i] : 0;
        // Also true for the last key, for equal or falling times and for NaN: such a key keeps its
        // own value and gets no points after it.
        if (!(span > 0))
            continue;
        const TValue &from = values[3 * i + 1], &leaving = values[3 * i + 2];
        const TValue &to = values[3 * i + 4], &arriving = values[3 * i + 3];
        // Step 0 is the key just added and step 8 would be the next key, so two keys become nine.
        // The tangents are per second, hence the factor span: halfway between keys at 0 and 2
        // seconds, the weights are 0.5 for each value, 0.25 for the leaving tangent and -0.25 for
        // the arriving one.
        for (size_t step = 1; step < SplineSteps; ++step) {
            const float t = float(step) / SplineSteps, t2 = t * t, t3 = t2 * t;
            TValue point = from * (2 * t3 - 3 * t2 + 1) + leaving * (span * (t3 - 2 * t2 + t)) +
                           to * (3 * t2 - 2 * t3) + arriving * (span * (t3 - t2));
            // A weighted sum of unit quaternions is in general not of length 1.
            if constexpr (std::is_same_v<TValue, TVector4>)
                point = point.Normalize();
            lineKeys.push_back(keys[i] + t * span);
            lineValues.push_back(point);
        }
    }
    keys = std::move(lineKeys);
    values = std::move(lineValues);
}

/// The keys are in seconds.
template <class TInterpolator>
TNodePtr<TInterpolator> ReadKeys(const TGltf::TDocument& document, const TGltf::TAnimation::TSampler& sampler)
{
    // The interpolator's own field decides the type that the output is read as. Missing data
    // throws from here, and ReadChannel catches it.
    auto values = ReadAccessor<typename decltype(TInterpolator::FdKeyValue)::TItem>(document, sampler.Output);
    auto keys = ReadAccessor<float>(document, sampler.Input);
    if (sampler.Interpolation == TSamplerType::CubicSpline)
        FollowSpline(keys, values);

    auto interpolator = MakeNode<TInterpolator>();
    interpolator->FdKey.SetValue(std::move(keys));
    interpolator->FdKeyValue.SetValue(std::move(values));
    if (sampler.Interpolation == TSamplerType::Step)
        interpolator->SetInterpolation(TInterpolation::inStep);
    return interpolator;
}

TNodePtr<TAbstractInterpolatorNode> ReadSampler(const TGltf::TDocument& document,
                                                const TGltf::TAnimation::TSampler& sampler, TGltfSamplerPath path)
{
    if (path != TGltfSamplerPath::gsRotation)
        return ReadKeys<TPositionInterpolatorNode>(document, sampler);

    // The quaternions are converted only after ReadKeys, as FollowSpline has to blend and
    // normalize them as quaternions. With the extensions they stay as they are, and the node is
    // told so.
    const auto interpolator = ReadKeys<TOrientationInterpolatorNode>(document, sampler);
    interpolator->SetKeyValueQuaternions(X3DExtensions);
    if (!X3DExtensions)
        for (TVector4& rotation : interpolator->FdKeyValue.EditItems())
            rotation = RotationFromGltf(rotation);
    return interpolator;
}

void ReadChannel(const TGltf::TAnimation::TChannel& channel, const TGltf::TAnimation& source,
                 const TGltfImportedScene& scene, TGltfAnimation& animation)
{
    const std::string& animationName = animation.TimeSensor->X3DName();
    const std::string& pathName = channel.Target.Path;

    TTransformNode* target = scene.Transform(channel.Target.Node);
    if (!target)
        return WritelnWarning("", "Node index {} indicated by animation {} was not imported", channel.Target.Node,
                              animationName);
    const TGltf::TAnimation::TSampler* sampler = TGltf::Find(source.Samplers, channel.Sampler);
    if (!sampler)
        return WritelnWarning("", "Invalid animation \"{}\" sampler index {}", animationName, channel.Sampler);
    // The index found is also the value of the enum, and the name is also that of the routed
    // field: "rotation" gives 1, which is gsRotation. Any other path, such as "weights", ends
    // here.
    const std::optional<size_t> path = IndexOf(PathNames, pathName);
    if (!path)
        return WritelnWarning("", "Animating \"{}\" not supported", pathName);

    TNodePtr<TAbstractInterpolatorNode> interpolator;
    try {
        interpolator = ReadSampler(scene.Document, *sampler, TGltfSamplerPath(*path));
    } catch (const EGltfMissingData& error) {
        // The subtraction gives the channel's index only because the caller passes an element of
        // source.Channels itself, not a copy.
        return WritelnWarning("glTF", "{}/channels/{} is left out: {}",
                              TGltf::PathOf("animations", scene.Document.Animations, source),
                              &channel - source.Channels.data(), error.Message());
    }
    // Nothing was added to the graph before this point, so a channel that failed above leaves no
    // node or route behind.
    interpolator->SetX3DName(FormatDot("Animate_{}_{}_{}", animationName, target->X3DName(), pathName));
    scene.RootNode.FdChildren.Add(interpolator);
    AddRoute(scene.RootNode, animation.TimeSensor->EventFraction_changed, interpolator->EventSet_fraction);
    AddRoute(scene.RootNode, interpolator->AnyEvent("value_changed"), target->Field(pathName));
    animation.Interpolators.push_back({interpolator.Get(), channel.Target.Node, TGltfSamplerPath(*path)});
}

/// Makes the time of the latest key the length of the cycle, and all keys fractions of it. Times should rise from 0;
/// those of a file where they do not still become fractions from 0 to 1, which a float can hold however short the
/// cycle.
void NormalizeKeys(const TGltfAnimation& animation)
{
    // One duration for all channels keeps them in step: with latest keys at 2 and 4 seconds, the
    // cycle is 4 seconds and the first channel ends at 0.5. Starting from 0 means that negative
    // times never set it.
    float duration = 0;
    for (const TGltfAnimation::TInterpolator& interpolator : animation.Interpolators)
        for (const float key : interpolator.Node->Key())
            duration = std::max(duration, key);
    // With no key above 0 there is nothing to divide by, and the sensor keeps the cycle it has.
    if (duration == 0)
        return;

    animation.TimeSensor->SetCycleInterval(duration);
    // Each channel made its own interpolator, even where two share a sampler, so no key is divided
    // twice.
    for (const TGltfAnimation::TInterpolator& interpolator : animation.Interpolators)
        for (float& key : interpolator.Node->FdKey.EditItems())
            key = std::max(key / duration, 0.0f);
}

} // namespace

std::vector<std::string> AnimationNames(std::span<const TGltf::TAnimation> animations)
{
    const auto given = [](const TGltf::TAnimation& animation) {
        return animation.Name.empty() ? std::string("unnamed") : animation.Name;
    };
    // All given names are reserved before any number is handed out, so a made-up name cannot take
    // one that a later animation bears: "walk", "walk", "walk_2" become "walk", "walk_3",
    // "walk_2".
    std::unordered_set<std::string> taken;
    for (const TGltf::TAnimation& animation : animations)
        taken.insert(given(animation));

    std::vector<std::string> names;
    std::unordered_set<std::string> used;
    for (const TGltf::TAnimation& animation : animations) {
        std::string name = given(animation);
        // A later one of a name already used takes the first number that no animation bears.
        for (int number = 2; used.contains(name); ++number)
            if (const std::string numbered = FormatDot("{}_{}", given(animation), number); !taken.contains(numbered))
                name = numbered;
        used.insert(name);
        taken.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

TGltfAnimation ReadAnimation(const TGltf::TAnimation& source, const TGltfImportedScene& scene, const std::string& name)
{
    const auto timeSensor = MakeNode<TTimeSensorNode>(name);
    scene.RootNode.FdChildren.Add(timeSensor);

    TGltfAnimation animation{timeSensor.Get()};
    // A channel without a target node is passed over silently. If no channel is left, the
    // animation still has its time sensor, with no interpolators.
    for (const TGltf::TAnimation::TChannel& channel : source.Channels)
        if (channel.Target.Node != TGltf::NoIndex)
            ReadChannel(channel, source, scene, animation);
    NormalizeKeys(animation);
    return animation;
}

} // namespace tarn
