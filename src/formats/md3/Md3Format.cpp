/*
 * Turns the bytes of an MD3 model into an X3D scene graph and describes that loader to the
 * program. Each frame becomes a group of shapes under one switch and each tag a transform; an
 * animation is a time sensor whose fraction picks the child of the switch and moves the
 * transforms. The frame number ties these together, as it is both the index of the child and the
 * row of the tags. Frames and tag transforms must therefore exist before the first animation is
 * added. A converter serves one conversion, since it moves the vertices out of the model it has
 * read.
 */
#include "formats/md3/Md3Format.h"

#include "base/Log.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"
#include "formats/md3/Md3Animations.h"
#include "formats/md3/Md3Model.h"
#include "formats/md3/Md3Skin.h"
#include "math/Box.h"
#include "math/NonFinite.h"
#include "math/Quaternion.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/eventutilities/IntegerSequencerNode.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/OrientationInterpolatorNode.h"
#include "x3d/nodes/interpolation/PositionInterpolatorNode.h"
#include "x3d/nodes/navigation/CameraNodes.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <algorithm>
#include <numeric>

namespace tarn {
namespace {

/// Leaves out, counting them in `check`, the triangles that name a vertex that the surface does not have.
std::vector<int32_t> FaceIndexes(const TMd3Surface& surface, TFaceCheck& check)
{
    // A surface stores one texture coordinate for each vertex, so their count is the vertex count
    // even in a model without frames.
    const size_t vertexCount = surface.TextureCoords.size();
    std::vector<int32_t> indexes;
    // Four numbers a triangle: {0, 1, 2} becomes 0, 1, 2, -1, where -1 ends the face.
    indexes.reserve(surface.Triangles.size() * 4);
    for (const auto& triangle : surface.Triangles)
        if (check.Keeps(triangle, vertexCount))
            indexes.insert(indexes.end(), {triangle[0], triangle[1], triangle[2], -1});
    return indexes;
}

/// Makes a switch of the frames and a transform for each tag, and animations that drive both.
class TMD3Converter {
public:
    // The skin needs the URL with its anchor, which may name the skin. The root gets it without,
    // and the paths of other files are made from that one.
    TMD3Converter(std::string_view bytes, std::string_view url)
        : FSkin(url), FModel(ReadMd3(bytes)), FRoot(MakeImportedRoot(UriDeleteAnchor(url)))
    {}

    TNodePtr<TX3DRootNode> ToX3D()
    {
        constexpr int AxisX = 0;
        constexpr int AxisZ = 2;

        FRoot->SetX3DName(FModel.Name);
        WarnOfNonFinite("MD3", FModel.NonFinite);
        AddFrames();
        // The transform is named after the tag in frame 0. That frame exists whenever there are
        // tags, as the reader sets `NumTags` to 0 for a model without frames.
        for (size_t tag = 0; tag < FModel.NumTags; ++tag)
            FTagTransforms.push_back(Add<TTransformNode>(FModel.Tag(0, tag).Name));

        // One animation runs through all frames, whether or not there is an "animation.cfg". At
        // the default 30 frames a second, 60 frames take 2 seconds.
        AddAnimation({.Name = "animation", .NumFrames = static_cast<int64_t>(FModel.NumFrames)});
        // A missing file is no error, but a malformed number in it ends the whole load, as the
        // exception is not caught here.
        if (const std::string url = std::string(ExtractUriPath(BaseUrl())) + "animation.cfg"; UriFileExists(url))
            for (const TMd3Animation& animation : ReadAnimationCfg(url, FModel.NumFrames))
                AddAnimation(animation);

        // `FBox` is complete only after `AddFrames`. It holds the vertices of all frames, so the
        // view takes in the whole movement and not just the first pose.
        FRoot->FdChildren.Add(
            CameraNodeForWholeScene(TX3DCameraVersion::cvVrml2_X3d, BaseUrl(), FBox, AxisX, AxisZ, false, true));
        return FRoot;
    }

private:
    const std::string& BaseUrl() const { return FRoot->BaseUrl(); }

    template <class T>
    TNodePtr<T> Add(std::string_view name)
    {
        auto node = MakeNode<T>(name, BaseUrl());
        FRoot->FdChildren.Add(node);
        return node;
    }

    void AddFrames()
    {
        FSwitch = Add<TSwitchNode>({});
        // Shows the first frame until an animation sends another number.
        FSwitch->SetWhichChoice(0);
        // The groups come first and in frame order, because `AddSurfaceToFrames` finds the group
        // of a frame by its index.
        for (size_t frame = 0; frame < FModel.NumFrames; ++frame)
            FSwitch->FdChildren.Add(MakeNode<TGroupNode>({}, BaseUrl()));

        TFaceCheck check;
        for (TMd3Surface& surface : FModel.Surfaces)
            AddSurfaceToFrames(surface, check);
        WarnOfFacesLeftOut("MD3", check);
        // The count is over frames too: 10 frames of a surface with 50 vertices are reported as
        // 500.
        if (FModel.VertexCount > 0)
            WritelnWarning("MD3", "The normal of a vertex is not read ({} times): normals are computed from the faces",
                           FModel.VertexCount);
        if (FModel.ShadersAfterFirst > 0)
            WritelnWarning("MD3", "A shader after the first of a surface is not read ({} times)",
                           FModel.ShadersAfterFirst);
    }

