/*
 * Turns bytes into Base64 text and back, three bytes to four digits. The encoder sizes its text
 * exactly and fills it in place; the decoder takes groups of digits until the text is used up,
 * skipping characters outside the alphabet, "=" and line breaks among them, so malformed text
 * raises no error.
 */
#include "base/stream/Base64.h"

#include <array>
#include <cstdint>

namespace tarn {
namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A multiple of 3, so that a line ends between groups, after 76 digits.
constexpr size_t BytesPerLine = 57;

/// -1 for a character outside the alphabet; it stays negative through shifts and "or".
constexpr std::array<int32_t, 256> DigitValues = [] {
    std::array<int32_t, 256> values;
    values.fill(-1);
    for (size_t i = 0; i < Alphabet.size(); ++i)
        values[static_cast<uint8_t>(Alphabet[i])] = static_cast<int32_t>(i);
    return values;
}();

int32_t DigitValue(char c)
{
    return DigitValues[static_cast<uint8_t>(c)];
}

/// The 24 bits of the next four digits, which are removed from `text`, and how many of them there were.
std::pair<uint32_t, int> NextGroup(std::string_view& text)
{
    if (text.size() >= 4) {
        // One test covers four characters: any stranger makes the whole negative, and the loop
        // below then picks out the digits singly.
        const int32_t bits =
            DigitValue(text[0]) << 18 | DigitValue(text[1]) << 12 | DigitValue(text[2]) << 6 | DigitValue(text[3]);
        if (bits >= 0) {
            text.remove_prefix(4);
            return {bits, 4};
        }
    }

    uint32_t bits = 0;
    int digits = 0;
    for (; digits < 4 && !text.empty(); text.remove_prefix(1))
        if (const int32_t value = DigitValue(text.front()); value >= 0)
            bits |= value << (18 - 6 * digits++);
    return {bits, digits};
}

} // namespace

std::string EncodeBase64(std::string_view bytes, TBase64Layout layout)
{
    // No break follows the last line: 57 bytes need none, 58 need one.
    const size_t lineBreaks = layout == TBase64Layout::Lines && !bytes.empty() ? (bytes.size() - 1) / BytesPerLine : 0;
    std::string text((bytes.size() + 2) / 3 * 4 + lineBreaks * 2, '=');
    const auto byteAt = [&](size_t i) { return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0u; };

    char* out = text.data();
    for (size_t i = 0; i < bytes.size(); i += 3, out += 4) {
        if (lineBreaks > 0 && i > 0 && i % BytesPerLine == 0) {
            *out++ = '\r';
            *out++ = '\n';
        }

        const uint32_t bits = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
        // The n bytes left fill n + 1 digits, and the "=" already there pads the rest: "M" becomes
        // "TQ==".
        for (size_t digit = 0; digit < 4 && i + digit <= bytes.size(); ++digit)
            out[digit] = Alphabet[bits >> (18 - 6 * digit) & 63];
    }
    return text;
}

std::string DecodeBase64(std::string_view text)
{
    // Three bytes are written even for an incomplete last group, hence the spare 3.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    char* out = bytes.data();
    while (!text.empty()) {
        const auto [bits, digits] = NextGroup(text);
        out[0] = static_cast<char>(bits >> 16);
        out[1] = static_cast<char>(bits >> 8);
        out[2] = static_cast<char>(bits);
        // 4, 3 or 2 digits hold 3, 2 or 1 whole bytes; a single digit holds none and is dropped.
        out += digits * 3 / 4;
    }
    bytes.resize(out - bytes.data());
    return bytes;
}

} // namespace tarn
