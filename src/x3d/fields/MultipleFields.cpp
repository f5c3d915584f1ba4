/*
 * Implements the lists of plain values, whose fields share one array until one of them is edited.
 * Every change of the value passes through a method that first forgets the warnings given for the
 * old value, so that each new value can be warned of afresh. Indexes from files go through one
 * check that warns once, and the box of a list of points is kept beside the shared array.
 */
#include "x3d/fields/MultipleFields.h"

#include "base/Log.h"
#include "math/Box.h"

namespace tarn {

// Starts out sharing the array of the default, which must be a field of this same class for the
// cast to hold.
template <class T, TFieldType FieldType>
TSimpleMultField<T, FieldType>::TSimpleMultField(const TFieldInfo& info)
    : TX3DField(info), FItems(static_cast<const TSimpleMultField&>(info.Default()).FItems)
{}

template <class T, TFieldType FieldType>
std::vector<T>& TSimpleMultField<T, FieldType>::EditItems()
{
    ForgetWarnings();
    return FItems.Edit();
}

template <class T, TFieldType FieldType>
void TSimpleMultField<T, FieldType>::SetValue(std::vector<T> items)
{
    ForgetWarnings();
    FItems = TItems(std::move(items));
}

template <class T, TFieldType FieldType>
void TSimpleMultField<T, FieldType>::ShareValue(const TSimpleMultField& source)
{
    ForgetWarnings();
    FItems = source.FItems;
}

template <class T, TFieldType FieldType>
void TSimpleMultField<T, FieldType>::Clear()
{
    ForgetWarnings();
    FItems = {};
}

template <class T, TFieldType FieldType>
void TSimpleMultField<T, FieldType>::ForgetWarnings()
{
    FSaidInvalidIndex.Reset();
    FSaidPastThePoints.Reset();
    FWrongVertexIndexWarnings = 0;
}

// The index is signed so that a negative one from a file can be seen. With 3 items, 2 passes while
// 3 and -1 fail, and only the first failure for a value warns.
template <class T, TFieldType FieldType>
bool TSimpleMultField<T, FieldType>::CheckIndex(int64_t index) const
{
    if (index >= 0 && static_cast<uint64_t>(index) < Count())
        return true;

    if (FSaidInvalidIndex.First())
        WritelnWarning("X3D", "Invalid index {} (should be less than count {}) for field {} (type: {})", index, Count(),
                       NiceName(), X3DType());
    return false;
}

template <class T, TFieldType FieldType>
T TSimpleMultField<T, FieldType>::ItemSafe(int64_t index) const
{
    return CheckIndex(index) ? Items()[index] : T{};
}

template <class T, TFieldType FieldType>
void TSimpleMultField<T, FieldType>::SetItemSafe(int64_t index, const T& value)
{
    // Checked before `EditItems`, so a bad index neither ends the sharing of the array nor resets
    // the warnings, which would let each bad write warn again.
    if (CheckIndex(index))
        EditItems()[index] = value;
}

template <class T, TFieldType FieldType>
TBox3D TSimpleMultField<T, FieldType>::PointsBox() const requires(FieldType == TFieldType::MFVec3f)
{
    // The constraint again, for Clang 14, which instantiates this with the class.
    if constexpr (FieldType == TFieldType::MFVec3f) {
        TBoxCache* corners = FItems.Derived();
        if (!corners)
            return {};

        // The first caller computes the corners, and every field that shares the array then finds
        // them.
        if (!*corners)
            *corners = TBox3D::FromPoints(Items()).Data;
        return {(**corners)[0], (**corners)[1]};
    } else {
        return {};
    }
}

template <class T, TFieldType FieldType>
void TSimpleMultField<T, FieldType>::Send(std::vector<T> items)
{
    TSimpleMultField carrier(std::move(items));
    SendTemporary(carrier);
}

// The member templates are defined only in this source, so a list type needs its line here, or its
// users fail to link.
template class TSimpleMultField<uint8_t, TFieldType::MFBool>;
template class TSimpleMultField<int32_t, TFieldType::MFLong>;
template class TSimpleMultField<float, TFieldType::MFFloat>;
template class TSimpleMultField<double, TFieldType::MFDouble>;
template class TSimpleMultField<std::string, TFieldType::MFString>;
template class TSimpleMultField<TVector2, TFieldType::MFVec2f>;
template class TSimpleMultField<TVector3, TFieldType::MFVec3f>;
template class TSimpleMultField<TVector4, TFieldType::MFVec4f>;
template class TSimpleMultField<TVector4, TFieldType::MFRotation>;
template class TSimpleMultField<TVector2Double, TFieldType::MFVec2d>;
template class TSimpleMultField<TVector3Double, TFieldType::MFVec3d>;
template class TSimpleMultField<TVector4Double, TFieldType::MFVec4d>;
template class TSimpleMultField<TMatrix3, TFieldType::MFMatrix3f>;
template class TSimpleMultField<TMatrix4, TFieldType::MFMatrix4f>;
template class TSimpleMultField<TMatrix3Double, TFieldType::MFMatrix3d>;
template class TSimpleMultField<TMatrix4Double, TFieldType::MFMatrix4d>;

// Asking uses up the answer: it is true once, then false until the value changes.
bool TMFLong::FirstFoundPastThePoints() const
{
    return FSaidPastThePoints.First();
}

void TMFLong::WarnWrongVertexIndex(std::string_view geometryType, int64_t index, size_t coordinateCount) const
{
    constexpr int MaxWarnings = 10;
    if (FWrongVertexIndexWarnings == MaxWarnings)
        return;

    // Calls 1 to 9 describe their index and the tenth says that silence follows. The count then
    // stays at 10, so it cannot overflow its single byte.
    if (++FWrongVertexIndexWarnings < MaxWarnings)
        WritelnWarning("X3D",
                       "Wrong vertex index in indexed node {} (not enough points in Coordinate node defined: index is "
                       "{}, we have only {} vertices)",
                       geometryType, index, coordinateCount);
    else
        WritelnWarning("X3D",
                       "Wrong vertex index in indexed node {} reported for the {}th time. Further warnings regarding "
                       "this field will not be reported (to avoid wasting time on printing countless warnings...)",
                       geometryType, MaxWarnings);
}

} // namespace tarn
