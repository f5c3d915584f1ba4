#pragma once

#include "base/EnumSet.h"
#include "base/Errors.h"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tarn {

/// A document that does not hold what was asked of it; also the base of the other JSON errors.
struct EJsonError : EError {
    using EError::EError;
};

struct EJsonMergeError : EJsonError {
    using EJsonError::EJsonError;
};

enum class TJsonItemType { Null, Boolean_, Number, String_, Object_, Array_ };

enum class TJsonMergeFlag {
    /// A member of another type is replaced, where it would have been left as it is.
    ForceObjectPropertyValueDestinationType,
};
using TJsonMergeFlags = TEnumSet<TJsonMergeFlag>;

class TJsonItem;
class TJsonItemObject;
using TJsonItemArray = std::vector<TJsonItem>;

/// A JSON value of any type, in 16 bytes. A copy is a deep one.
///
/// The string, array or object in an item stays where it is when the item moves, so a reference that AsArray() or
/// AsObject() gave is still good after the item's parent has grown.
class TJsonItem {
public:
    /// Null.
    TJsonItem() = default;
    template <class T>
    TJsonItem(T value) requires std::is_arithmetic_v<T>
        : FValue(static_cast<std::conditional_t<std::is_same_v<T, bool>, bool, double>>(value))
    {}
    TJsonItem(std::string text);
    TJsonItem(std::string_view text) : TJsonItem(std::string(text)) {}
    TJsonItem(const char* text) : TJsonItem(std::string(text)) {}
    TJsonItem(TJsonItemObject object);
    TJsonItem(TJsonItemArray array);

    TJsonItem(const TJsonItem& other);
    /// Leaves `other` null.
    TJsonItem(TJsonItem&& other) noexcept;
    TJsonItem& operator=(TJsonItem other) noexcept;
    ~TJsonItem();

    TJsonItemType ItemType() const { return static_cast<TJsonItemType>(FValue.index()); }
    /// For messages: "TJsonItemNull", "TJsonItemNumber" and so on.
    std::string_view ClassName() const;

    bool IsNull() const { return ItemType() == TJsonItemType::Null; }
    bool IsBoolean() const { return ItemType() == TJsonItemType::Boolean_; }
    bool IsNumber() const { return ItemType() == TJsonItemType::Number; }
    bool IsString() const { return ItemType() == TJsonItemType::String_; }
    bool IsObject() const { return ItemType() == TJsonItemType::Object_; }
    bool IsArray() const { return ItemType() == TJsonItemType::Array_; }

    /// These raise EJsonError for an item of any other type. The integers are truncated, and saturate.
    bool AsBoolean() const { return Held<TJsonItemType::Boolean_>(); }
    double AsNumber() const { return Held<TJsonItemType::Number>(); }
    int AsInteger() const;
    int64_t AsInt64() const;
    const std::string& AsString() const { return *Held<TJsonItemType::String_>(); }
    const TJsonItemObject& AsObject() const { return *Held<TJsonItemType::Object_>(); }
    TJsonItemObject& AsObject() { return *Held<TJsonItemType::Object_>(); }
    const TJsonItemArray& AsArray() const { return *Held<TJsonItemType::Array_>(); }
    TJsonItemArray& AsArray() { return *Held<TJsonItemType::Array_>(); }

    /// These convert among Booleans, numbers and strings, and raise EJsonError where TJson's getters give the default.
    bool ToBoolean() const;
    double ToNumber() const;
    int64_t ToInt64() const;
    std::string ToString() const;

    /// Takes over a scalar, appends to an array and merges an object member by member. Raises EJsonMergeError unless
    /// both items are of one type.
    void Merge(const TJsonItem& with, TJsonMergeFlags flags = {});

    bool operator==(const TJsonItem& other) const;

private:
    /// In the order of TJsonItemType.
    using TValue = std::variant<std::monostate, bool, double, std::unique_ptr<std::string>,
                                std::unique_ptr<TJsonItemObject>, std::unique_ptr<TJsonItemArray>>;

    template <TJsonItemType Type>
    const std::variant_alternative_t<static_cast<size_t>(Type), TValue>& Held() const
    {
        if (const auto* value = std::get_if<static_cast<size_t>(Type)>(&FValue))
            return *value;
        ThrowIsNot(Type);
    }

    [[noreturn]] void ThrowIsNot(TJsonItemType expected) const;

    TValue FValue;
};

/// What a reader made of a member, for the warning of what it did not read.
enum class TJsonTaken : uint8_t {
    No,
    /// Looked up; what its value holds may still be unread.
    Yes,
    /// Known to the reader, which leaves it and all that it holds.
    Whole,
};

struct TJsonItemObjectProperty {
    std::string Key;
    TJsonItem Value;

