/*
 * Turns one change of a node's field into the work that the scene must do for it, from telling
 * single shapes to asking for a rebuild. `HandleFieldChange` first drops the record of texture
 * users if the graph's links may have changed, then lets a short-lived `TFieldChange` pick the
 * work by the kind of change. What that returns decides whether the scene is told of a visible
 * change: no value means that nothing is announced from here, while a value, even an empty set, is
 * passed on.
 */
#include "scene/changes/FieldChanges.h"

#include "base/Log.h"
#include "scene/SceneParts.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "x3d/graph/GeneratedTextureFunctionality.h"
#include "x3d/nodes/environmentalsensor/VisibilitySensorNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/LODNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/pointingdevicesensor/AbstractPointingDeviceSensorNode.h"
#include "x3d/nodes/tarnengine/ScreenEffectNode.h"
#include "x3d/nodes/text/TextNode.h"
#include "x3d/nodes/texturing/AbstractTexture2DNode.h"
#include "x3d/nodes/texturing3d/AbstractTexture3DNode.h"
#include "x3d/nodes/time/TimeDependentFunctionality.h"

namespace tarn {

namespace {

using enum TX3DChange;

constexpr TVisibleChanges Geometry = TVisibleChange::vcVisibleGeometry;
constexpr TVisibleChanges NonGeometry = TVisibleChange::vcVisibleNonGeometry;
// Being an empty set, this differs from `std::nullopt`: the scene is still told, but without a
// flag for what has changed.
constexpr TVisibleChanges Redisplay = {};

/// The node that has this SFNode field; else null, after a warning about the use of a node of class `usedClass`.
TX3DNode* OwnerOfSingleField(const TNodeField& field, std::string_view usedClass)
{
    const std::string category = FormatDot("{} change", usedClass);
    if (!field.Is<TSFNode>()) {
        WritelnWarning(category,
                       "ParentField is not TSFNode. This should not happen in normal usage of {}, submit a bug",
                       usedClass);
        return nullptr;
    }

    // A field without a node gives null too, so callers need to test the result only once.
    if (!field.ParentNode())
        WritelnWarning(category,
                       "ParentField.Node is nil. This should not happen in usual usage of TTarnScene, submit a bug");
    return field.ParentNode();
}

/// One change of one node.
class TFieldChange {
public:
    // Keeps references alone, so the object must not outlive the scene or the node; it is made for
    // a single call of `Handle`.
    TFieldChange(TTarnSceneCore& scene, TX3DNode& node, TX3DChange change)
        : FScene(scene), FParts(scene.InternalParts()), FNode(node), FChange(change)
    {}

    /// Returns what is to be drawn anew, besides the shapes that say so themselves.
    std::optional<TVisibleChanges> Handle();

private:
    bool ChangeAssociatedShapes(const TX3DNode& node);
    // Takes the change as an argument because it may differ from `FChange`, as when a
    // TextureProperties node changes and its textures' shapes are told of
    // `chTextureRendererProperties`.
    void ChangeShapes(const std::vector<TShape*>& shapes, TX3DChange change);
    std::optional<TVisibleChanges> ChangeShapesAndShow(TVisibleChanges visible);
    std::optional<TVisibleChanges> VRML1StateChanged();
    std::optional<TVisibleChanges> VisibilityChanged();
    void TransformChanged();
    void LightChanged();
    void TextureChanged(TX3DNode& texture, TX3DChange change);
    void TexturePropertiesChanged();
    void FontStyleChanged();
    void SensorBoundsChanged();
    void PointingSensorEnabledChanged();

