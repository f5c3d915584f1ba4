#include "base/EnumNames.h"
#include "base/json/Json.h"

#include <cstdint>
#include <cstdlib>

/// The first byte chooses the departures from the standard grammar; the rest is the document. What is read must be
/// written so that reading it again gives the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tarn;
    if (size == 0)
        return 0;

    constexpr size_t FlagCount = EnumCount<TJsonModeFlag>;
    constexpr uint8_t AllFlags = (1 << FlagCount) - 1;
    const auto flags = TJsonModeFlags::FromBits(data[0] & AllFlags);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const std::string written = TJson::Stringify(TJson::Parse(text, flags));
        if (TJson::Stringify(TJson::Parse(written)) != written)
            std::abort();
    } catch (const EJsonError&) {
    }
    return 0;
}
