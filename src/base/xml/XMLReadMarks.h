#pragma once

#include "base/text/ByteFlags.h"

#include <cstdint>
#include <string_view>

namespace tarn {

/// Which elements and attributes of a document that was read its readers have looked at, so that a reader can say at
/// the end what nothing took. A name is known by where it stands in the text: two names stand at least two bytes
/// apart ("<a b"), so a bit for every two bytes tells them apart, and marking one costs a subtraction and a store.
/// Names that the text does not hold, those of nodes made later, are never marked.
class TXMLReadMarks {
public:
    TXMLReadMarks() = default;
    explicit TXMLReadMarks(std::string_view source) : FSource(source), FBits(source.size() / 2 + 1) {}

    void Mark(const char* name)
    {
        if (const auto at = Offset(name); at < FSource.size() && FPaused == 0)
            FBits.Set(at / 2);
    }

    bool IsMarked(const char* name) const
    {
        const auto at = Offset(name);
        return at < FSource.size() && FBits.Test(at / 2);
    }

    /// Whether the name stands in the text, and so can be marked.
    bool Holds(const char* name) const { return Offset(name) < FSource.size(); }

    /// Until as many calls of `Resume`, nothing is marked.
    void Pause() { ++FPaused; }
    void Resume() { --FPaused; }

private:
    size_t Offset(const char* name) const
    {
        return reinterpret_cast<uintptr_t>(name) - reinterpret_cast<uintptr_t>(FSource.data());
    }

    std::string_view FSource;
    TByteFlags FBits;
    int FPaused = 0;
};

} // namespace tarn
