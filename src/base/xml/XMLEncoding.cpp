#include "base/xml/XMLEncoding.h"

#include "base/os/Charsets.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace tarn {
namespace {

using namespace std::string_view_literals;

struct TWideEncoding {
    const char* Charset;
    std::string_view LessThanSign;
};

/// How a file without a byte-order mark begins in each. UTF-32 comes first, because it begins like UTF-16.
constexpr TWideEncoding WideEncodings[] = {
    {"UTF-32LE", "<\0\0\0"sv},
    {"UTF-32BE", "\0\0\0<"sv},
    {"UTF-16LE", "<\0"sv},
    {"UTF-16BE", "\0<"sv},
};

std::string_view DeclaredEncoding(std::string_view bytes)
{
    if (!bytes.starts_with("<?xml"))
        return {};

    constexpr TCharSet Separators = WhiteSpaces + "=\"'?";
    std::string_view declaration = bytes.substr(0, bytes.find('>'));
    while (!declaration.empty())
        if (NextToken(declaration, Separators) == "encoding")
            return NextToken(declaration, Separators);
    return {};
}

bool IsCodePage(std::string_view charset)
{
    for (const std::string_view family : {"iso-8859-", "latin", "windows-125", "cp125"})
        if (IsPrefix(family, charset, TCase::Ignore))
            return CharsPos(~DecimalDigits, charset, family.size()) == std::string_view::npos;
    return false;
}

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](unsigned char c) { return c < 0x80; });
}

std::optional<std::string> TryConvert(std::string_view bytes)
{
    if (auto marked = TryMarkedUnicodeToUtf8(bytes))
        return marked;
    for (const TWideEncoding& wide : WideEncodings)
        if (bytes.starts_with(wide.LessThanSign))
            return TryConvertToUtf8(bytes, wide.Charset, wide.LessThanSign.size());

    const std::string_view declared = DeclaredEncoding(bytes);
    if (IsCodePage(declared) && !IsAscii(bytes))
        return TryConvertToUtf8(bytes, std::string(declared), 1);
    return std::nullopt;
}

} // namespace

std::string XMLToUtf8(std::string bytes)
{
    if (auto converted = TryConvert(bytes))
        return *std::move(converted);
    return bytes;
}

} // namespace tarn
