/*
 * Converts between the line type numbers in the field, which start at 1, and the enum, which
 * starts at 0. An unknown number reads as solid, while setting an unknown type throws before the
 * field changes.
 */
#include "x3d/nodes/shape/LinePropertiesNode.h"

#include "base/Errors.h"

namespace tarn {

namespace {

/// The standard numbers the types in the order of `TLineType`, from 1.
constexpr int32_t NumberOf(TLineType type)
{
    return static_cast<int32_t>(type) + 1;
}

constexpr bool IsKnown(int32_t number)
{
    // Relies on ltSolid being the first enumerator and ltDashDotDot the last.
    return number >= NumberOf(TLineType::ltSolid) && number <= NumberOf(TLineType::ltDashDotDot);
}

} // namespace

TLineType TLinePropertiesNode::LineType() const
{
    const int32_t number = FdLinetype.Value();
    return IsKnown(number) ? static_cast<TLineType>(number - 1) : TLineType::ltSolid;
}

void TLinePropertiesNode::SetLineType(TLineType type)
{
    if (!IsKnown(NumberOf(type)))
        throw EInternalError("TLinePropertiesNode.SetLineType:this Value not implemented");
    FdLinetype.Send(NumberOf(type));
}

} // namespace tarn
