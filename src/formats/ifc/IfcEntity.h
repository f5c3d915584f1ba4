#pragma once

#include "formats/ifc/IfcSchema.h"
#include "math/Vector.h"

#include <memory_resource>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tarn {

class TIfcEntity;

/// The integers of a list, such as the numbers of a face's points: as wide as the integers that a file may write, so
/// that a number past what 32 bits hold stays what it is, and is found to name no point, rather than another one.
using TIfcInteger = int64_t;
using TIfcIntegerTriple = TVector<TIfcInteger, 3>;

/// One attribute's value, in the alternative that its kind asks for (TIfcKind).
using TIfcValue = std::variant<std::string, float, int64_t, bool, TVector3, std::vector<std::string>,
                               std::vector<TIfcInteger>, std::vector<TVector2>, std::vector<TVector3>,
                               std::vector<TIfcIntegerTriple>, TIfcEntity*, std::vector<TIfcEntity*>>;

/// An object of an IFC model, of any class. It holds only the attributes that have been given a value, so that a
/// wall with thirty possible attributes costs what its four given ones cost. An attribute that was never given reads
/// as zero, false, empty, the first value of its enumeration or null (or true, for the few whose default that is).
///
/// The file that made it owns it (IfcFile.h); references to other entities do not own them.
class TIfcEntity {
public:
    /// The list of its attributes takes its memory from `memory`, which the file keeps for all its entities.
    TIfcEntity(TIfcClassId id, uint32_t index, std::pmr::memory_resource* memory)
        : FClass(id), FIndex(index), FValues(memory)
    {}

    TIfcClassId ClassId() const { return FClass; }
    /// Its place among the entities of its file, from 0.
    uint32_t Index() const { return FIndex; }
    const TIfcClass& Class() const { return TIfcSchema::Get().Class(FClass); }
    bool IsA(TIfcClassId ancestor) const { return IfcIsA(FClass, ancestor); }

    /// Empty when the object has none.
    std::string GlobalId;

    std::string_view Text(TIfcAttributeId id) const { return Get<std::string>(id); }
    float Float(TIfcAttributeId id) const { return Get<float>(id); }
    int64_t Integer(TIfcAttributeId id) const { return Get<int64_t>(id); }
    bool Boolean(TIfcAttributeId id) const;
    /// The position of the value in its enumeration.
    int Enumeration(TIfcAttributeId id) const { return static_cast<int>(Get<int64_t>(id)); }
    std::string_view EnumerationName(TIfcAttributeId id) const;
    TVector3 Vector(TIfcAttributeId id) const { return Get<TVector3>(id); }
    TIfcEntity* Reference(TIfcAttributeId id) const { return Get<TIfcEntity*>(id); }
    /// The referenced entity when it is of this class or derives from it.
    TIfcEntity* Reference(TIfcAttributeId id, TIfcClassId ofClass) const;
    std::span<TIfcEntity* const> References(TIfcAttributeId id) const { return Get<std::vector<TIfcEntity*>>(id); }

    template <class T>
    const std::vector<T>& List(TIfcAttributeId id) const
    {
        return Get<std::vector<T>>(id);
    }

    void Set(TIfcAttributeId id, TIfcValue value);
    /// Room for this many attributes, for a reader that knows how many are coming.
    void Reserve(size_t attributes) { FValues.reserve(attributes); }
    void SetEnumeration(TIfcAttributeId id, int value) { Set(id, int64_t{value}); }

    /// The value to change in place, made empty if it was not there.
    template <class T>
    T& Edit(TIfcAttributeId id)
    {
        return std::get<T>(EditValue(id));
    }
    void Append(TIfcAttributeId id, TIfcEntity* item) { Edit<std::vector<TIfcEntity*>>(id).push_back(item); }

    /// The attribute's value, or null when it has never been given one.
    const TIfcValue* Find(TIfcAttributeId id) const;
    TIfcValue* Find(TIfcAttributeId id);
    /// The empty value of an attribute.
    static TIfcValue EmptyValue(const TIfcAttribute& attribute);
    /// Whether the value is the one that a file may leave out.
    static bool IsDefault(const TIfcAttribute& attribute, const TIfcValue& value);

private:
    struct TEntry {
        TIfcAttributeId Id;
        TIfcValue Value;
    };

    template <class T>
    const T& Get(TIfcAttributeId id) const
    {
        static const T empty{};
        const TIfcValue* value = Find(id);
        return value ? std::get<T>(*value) : empty;
    }
    TIfcValue& EditValue(TIfcAttributeId id);

    TIfcClassId FClass;
    uint32_t FIndex;
    std::pmr::vector<TEntry> FValues;
};

} // namespace tarn
