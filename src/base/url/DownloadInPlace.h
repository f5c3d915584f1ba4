#pragma once

#include "base/os/MappedFile.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tarn {

/// The bytes of a URL: read into memory, or the mapped file.
class TUrlBytes {
public:
    explicit TUrlBytes(std::string bytes) : FBytes(std::move(bytes)) {}
    explicit TUrlBytes(TMappedFile file) : FBytes(std::move(file)) {}

    /// What `read` makes of the bytes, which stay valid during the call only. The bytes of a mapped file may change
    /// or be lost while `read` runs (see TMappedFile): where they did, this raises EReadError naming the file instead
    /// of returning or of passing on an error of `read`, which then only tells what the damage made of them.
    template <class TRead>
    std::invoke_result_t<TRead&, std::string_view> Read(TRead&& read) const
    {
        const auto* file = std::get_if<TMappedFile>(&FBytes);
        if (!file)
            return read(std::string_view(std::get<std::string>(FBytes)));
        try {
            auto result = read(file->Bytes());
            file->CheckIntact();
            return result;
        } catch (...) {
            file->CheckIntact();
            throw;
        }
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
