#pragma once

#include "base/Errors.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The zip container itself.

namespace tarn {

struct EZipError : EError {
    using EError::EError;
};

/// A damaged archive raises EZipError.
class TZipReader {
public:
    /// Reads from the file as needed.
    static std::unique_ptr<TZipReader> FromFile(const std::string& fileName);
    static std::unique_ptr<TZipReader> FromBytes(std::string bytes);

    virtual ~TZipReader() = default;

    /// As they are stored, those of directories too.
    virtual const std::vector<std::string>& Names() const = 0;

    /// The content of the entry with that index in Names(), checked against its size and its checksum.
    virtual std::string Read(size_t index) = 0;
};

struct TZipEntry {
    std::string_view Name;
    std::string_view Bytes;
};

/// A whole archive, compressed with deflate.
std::string WriteZip(std::span<const TZipEntry> entries);

} // namespace tarn
