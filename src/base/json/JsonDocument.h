#pragma once

#include "base/json/Json.h"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class TJsonDocument;
class TJsonObjectView;
class TJsonArrayView;

/// A value of a TJsonDocument, to read; good for as long as the document.
class TJsonValueView {
public:
    TJsonItemType ItemType() const;

    bool IsNull() const { return ItemType() == TJsonItemType::Null; }
    bool IsBoolean() const { return ItemType() == TJsonItemType::Boolean_; }
    bool IsNumber() const { return ItemType() == TJsonItemType::Number; }
    bool IsString() const { return ItemType() == TJsonItemType::String_; }
    bool IsObject() const { return ItemType() == TJsonItemType::Object_; }
    bool IsArray() const { return ItemType() == TJsonItemType::Array_; }

    /// These raise EJsonError for a value of any other type, as TJsonItem's do.
    bool AsBoolean() const;
    double AsNumber() const;
    int64_t AsInt64() const;
    std::string_view AsString() const;
    TJsonObjectView AsObject() const;
    TJsonArrayView AsArray() const;

    /// The conversions of TJsonItem, with its errors.
    bool ToBoolean() const;
    double ToNumber() const;
    int64_t ToInt64() const;
    std::string ToString() const;

private:
    friend class TJsonDocument;
    friend class TJsonObjectView;
    friend class TJsonArrayView;

    TJsonValueView(const TJsonDocument& document, size_t node) : FDocument(&document), FNode(node) {}
    void Require(TJsonItemType type) const;

    const TJsonDocument* FDocument;
    size_t FNode;
};

/// Items in order, with the interface of a read-only vector.
class TJsonArrayView {
public:
    class TIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TJsonValueView;
        using difference_type = std::ptrdiff_t;

        TIterator() = default;
        TIterator(const TJsonDocument* document, size_t node) : FDocument(document), FNode(node) {}
        TJsonValueView operator*() const { return TJsonValueView(*FDocument, FNode); }
        TIterator& operator++()
        {
            ++FNode;
            return *this;
        }
        TIterator operator++(int) { return TIterator(FDocument, FNode++); }
        bool operator==(const TIterator& other) const { return FNode == other.FNode; }

    private:
        const TJsonDocument* FDocument = nullptr;
        size_t FNode = 0;
    };

    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    TJsonValueView operator[](size_t index) const { return TJsonValueView(*FDocument, FFirst + index); }
    TJsonValueView front() const { return (*this)[0]; }
    TIterator begin() const { return TIterator(FDocument, FFirst); }
    TIterator end() const { return TIterator(FDocument, FFirst + FCount); }

private:
    friend class TJsonValueView;
    TJsonArrayView(const TJsonDocument& document, size_t first, size_t count)
        : FDocument(&document), FFirst(first), FCount(count)
    {}

    const TJsonDocument* FDocument;
    size_t FFirst;
    size_t FCount;
};

struct TJsonMemberView {
    std::string_view Key;
    TJsonValueView Value;
};

/// Members in the order of the text. A key may repeat; a search, which is exact and linear, finds the first.
class TJsonObjectView {
public:
    class TIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TJsonMemberView;
        using difference_type = std::ptrdiff_t;

        TIterator() = default;
        TIterator(const TJsonDocument* document, size_t node) : FDocument(document), FNode(node) {}
        TJsonMemberView operator*() const;
        TIterator& operator++()
        {
            FNode += 2;
            return *this;
        }
        TIterator operator++(int)
        {
            const TIterator before = *this;
            FNode += 2;
            return before;
        }
        bool operator==(const TIterator& other) const { return FNode == other.FNode; }

    private:
        const TJsonDocument* FDocument = nullptr;
        size_t FNode = 0;
    };

    size_t Count() const { return FCount; }
    bool IsEmpty() const { return FCount == 0; }
    TIterator begin() const { return TIterator(FDocument, FFirst); }
    TIterator end() const { return TIterator(FDocument, FFirst + 2 * FCount); }

    /// Nothing when there is no such member.
    std::optional<TJsonValueView> GetProperty(std::string_view key) const;
    /// Nothing, too, when the member is of another type.
    std::optional<TJsonArrayView> FindArray(std::string_view key) const;

    /// The member's value if it has just that type, and otherwise the default.
    bool BooleanOr(std::string_view key, bool defaultValue) const;
    double NumberOr(std::string_view key, double defaultValue) const;
    int64_t Int64Or(std::string_view key, int64_t defaultValue) const;
    std::string StringOr(std::string_view key, std::string_view defaultValue) const;

private:
    friend class TJsonValueView;
    TJsonObjectView(const TJsonDocument& document, size_t first, size_t count)
        : FDocument(&document), FFirst(first), FCount(count)
    {}
    std::optional<TJsonValueView> FindOfType(std::string_view key, TJsonItemType type) const;

    const TJsonDocument* FDocument;
    size_t FFirst;
    size_t FCount;
};

/// A parsed JSON text held in a few blocks, to be read and then dropped as a whole. It reads the grammar of TJson, with
/// its errors, but costs no allocation for each value: for large documents that are read once, where the tree of
/// TJsonItem would spend most of its time making and freeing millions of small blocks.
class TJsonDocument {
public:
    /// Raises EJsonSyntaxError, as TJson::Parse does.
    static TJsonDocument Parse(std::string_view text, TJsonModeFlags flags = {},
                               TJsonEncoding encoding = TJsonEncoding::AutomaticDetection);

    TJsonValueView Root() const { return TJsonValueView(*this, FNodes.size() - 1); }

private:
    friend class TJsonValueView;
    friend class TJsonObjectView;
    class TParser;

    /// A value. The items of a container lie side by side from `First`; an object's members are pairs of nodes, the
    /// key's string and the value.
    struct TNode {
        TJsonItemType Type = TJsonItemType::Null;
        /// The bytes of a string, the items or members of a container.
        uint32_t Count = 0;
        union {
            bool Boolean;
            double Number;
            /// Of a string, in FText; of a container, in FNodes.
            size_t First = 0;
        };
    };
    static_assert(sizeof(TNode) == 16);

    std::string_view Text(const TNode& node) const { return std::string_view(FText).substr(node.First, node.Count); }

    /// Children before their containers, and the root last.
    std::vector<TNode> FNodes;
    /// All strings, one after the other.
    std::string FText;
};

} // namespace tarn
