/*
 * Reads the keyframes of one slot's attachment or colour and builds the nodes that play them.
 * Parse has to run before the slot's BuildNodes, which makes a Switch child for each name that
 * Parse adds. BuildNodes here runs after it, as it routes to the slot's SwitchNode and Materials.
 */
#include "formats/spine/SlotTimelines.h"

#include "base/Log.h"
#include "formats/spine/Slots.h"
#include "math/Color.h"
#include "x3d/nodes/eventutilities/IntegerSequencerNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/interpolation/ColorInterpolatorNode.h"
#include "x3d/nodes/interpolation/ScalarInterpolatorNode.h"
#include "x3d/nodes/shape/UnlitMaterialNode.h"

namespace tarn::spine {

void TSlotTimeline::Parse(const TJsonItemArray& keyframes, bool normalize)
{
    Curve = ReadKeyframes(keyframes, Time, [&](const TJsonItemObject& keyframe) {
        if (Kind == TSlotTimelineKind::Attachment) {
            Attachments.push_back(keyframe.StringOr("name", ""));
            // Added without a check for repeats: a setup "sword" with keyframes "" and "sword"
            // gives "sword", "", "sword". A keyframe without a name adds the empty one, which
            // shows nothing.
            Slot->AttachmentNames.push_back(Attachments.back());
        } else {
            Colors.push_back(HexToColor(keyframe.StringOr("color", "ffffffff")));
        }
    });
    if (!Curve)
        return;

    if (Kind == TSlotTimelineKind::Attachment) {
        WritelnWarning("", "Invalid Spine JSON: Curve interpolation for slot attachments animation is not possible");
        return;
    }
    CurveControlPoints = ParseControlPoints(keyframes, Time, Colors, "slot(color)", 4, normalize);
    // Without usable control points the timeline counts as linear.
    Curve = !CurveControlPoints.empty();
}

void TSlotTimeline::BuildNodes(const TTimelineTarget& target) const
{
    if (Kind == TSlotTimelineKind::Attachment) {
        auto sequencer = MakeNode<TIntegerSequencerNode>("SlotTimeline_attachment_" + Slot->Name, target.BaseUrl);
        sequencer->SetForceContinuousValue_changed(true);
        sequencer->FdKey.SetValue(KeysOf(Time, target.Length));
        std::vector<int32_t>& choices = sequencer->FdKeyValue.EditItems();
        // The first match counts, so the names above give the choices 1 and 0.
        for (const std::string& name : Attachments)
            choices.push_back(Slot->AttachmentIndex(name));
        target.Add(*sequencer, sequencer->EventSet_fraction);
        target.AddRoute(sequencer->EventValue_changed, Slot->SwitchNode->FdWhichChoice);
        return;
    }

    auto color = MakeNode<TColorInterpolatorNode>("SlotTimeline_color_" + Slot->Name, target.BaseUrl);
    auto alpha = MakeNode<TScalarInterpolatorNode>("SlotTimeline_alpha_" + Slot->Name, target.BaseUrl);
    for (const TVector4& rgba : Colors) {
        color->FdKeyValue.EditItems().emplace_back(rgba.X, rgba.Y, rgba.Z);
        // X3D stores transparency, not alpha: an alpha of 0.75 becomes 0.25. The colour
        // interpolator holds three components, so alpha needs its own.
        alpha->FdKeyValue.EditItems().push_back(1 - rgba.W);
    }
    // Routes go to the materials of all the slot's attachments, so the colour is right whichever
    // one the Switch shows.
    for (TUnlitMaterialNode* material : Slot->Materials) {
        target.AddRoute(color->EventValue_changed, material->FdEmissiveColor);
        target.AddRoute(alpha->EventValue_changed, material->FdTransparency);
    }
    for (TAbstractInterpolatorNode* node :
         {static_cast<TAbstractInterpolatorNode*>(color.Get()), static_cast<TAbstractInterpolatorNode*>(alpha.Get())}) {
        node->FdKey.SetValue(KeysOf(Time, target.Length));
        target.Add(*node, node->EventSet_fraction);
    }
}

} // namespace tarn::spine
