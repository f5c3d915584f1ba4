#pragma once

#include "x3d/fields/FieldOrEvent.h"

namespace tarn {

/// Base of the statements that are neither fields nor nodes.
class TX3DFileItem {
public:
    /// The place among the items of the parent in the file that was read, or `NoPosition`.
    int PositionInParent() const { return FPosition; }
    void SetPositionInParent(int position) { FPosition = position; }

protected:
    ~TX3DFileItem() = default;

private:
    int FPosition = NoPosition;
};

} // namespace tarn