    /// Each frame has nodes of its own, but those share the arrays that do not change.
    void AddSurfaceToFrames(TMd3Surface& surface, TFaceCheck& check)
    {
        // Must come before the move in the next line: `FaceIndexes` takes the vertex count from
        // the texture coordinates, and with none left it would drop every triangle.
        const TMFLong indexes(FaceIndexes(surface, check));
        const TMFVec2f texCoords(std::move(surface.TextureCoords));
        const TNodePtr<TAppearanceNode> appearance = FSkin.MakeAppearance(surface.ShaderName);

        for (size_t frame = 0; frame < FModel.NumFrames; ++frame) {
            // The box has to take in the vertices before they are moved into the node.
            FBox.Include(surface.Frames[frame]);
            const auto coord = MakeNode<TCoordinateNode>();
            coord->FdPoint.SetValue(std::move(surface.Frames[frame]));

            const auto texCoord = MakeNode<TTextureCoordinateNode>();
            texCoord->FdPoint.ShareValue(texCoords);

            const auto faces = MakeNode<TIndexedFaceSetNode>();
            faces->SetCreaseAngle(NiceCreaseAngle);
            faces->SetSolid(false);
            // One list serves both fields, since a vertex and its texture coordinate have the same
            // index.
            faces->FdCoordIndex.ShareValue(indexes);
            faces->FdTexCoordIndex.ShareValue(indexes);
            faces->SetCoord(coord);
            faces->FdTexCoord.SetValue(texCoord);

            const auto shape = MakeShape(*faces, *appearance);
            shape->SetX3DName(surface.Name);
            NodeCast<TGroupNode>(FSwitch->FdChildren.Item(frame))->FdChildren.Add(shape);
        }
    }

    // Expects frames that lie within the model: they become choices of the switch and indexes into
    // the tags, and `TMd3Model::Tag` does not check its range.
    void AddAnimation(const TMd3Animation& animation)
    {
        const auto timeSensor = Add<TTimeSensorNode>(animation.Name);
        // The length of one pass in seconds: 40 frames at 20 a second give 2. The cast keeps the
        // division from dropping the fraction.
        timeSensor->SetCycleInterval(static_cast<double>(animation.NumFrames) / animation.Fps);

        std::vector<int32_t> frames(animation.NumFrames);
        // A first frame of 10 and a count of 3 give 10, 11, 12.
        std::iota(frames.begin(), frames.end(), static_cast<int32_t>(animation.FirstFrame));

        const auto sequencer = Add<TIntegerSequencerNode>(animation.Name + "_IntegerSequencer");
        sequencer->SetForceContinuousValue_changed(true);
        sequencer->FdKey.SetValue(EvenKeys(frames.size()));
        sequencer->FdKeyValue.SetValue(frames);

        // The fraction of the timer goes to the sequencer, which turns it into a frame number for
        // the switch. All animations lead to the same switch.
        AddRoute(*FRoot, timeSensor->EventFraction_changed, sequencer->EventSet_fraction);
        AddRoute(*FRoot, sequencer->EventValue_changed, FSwitch->FdWhichChoice);
        FRoot->ExportNode(*timeSensor);

        for (size_t tag = 0; tag < FModel.NumTags; ++tag)
            AddTagAnimation(tag, *timeSensor, frames);
    }

    // Moves one tag through the same frames as the switch, with keys made from the same count, so
    // that whatever is attached to the tag keeps step with the mesh.
    void AddTagAnimation(size_t tagIndex, TTimeSensorNode& timeSensor, std::span<const int32_t> frames)
    {
        TTransformNode& transform = *FTagTransforms[tagIndex];
        const std::string prefix = transform.X3DName() + "_" + timeSensor.X3DName();
        const auto origin = Add<TPositionInterpolatorNode>(prefix + "_Origin");
        const auto orientation = Add<TOrientationInterpolatorNode>(prefix + "_Orientation");

        origin->FdKey.SetValue(EvenKeys(frames.size()));
        orientation->FdKey.ShareValue(origin->FdKey);
        // The values pushed below are the four parts of a quaternion, not the axis and angle that
        // X3D rotations otherwise hold.
        orientation->FdKeyValueQuaternions.SetValue(true);
        for (const int32_t frame : frames) {
            const TMd3Tag& tag = FModel.Tag(frame, tagIndex);
            origin->FdKeyValue.EditItems().push_back(tag.Origin);
            orientation->FdKeyValue.EditItems().push_back(QuatFromRotationMatrix(tag.Orientation).Vector4());
            // Tags are matched by index, so one with another name still gives its position here;
            // the warning is all that follows.
            if (tag.Name != transform.X3DName())
                WritelnWarning("MD3", "Inconsistent MD3 tag name, changes between frames: \"{}\", (frame {}) \"{}\"",
                               transform.X3DName(), frame, tag.Name);
        }

        AddRoute(*FRoot, timeSensor.EventFraction_changed, origin->EventSet_fraction);
        AddRoute(*FRoot, timeSensor.EventFraction_changed, orientation->EventSet_fraction);
        AddRoute(*FRoot, origin->EventValue_changed, transform.FdTranslation);
        AddRoute(*FRoot, orientation->EventValue_changed, transform.FdRotation);
    }

    TMd3Skin FSkin;
    TMd3Model FModel;
    TNodePtr<TX3DRootNode> FRoot;
    TNodePtr<TSwitchNode> FSwitch;
    // By tag index, as in the model.
    std::vector<TNodePtr<TTransformNode>> FTagTransforms;
    TBox3D FBox;
};

// NOLINTNEXTLINE(performance-unnecessary-value-param): the type of every loader.
TNodePtr<TX3DRootNode> LoadMD3(std::string bytes, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    return TMD3Converter(bytes, baseUrl).ToX3D();
}

} // namespace

TModelFormat Md3Format()
{
    return {.MimeTypes = {"application/x-md3"},
            .FileFilterName = "Quake 3 engine models (*.md3)",
            .Extensions = {".md3"},
            .OnLoad = LoadMD3};
}

} // namespace tarn