    bool operator==(const TJsonItemObjectProperty&) const = default;
};

/// Members in the order they were added. A key may repeat; a search, which is exact and linear, finds the first.
///
/// A reader's lookups mark the member that they find as taken, and walking the members marks them all, so that what
/// no reader took can be said afterwards (WarnOfUntakenMembers). So even a lookup changes the object: one thread at a
/// time reads a tree.
class TJsonItemObject {
public:
    using TProperties = std::vector<TJsonItemObjectProperty>;

    TJsonItemObject() = default;
    TJsonItemObject(std::initializer_list<TJsonItemObjectProperty> properties) : FProperties(properties) {}
    explicit TJsonItemObject(TProperties properties) : FProperties(std::move(properties)) {}

    size_t Count() const { return FProperties.size(); }
    bool IsEmpty() const { return FProperties.empty(); }
    const TJsonItemObjectProperty& operator[](size_t index) const { return FProperties[index]; }
    TJsonItemObjectProperty& operator[](size_t index) { return FProperties[index]; }
    /// Marks every member taken.
    TProperties::const_iterator begin() const;
    TProperties::const_iterator end() const { return FProperties.end(); }

    /// Appends, whether the key is there already or not. The result is good until the members next change.
    TJsonItem& Add(std::string_view key, TJsonItem value);
    /// These append an empty container, and return it to be filled. It is good for as long as it is a member.
    TJsonItemObject& AddObject(std::string_view key);
    TJsonItemArray& AddArray(std::string_view key);

    /// A member that is not there is no error.
    void Delete(size_t index);
    void Delete(std::string_view key);
    void Clear()
    {
        FProperties.clear();
        FTaken.clear();
    }

    std::optional<size_t> GetKeyIndex(std::string_view key) const;

    /// Null when there is no such member.
    const TJsonItem* GetProperty(std::string_view key) const;
    TJsonItem* GetProperty(std::string_view key);
    /// Raises EJsonError when there is no such member.
    const TJsonItem& RequiredProperty(std::string_view key) const;

    /// Null, too, when the member is of another type.
    const TJsonItemObject* FindObject(std::string_view key) const;
    const TJsonItemArray* FindArray(std::string_view key) const;

    /// The member's value if it has just that type, and otherwise the default.
    bool BooleanOr(std::string_view key, bool defaultValue) const;
    double NumberOr(std::string_view key, double defaultValue) const;
    int IntegerOr(std::string_view key, int defaultValue) const;
    int64_t Int64Or(std::string_view key, int64_t defaultValue) const;
    std::string StringOr(std::string_view key, std::string_view defaultValue) const;

    void Merge(const TJsonItemObject& with, TJsonMergeFlags flags = {});

    /// Marks the members of these keys, where they are, as known to the reader, which leaves them whole: they change
    /// nothing that it makes.
    void Leave(std::initializer_list<std::string_view> keys) const;
    /// The same for every member: an object that the reader leaves out, and says so itself.
    void LeaveAll() const;
    /// The same for every member that was not taken: those of a table that the reader looks up by name, whose other
    /// entries change nothing that it makes.
    void LeaveUntaken() const;
    /// What the object stands for, in the warning of what is not read: "a bone". The text lives as long as the
    /// object, as a literal does. Without one, the object is named by where it stands.
    void SetKind(std::string_view kind) const { FKind = kind; }
    std::string_view Kind() const { return FKind; }
    TJsonTaken Taken(size_t index) const { return index < FTaken.size() ? FTaken[index] : TJsonTaken::No; }

    /// The marks of what was taken are no part of the value.
    bool operator==(const TJsonItemObject& other) const { return FProperties == other.FProperties; }

private:
    const TJsonItem* FindOfType(std::string_view key, TJsonItemType type) const;
    /// Marks a member taken, but never less than it was.
    void Take(size_t index, TJsonTaken taken) const;

    TProperties FProperties;
    /// By member; shorter, as far as nothing was taken, and empty in an object that no reader looked into.
    mutable std::vector<TJsonTaken> FTaken;
    mutable std::string_view FKind;
};

/// Says once, in a warning of `category` for each kind of object and member, each member of `root`, and of what it
/// holds, that no reader took: "\"icon\" of a bone is not read (3 times)". What a member holds is looked into only
/// where the member was taken, but not left whole. `rootKind` names the root when it does not name itself.
void WarnOfUntakenMembers(std::string_view category, const TJsonItem& root, std::string_view rootKind);

inline TJsonItem::TJsonItem(TJsonItem&& other) noexcept : FValue(std::move(other.FValue))
{
    other.FValue = std::monostate();
}

inline TJsonItem::~TJsonItem() = default;

} // namespace tarn
