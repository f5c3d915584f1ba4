/*
 * Finds, for each animation, a box around every skinned shape in the poses sampled from that
 * animation, and wires it to the shape for when the animation starts. `CheckShape` first picks the
 * shapes that can be skinned; then the joints are posed at some of the animation's keys, the
 * points are skinned here to measure them, and triggers and routes are added to the root. Shapes
 * that use the same arrays are checked and measured once. The skin must already hold its shapes
 * and as many inverse bind matrices as joints, which `ReadSkin` sees to.
 */
#include "formats/gltf/import/SkinnedBoxes.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "base/time/Timer.h"
#include "formats/gltf/import/AnimationSampler.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/eventutilities/Triggers.h"
#include "x3d/nodes/interpolation/AbstractInterpolatorNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <functional>
#include <unordered_map>

namespace tarn {
namespace {

constexpr size_t JointsPerVertex = 4;
constexpr double NoteworthySeconds = 0.01;

/// A shape whose every point has its weights, and joints that exist.
struct TSkinnedShape {
    TShapeNode* Node;
    // A view, not a copy: the coordinates must stay in place and unchanged until the boxes are
    // done.
    std::span<const TVector3> Points;
    TSkinWeightsJoints Skinning;
    /// The first shape of those before it that skins the same arrays, whose boxes are its own; or its own index.
    size_t SameAs = 0;
    /// One for each animation.
    std::vector<TBox3D> Boxes = {};
};

/// The primitives of a mesh often share their accessors, whose points are then skinned and checked once for all.
struct TSkinnedArrays {
    // Arrays are told apart by address and length, never by content. Equal values stored twice
    // only cost a second calculation, but a key means nothing once its arrays are freed or moved.
    const void* Points;
    const void* Weights;
    const void* Joints;
    size_t PointCount;
    size_t WeightCount;
    size_t JointCount;

