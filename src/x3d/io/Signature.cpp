/*
 * Finds the version of a classic file from its first line, and leaves the stream past the
 * character that ends it. `ReadSignature` rules out short and gzip-packed input and drops a byte
 * order mark, then `TSignatureParser` takes known prefixes off the front of the line until the
 * encoding is reached. Each failure is thrown with the place where the stream stands, not the
 * place within the line.
 */
#include "x3d/io/Signature.h"

#include "base/stream/Gzip.h"
#include "base/stream/PeekCharStream.h"
#include "base/text/Numbers.h"
#include "base/text/Unicode.h"
#include "x3d/io/ReadErrors.h"

namespace tarn {

namespace {

/// Takes a signature line apart from its front.
class TSignatureParser {
public:
    TSignatureParser(const TPeekCharStream& stream, std::string_view line) : FStream(stream), FRest(line) {}

    // Inventor gives version 0.0 and VRML 1.0 gives 1.0, and what follows "ascii" is ignored in
    // both. The other VRML signatures give 2.0, and only X3D has its number read from the line.
    TX3DVersion Parse()
    {
        if (Take("#Inventor ")) {
            if (!Take("V1.0 ascii"))
                Fail(FormatDot("Inventor format detected, version \"{}\", but only Inventor 1.0 ascii files are "
                               "supported",
                               TrimRight(FRest)));
            return {0, 0};
        }
        if (Take("#VRML V1.0 ")) {
            if (!Take("ascii"))
                Fail("Wrong VRML 1.0 signature: VRML 1.0 files must have \"ascii\" encoding");
            return {1, 0};
        }

        TX3DVersion version{2, 0};
        if (Take("#X3D "))
            version = ParseX3DVersion();
        else if (!Take("#VRML Draft #2 V2.0 ") && !Take("#VRML V2.0 "))
            Fail("VRML signature error : unrecognized signature");

        if (NextToken(FRest) != "utf8")
            Fail("VRML 2.0 / X3D incorrect signature: only utf8 encoding supported");
        return version;
    }

private:
    // Removes the prefix only when it matches, so that a failed try leaves the text for the next
    // one. Letter case is ignored unless the caller asks otherwise.
    bool Take(std::string_view prefix, TCase letterCase = TCase::Ignore)
    {
        const bool found = IsPrefix(prefix, FRest, letterCase);
        if (found)
            FRest.remove_prefix(prefix.size());
        return found;
    }

    // For "#X3D V3.3 utf8" the text left here is "V3.3 utf8": "V", 3, "." and 3 are taken in turn,
    // which gives {3, 3} and leaves " utf8". The major number is checked last, so a malformed
    // minor number is reported first.
    TX3DVersion ParseX3DVersion()
    {
        FRest = TrimLeft(FRest);
        if (!Take("V", TCase::Sensitive))
            FailVersion("Expected \"V\" and version number");
        const int major = ParseNumber("Incorrect major version number: ");
        if (!Take("."))
            FailVersion("Expected \".\" between major and minor version number");
        const int minor = ParseNumber("Incorrect minor version number: ");

        if (major < 3)
            Fail("Wrong X3D major version number, should be >= 3");
        return {major, minor};
    }

    int ParseNumber(std::string_view failure)
    {
        const std::string_view digits = FRest.substr(0, CharsPos(~DecimalDigits, FRest));
        FRest.remove_prefix(digits.size());
        // A failed conversion is turned into a signature error, so that callers of `ReadSignature`
        // meet only the errors it promises.
        try {
            return StrToInt(digits);
        } catch (const EConvertError& error) {
            FailVersion(std::string(failure) + error.Message());
        }
    }

    [[noreturn]] void Fail(std::string_view message) const { throw EX3DLexerError(FStream, message); }

    [[noreturn]] void FailVersion(std::string_view message) const
    {
        Fail(FormatDot("Inventor / VRML / X3D Incorrect signature: {}", message));
    }

    const TPeekCharStream& FStream;
    std::string_view FRest;
};

} // namespace

TX3DVersion ReadSignature(TPeekCharStream& stream)
{
    const std::string_view line = stream.ReadUpto("\r\n");
    if (line.size() < 2)
        throw EX3DLexerError(stream, "Unexpected end of file on the signature line");
    // Must come before the parsing, which would report a packed file as an unrecognized signature.
    if (HasGzipSignature(line))
        throw EGzipCompressed();
    // Before the line's end is passed, so that what is wrong with it is said to be on its line.
    const TX3DVersion version = TSignatureParser(stream, PrefixRemove(Utf8ByteOrderMark, line)).Parse();
    if (stream.ReadChar() == TPeekCharStream::EndOfText)
        throw EX3DLexerError(stream, "Unexpected end of file on the 1st line");
    return version;
}

} // namespace tarn