    TTarnSceneCore& FScene;
    TSceneParts& FParts;
    TX3DNode& FNode;
    TX3DChange FChange;
};

// Cases that return a value ask for a redraw; those that break reach the end and ask for none, as
// their helpers or the shapes see to it.
std::optional<TVisibleChanges> TFieldChange::Handle()
{
    switch (FChange) {
    case chNone:
    case chViewpointProjection: break;
    case chVisibleGeometry: return Geometry;
    case chVisibleNonGeometry: return NonGeometry;
    case chRedisplay: return Redisplay;

    // The argument is true for `chGroupChildrenAdd` alone; the other two kinds may have removed or
    // altered nodes, so they can't count as mere additions.
    case chEverything:
    case chGroupChildren:
    case chGroupChildrenAdd: FScene.ChangedAll(FChange == chGroupChildrenAdd); break;
    case chTransform: TransformChanged(); break;
    case chSwitch2: FScene.InternalActiveShapesChanged(); return Geometry + NonGeometry;
    case chShapeTreeVisible: return VisibilityChanged();

    case chCoordinate: return ChangeShapesAndShow(Geometry + NonGeometry);
    case chNormal:
    case chTangent: return ChangeShapesAndShow(NonGeometry);
    case chClipPlane: return ChangeShapesAndShow(Geometry);
    case chColorNode:
    case chTextureCoordinate:
    case chGeometry:
    case chGeometryFontChanged: ChangeAssociatedShapes(FNode); break;
    // The redraw is asked for even if no shape uses the node, unlike with the coordinate and
    // normal cases above.
    case chWireframe: ChangeAssociatedShapes(FNode); return NonGeometry;
    case chBBox:
        // A node with nothing in the shape tree has no box there to correct, so the scene's
        // geometry is left as it is.
        if (ChangeAssociatedShapes(FNode))
            FScene.InternalGeometryChanged(TGeometryChange::gcLocalGeometryChanged);
        break;
    case chVisibleVRML1State:
    case chGeometryVRML1State: return VRML1StateChanged();
    case chFontStyle:
    case chFontStyleFontChanged: FontStyleChanged(); break;

    case chTextureTransform:
        ChangeShapes(FParts.TextureUsers.OfTextureTransform(FScene.Shapes(), FNode), FChange);
        break;
    case chTextureImage:
    case chTextureRendererProperties: TextureChanged(FNode, FChange); break;
    case chTexturePropertiesNode: TexturePropertiesChanged(); break;
    case chGeneratedTextureUpdateNeeded:
        if (TGeneratedTextureFunctionality* generated = FNode.GenTexFunctionality())
            generated->InternalUpdateNeeded = true;
        return Redisplay;

    case chLightInstanceProperty:
    case chLightLocationDirection: LightChanged(); return NonGeometry;
    case chHeadLightOn: FScene.UpdateHeadlightOnFromNavigationInfo(); return Redisplay;
    case chLightForShadowVolumes: FParts.ShadowVolumes.InvalidateMainLight(); return NonGeometry;
    case chShadowCasters: FScene.FreeResources(TSceneFreeResource::frShadowVolume); return Geometry + NonGeometry;
    case chShadowMaps:
        // Without shadow maps in use there is nothing to rebuild. The flag is set before
        // `ChangedAll`, so that a rebuild which starts within that call already finds it.
        if (FScene.ShadowMaps()) {
            FParts.Schedule.ShadowMapsChanged = true;
            FScene.ChangedAll();
        }
        break;

    case chTimeStopStart:
        if (TTimeDependentFunctionality* clock = FNode.TimeFunctionality())
            clock->SetTime(FScene.Time(), 0, false);
        break;
    case chEnvironmentalSensorBounds: SensorBoundsChanged(); break;
    case chDragSensorEnabled: PointingSensorEnabledChanged(); break;

    case chViewpointVectors:
        // Only the viewpoint on top of the stack is bound, so a change of another one has no
        // effect until it gets there. NavigationInfo nodes below follow the same rule.
        if (&FNode == FParts.Stacks.Viewpoint.Top())
            FScene.DoBoundViewpointVectorsChanged();
        break;
    case chNavigationInfo:
        if (&FNode == FParts.Stacks.NavigationInfo.Top())
            FScene.DoBoundNavigationInfoFieldsChanged();
        break;
    case chBackground: FScene.InternalInvalidateBackgroundRenderer(); return NonGeometry;
    case chScreenEffectEnabled:
        if (auto* effect = NodeCast<TScreenEffectNode>(&FNode))
            effect->InternalRendererResourceFree();
        return NonGeometry;
    }
    return std::nullopt;
}

/// Tells whether there are any.
bool TFieldChange::ChangeAssociatedShapes(const TX3DNode& node)
{
    // The loop walks a list of its own, so it stays valid if `Changed` alters the node's list
    // meanwhile.
    const std::vector<TShapeTree*> items = TShapeTree::AssociatedShapes(node);
    for (TShapeTree* item : items)
        if (auto* shape = dynamic_cast<TShape*>(item))
            shape->Changed(false, FChange);
    // Items that are not shapes, such as groups, are not told of the change but count as well.
    return !items.empty();
}

void TFieldChange::ChangeShapes(const std::vector<TShape*>& shapes, TX3DChange change)
{
    for (TShape* shape : shapes)
        shape->Changed(false, change);
}

std::optional<TVisibleChanges> TFieldChange::ChangeShapesAndShow(TVisibleChanges visible)
{
    // A coordinate node that nothing in the tree uses gives no value, and so causes no redraw.
    return ChangeAssociatedShapes(FNode) ? std::optional(visible) : std::nullopt;
}

// Looks through the whole tree, as it finds users by comparing the address of the state node that
// each shape holds for this kind. A node that is not of a VRML 1.0 state class ends the search
// before it starts.
std::optional<TVisibleChanges> TFieldChange::VRML1StateChanged()
{
    const std::optional<TVRML1StateNode> kind = VRML1StateNode(FNode.Class());
    if (!kind)
        return std::nullopt;

    // The state of a proxy has only the nodes of the original and those that the proxy made, which nobody changes.
    for (TShape* shape : FScene.Shapes().TraverseList())
        if (&shape->OriginalState().VRML1State.GetNode(*kind) == &FNode)
            shape->Changed(false, FChange);
    return Geometry + NonGeometry;
}

std::optional<TVisibleChanges> TFieldChange::VisibilityChanged()
{
    // Other bounded nodes have a group only if they were invisible when the tree was built.
    const bool alwaysHasGroup =
        FNode.Is<TInlineNode>() || FNode.Is<TSwitchNode>() || FNode.Is<TLODNode>() || FNode.TransformFunctionality();
    // Such a node may lack a group that could be switched on or off, so the tree is built again,
    // and no redraw is asked for here.
    if (FNode.BoundedFunctionality() && !alwaysHasGroup) {
        FScene.ChangedAll();
        return std::nullopt;
    }

    // The tree keeps its form, but the rendering octree was made for the old visibility and must
    // go. The new hash lets whatever compares it notice that the set of shapes differs.
    FParts.Spatial.FreeOctreeRendering();
    FScene.InternalIncShapesHash();
    return Geometry + NonGeometry;
}

void TFieldChange::TransformChanged()
{
    // A node of the wrong kind is reported as misuse, whereas `LightChanged` quietly passes it
    // over.
    Check(FNode.TransformFunctionality(), "chTransform flag may be set only for node with TTransformFunctionality");
    FParts.Transformations.TransformationChanged(FNode);
}

void TFieldChange::LightChanged()
{
    if (const auto* light = NodeCast<TAbstractLightNode>(&FNode)) {
        // The light itself is refreshed before its shadow maps are dealt with, as they depend on
        // it.
        FParts.Lights.Refresh(*light);
        FParts.GeneratedTextures.UpdateShadowMaps(*light);
    }
}

void TFieldChange::TextureChanged(TX3DNode& texture, TX3DChange change)
{
    // Only a new image makes the loaded one stale; changed renderer properties keep it. The mark
    // is cleared before the shapes are told, so that they don't take the old image for current.
    if (change == chTextureImage) {
        if (auto* flat = NodeCast<TAbstractTexture2DNode>(&texture))
            flat->SetIsTextureLoaded(false);
        else if (auto* volume = NodeCast<TAbstractTexture3DNode>(&texture))
            volume->SetTextureLoaded(false);
    }
    ChangeShapes(FParts.TextureUsers.OfTexture(FScene.Shapes(), texture), change);
}

void TFieldChange::TexturePropertiesChanged()
{
    // One properties node may serve many textures: with three parent fields, three textures are
    // handled in turn, and none loads its image again.
    for (const TNodeField* field : FNode.ParentFields())
        if (TX3DNode* texture = OwnerOfSingleField(*field, "TTexturePropertiesNode"))
            TextureChanged(*texture, chTextureRendererProperties);
}

void TFieldChange::FontStyleChanged()
{
    for (const TNodeField* field : FNode.ParentFields()) {
        const TX3DNode* owner = OwnerOfSingleField(*field, "TFontStyleNode");
        // The shapes hang on the text node and not on its font style, so they are looked up
        // through the owner. A null owner gets no second warning, as `OwnerOfSingleField` has
        // given one.
        if (NodeCast<TTextNode>(owner))
            ChangeAssociatedShapes(*owner);
        else if (owner)
            WritelnWarning("TFontStyleNode change",
                           "ParentField.Node is not TTextNode. This should not happen in normal "
                           "usage of TFontStyleNode, submit a bug");
    }
}

// Every node that is not a visibility sensor is handed to the camera sensors as a proximity
// sensor.
void TFieldChange::SensorBoundsChanged()
{
    if (const auto* sensor = NodeCast<TVisibilitySensorNode>(&FNode))
        FParts.VisibilitySensors.UpdateBoxes(*sensor);
    else
        FParts.CameraSensors.ProximitySensorChanged(FNode);
}

void TFieldChange::PointingSensorEnabledChanged()
{
    // Every pointing-device sensor, a TouchSensor as well as a drag sensor, ends its press when it is switched off.
    auto* sensor = NodeCast<TAbstractPointingDeviceSensorNode>(&FNode);
    // Switching a sensor on needs no work here, since there is no press to end.
    if (sensor && !sensor->Enabled())
        FParts.PointingDevice.Deactivate(*sensor);
}

} // namespace

void HandleFieldChange(TTarnSceneCore& scene, TX3DField& field, TX3DChange change)
{
    // A field that holds nodes may have linked or unlinked a texture. This must come before
    // `Handle`, which may look up the users of a texture; a change of a number or a string leaves
    // the record valid.
    if (field.Is<TSFNode>() || field.Is<TMFNode>())
        scene.InternalParts().TextureUsers.Invalidate();

    // The scene is told once, after all the work is done. The field must belong to a node, as its
    // parent is used without a test.
    if (const auto visible = TFieldChange(scene, *field.ParentNode(), change).Handle())
        scene.VisibleChangeHere(*visible);
}

} // namespace tarn
