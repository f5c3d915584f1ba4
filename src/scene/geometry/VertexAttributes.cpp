/*
 * Adds fog coordinates, custom shader attributes and skin data to the geometry arrays and fills
 * them for each vertex. The work has two steps: the constructor decides what the shape has and
 * adds the attributes, and Fill later writes through the offsets that this gave. Custom values are
 * kept as bytes and get their item type back only when copied. Between the steps the object holds
 * references to the source, options and arrays, and views into the fields of nodes, so these must
 * outlive it and the fields must not change.
 */
#include "scene/geometry/VertexAttributes.h"

#include "base/Log.h"
#include "scene/geometry/ElementWriter.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/shaders/FloatVertexAttributeNode.h"
#include "x3d/nodes/shaders/Matrix3VertexAttributeNode.h"
#include "x3d/nodes/shaders/Matrix4VertexAttributeNode.h"
#include "x3d/nodes/tarnengine/SkinNode.h"

namespace tarn {
namespace {

using enum TGeometryAttribType;

// The bytes are a view into the field of the node, not a copy.
struct TAttribValues {
    TGeometryAttribType Type;
    std::span<const std::byte> Bytes;
};

/// Nothing, after a warning, for a node that cannot be used.
std::optional<TAttribValues> ValuesOf(const TAbstractVertexAttributeNode& node)
{
    const auto bytesOf = [](const auto* attribute) { return std::as_bytes(std::span(attribute->FdValue.Items())); };

    if (const auto* floats = NodeCast<TFloatVertexAttributeNode>(&node)) {
        // Indexed by the number of components less one: 3 components give atVector3. The check
        // below must come before the lookup.
        constexpr TGeometryAttribType types[] = {atFloat, atVector2, atVector3, atVector4};
        const int components = floats->NumComponents();
        if (components >= 1 && components <= 4)
            return TAttribValues{types[components - 1], bytesOf(floats)};

        WritelnWarning("X3D", "Invalid FloatVertexAttribute.numComponents: {} (should be between 1..4)", components);
        return std::nullopt;
    }
    if (const auto* matrices = NodeCast<TMatrix3VertexAttributeNode>(&node))
        return TAttribValues{atMatrix3, bytesOf(matrices)};
    if (const auto* matrices = NodeCast<TMatrix4VertexAttributeNode>(&node))
        return TAttribValues{atMatrix4, bytesOf(matrices)};

    WritelnWarning("X3D", "Not handled vertex attribute class {}", node.X3DType());
    return std::nullopt;
}

template <class T>
void CopyAs(TElementWriter& writer, TGeometryArrays& arrays, const TGeometryAttrib& attrib,
            std::span<const std::byte> bytes)
{
    // The division drops an incomplete last item: 10 floats read as TVector3 make 3 items, and the
    // tenth float is left out.
    const std::span items(reinterpret_cast<const T*>(bytes.data()), bytes.size() / sizeof(T));
    writer.CopyPerPoint(attrib.Name, arrays.Attributes<T>(attrib.Offset), items);
}

} // namespace

TVertexAttributes::TVertexAttributes(const TArraysSource& source, const TArraysOptions& options,
                                     TGeometryArrays& arrays)
    : FSource(source), FOptions(options), FArrays(arrays)
{
    // Fog coordinates of the geometry win over volumetric fog, here and in FillFog; the two must
    // agree on this.
    arrays.FogDirectValues = source.Geometry.InternalFogCoord() != nullptr;
    if (arrays.FogDirectValues || options.FogVolumetric)
        arrays.AddFogCoord();

    if (const TMFNode* attributes = source.Geometry.AttribField()) {
        for (TX3DNode* node : *attributes)
            AddCustom(node);
    }

    // The skin of the state is read only for a shape that it animates. If the geometry then gives
    // no weights and joints, FSkin stays empty and no skin attributes are added.
    if (source.State.SkinnedAnimatedShape()) {
        FSkin = source.Geometry.SkinWeightsJoints();
        FSkinJointCount = source.State.Skin->FdJoints.Count();
    }
    if (FSkin) {
        arrays.AddSkinWeights0();
        arrays.AddSkinJoints0();
    }
}

void TVertexAttributes::AddCustom(TX3DNode* node)
{
    const auto* attribute = NodeCast<TAbstractVertexAttributeNode>(node);
    // A null node, or one of another class, is passed over without a warning; ValuesOf gives its
    // own for values that it cannot use.
    const auto values = attribute ? ValuesOf(*attribute) : std::nullopt;
    if (!values)
        return;

    try {
        // The attribute is added before the push, so when that throws, FCustom is unchanged and
        // the loop in the constructor goes on with the next node.
        FCustom.push_back({FArrays.AddGLSLAttribute(values->Type, attribute->NameField(), false), values->Bytes});
    } catch (const EError& clash) {
        // The model uses one name for two types, which must not stop the drawing.
        WritelnWarning("X3D", clash.what());
    }
}

void TVertexAttributes::Fill(TElementWriter& writer) const
{
    if (FArrays.FogCoordOffset())
        FillFog(writer);
    for (const TCustom& custom : FCustom)
        FillCustom(writer, custom);
    if (FSkin)
        FillSkin(writer);
}

void TVertexAttributes::FillFog(TElementWriter& writer) const
{
    // Both sources of fog go through here, so that neither writes a negative depth.
    const auto fill = [&](auto fogAt) {
        writer.Gather(FArrays.Attributes<float>(*FArrays.FogCoordOffset()), TBinding::PerPoint(),
                      [&](size_t point) { return std::max(fogAt(point), 0.0f); });
    };

    if (const TMFFloat* field = FSource.Geometry.InternalFogCoord()) {
        const std::span<const float> depths = field->Items();
        // Points past the end take the last depth: with depths 1 and 2, point 5 gets 2. An empty
        // list has no last one, and size() - 1 would wrap around, so nothing is written for it.
        if (!depths.empty())
            fill([&](size_t point) { return depths[std::min(point, depths.size() - 1)]; });
    } else {
        // With a direction of length 1 the dot product below is a distance along it. A point at 12
        // with a visibility start of 5 gets 7; one at 3 gives -2, which becomes 0.
        const TVector3 direction = FOptions.FogVolumetricDirection.Normalize();
        fill([&](size_t point) {
            const TVector3 inScene = FSource.State.Transform().MultPoint(writer.Mesh().Points[point]);
            return DotProduct(inScene, direction) - FOptions.FogVolumetricVisibilityStart;
        });
    }
}

void TVertexAttributes::FillCustom(TElementWriter& writer, const TCustom& custom) const
{
    // The cases must match the types that ValuesOf gives, since the type alone says how the raw
    // bytes are split.
    switch (custom.Attrib.AType) {
    case atFloat: return CopyAs<float>(writer, FArrays, custom.Attrib, custom.Values);
    case atVector2: return CopyAs<TVector2>(writer, FArrays, custom.Attrib, custom.Values);
    case atVector3: return CopyAs<TVector3>(writer, FArrays, custom.Attrib, custom.Values);
    case atVector4: return CopyAs<TVector4>(writer, FArrays, custom.Attrib, custom.Values);
    case atMatrix3: return CopyAs<TMatrix3>(writer, FArrays, custom.Attrib, custom.Values);
    case atMatrix4: return CopyAs<TMatrix4>(writer, FArrays, custom.Attrib, custom.Values);
    }
}

void TVertexAttributes::FillSkin(TElementWriter& writer) const
{
    // An index of the file that names no joint of the skin names nothing: its weight counts for nothing, and the
    // shader never looks past the skin's matrices. A point that only such joints weigh stays where it is, as on the
    // CPU: the shader knows it by a first joint of -1. Made for the points that are drawn alone, as the lists may be
    // those of many shapes.
    const std::span<const TVector4> given = FSkin->Weights;
    // The joints are a flat list with four for each point, so 10 entries serve 2 points.
    const size_t jointsCount = FSkin->Joints.size() / 4;
    // Weights and joints are worked out together, as each depends on the other, though each of the
    // copies below takes only one half.
    const auto ofPoint = [&](size_t point) {
        std::pair<TVector4, TVector4> weightsJoints;
        auto& [weights, joints] = weightsJoints;
        if (point < given.size())
            weights = given[point];
        // The loop would read past the end of the joints for such a point.
        if (point >= jointsCount)
            return weightsJoints;
        bool named = false;
        for (int i = 0; i < 4; ++i) {
            const int32_t joint = FSkin->Joints[4 * point + i];
            if (joint >= 0 && size_t(joint) < FSkinJointCount) {
                joints[i] = float(joint);
                // A joint that exists but has weight 0 does not hold the point, so it does not
                // count as named.
                named = named || (point < given.size() && weights[i] != 0);
            } else if (point < given.size()) {
                weights[i] = 0;
            }
        }
        // Take a skin of 3 joints and weights (0.5, 0.5, 0, 0). Joints (9, 1, 0, 0) leave weights
        // (0, 0.5, 0, 0) and joints (0, 1, 0, 0). Joints (9, -1, 0, 0) leave no weight on a real
        // joint, so the point gets the mark. A point whose given weights are all 0 is not marked.
        if (!named && point < given.size() && given[point] != TVector4()) {
            joints = Vector4(-1, 0, 0, 0);
            weights = Vector4(1, 0, 0, 0);
        }
        return weightsJoints;
    };
    // Weights and joints may differ in number, so each copy is told the length of its own list.
    writer.CopyPerPointBy("skinWeights0", FArrays.Attributes<TVector4>(*FArrays.SkinWeights0Offset()), given.size(),
                          [&](size_t point) { return ofPoint(point).first; });
    writer.CopyPerPointBy("skinJoints0", FArrays.Attributes<TVector4>(*FArrays.SkinJoints0Offset()), jointsCount,
                          [&](size_t point) { return ofPoint(point).second; });
}

} // namespace tarn
