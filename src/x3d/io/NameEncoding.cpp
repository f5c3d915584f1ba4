#include "x3d/io/NameEncoding.h"

#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/Unicode.h"
#include "x3d/io/Token.h"

namespace tarn {

namespace {

constexpr std::string_view EncodedPrefix = "TarnEncoded_";
constexpr TCharSet Unsafe = TCharSet::Range(0, ' ') + "\"#'(),.:[\\]{|}";
constexpr TCharSet UnsafeFirst = Unsafe + DecimalDigits + "+-";

bool IsSafe(std::string_view name)
{
    return !SCharIs(name, 0, UnsafeFirst) && CharsPos(Unsafe, name) == std::string_view::npos && IsValidUtf8(name);
}

std::string LeftUndecoded(std::string_view problem, std::string_view name)
{
    WritelnWarning("", "{} in encoded X3D name {}. Invalid encoding of X3D name, assuming not encoded at all.", problem,
                   name);
    return std::string(name);
}

} // namespace

std::string EncodeX3DName(std::string_view name)
{
    // Left as it is, such a name would be read back without its prefix.
    if (name.starts_with(EncodedPrefix))
        WritelnWarning("", "Encoding X3D name \"{}\", it seems like you encode it twice (EncodeX3DName)", name);
    else if (IsSafe(name))
        return std::string(name);

    std::string encoded(EncodedPrefix);
    while (!name.empty()) {
        const char32_t c = UnicodeStringNextChar(name);
        if (c > 127 || c == '$' || Unsafe.Contains(static_cast<char>(c)))
            encoded += FormatDot("${}$", uint32_t{c});
        else
            encoded += static_cast<char>(c);
    }
    return encoded;
}

std::string EncodeX3DIdentifier(std::string_view name, const TX3DVersion& version)
{
    return FindKeyword(name, version) ? std::string(EncodedPrefix).append(name) : EncodeX3DName(name);
}

std::string DecodeX3DName(std::string_view name)
{
    if (!name.starts_with(EncodedPrefix))
        return std::string(name);
    name.remove_prefix(EncodedPrefix.size());

    // Plain text and character codes take turns.
    const std::vector<std::string_view> pieces = SplitString(name, '$');
    std::string decoded(pieces.front());
    for (size_t i = 1; i < pieces.size(); i += 2) {
        if (i + 1 == pieces.size())
            return LeftUndecoded("No matching $ found", name);
        const auto code = TryStrToInt(pieces[i]);
        if (!code)
            return LeftUndecoded("Invalid UTF-8 code", name);
        AppendUtf8(decoded, static_cast<char32_t>(*code));
        decoded += pieces[i + 1];
    }
    return decoded;
}

} // namespace tarn
