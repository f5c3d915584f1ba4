#pragma once

#include "base/stream/OutputStream.h"
#include "x3d/Version.h"
#include "x3d/io/Encoding.h"

#include <utility>

namespace tarn {

class TX3DNode;

/// Puts indented lines of an X3D file into a stream, which it does not own.
class TX3DWriter {
public:
    TX3DWriter(TOutputStream& stream, const TX3DVersion& version, TX3DEncoding encoding)
        : FStream(stream), FVersion(version), FEncoding(encoding)
    {}

    const TX3DVersion& Version() const { return FVersion; }
    TX3DEncoding Encoding() const { return FEncoding; }
    bool IsXml() const { return FEncoding == TX3DEncoding::xeXML; }

    size_t IndentLevel() const { return FIndent.size(); }
    void IncIndent() { FIndent += '\t'; }
    void DecIndent() { FIndent.pop_back(); }
    /// The next `WriteIndent` continues the line that is already begun.
    void DiscardNextIndent() { FDiscardNextIndent = true; }

    /// Each takes any number of pieces of text.
    void Write(const auto&... pieces) { (FStream.Write(pieces), ...); }
    void Writeln(const auto&... pieces) { Write(pieces..., FileLineEnding); }
    void WritelnIndent(const auto&... pieces) { WriteIndent(pieces..., FileLineEnding); }

    void WriteIndent(const auto&... pieces)
    {
        if (!std::exchange(FDiscardNextIndent, false))
            Write(FIndent);
        Write(pieces...);
    }

    /// The node whose body is being written.
    const TX3DNode* ParentNode = nullptr;

private:
    TOutputStream& FStream;
    TX3DVersion FVersion;
    TX3DEncoding FEncoding;
    std::string FIndent;
    bool FDiscardNextIndent = false;
};

/// Indents the lines that are written while it lives.
class [[nodiscard]] TIndentGuard {
public:
    explicit TIndentGuard(TX3DWriter& writer) : FWriter(writer) { FWriter.IncIndent(); }
    TIndentGuard(const TIndentGuard&) = delete;
    ~TIndentGuard() { FWriter.DecIndent(); }

private:
    TX3DWriter& FWriter;
};

} // namespace tarn
