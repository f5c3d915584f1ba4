#pragma once

#include "x3d/fields/FieldOrEvent.h"

#include <cstddef>
#include <span>

namespace tarn {

/// Members of one kind of a node: those of its class, then those that were added to the node itself.
/// Valid until a member is added.
template <class TMember>
class TMemberRange {
public:
    class TIterator {
    public:
        TIterator(const TMemberRange& range, size_t index) : FRange(&range), FIndex(index) {}

        TMember& operator*() const { return (*FRange)[FIndex]; }
        bool operator==(const TIterator&) const = default;

        TIterator& operator++()
        {
            ++FIndex;
            return *this;
        }

    private:
        const TMemberRange* FRange;
        size_t FIndex;
    };

    TMemberRange(const TX3DNode& node, std::span<const uint16_t> offsets, std::span<TX3DFieldOrEvent* const> added)
        : FNode(reinterpret_cast<std::byte*>(const_cast<TX3DNode*>(&node))), FOffsets(offsets), FAdded(added)
    {}

    /// From mutable members to constant ones.
    template <class TMutable>
    requires std::same_as<const TMutable, TMember> TMemberRange(const TMemberRange<TMutable>& other)
        : FNode(other.FNode), FOffsets(other.FOffsets), FAdded(other.FAdded)
    {}

    size_t size() const { return FOffsets.size() + FAdded.size(); }
    TIterator begin() const { return {*this, 0}; }
    TIterator end() const { return {*this, size()}; }

    TMember& operator[](size_t index) const
    {
        if (index < FOffsets.size())
            return *reinterpret_cast<TMember*>(FNode + FOffsets[index]);
        return static_cast<TMember&>(*FAdded[index - FOffsets.size()]);
    }

private:
    template <class>
    friend class TMemberRange;

    std::byte* FNode;
    std::span<const uint16_t> FOffsets;
    std::span<TX3DFieldOrEvent* const> FAdded;
};

} // namespace tarn
