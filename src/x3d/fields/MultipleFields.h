#pragma once

#include "base/SaidOnce.h"
#include "math/Matrix.h"
#include "math/Vector.h"
#include "x3d/fields/Field.h"
#include "x3d/fields/Shared.h"

namespace tarn {

struct TBox3D;

/// A field that holds a list of values. Copies share the array until one of them is edited.
template <class T, TFieldType FieldType>
class TSimpleMultField : public TX3DField {
public:
    using TItem = T;
    using TArgument = std::vector<T>;
    static constexpr TFieldType StaticType = FieldType;

    TSimpleMultField() : TX3DField(FieldType) {}
    explicit TSimpleMultField(std::vector<T> items) : TX3DField(FieldType), FItems(std::move(items)) {}
    explicit TSimpleMultField(const TFieldInfo& info);

    const std::vector<T>& Items() const { return FItems.Get(); }
    size_t Count() const { return Items().size(); }

    /// The items for changing in place, which nobody is told of. Copying the field ends the use of the reference.
    std::vector<T>& EditItems();
    void SetValue(std::vector<T> items);
    void ShareValue(const TSimpleMultField& source);
    bool SharesValueWith(const TSimpleMultField& other) const { return FItems.SharesWith(other.FItems); }
    void Clear();

    /// With an index from a file. A bad one reads as zero and writes nothing; the first in each value warns.
    T ItemSafe(int64_t index) const;
    void SetItemSafe(int64_t index, const T& value);

    /// The box of all items, computed once for all fields that share them.
    TBox3D PointsBox() const requires(FieldType == TFieldType::MFVec3f);

    using TX3DField::Send;
    void Send(std::vector<T> items);

protected:
    explicit TSimpleMultField(TFieldType type) : TX3DField(type) {}

    // What was said of the value, once. They fill the room that the field's description leaves, so a field is no
    // larger for them.
    mutable TSaidOnce FSaidInvalidIndex;
    mutable TSaidOnce FSaidPastThePoints;
    mutable uint8_t FWrongVertexIndexWarnings = 0;

private:
    using TBoxCache = std::optional<std::array<TVector3, 2>>;
    using TItems =
        TShared<std::vector<T>, std::conditional_t<FieldType == TFieldType::MFVec3f, TBoxCache, std::monostate>>;

    bool CheckIndex(int64_t index) const;
    /// The value changed: what was said of the old one may be said of the new.
    void ForgetWarnings();

    TItems FItems;
};

class TMFLong : public TSimpleMultField<int32_t, TFieldType::MFLong> {
public:
    using TSimpleMultField::TSimpleMultField;

    /// For geometry that finds an index of this list beyond its coordinates. Falls silent after ten calls, until the
    /// value changes.
    void WarnWrongVertexIndex(std::string_view geometryType, int64_t index, size_t coordinateCount) const;
    /// Whether geometry finds for the first time that this value names points past its coordinates. Geometry that is
    /// made again, each time its points move, tells of the same faces once; a new value is told of again.
    bool FirstFoundPastThePoints() const;
};

/// One byte an item, 0 or 1, so that the items can be viewed by a span.
using TMFBool = TSimpleMultField<uint8_t, TFieldType::MFBool>;
using TMFFloat = TSimpleMultField<float, TFieldType::MFFloat>;
using TMFDouble = TSimpleMultField<double, TFieldType::MFDouble>;
using TMFString = TSimpleMultField<std::string, TFieldType::MFString>;
using TMFVec2f = TSimpleMultField<TVector2, TFieldType::MFVec2f>;
using TMFVec3f = TSimpleMultField<TVector3, TFieldType::MFVec3f>;
using TMFVec4f = TSimpleMultField<TVector4, TFieldType::MFVec4f>;
using TMFVec2d = TSimpleMultField<TVector2Double, TFieldType::MFVec2d>;
using TMFVec3d = TSimpleMultField<TVector3Double, TFieldType::MFVec3d>;
using TMFVec4d = TSimpleMultField<TVector4Double, TFieldType::MFVec4d>;
using TMFRotation = TSimpleMultField<TVector4, TFieldType::MFRotation>;
using TMFMatrix3f = TSimpleMultField<TMatrix3, TFieldType::MFMatrix3f>;
using TMFMatrix4f = TSimpleMultField<TMatrix4, TFieldType::MFMatrix4f>;
using TMFMatrix3d = TSimpleMultField<TMatrix3Double, TFieldType::MFMatrix3d>;
using TMFMatrix4d = TSimpleMultField<TMatrix4Double, TFieldType::MFMatrix4d>;

using TMFTime = TRenamedField<TMFDouble, TFieldType::MFTime>;
using TMFInt32 = TRenamedField<TMFLong, TFieldType::MFInt32>;
using TMFColor = TRenamedField<TMFVec3f, TFieldType::MFColor>;
using TMFColorRGBA = TRenamedField<TMFVec4f, TFieldType::MFColorRGBA>;

} // namespace tarn
