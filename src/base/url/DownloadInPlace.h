#pragma once

#include "base/os/MappedFile.h"

#include <string>
#include <string_view>
#include <variant>

namespace tarn {

/// The bytes of a URL: read into memory, or the mapped file.
class TUrlBytes {
public:
    explicit TUrlBytes(std::string bytes) : FBytes(std::move(bytes)) {}
    explicit TUrlBytes(TMappedFile file) : FBytes(std::move(file)) {}

    std::string_view View() const
    {
        if (const auto* file = std::get_if<TMappedFile>(&FBytes))
            return file->Bytes();
        return std::get<std::string>(FBytes);
    }

private:
    std::variant<std::string, TMappedFile> FBytes;
};

/// Local files from this size on are mapped; reading a smaller one costs less than mapping it.
constexpr size_t MinimumMappedFileSize = size_t{1} << 20;

/// All the bytes of the URL, as `Download` without options gives them, except that a large local file is mapped
/// rather than copied, for a reader that only scans it. Raises EDownloadError.
TUrlBytes DownloadInPlace(std::string_view url);

} // namespace tarn
