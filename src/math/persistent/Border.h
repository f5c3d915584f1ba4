#pragma once

#include "base/component/Component.h"

#include <functional>

namespace tarn {

/// The sizes of four edges: the border or padding of a control, or the protected sides of a scaled image. It is a
/// member of its owner, which publishes it with SubComponentProperty.
class TBorder : public TTarnValueComponent {
    TARN_COMPONENT

    TBorder() { SetSubComponent(); }

    /// Called after each change of a size.
    std::function<void(TBorder& sender)> OnChange;

    float Top() const { return FTop; }
    float Right() const { return FRight; }
    float Bottom() const { return FBottom; }
    float Left() const { return FLeft; }
    void SetTop(float value) { Change(FTop, value); }
    void SetRight(float value) { Change(FRight, value); }
    void SetBottom(float value) { Change(FBottom, value); }
    void SetLeft(float value) { Change(FLeft, value); }

    /// Added to each of the four sides.
    float AllSides() const { return FAllSides; }
    void SetAllSides(float value) { Change(FAllSides, value); }

    float TotalTop() const { return FAllSides + FTop; }
    float TotalRight() const { return FAllSides + FRight; }
    float TotalBottom() const { return FAllSides + FBottom; }
    float TotalLeft() const { return FAllSides + FLeft; }
    float TotalWidth() const { return TotalLeft() + TotalRight(); }
    float TotalHeight() const { return TotalBottom() + TotalTop(); }

    /// Some size is not zero.
    bool Exists() const { return FAllSides != 0 || FTop != 0 || FRight != 0 || FBottom != 0 || FLeft != 0; }

    /// Copies the sizes, but not OnChange.
    void Assign(const TBorder& source);

    bool ValueIsStreamed() const override { return Exists(); }

    /// The totals, clockwise from the top.
    std::string ToString() const override;

private:
    void Change(float& size, float value);

    float FTop = 0;
    float FRight = 0;
    float FBottom = 0;
    float FLeft = 0;
    float FAllSides = 0;
};

} // namespace tarn
