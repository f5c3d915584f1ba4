/*
 * Splits "keyValue" into runs of equal length, one for each key, and sends the run for a fraction.
 * The template does the choice of keys, the check and the sending; a derived class may replace
 * just the blending of two runs. The output goes through buffers that are used again, so a blend
 * has to replace all the old items.
 */
#pragma once

// The interpolators that have a run of items of "keyValue" for each key.

#include "base/Lists.h"
#include "math/VectorLists.h"
#include "x3d/nodes/interpolation/ColorSetInterpolatorNodeFields.h"
#include "x3d/nodes/interpolation/CoordinateInterpolator2DNodeFields.h"
#include "x3d/nodes/interpolation/CoordinateInterpolatorNodeFields.h"
#include "x3d/nodes/interpolation/ListOutput.h"
#include "x3d/nodes/interpolation/NormalInterpolatorNodeFields.h"
#include "x3d/nodes/interpolation/VectorInterpolatorNodeFields.h"

namespace tarn {

/// Completes a class whose "keyValue" and "value_changed" are lists of one type.
template <class TFields>
class TListInterpolator : public TFields {
public:
    /// The items of one key. What is left over at the end of "keyValue" is not used.
    size_t FrameValues() const { return this->Key().empty() ? 0 : this->KeyValue().size() / this->Key().size(); }
    // With 10 items and 4 keys a run has 2 items, and the count is 5, which covers each key. With
    // fewer items than keys it is 0, so that the check of the keys fails and nothing is sent.
    size_t KeyValueCount() const final { return FrameValues() == 0 ? 0 : this->KeyValue().size() / FrameValues(); }

protected:
    using TField = decltype(TFields::FdKeyValue);
    using TItems = std::vector<typename TField::TItem>;
    using TFrame = std::span<const typename TField::TItem>;

    // Called only for a blend of two different keys; at a single key the run is copied as it
    // stands.
    virtual void InterpolatorLerp(TItems& target, float t, TFrame from, TFrame to) const
    {
        AssignLerp(target, t, from, to);
    }

    void FractionReceived(float fraction, const TX3DTime& time, TPartialSend* partialSend) final
    {
        // Comes before the choice of keys, so there is no warning about missing values while the
        // output is not needed.
        if (!this->EventValue_changed.SendNeeded())
            return;
        if (const auto keys = this->KeysToSend(fraction))
            FOutput.Send(this->EventValue_changed, time, partialSend, [&](TItems& items) { Fill(items, *keys); });
    }

private:
    // The key must have passed `CheckKeyValue`, or the run would lie outside the list.
    TFrame Frame(size_t key) const { return TFrame(this->KeyValue()).subspan(key * FrameValues(), FrameValues()); }

    void Fill(TItems& target, const TKeyBlend& keys) const
    {
        const TFrame from = Frame(keys.From);
        if (keys.AtKey())
            target.assign(from.begin(), from.end());
        else
            InterpolatorLerp(target, keys.T, from, Frame(keys.To));
    }

    TListOutput<TField> FOutput;
};

class TColorSetInterpolatorNode : public TListInterpolator<TColorSetInterpolatorNodeFields> {
protected:
    // Blends in HSV, as `TColorInterpolatorNode` does for a single color.
    void InterpolatorLerp(TItems& target, float t, TFrame from, TFrame to) const override
    {
        AssignLerpRgbInHsv(target, t, from, to);
    }
};

class TNormalInterpolatorNode : public TListInterpolator<TNormalInterpolatorNodeFields> {
protected:
    // A plain blend of unit vectors is too short: halfway between (1, 0, 0) and (0, 1, 0) it has a
    // length of about 0.71.
    void InterpolatorLerp(TItems& target, float t, TFrame from, TFrame to) const override
    {
        AssignLerpNormalize(target, t, from, to);
    }
};

class TCoordinateInterpolatorNode : public TListInterpolator<TCoordinateInterpolatorNodeFields> {};

class TCoordinateInterpolator2DNode : public TListInterpolator<TCoordinateInterpolator2DNodeFields> {};

class TVectorInterpolatorNode : public TListInterpolator<TVectorInterpolatorNodeFields> {};

} // namespace tarn