    bool operator==(const TSkinnedArrays&) const = default;
};

struct TSkinnedArraysHash {
    size_t operator()(const TSkinnedArrays& arrays) const
    {
        // The shifts keep equal or swapped addresses from cancelling out in the XOR. Two of the
        // lengths are left out, which may cause collisions but no mix-up, since equality compares
        // every member.
        return std::hash<const void*>()(arrays.Points) ^ (std::hash<const void*>()(arrays.Weights) << 1) ^
               (std::hash<const void*>()(arrays.Joints) << 2) ^ arrays.PointCount;
    }
};

TSkinnedArrays ArraysOf(std::span<const TVector3> points, const TSkinWeightsJoints& skinning)
{
    return {points.data(), skinning.Weights.data(), skinning.Joints.data(),
            points.size(), skinning.Weights.size(), skinning.Joints.size()};
}

/// A joint without weight is never looked up.
bool SkinningFits(const TSkinWeightsJoints& skinning, size_t pointCount, size_t jointCount)
{
    // Without joints there is no first matrix for `SkinPoint` to fall back on, so even a mesh
    // without weights is refused. Longer arrays than the points need are accepted.
    if (jointCount == 0 || skinning.Weights.size() < pointCount ||
        skinning.Joints.size() < JointsPerVertex * pointCount)
        return false;

    // The cast turns a negative joint into a huge number, so one comparison catches both ends of
    // the range. `SkinPoint` indexes the matrices unchecked and relies on this loop.
    for (size_t i = 0; i < JointsPerVertex * pointCount; ++i)
        if (size_t(skinning.Joints[i]) >= jointCount && skinning.Weights[i / JointsPerVertex][i % JointsPerVertex] != 0)
            return false;
    return true;
}

/// `fits` remembers the arrays already checked.
std::optional<TSkinnedShape> CheckShape(TShapeNode& shape, size_t jointCount,
                                        std::unordered_map<TSkinnedArrays, bool, TSkinnedArraysHash>& fits)
{
    TAbstractGeometryNode& geometry = *shape.Geometry();
    // Returns an empty optional, so that each check can warn and leave in one statement.
    const auto refuse = [&](std::string_view reason) {
        WritelnWarning("", "Cannot animate using skin geometry {}, {}", geometry.NiceName(), reason);
        return std::nullopt;
    };

    const TMFVec3f* points = CoordinatePoints(*geometry.CoordField());
    if (!points)
        return refuse("the coordinates are not expressed as Coordinate node");
    const std::optional<TSkinWeightsJoints> skinning = geometry.SkinWeightsJoints();
    if (!skinning || skinning->Weights.empty() || skinning->Joints.empty())
        return refuse("no JOINTS_0 and WEIGHTS_0 information in the mesh");
    // `first` is true only if the arrays were not in the map yet, and only then are the points
    // walked. The result also depends on `jointCount`, which is not in the key, so a map must
    // serve a single skin.
    const auto [known, first] = fits.try_emplace(ArraysOf(points->Items(), *skinning));
    if (first)
        known->second = SkinningFits(*skinning, points->Count(), jointCount);
    if (!known->second)
        return refuse("JOINTS_0 and WEIGHTS_0 do not fit its points or the joints of the skin");
    return TSkinnedShape{&shape, points->Items(), *skinning};
}

// Merges the keys of all interpolators of the animation, so that a moment at which several joints
// have a key is sampled once.
TSingleList GatherAnimationKeys(const TGltfAnimation& animation)
{
    TSingleList keys;
    for (const TGltfAnimation::TInterpolator& interpolator : animation.Interpolators)
        AddRange(keys, interpolator.Node->Key());
    SortAndRemoveDuplicates(keys);
    return keys;
}

/// Every so many, and always the last.
TSingleList KeysToSample(const TSingleList& keys, size_t step)
{
    // With 10 keys and a step of 4 this takes the keys 0, 4 and 8, and then 9, since 9 % 4 is not
    // 0. With 9 keys the loop itself ends on the last, 8, and nothing is added twice. A step of 0
    // would never end; the caller returns before that.
    TSingleList sampled;
    for (size_t i = 0; i < keys.size(); i += step)
        sampled.push_back(keys[i]);
    if (!keys.empty() && (keys.size() - 1) % step != 0)
        sampled.push_back(keys.back());
    return sampled;
}

TVector3 SkinPoint(const TVector3& point, const TVector4& weights, const int32_t* joints,
                   std::span<const TMatrix4> jointMatrices)
{
    const TVector4 position = Vector4(point, 1);
    TVector4 sum;
    for (size_t i = 0; i < JointsPerVertex; ++i)
        if (weights[i] != 0)
            sum += jointMatrices[joints[i]] * position * weights[i];

    // W is the sum of the weights. A vertex without any follows the first joint.
    return sum.W != 0 ? sum.XYZ() / sum.W : (jointMatrices[0] * position).XYZ();
}

TBox3D PosedBox(const TSkinnedShape& shape, std::span<const TMatrix4> jointMatrices)
{
    return CalculateBoundingBox(shape.Points.size(), [&](size_t i) {
        return SkinPoint(shape.Points[i], shape.Skinning.Weights[i], &shape.Skinning.Joints[JointsPerVertex * i],
                         jointMatrices);
    });
}

void SetBBoxWhenAnimationStarts(TTimeSensorNode& timeSensor, TShapeNode& shape, const TBox3D& box, TX3DRootNode& root)
{
    // The trigger carries the centre and size as fields of its own. The animation's `isActive`
    // event sets it off, and the routes below pass both values to the shape.
    const auto trigger =
        MakeNode<TValueTriggerNode>(FormatDot("ValueTrigger_setBBox_{}_{}", timeSensor.X3DName(), shape.X3DName()));
    root.FdChildren.Add(trigger);
    AddRoute(root, timeSensor.EventIsActive, trigger->EventTrigger);

    const auto [center, size] = box.ToCenterSize();
    AddRoute(root, trigger->AddCustomField(CreateField<TSFVec3f>("bboxCenter", true, center)), shape.FdBboxCenter);
    AddRoute(root, trigger->AddCustomField(CreateField<TSFVec3f>("bboxSize", true, size)), shape.FdBboxSize);
}

} // namespace

void CalculateSkinnedShapesBoundingBoxes(TSkinNode& skin, const TGltf::TSkin& source, const TGltfImportedScene& scene,
                                         std::span<const TGltfAnimation> animations)
{
    // A step of zero or less turns the calculation off, and the shapes get no boxes from
    // animations.
    if (SkinnedBBoxSampleStep <= 0)
        return;
    const TTimerResult start = Timer();

    std::vector<TSkinnedShape> shapes;
    std::unordered_map<TSkinnedArrays, bool, TSkinnedArraysHash> fits;
    std::unordered_map<TSkinnedArrays, size_t, TSkinnedArraysHash> firstOfArrays;
    for (TX3DNode* node : skin.FdShapes)
        if (std::optional<TSkinnedShape> shape = CheckShape(*NodeCast<TShapeNode>(node), source.Joints.size(), fits)) {
            // `shapes.size()` is the index this shape is about to get, so it must be read before
            // the push. If the first and third of three shapes share their arrays, `SameAs`
            // becomes 0, 1, 0.
            shape->SameAs =
                firstOfArrays.try_emplace(ArraysOf(shape->Points, shape->Skinning), shapes.size()).first->second;
            shapes.push_back(std::move(*shape));
        }

    TAnimationSampler sampler(source, scene);
    std::vector<TMatrix4> jointMatrices(source.Joints.size());
    size_t sampledFrames = 0, allFrames = 0;
    for (const TGltfAnimation& animation : animations) {
        // Every shape gets a box here, even if the animation has no keys or the shape borrows
        // another's result, so that `Boxes[i]` always belongs to `animations[i]`.
        for (TSkinnedShape& shape : shapes)
            shape.Boxes.emplace_back();

        const TSingleList keys = GatherAnimationKeys(animation);
        allFrames += keys.size();
        for (const float time : KeysToSample(keys, SkinnedBBoxSampleStep)) {
            ++sampledFrames;
            // The time must be set before the joint transforms are read, as they are those of the
            // sampler's current pose.
            sampler.SetTime(animation, time);
            // Applied from right to left: the inverse bind matrix brings a point from the mesh
            // into the space of the joint, and the joint's transform then carries it to its
            // animated place.
            for (size_t i = 0; i < jointMatrices.size(); ++i)
                jointMatrices[i] = sampler.NodeTransform(source.Joints[i]) * skin.InverseBindMatrices()[i];
            // Only the first shape of those that share arrays is at its own `SameAs`. The others
            // keep empty boxes, and the last loop reads the box of the first for them.
            for (TSkinnedShape& shape : shapes)
                if (shape.SameAs == size_t(&shape - shapes.data()))
                    shape.Boxes.back().Include(PosedBox(shape, jointMatrices));
        }
    }

    for (const TSkinnedShape& shape : shapes)
        for (size_t i = 0; i < animations.size(); ++i)
            SetBBoxWhenAnimationStarts(*animations[i].TimeSensor, *shape.Node, shapes[shape.SameAs].Boxes[i],
                                       scene.RootNode);

    // Short calculations stay out of the log. The frame counts are multiplied by the shapes that
    // passed the check, including those that borrowed their boxes.
    if (const double seconds = start.ElapsedTime(); seconds > NoteworthySeconds)
        WritelnLog("",
                   "Calculated skinned animation bounding box in {:.2f} secs, sampling {} animation frames from total "
                   "{} frames. Shapes count: {}",
                   seconds, sampledFrames * shapes.size(), allFrames * shapes.size(), skin.FdShapes.Count());
}

} // namespace tarn
