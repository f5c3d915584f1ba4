/*
 * Turns keyframes that shift slots in the draw order into interpolators that step the depth of the
 * slots' Transforms. Parsing first creates a timeline for every slot that a keyframe names, then
 * walks the keyframes again and appends one order per keyframe to each, so that every DrawOrder
 * runs parallel to the shared Time. Unmoved slots need no new order, because moved ones take
 * fractional orders between them. Building reads the slots' Transforms and routes to them, so they
 * must exist by then.
 */
#include "formats/spine/DrawOrderTimelines.h"

#include "base/Log.h"
#include "formats/spine/Slots.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/PositionInterpolatorNode.h"

#include <map>
#include <unordered_map>

namespace tarn::spine {
namespace {

template <class TVisit>
void ForEachOffset(const TJsonItemObject& keyframe, const TSlotList& slots, TVisit visit)
{
    if (const TJsonItemArray* offsets = keyframe.FindArray("offsets"))
        for (const TJsonItem& offset : *offsets)
            if (offset.IsObject())
                visit(slots.Find(offset.AsObject().StringOr("slot", "")), offset.AsObject());
}

/// The slots that keep their place stay at their draw order; a run of moved slots is spread evenly between the
/// unmoved ones around it.
std::unordered_map<TSlot*, float> NewDrawOrders(const std::map<int, TSlot*>& positions, const TSlotList& slots)
{
    const int count = int(slots.Count());
    std::vector<TSlot*> places(size_t(count), nullptr);
    std::vector<bool> moved(size_t(count), false);
    for (const auto& [position, slot] : positions) {
        places[size_t(position)] = slot;
        // Relies on a slot's DrawOrder being its index in the list: the flag is set by the one and
        // read by the other.
        moved[size_t(slot->DrawOrder)] = true;
    }
    std::vector<const TSlot*> unmoved;
    for (size_t i = 0; i < slots.Count(); ++i)
        if (!moved[i])
            unmoved.push_back(&slots[i]);

    std::unordered_map<TSlot*, float> orders;
    int i = 0;
    size_t j = 0;
    double previous = -1;
    while (i < count) {
        // Empty places take the unmoved slots in their old sequence. These cannot run out, as
        // every moved slot fills at least one place.
        for (; i < count && !places[size_t(i)]; ++i, ++j)
            previous = unmoved[j]->DrawOrder;
        const int start = i;
        while (i < count && places[size_t(i)])
            ++i;
        const double next = j < unmoved.size() ? unmoved[j]->DrawOrder : count;
        // With five slots and slot 0 moved to place 2, slots 1 and 2 come first, so previous is 2,
        // next is 3 and the moved slot gets 2.5. A run at the front starts from -1, one at the end
        // stops at the count.
        for (int k = start; k < i; ++k)
            orders[places[size_t(k)]] = float(MapRange(k, start - 1, i, previous, next));
    }
    return orders;
}

} // namespace

TDrawOrderTimeline* TDrawOrderTimelineList::FindSlot(const TSlot& slot)
{
    for (TDrawOrderTimeline& timeline : Timelines)
        if (timeline.Slot == &slot)
            return &timeline;
    return nullptr;
}

void TDrawOrderTimelineList::Parse(const TJsonItemArray& keyframes, const TSlotList& slots)
{
    // All timelines must exist before the first order is stored; one created later would lack the
    // entries of earlier keyframes.
    for (const TJsonItem& keyframe : keyframes)
        if (keyframe.IsObject())
            ForEachOffset(keyframe.AsObject(), slots, [&](TSlot& slot, const TJsonItemObject&) {
                if (!FindSlot(slot))
                    Timelines.push_back({&slot, {}});
            });

    for (const TJsonItem& item : keyframes) {
        if (!item.IsObject())
            continue;
        ReadKeyframeTime(item.AsObject(), Time);

        std::map<int, TSlot*> positions;
        ForEachOffset(item.AsObject(), slots, [&](TSlot& slot, const TJsonItemObject& offset) {
            // Added in 64 bits so that the range check sees the position before it is narrowed to
            // int. A rejected offset gives the slot no place, and the keyframe is still kept.
            const int64_t position = int64_t(slot.DrawOrder) + offset.Int64Or("offset", 0);
            if (position < 0 || uint64_t(position) >= slots.Count())
                return WritelnWarning("Spine",
                                      "Animated draworder offset incorrect, goes outside draw order range: slot \"{}\" "
                                      "with draw order {}",
                                      slot.Name, position);
            TSlot*& place = positions[int(position)];
            if (place)
                WritelnWarning("Spine",
                               "Animated draworder offset incorrect, multiple slots try to take the same draw order: "
                               "\"{}\" and \"{}\"",
                               place->Name, slot.Name);
            place = &slot;
        });

        const std::unordered_map<TSlot*, float> orders = NewDrawOrders(positions, slots);
        for (TDrawOrderTimeline& timeline : Timelines) {
            const auto order = orders.find(timeline.Slot);
            // A slot without a place returns to its own order, not to that of the previous
            // keyframe, so a keyframe without offsets resets every timeline.
            if (order == orders.end()) {
                timeline.DrawOrder.push_back(float(timeline.Slot->DrawOrder));
                continue;
            }
            if (Time.size() != timeline.DrawOrder.size() + 1)
                WritelnWarning("Spine",
                               "draworder timeline count incorrect, it seems that the same slot name was specified "
                               "multiple times for an offset during the same time for slot: " +
                                   timeline.Slot->Name);
            timeline.DrawOrder.push_back(order->second);
        }
    }
}

void TDrawOrderTimeline::BuildNodes(std::span<const float> time, const TTimelineTarget& target) const
{
    auto node = MakeNode<TPositionInterpolatorNode>("DrawOrderTimeline_" + Slot->Name, target.BaseUrl);
    std::vector<float>& keys = node->FdKey.EditItems();
    std::vector<TVector3>& values = node->FdKeyValue.EditItems();
    TVector3 previous = Slot->Node->Translation();
    for (size_t i = 0; i < time.size() && i < DrawOrder.size(); ++i) {
        // Two keys at one fraction make linear interpolation jump: with a length of 2 s and orders
        // 3 at 0 s and 1.5 at 1 s, the keys are 0, 0.5, 0.5 and the orders 3, 3, 1.5.
        if (time[i] != 0) {
            keys.push_back(time[i] / target.Length);
            values.push_back(previous);
        }
        previous = {0, 0, DrawOrder[i] * DrawOrderDepth};
        keys.push_back(time[i] / target.Length);
        values.push_back(previous);
    }
    target.Add(*node, node->EventSet_fraction);
    target.AddRoute(node->EventValue_changed, Slot->Node->FdTranslation);
}

void TDrawOrderTimelineList::BuildNodes(const TTimelineTarget& target) const
{
    for (const TDrawOrderTimeline& timeline : Timelines)
        timeline.BuildNodes(Time, target);
}

} // namespace tarn::spine
